/*
 * Paints a small diagram scaled to the widget: the height sets the font, the font sets the box
 * size, and the boxes are spread over the remaining space. sizeHint and paintEvent both go through
 * SampleLogFont, so the suggested width suits the font that is really drawn. The colours are read
 * through m_pColors, which the owner keeps alive; after changing them it must call update, while
 * SetMode repaints by itself.
 */
#include "app/CColorSample.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/CQuarnelApp.h"
#include "framework/CQtTextMetrics.h"
#include "framework/Cp1252.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
}  // namespace

CColorSample::CColorSample(QWidget* pParent)
    : QWidget(pParent),
      m_strStratum1(QN_LoadString(IDS_COLOR_SAMPLE_STRATUM1)),
      m_strStratum2(QN_LoadString(IDS_COLOR_SAMPLE_STRATUM2)),
      m_strStratum3(QN_LoadString(IDS_COLOR_SAMPLE_STRATUM3)),
      m_strGroup(QN_LoadString(IDS_COLOR_SAMPLE_GROUP))
{
}

void CColorSample::SetMode(int nMode)
{
    if (m_nMode == nMode)
        return;
    m_nMode = nMode;
    update();
}

// Takes the face and style of the application's diagram font but replaces its height by a fifth of
// the sample's, so 90 pixels give a height of 18. Arial stands in when there is no application or
// no face name.
LOGFONT CColorSample::SampleLogFont(int nHeight) const
{
    LOGFONT lf{};
    if (CQuarnelApp* app = QN_GetApp())
        lf = app->m_lfFont;
    if (LogFontFaceName(lf).empty())
        SetLogFontFaceName(lf, "Arial");
    lf.lfHeight = std::max(1, nHeight / 5);  // a cell height
    return lf;
}

QSize CColorSample::sizeHint() const
{
    // Six lines of the dialog's text high; wide enough for the two lower boxes of 14 characters
    // of the diagram font (as the sample draws it at that height) with a gap on every side, so
    // that a wide or bold diagram font still fits.
    const int height = fontMetrics().height() * 6;
    auto* device = const_cast<CColorSample*>(this);  // read only: the font's resolution
    const QFontMetrics sample(QN_FontFromLogFont(SampleLogFont(height), device), this);
    const int c = std::max(1, sample.averageCharWidth());
    // The two lower boxes take 28 average characters and the gaps 6. At a height of 90, c = 7
    // needs 238 and the width stays at 270, but c = 10 needs 340 and wins.
    return QSize(std::max(height * 3, 2 * 14 * c + 6 * c), height);
}

void CColorSample::paintEvent(QPaintEvent*)
{
    // The owner sets the pointer after construction; until then nothing is painted.
    if (!m_pColors)
        return;
    const auto& col = *m_pColors;
    auto C = [&](int i) { return ToQColor(col[static_cast<size_t>(i)]); };
    QPainter p(this);
    const int W = width(), H = height();
    p.fillRect(rect(), C(9));

    const LOGFONT lf = SampleLogFont(H);
    const QFont normal = QN_FontFromLogFont(lf, this);
    LOGFONT lfSmall = lf;
    // Seven tenths of the normal height for the group number, never below 1: a height of 18 gives
    // 12.
    lfSmall.lfHeight = std::max(1, static_cast<int>(lf.lfHeight * 0.7));
    const QFont small = QN_FontFromLogFont(lfSmall, this);
    const QFontMetrics fm(normal, this);
    const int R = static_cast<int>(fm.height() * 1.2);
    const int c = std::max(1, fm.averageCharWidth());

    p.setPen(C(8));
    // Dots stand 5 pixels apart in a few widely spaced rows: with H = 90, y is 5, 44 and 83. The
    // loop body needs H of at least 5, so the step is at least 2 and the loop ends.
    for (int x = c; x <= W - c; x += 5)
        for (int y = 5; y <= H; y = static_cast<int>(y + 0.44 * H))
            p.drawPoint(x, y);

    const int S = 14 * c;
    // With W = 340 and c = 10, S is 140, L1 is 100, L2 is 15 and L3 is 185, leaving 15 at both
    // sides and 30 between the lower boxes. The height is shared the same way: a quarter of the
    // spare space above, half between the rows.
    const int L1 = (W - S) / 2, T1 = (H - 2 * R) / 4;
    const int L2 = (W - 2 * S) / 4, T2 = T1 + (H - 2 * R) / 2 + R;
    const int L3 = L2 + S + (W - 2 * S) / 2;

    auto box = [&](int left, int top, int pen, int brush) {
        p.setPen(QPen(C(pen), 0));
        p.setBrush(C(brush));
        // The outline of a one-pixel pen reaches one pixel past the rectangle's size, so the 1
        // taken off keeps the box within S x R.
        p.drawRoundedRect(QRect(left, top, S - 1, R - 1), 2, 2);
    };
    // Stratum 1.
    box(L1, T1, 0, 10);
    p.setFont(normal);
    p.setPen(C(2));
    p.save();
    p.setClipRect(QRect(L1, T1, S, R));
    p.drawText(QRect(L1, T1 + 2, S, R), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, QN_FromCp1252(m_strStratum1));
    p.restore();
    // Strata 2 and 3: a group with its number at the right.
    auto grouped = [&](int left, const std::string& label, bool selected) {
        const int pen = selected ? 1 : 0, text = selected ? 3 : 2, group = selected ? 7 : 6;
        box(left, T2, pen, selected ? 11 : 10);
        const int right = left + S;
        p.setFont(normal);
        p.setPen(C(text));
        p.save();
        // Clips the label at the dividing line, so a long text cannot run into the strip of 2 * c
        // that holds the group number.
        p.setClipRect(QRect(left, T2, S - 2 * c, R));
        p.drawText(QRect(left, T2 + 2, S - 2 * c, R), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, QN_FromCp1252(label));
        p.restore();
        p.setPen(QPen(C(pen), 0));
        p.drawLine(right - 2 * c, T2, right - 2 * c, T2 + R - 1);
        p.setFont(small);
        p.setPen(C(group));
        p.drawText(QRect(right - 2 * c, T2 + 4, 2 * c, R), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, QN_FromCp1252(m_strGroup));
    };
    grouped(L2, m_strStratum2, false);
    grouped(L3, m_strStratum3, m_nMode == 2);
    p.setPen(QPen(C(4), 0));
    // 7 * c is half a box width, so the relations run from the bottom centre of stratum 1 to the
    // top centre of the lower boxes.
    p.drawLine(L1 + 7 * c, T1 + R, L2 + 7 * c, T2);
    p.setPen(QPen(C(m_nMode == 3 ? 5 : 4), 0));
    p.drawLine(L1 + 7 * c, T1 + R, L3 + 7 * c, T2);
}
