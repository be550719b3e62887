/*
 * Paints the preview in two stages: DrawSample maps a fixed logical space onto the control and
 * draws the background and frame, then the sample kind picks one helper that draws nodes and lines
 * in those logical coordinates. The helpers rely on what DrawSample has selected, a black pen for
 * lines and a grey brush for node fill, and a helper that selects something else restores it
 * before returning. SetSample only stores kind and value and requests a repaint; paintEvent later
 * wraps the painter in a device context and hands both on.
 */
#include "settings/CDiagramSampleStatic.h"

#include <QPainter>
#include <QPaintEvent>
#include <algorithm>
#include <string>

#include "platform/CDC.h"
#include "framework/CPainterDC.h"

namespace {

const CPoint kNodeCorner(5, 5);
const COLORREF kGrey = RGB(128, 128, 128);
const COLORREF kRed = RGB(255, 0, 0);

// Node rectangles (left, top, right, bottom) and their anchor points.
CRect Node(int l, int t) { return CRect(l, t, l + 10, t + 10); }
int CenterX(const CRect& r) { return r.left + (r.right - r.left) / 2; }
CPoint TopCenter(const CRect& r) { return CPoint(CenterX(r), r.top); }
CPoint BottomCenter(const CRect& r) { return CPoint(CenterX(r), r.bottom); }

void Line(CDC* pDC, CPoint a, CPoint b)
{
    pDC->MoveTo(a);
    pDC->LineTo(b);
}

// The list must hold at least one point, because the first is read unchecked as the start.
void Polyline(CDC* pDC, std::initializer_list<CPoint> pts)
{
    auto it = pts.begin();
    pDC->MoveTo(*it);
    for (++it; it != pts.end(); ++it)
        pDC->LineTo(*it);
}

void DrawNodes(CDC* pDC, std::initializer_list<CRect> nodes)
{
    for (const CRect& r : nodes)
        pDC->RoundRect(r, kNodeCorner);
}

// The value is the number of crossings removed, so 5 - value remain. The right upper node links
// only to lower[0], the left one to the other five, and each of those standing to the right of
// lower[0] costs one crossing. With value 2, lower[0] moves to the third place (centre x = 47),
// which leaves three nodes to its right and three crossings.
void DrawCrossings(CDC* pDC, int value)
{
    CRect a = Node(35, 45), b = Node(65, 45);
    CRect lower[6];
    for (int i = 0; i < 6; ++i)
        lower[i] = CRect(12 + 15 * i, 85, 22 + 15 * i, 95);
    // Capped at 5, the last index of the row; zero and negative values leave the row unswapped.
    int v = std::min(value, 5);
    if (v > 0)
        std::swap(lower[0], lower[v]);
    DrawNodes(pDC, {a, b});
    for (const CRect& r : lower)
        pDC->RoundRect(r, kNodeCorner);
    Line(pDC, CPoint(70, 55), TopCenter(lower[0]));
    for (int i = 1; i <= 5; ++i)
        Line(pDC, CPoint(40, 55), TopCenter(lower[i]));
}

void DrawFiveNodes(CDC* pDC)
{
    DrawNodes(pDC, {CRect(50, 15, 60, 25), CRect(20, 55, 30, 65), CRect(80, 55, 90, 65), CRect(80, 95, 90, 105),
                    CRect(50, 115, 60, 125)});
}

void DrawExcess(CDC* pDC, int value)
{
    DrawFiveNodes(pDC);
    Polyline(pDC, {CPoint(55, 25), CPoint(25, 40), CPoint(25, 55)});
    Polyline(pDC, {CPoint(55, 25), CPoint(85, 40), CPoint(85, 55)});
    Polyline(pDC, {CPoint(85, 65), CPoint(85, 95)});
    Polyline(pDC, {CPoint(85, 105), CPoint(55, 115)});
    Polyline(pDC, {CPoint(25, 65), CPoint(25, 100), CPoint(55, 115)});
    // Value 0 adds two direct lines to the bottom node, one from the top node and one from the
    // right middle node. Both join nodes that the lines above already connect through others.
    if (value == 0) {
        Polyline(pDC, {CPoint(55, 25), CPoint(45, 40), CPoint(45, 100), CPoint(55, 115)});
        Polyline(pDC, {CPoint(85, 65), CPoint(65, 80), CPoint(65, 100), CPoint(55, 115)});
    }
}

// With value 0 each line leaves the top node on its own. With another value the side lines branch
// off the vertical one at y = 40 and y = 60, and the right one ends at (85, 80), on the line
// between the two right nodes.
void DrawMerged(CDC* pDC, int value)
{
    DrawFiveNodes(pDC);
    Polyline(pDC, {CPoint(55, 25), CPoint(55, 115)});
    if (value == 0)
        Polyline(pDC, {CPoint(55, 25), CPoint(25, 40), CPoint(25, 55)});
    else
        Polyline(pDC, {CPoint(55, 40), CPoint(25, 55)});
    Polyline(pDC, {CPoint(85, 65), CPoint(85, 95)});
    if (value == 0)
        Polyline(pDC, {CPoint(55, 25), CPoint(70, 40), CPoint(70, 80), CPoint(85, 95)});
    else
        Polyline(pDC, {CPoint(55, 25), CPoint(55, 60), CPoint(85, 80)});
}

void DrawPlacement(CDC* pDC, int value)
{
    CRect upper[6], lower[6];
    for (int i = 0; i < 6; ++i) {
        upper[i] = CRect(12 + 15 * i, 25, 22 + 15 * i, 35);
        lower[i] = CRect(12 + 15 * i, 105, 22 + 15 * i, 115);
        pDC->RoundRect(upper[i], kNodeCorner);
        pDC->RoundRect(lower[i], kNodeCorner);
    }
    // Odd values centre the middle nodes on their upper neighbours, even values on their lower
    // ones. The first node links to upper centres 17, 32 and 47 (mean 32) and lower centres 47, 62
    // and 77 (mean 62), hence its centre at 32 or 62; the second moves between 77 and 92.
    // Comparing with 0 also counts negative odd values, whose remainder is -1.
    bool odd = (value % 2) != 0;
    CRect m1 = odd ? CRect(27, 65, 37, 75) : CRect(57, 65, 67, 75);
    CRect m2 = odd ? CRect(72, 65, 82, 75) : CRect(87, 65, 97, 75);
    DrawNodes(pDC, {m1, m2});
    Line(pDC, CPoint(CenterX(m2), 65), BottomCenter(upper[4]));
    Line(pDC, CPoint(CenterX(m2), 75), TopCenter(lower[5]));
    for (int i : {0, 1, 2})
        Line(pDC, CPoint(CenterX(m1), 65), BottomCenter(upper[i]));
    for (int i : {2, 3, 4})
        Line(pDC, CPoint(CenterX(m1), 75), TopCenter(lower[i]));
}

void Arrow(CDC* pDC, CPoint from, CPoint to, CPoint wingA, CPoint wingB)
{
    Line(pDC, from, to);
    CPoint triangle[3] = {wingA, to, wingB};
    pDC->Polygon(triangle, 3);
}

// The dotted rows at y = 50 and 90 mark the gaps between the levels. Kind 5 labels the levels with
// text; the other kinds add red arrows.
void DrawLevels(CDC* pDC, int kind, int value)
{
    CRect top(50, 25, 60, 35), bottom(50, 105, 60, 115);
    DrawNodes(pDC, {top, bottom});
    for (int i = 0; i < 4; ++i) {
        CRect mid(27 + 15 * i, 65, 37 + 15 * i, 75);
        pDC->RoundRect(mid, kNodeCorner);
        Line(pDC, CPoint(55, 35), TopCenter(mid));
        Line(pDC, CPoint(55, 105), BottomCenter(mid));
    }
    for (int x = 22; x <= 92; x += 5) {
        pDC->SetPixel(x, 50, kGrey);
        pDC->SetPixel(x, 90, kGrey);
    }
    if (kind == 5) {
        // The stock variable-width system font: a small sans face.
        LOGFONT lf{};
        lf.lfHeight = 12;
        lf.lfWeight = 400;
        SetLogFontFaceName(lf, "Arial");
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* oldFont = pDC->SelectObject(&font);
        int oldMode = pDC->SetBkMode(TRANSPARENT);
        COLORREF oldColor = pDC->SetTextColor(kRed);
        pDC->TextOut(15, 70, "i");
        // Added as unsigned so that the largest int does not overflow; value 0 gives "i+1".
        pDC->TextOut(15, 110, "i+" + std::to_string(static_cast<unsigned>(value) + 1u));
        pDC->SetTextColor(oldColor);
        pDC->SetBkMode(oldMode);
        // The font is a local object, so it must be deselected before the return destroys it.
        pDC->SelectObject(oldFont);
        return;
    }
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kRed);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    // Kind 6 points down and up at the dotted rows; otherwise the arrows point inwards at both
    // ends of the middle row, which spans x = 27 to 82.
    if (kind == 6) {
        Arrow(pDC, CPoint(22, 36), CPoint(22, 50), CPoint(18, 42), CPoint(26, 42));
        Arrow(pDC, CPoint(22, 104), CPoint(22, 90), CPoint(18, 98), CPoint(26, 98));
    } else {
        Arrow(pDC, CPoint(8, 70), CPoint(22, 70), CPoint(14, 66), CPoint(14, 74));
        Line(pDC, CPoint(87, 70), CPoint(102, 70));
        CPoint triangle[3] = {CPoint(95, 66), CPoint(87, 70), CPoint(95, 74)};
        pDC->Polygon(triangle, 3);
    }
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

}  // namespace

