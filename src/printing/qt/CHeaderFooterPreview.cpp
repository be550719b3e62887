/*
 * Draws a strip of a letter page with the band's text in it, scaled so that the page's width fits
 * the control. The font is stored in screen pixels and converted at the borders: points come in
 * through SetLogFont and go out through GetLogFont, both by way of QN_MulDiv and the vertical
 * screen resolution. paintEvent derives its scale from that stored height, so a new font changes
 * the zoom as well as the text.
 */
#include "printing/qt/CHeaderFooterPreview.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>
#include <cstdlib>

#include "framework/CQtTextMetrics.h"
#include "framework/Cp1252.h"
#include "model/CPrintPageInfo.h"

int QN_MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long p = static_cast<long long>(a) * b;
    // Adding half the divisor before dividing rounds the magnitude; the sign goes back on
    // afterwards. 10 * 96 / 72 becomes (960 + 36) / 72 = 13.
    long long q = (std::llabs(p) + std::llabs(c) / 2) / std::llabs(c);
    return static_cast<int>((p < 0) != (c < 0) ? -q : q);
}

int CHeaderFooterPreview::ScreenDpiX()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? static_cast<int>(s->logicalDotsPerInchX()) : 96;
}

int CHeaderFooterPreview::ScreenDpiY()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? static_cast<int>(s->logicalDotsPerInchY()) : 96;
}

CHeaderFooterPreview::CHeaderFooterPreview(bool bHeader, QWidget* pParent)
    : QWidget(pParent), m_bHeader(bHeader), m_nPageWidth(static_cast<int>(ScreenDpiX() * 8.5))
{
    SetLogFontFaceName(m_lfPixels, "Arial");
    m_lfPixels.lfPitchAndFamily = 34;
    m_lfPixels.lfWeight = 400;
    // 10 points; at 96 dpi this stores -13.
    m_lfPixels.lfHeight = -QN_MulDiv(10, ScreenDpiY(), 72);
}

void CHeaderFooterPreview::GetLogFont(LOGFONT* pLogFont) const
{
    *pLogFont = m_lfPixels;
    // 13 pixels at 96 dpi are 9.75 points, rounded to -10, so the default size survives the round
    // trip.
    pLogFont->lfHeight = -QN_MulDiv(std::abs(m_lfPixels.lfHeight), 72, ScreenDpiY());
}

void CHeaderFooterPreview::SetLogFont(const LOGFONT& lf)
{
    m_lfPixels = lf;
    // The absolute value makes both signs of the input mean the same; the stored height is never
    // positive.
    m_lfPixels.lfHeight = -QN_MulDiv(std::abs(lf.lfHeight), ScreenDpiY(), 72);
    update();
}

double CHeaderFooterPreview::ScaleFor(int nPixelHeight)
{
    const int h = std::abs(nPixelHeight);
    // A font without a height would give an empty extent: keep the full scale.
    if (h == 0 || h >= 32)
        return 1;
    return h / 28.0;
}

void CHeaderFooterPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int l = 0, t = 0, r = width() - 1, b = height() - 1;  // C.right and C.bottom inclusive here
    p.fillRect(rect(), palette().color(QPalette::Button));
    // A pen of width 0 is cosmetic: one device pixel wide.
    p.setPen(QPen(Qt::black, 0));
    QRect paper;
    if (m_bHeader) {
        // The side towards the page's middle stays open, the bottom for a header and the top for a
        // footer, so the strip looks cut from a page.
        p.drawLine(l, b, l, t);
        p.drawLine(l, t, r - 1, t);
        p.drawLine(r - 1, t, r - 1, b);
        p.drawLine(r, t + 1, r, b);
        paper = QRect(QPoint(l + 1, t + 1), QPoint(r - 2, b));
    } else {
        p.drawLine(l, t, l, b - 1);
        p.drawLine(l, b - 1, r - 1, b - 1);
        p.drawLine(r - 1, b - 1, r - 1, t);
        p.drawLine(l + 1, b, r, b);
        p.drawLine(r, b, r, t + 1);
        paper = QRect(QPoint(l + 1, t), QPoint(r - 2, b - 2));
    }
    p.fillRect(paper, Qt::white);
    // Isotropic mapping: the width of a letter page (times s) spans the control.
    const double s = ScaleFor(m_lfPixels.lfHeight);
    // At 96 dpi the page is 816 wide; a 13 pixel font gives s = 13 / 28 and a window width of 378.
    // A control 189 wide then draws at k = 0.5.
    const double windowWidth = std::max(1.0, std::trunc(m_nPageWidth * s));
    const double k = std::min(width() / windowWidth, 1.0);
    p.scale(k, k);
    // The painter now multiplies by k, so the paper is divided by k to land on the same pixels as
    // the white fill.
    const QRectF logicalPaper(paper.left() / k, paper.top() / k, paper.width() / k, paper.height() / k);
    p.setFont(QN_FontFromLogFont(m_lfPixels, this));
    int flags = Qt::TextSingleLine | (m_bHeader ? Qt::AlignTop : Qt::AlignBottom);
    // The alignment printing uses for the stored value (3 is centred there, so here too).
    const int32_t align = CPrintPageInfo::EffectiveAlignment(m_nAlignment);
    flags |= align == CPrintPageInfo::AlignCenter  ? Qt::AlignHCenter
             : align == CPrintPageInfo::AlignRight ? Qt::AlignRight
                                                   : Qt::AlignLeft;
    p.drawText(logicalPaper, flags, windowTitle());
}
