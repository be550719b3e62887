/*
 * Draws the context's lines, shapes and text on a QPainter. A drawing call maps its logical
 * coordinates to device pixels, takes the pen, brush, font or colour it needs from the context or
 * its arguments, and then draws. The drawable area is held twice, in m_clip and as the painter's
 * clip, and the two are set together. The painter must outlive the context, because the destructor
 * restores the state that the constructor saved.
 */
#include "framework/CPainterDC.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>
#include <cstring>
#include <vector>

#include "framework/CQtTextMetrics.h"
#include "framework/Cp1252.h"

CDeviceCaps CPainterDC::CapsOf(const QPaintDevice* pDevice)
{
    CDeviceCaps caps;
    if (!pDevice)
        return caps;
    caps.dpiX = pDevice->logicalDpiX();
    caps.dpiY = pDevice->logicalDpiY();
    caps.horzRes = pDevice->width();
    caps.vertRes = pDevice->height();
    caps.horzSizeMm = pDevice->widthMM();
    caps.vertSizeMm = pDevice->heightMM();
    caps.physicalWidth = caps.horzRes;
    caps.physicalHeight = caps.vertRes;
    return caps;
}

CPainterDC::CPainterDC(QPainter& painter, const QRect* pDeviceClip)
    : CDC(CapsOf(painter.device())), m_painter(painter)
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_clip = QRect(0, 0, m_caps.horzRes, m_caps.vertRes);
    if (pDeviceClip)
        m_clip = m_clip.intersected(*pDeviceClip);
    // This replaces a clip the caller had set, which comes back with the restore in the
    // destructor. A paint rectangle at (10, 10) of 50 x 50 on a 40 x 40 device leaves 30 x 30
    // pixels.
    m_painter.setClipRect(m_clip);
}

CPainterDC::~CPainterDC() { m_painter.restore(); }

QRect CPainterDC::ToDevice(const CRect& r) const
{
    // A y-up mapping swaps top and bottom, so the corners are ordered after mapping: (10, 50)-(30,
    // 20) in pixels becomes a QRect at (10, 20), 20 wide and 30 high.
    CRect d = r;
    LPtoDP(&d);
    d.NormalizeRect();
    return QRect(d.left, d.top, d.Width(), d.Height());
}