CDiagramSampleStatic::CDiagramSampleStatic(QWidget* pParent) : QWidget(pParent) {}

void CDiagramSampleStatic::SetSample(int nKind, int nValue)
{
    if (nKind == m_nKind && nValue == m_nValue)
        return;
    m_nKind = nKind;
    m_nValue = nValue;
    update();
}

void CDiagramSampleStatic::DrawSample(CDC* pDC, int cx, int cy, int nKind, int nValue, COLORREF face)
{
    // The context's mapping and selections are put back at the end.
    const int oldMode = pDC->GetMapMode();
    const CSize oldWinExt = pDC->GetWindowExt(), oldVpExt = pDC->GetViewportExt();
    const CPoint oldWinOrg = pDC->GetWindowOrg(), oldVpOrg = pDC->GetViewportOrg();
    // The mode comes first because window and viewport extents can be set freely only in a
    // scalable mode. A control 220 units wide then draws each logical x unit two device units
    // wide.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    pDC->SetWindowExt(SampleWidth, SampleHeight);
    // At least 1, so that a control without width or height never gives a zero extent.
    pDC->SetViewportExt(std::max(cx, 1), std::max(cy, 1));

    pDC->FillSolidRect(CRect(0, 0, SampleWidth, SampleHeight), face);
    CPen* oldPen = pDC->SelectObject(CDC::StockPen(BLACK_PEN));
    CBrush* oldBrush = pDC->SelectObject(CDC::StockBrush(WHITE_BRUSH));
    pDC->Rectangle(CRect(5, 5, 105, 135));
    Polyline(pDC, {CPoint(6, 135), CPoint(105, 135), CPoint(105, 6)});

    CBrush grey(kGrey);
    // The old brush was already kept when the white one was selected, so this result is not
    // needed. Restoring that brush below also frees the local grey one before it is destroyed.
    pDC->SelectObject(&grey);
    switch (nKind) {
    case 1: DrawCrossings(pDC, nValue); break;
    case 2: DrawExcess(pDC, nValue); break;
    case 3: DrawMerged(pDC, nValue); break;
    case 4: DrawPlacement(pDC, nValue); break;
    case 5:
    case 6:
    case 7: DrawLevels(pDC, nKind, nValue); break;
    default: break;
    }
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);

    pDC->SetMapMode(oldMode);
    // Fixed modes such as MM_TEXT define their own extents, so only this mode needs them set
    // again.
    if (oldMode == MM_ANISOTROPIC) {
        pDC->SetWindowExt(oldWinExt);
        pDC->SetViewportExt(oldVpExt);
    }
    pDC->SetWindowOrg(oldWinOrg);
    pDC->SetViewportOrg(oldVpOrg);
}

void CDiagramSampleStatic::paintEvent(QPaintEvent* pEvent)
{
    ++m_nPaintCount;
    QPainter painter(this);
    QRect clip = pEvent->rect();
    CPainterDC dc(painter, &clip);
    QColor face = palette().color(QPalette::Button);
    DrawSample(&dc, width(), height(), m_nKind, m_nValue, RGB(face.red(), face.green(), face.blue()));
}