void CPainterDC::ApplyPen()
{
    if (m_pen.m_nStyle == PS_NULL) {
        m_painter.setPen(Qt::NoPen);
        return;
    }
    // Width 0 is Qt's cosmetic pen, one device pixel at every scale. A wider pen is scaled but
    // stays at least one pixel wide.
    int width = m_pen.m_nWidth <= 1 ? 0 : std::max(1, ToDeviceX(m_pen.m_nWidth));
    QPen pen(ToQColor(m_pen.m_color), width);
    pen.setStyle(m_pen.m_nStyle == PS_DASH ? Qt::DashLine : m_pen.m_nStyle == PS_DOT ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter.setPen(pen);
}

void CPainterDC::ApplyBrush()
{
    if (m_brush.m_nStyle == BS_NULL)
        m_painter.setBrush(Qt::NoBrush);
    else
        m_painter.setBrush(ToQColor(m_brush.m_color));
}

const QFont& CPainterDC::CurrentQFont()
{
    LOGFONT lf = GetDeviceFont();
    // The returned reference is to the cached member, so a later call with a different log font
    // changes the font behind it.
    if (!m_bFontCached || std::memcmp(&lf, &m_cachedLogFont, sizeof lf) != 0) {
        m_cachedFont = QN_FontFromLogFont(lf, m_painter.device());
        m_cachedLogFont = lf;
        m_bFontCached = true;
    }
    return m_cachedFont;
}

void CPainterDC::DrawLine(CPoint from, CPoint to)
{
    if (m_pen.m_nStyle == PS_NULL)
        return;
    ApplyPen();
    m_painter.drawLine(QPoint(LPtoDP(from).x, LPtoDP(from).y), QPoint(LPtoDP(to).x, LPtoDP(to).y));
}

void CPainterDC::DoFillRect(const CRect& r, COLORREF color)
{
    m_painter.fillRect(ToDevice(r), ToQColor(color));
}

bool CPainterDC::Rectangle(const CRect& r)
{
    QRect d = ToDevice(r);
    if (d.width() <= 0 || d.height() <= 0)
        return true;
    ApplyBrush();
    if (m_pen.m_nStyle == PS_NULL) {
        // Without a pen the filled area is one pixel smaller, as on the platform.
        if (m_brush.m_nStyle != BS_NULL)
            m_painter.fillRect(d.adjusted(0, 0, -1, -1), ToQColor(m_brush.m_color));
        return true;
    }
    ApplyPen();
    // A stroked QRect covers its size plus the pen: W - 1 gives the platform's W pixels.
    m_painter.drawRect(d.adjusted(0, 0, -1, -1));
    return true;
}

bool CPainterDC::RoundRect(const CRect& r, CPoint ellipse)
{
    QRect d = ToDevice(r);
    if (d.width() <= 0 || d.height() <= 0)
        return true;
    double rx = std::abs(ToDeviceX(ellipse.x)) / 2.0;
    double ry = std::abs(ToDeviceY(ellipse.y)) / 2.0;
    if (rx <= 0.0 || ry <= 0.0)
        return Rectangle(r);
    ApplyBrush();
    ApplyPen();
    QRectF box(d.left(), d.top(), d.width() - 1, d.height() - 1);
    // The radii stop at half the box: an area 100 pixels wide has a box of 99, so a radius of 80
    // becomes 49.5.
    m_painter.drawRoundedRect(box, std::min(rx, box.width() / 2), std::min(ry, box.height() / 2), Qt::AbsoluteSize);
    return true;
}

bool CPainterDC::Polygon(const CPoint* pts, int nCount)
{
    if (!pts || nCount < 2)
        return false;
    QPolygon poly;
    poly.reserve(nCount);
    for (int i = 0; i < nCount; ++i) {
        CPoint p = LPtoDP(pts[i]);
        poly << QPoint(p.x, p.y);
    }
    ApplyBrush();
    ApplyPen();
    // With the odd-even rule, areas enclosed twice stay unfilled, such as the centre of a
    // five-pointed star drawn in one stroke.
    m_painter.drawPolygon(poly, Qt::OddEvenFill);
    return true;
}

COLORREF CPainterDC::SetPixel(int32_t x, int32_t y, COLORREF color)
{
    CPoint p = LPtoDP(CPoint(x, y));
    m_painter.fillRect(QRect(p.x, p.y, 1, 1), ToQColor(color));
    return color;
}

bool CPainterDC::ExtTextOut(int32_t x, int32_t y, unsigned nOptions, const CRect* pRect, std::string_view text)
{
    QRect box = pRect ? ToDevice(*pRect) : QRect();
    // The background comes before the test for empty text, so a call without text still fills the
    // rectangle.
    if (pRect && (nOptions & ETO_OPAQUE))
        m_painter.fillRect(box, ToQColor(m_bkColor));
    if (text.empty())
        return true;

    const QFont& font = CurrentQFont();
    QFontMetrics fm(font, m_painter.device());
    QString s = QN_FromCp1252(text);
    int width = fm.horizontalAdvance(s);
    CPoint ref = LPtoDP(CPoint(x, y));
    int left = ref.x;
    // The TA_CENTER mask covers the TA_RIGHT bit too, so one switch tells all three cases apart.
    // For text 40 wide at x = 100, left starts at 100, centre at 80 and right at 60.
    switch (m_nTextAlign & TA_CENTER) {
    case TA_CENTER: left -= width / 2; break;
    case TA_RIGHT: left -= width; break;
    default: break;
    }
    int baseline = ref.y;
    // drawText wants the baseline. With ascent 12, descent 3 and y = 50, it lies at 62 for top, 50
    // for baseline and 47 for bottom alignment.
    switch (m_nTextAlign & TA_BASELINE) {
    case TA_BOTTOM: baseline -= fm.descent(); break;
    case TA_BASELINE: break;
    default: baseline += fm.ascent(); break;  // TA_TOP
    }

    m_painter.save();
    // setClipRect replaces the painter's clip, so the box is cut with m_clip first; otherwise text
    // could leave the drawable area.
    if (pRect && (nOptions & ETO_CLIPPED))
        m_painter.setClipRect(box.intersected(m_clip));
    if (m_nBkMode == OPAQUE)
        m_painter.fillRect(QRect(left, baseline - fm.ascent(), width, fm.ascent() + fm.descent()), ToQColor(m_bkColor));
    m_painter.setFont(font);
    m_painter.setPen(ToQColor(m_textColor));
    m_painter.drawText(QPoint(left, baseline), s);
    m_painter.restore();
    return true;
}

void CPainterDC::DrawFocusRect(const CRect& r)
{
    QRect d = ToDevice(r);
    if (d.width() <= 0 || d.height() <= 0)
        return;
    m_painter.save();
    QPen pen(Qt::black, 0, Qt::DotLine);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(d.adjusted(0, 0, -1, -1));
    m_painter.restore();
}

bool CPainterDC::GetClipBox(CRect* pRect) const
{
    if (!pRect)
        return false;
    // QRect::right() is one less than left plus width, so the exclusive edges are computed: left 0
    // and width 100 give 100, not 99.
    CRect box(m_clip.left(), m_clip.top(), m_clip.left() + m_clip.width(), m_clip.top() + m_clip.height());
    DPtoLP(&box);
    *pRect = box;
    return !m_clip.isEmpty();
}

void CPainterDC::IntersectClipRect(const CRect& r)
{
    m_clip = m_clip.intersected(ToDevice(r));
    m_painter.setClipRect(m_clip);
}
