// The diagram view's data, set-up, metrics, level bands, hints, Find and display toggles.
#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/CClientDC.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_UserInterface.h"
#include "view/CQuarnelView.h"

namespace {
// Negative values become 0 and too large ones the 32-bit maximum, so sums and products done in 64
// bits can be stored without wrapping.
int32_t ClampToInt32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
}

// Only the letters a to z are folded. Other bytes, such as those of accented letters in UTF-8,
// must match exactly. The length test comes first, so one index serves both strings.
bool SameTextNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}
}  // namespace

// Face and style come from lf, but the size comes from m_nFontHeight, so the zoom level survives a
// change of font. A negative height asks for character height, without the internal leading.
void CQuarnelView::CreateFonts(const LOGFONT& lf)
{
    LOGFONT main = lf;
    main.lfHeight = -m_nFontHeight;
    m_fontMain.CreateFontIndirect(&main);
    LOGFONT small = lf;
    // The small font, used for group labels, has seven tenths of the main height: 140 for 200.
    small.lfHeight = static_cast<int32_t>(-m_nFontHeight * 0.7);
    m_fontSmall.CreateFontIndirect(&small);
}

// Reads m_aColors, so new colours must be stored there before this is called.
void CQuarnelView::CreateBrushes()
{
    m_brStratum.CreateSolidBrush(m_aColors[QN_COLOR_STRATUM_BK]);
    m_brSelStratum.CreateSolidBrush(m_aColors[QN_COLOR_SEL_STRATUM_BK]);
}

// Needs the main font to exist already. It measures in the mapping mode that RecalcBands gives to
// the scroll view, so cell and row sizes are in the same units as the drawing.
void CQuarnelView::MeasureCells()
{
    CClientDC dc(this);
    dc.SetMapMode(MM_HIENGLISH);
    dc.SelectObject(&m_fontMain);
    TEXTMETRIC tm;
    if (dc.GetTextMetrics(&tm)) {
        m_nCellWidth = tm.tmAveCharWidth;
        // The row is 1.4 times the text height, which leaves room around the label inside its box:
        // a text height of 200 gives 280.
        m_nRowHeight = static_cast<int32_t>(tm.tmHeight * 1.4);
    } else {
        // No text measurement installed: proportions of a common sans-serif face.
        m_nCellWidth = m_nFontHeight / 2;
        m_nRowHeight = static_cast<int32_t>(m_nFontHeight * 1.15 * 1.4);
    }
    // A cell or row of 0 would divide by zero in the hit test and the cell mapping.
    m_nCellWidth = std::max(1, m_nCellWidth);
    m_nRowHeight = std::max(1, m_nRowHeight);
}

// The steps build on each other: colours before brushes, font height before fonts, fonts before
// the cell measurement, and cell sizes before the bands.
void CQuarnelView::OnInitialUpdate()
{
    QN_ViewHost& host = QN_GetViewHost();
    SetCursorKind(QN_ViewCursor::Arrow);
    CAdvancedView::OnInitialUpdate();
    m_aColors = host.GetColors();
    CreateBrushes();
    LOGFONT lf = host.GetDiagramFont();
    // Converts points to thousandths of an inch, 72 points to the inch: 10 points become 139. The
    // sign of lfHeight is dropped, and at least 1 is kept.
    m_nFontHeight = std::max(1, MulDiv(std::abs(lf.lfHeight), 1000, 72));
    CreateFonts(lf);
    m_bGrid = host.GetShowGrid();
    m_bDirection = host.GetShowRelationDirection();
    m_bOrthogonal = false;
    m_nEditMode = 0;
    host.SetLevelPositionText(0, 0);
    MeasureCells();
    if (CQuarnelDoc* doc = GetQuarnelDoc())
        RecalcBands(doc->m_nWidth, doc->m_nLevels);
    m_bSmoothScroll = false;
}

// Turns level heights in rows into band heights and running tops. With a row of 280 units, levels
// of 1 and 2 rows get heights 280 and 560, tops 0 and 280, and a total of 840. The cell and row
// sizes must be up to date.
void CQuarnelView::RecalcBands(int32_t nWidth, int32_t nLevels)
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    const int n = std::max(0, nLevels);
    m_aBandHeight.assign(n, 0);
    m_aBandTop.assign(n, 0);
    // The running sum is 64-bit and only the stored values are limited. The tops therefore never
    // decrease, which the binary search in PointToCell needs.
    int64_t top = 0;
    for (int i = 0; i < n; ++i) {
        // A level for which the document has no height counts as one row.
        int64_t rows = doc && i < static_cast<int>(doc->m_aLevelHeight.size()) ? doc->m_aLevelHeight[i] : 1;
        // A level height of 0 or less (a damaged file) gives an empty band, never a negative one.
        m_aBandHeight[i] = ClampToInt32(std::max<int64_t>(0, rows) * m_nRowHeight);
        m_aBandTop[i] = ClampToInt32(top);
        top += m_aBandHeight[i];
    }
    int32_t total = ClampToInt32(top);
    int32_t w = ClampToInt32(int64_t(std::max(0, nWidth)) * m_nCellWidth);
    // The scroll view's total size is set here, and ZoomTo and the Find methods rely on it for
    // their limits.
    SetScrollSizes(MM_HIENGLISH, CSize(w, total));
}

int32_t CQuarnelView::BandTop(int nLevel) const
{
    if (m_aBandTop.empty())
        return 0;
    // A level outside the range is answered with the nearest band. The negative test comes before
    // the cast, since a negative level would otherwise turn into a huge index and end up at the
    // last band.
    return m_aBandTop[std::clamp<size_t>(nLevel < 0 ? 0 : size_t(nLevel), 0, m_aBandTop.size() - 1)];
}

int32_t CQuarnelView::BandHeight(int nLevel) const
{
    if (m_aBandHeight.empty())
        return m_nRowHeight;
    return m_aBandHeight[std::clamp<size_t>(nLevel < 0 ? 0 : size_t(nLevel), 0, m_aBandHeight.size() - 1)];
}

// Centres one row in the level's band and returns its edges as negative y. A band at depth 280
// with height 560 and a row of 280 has a margin of 140, so upper = -420 and lower = -700.
CQuarnelView::NodeGeom CQuarnelView::RowOf(int nLevel) const
{
    int32_t height = BandHeight(nLevel);
    int32_t margin = (height - m_nRowHeight) / 2;
    // Division cuts towards zero, which for a band lower than its row would round up. For a height
    // of 0 and a row of 281, -140 becomes -141.
    if (height - m_nRowHeight < 0 && (height - m_nRowHeight) % 2)
        --margin;  // rounded down
    NodeGeom g;
    g.upper = -(BandTop(nLevel) + margin);
    g.lower = g.upper - m_nRowHeight;
    return g;
}

// Rebuilds everything that depends on the font: fonts first, then cells, then bands. ZoomTo calls
// it after setting the new height, and OnUpdate after a font hint.
void CQuarnelView::RecalcMetrics()
{
    QN_WaitCursor wait;
    LOGFONT lf = QN_GetViewHost().GetDiagramFont();
    CreateFonts(lf);
    MeasureCells();
    if (CQuarnelDoc* doc = GetQuarnelDoc())
        RecalcBands(doc->m_nWidth, doc->m_nLevels);
    // The cell under a resting mouse pointer can change with the metrics, so the status is
    // refreshed without waiting for a mouse move, but only if the pointer is inside the client
    // area.
    QPoint p = mapFromGlobal(QCursor::pos());
    CRect client = GetClientRect();
    if (p.x() >= 0 && p.y() >= 0 && p.x() < client.right && p.y() < client.bottom)
        UpdateStatus(ClientToLogical(CPoint(p.x(), p.y())));
    UpdateNavigator();
    update();
}

void CQuarnelView::OnViewZoomIn()
{
    if (m_nFontHeight >= 500)
        return;
    ZoomTo(m_nFontHeight + 15);
}

void CQuarnelView::ZoomTo(int nFontHeight)
{
    // The point under the client area's centre stays there: its place as a fraction of the diagram.
    CRect client = GetClientRect();
    CPoint centre = ClientToLogical(CPoint(client.Width() / 2, client.Height() / 2));
    CSize before = GetTotalSize();
    // Taken before the metrics change. If the centre is at x = 2000 in a width of 8000, fx is
    // 0.25, and a new width of 10000 puts it at 2500. An empty extent gives 0 instead of a
    // division by zero.
    const double fx = before.cx > 0 ? double(centre.x) / before.cx : 0.0;
    const double fy = before.cy != 0 ? double(-centre.y) / std::abs(before.cy) : 0.0;
    m_nFontHeight = nFontHeight;
    RecalcMetrics();
    CSize after = GetTotalSize();
    // The distance from the scroll position to the centre of the window, in logical units. Taking
    // it off the target turns a centre into a scroll position.
    CPoint half = ClientToLogical(CPoint(client.Width() / 2, client.Height() / 2)) - GetScrollPosition();
    CPoint target(static_cast<int32_t>(fx * after.cx), -static_cast<int32_t>(fy * std::abs(after.cy)));
    ScrollToPosition(CPoint(std::max(0, target.x - half.x), std::min(0, target.y - half.y)));
}

void CQuarnelView::OnViewZoomOut()
{
    if (m_nFontHeight <= 15)
        return;
    // Never below one device pixel: a smaller font would not be drawn at all.
    CClientDC dc(this);
    // At 96 pixels per inch one pixel is 10 units, so a font height of 20 goes down to 10 and not
    // to 5.
    int32_t onePixel = std::max(1, MulDiv(1, 1000, std::max(1, dc.GetDeviceCaps(LOGPIXELSY))));
    ZoomTo(std::max(m_nFontHeight - 15, onePixel));
}

// The limits here and in the next handler must match those in OnViewZoomIn and OnViewZoomOut, or
// an enabled command would do nothing.
void CQuarnelView::OnUpdateViewZoomIn(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nFontHeight < 500); }
void CQuarnelView::OnUpdateViewZoomOut(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nFontHeight > 15); }

// Returns level first, then position. The level is limited to the existing bands, but the position
// has no upper limit, and a negative x counts as cell 0.
std::pair<int, int> CQuarnelView::PointToCell(CPoint pt) const
{
    int position = std::max(0, pt.x) / m_nCellWidth;
    const int n = static_cast<int>(m_aBandTop.size());
    int64_t depth = -int64_t(pt.y);
    int level = 0;
    if (n > 0 && depth >= 0) {
        // The bands are sorted by top: the first band whose lower edge is at or below the depth.
        auto it = std::lower_bound(m_aBandTop.begin(), m_aBandTop.end(), depth,
                                   [](int32_t top, int64_t d) { return top < d; });
        // With tops 0 and 280 and heights 280 and 560, depth 300 gives i = 2 and the search finds
        // level 1. Depth 280 gives i = 1 and finds level 0, so a shared boundary belongs to the
        // upper band.
        int i = static_cast<int>(it - m_aBandTop.begin());
        // Candidates i-1 (depth inside it or on its lower boundary) and i (depth on its top).
        level = n - 1;
        // The last level, set just above, stands if no band contains the depth, as for a point
        // below the diagram.
        for (int j = std::max(0, i - 1); j < n; ++j) {
            if (m_aBandTop[j] <= depth && depth <= int64_t(m_aBandTop[j]) + m_aBandHeight[j]) {
                level = j;
                break;
            }
            if (m_aBandTop[j] > depth)
                break;
        }
    }
    return {level, position};
}

CRect CQuarnelView::GetElementRect(const QNCObject* pNode) const
{
    if (!pNode)
        return CRect();
    NodeGeom g = RowOf(pNode->m_nLevel);
    int32_t left = ClampToInt32(int64_t(pNode->m_nPosition) * m_nCellWidth);
    int32_t right = ClampToInt32(int64_t(pNode->m_nPosition + pNode->GetWidth()) * m_nCellWidth);
    // The rectangle's top holds the visually lower edge, because y falls going down. Callers that
    // place text or marks must use bottom for the upper edge.
    return CRect(left, g.lower, right, g.upper);
}

// Encloses the nodes by column and by whole bands, not just by their rows. OnDraw takes it as the
// drawing rectangle of an export. Without nodes it is empty.
CRect CQuarnelView::GetDiagramRect() const
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    if (!doc || doc->m_lstNodes.empty())
        return CRect();
    int minLevel = std::numeric_limits<int>::max(), maxLevel = std::numeric_limits<int>::min();
    int64_t minPos = std::numeric_limits<int64_t>::max(), maxRight = std::numeric_limits<int64_t>::min();
    for (QNCObject* node : doc->m_lstNodes) {
        minLevel = std::min(minLevel, node->m_nLevel);
        maxLevel = std::max(maxLevel, node->m_nLevel);
        minPos = std::min<int64_t>(minPos, node->m_nPosition);
        maxRight = std::max<int64_t>(maxRight, int64_t(node->m_nPosition) + node->GetWidth());
    }
    const int n = static_cast<int>(m_aBandTop.size());
    // Levels and columns are limited to the existing bands and the document's width, so a node
    // placed outside them cannot stretch the rectangle.
    minLevel = std::max(minLevel, 0);
    maxLevel = std::min(maxLevel, std::max(0, n - 1));
    minPos = std::max<int64_t>(minPos, 0);
    maxRight = std::min<int64_t>(maxRight, doc->m_nWidth);
    CRect r;
    r.left = ClampToInt32(minPos * m_nCellWidth);
    r.right = ClampToInt32(maxRight * m_nCellWidth);
    r.top = -(BandTop(maxLevel) + (n > 0 ? BandHeight(maxLevel) : 0));
    r.bottom = -BandTop(minLevel);
    return r;
}

void CQuarnelView::OnUpdate(CView* pSender, long, CObject* pHint)
{
    if (pSender == this)
        return;
    // The diagram may have changed under a drag: it ends without a drop.
    CancelDrag();
    // A call without a hint of this type says nothing about what changed, so everything is
    // repainted.
    auto* hint = DynamicDowncast<QN_Hint>(pHint);
    if (!hint) {
        UpdateNavigator();
        update();
        return;
    }
    // The flags are independent and may be combined. Extent, selection and colour changes only
    // update the view's data; they show once the repaint flag is set as well. A font change
    // repaints by itself.
    if (hint->m_nFlags & QN_HINT_EXTENT)
        RecalcBands(hint->m_nWidth, hint->m_nLevels);
    // An empty list clears the selection.
    if (hint->m_nFlags & QN_HINT_SELECT_NODE)
        m_refSelStratum = QN_ElementRef(hint->m_lstNodes.empty() ? nullptr : hint->m_lstNodes.front());
    if (hint->m_nFlags & QN_HINT_SELECT_RELATION)
        m_refSelRelation = QN_ElementRef(hint->m_lstRelations.empty() ? nullptr : hint->m_lstRelations.front());
    if (hint->m_nFlags & QN_HINT_COLORS) {
        m_aColors = QN_GetViewHost().GetColors();
        CreateBrushes();
    }
    if (hint->m_nFlags & QN_HINT_FONT)
        RecalcMetrics();
    if (hint->m_nFlags & QN_HINT_REPAINT) {
        UpdateNavigator();
        update();
    }
}

// Takes the first stratum in node list order whose label matches, scrolls it to the middle and
// selects it. Without a match, scroll position and selection stay as they are.
void CQuarnelView::FindStratum(const std::string& text)
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    if (!doc)
        return;
    for (QNCObject* node : doc->m_lstNodes) {
        auto* stratum = DynamicDowncast<QNCStratum>(node);
        if (!stratum || !SameTextNoCase(stratum->GetLabel(-1), text))
            continue;
        CRect e = GetElementRect(stratum);
        CRect c = GetClientRect();
        CClientDC dc(this);
        OnPrepareDC(&dc);
        dc.DPtoLP(&c);
        // The mapping turns the y axis round, so the converted rectangle has to be normalised
        // before its height is used.
        c.NormalizeRect();
        CSize t = GetTotalSize();
        // Half of the spare room goes on each side: a box 500 wide at 3000 in a window of 2000
        // gives 3000 - 750 = 2250.
        int64_t x = e.left - (int64_t(c.Width()) - e.Width()) / 2;
        int64_t y = e.bottom + (int64_t(c.Height()) - e.Height()) / 2;
        if (x + c.Width() > t.cx)
            x = int64_t(t.cx) - c.Width();
        if (c.Height() - y > std::abs(t.cy))
            y = int64_t(c.Height()) - std::abs(t.cy);
        // These limits come after those for the far ends, so a diagram smaller than the window
        // ends up at its upper left corner.
        x = std::max<int64_t>(x, 0);
        y = std::min<int64_t>(y, 0);
        ScrollToPosition(CPoint(int32_t(x), int32_t(y)));
        SyncNavigator();
        m_refSelStratum = QN_ElementRef(stratum);
        m_refSelRelation = QN_ElementRef();
        UpdateNavigator();
        update();
        return;
    }
}

// The direction counts: later must match the label of m_pFrom and earlier that of m_pTo. The
// result tells the caller whether such a relation was found.
bool CQuarnelView::FindRelation(const std::string& later, const std::string& earlier)
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    if (!doc)
        return false;
    for (QNCRelation* relation : doc->m_lstRelations) {
        QNCStratum* from = relation->m_pFrom;
        QNCStratum* to = relation->m_pTo;
        if (!from || !to || !SameTextNoCase(from->GetLabel(-1), later) || !SameTextNoCase(to->GetLabel(-1), earlier))
            continue;
        CRect e;
        e.UnionRect(GetElementRect(from), GetElementRect(to));
        CRect c = GetClientRect();
        CClientDC dc(this);
        OnPrepareDC(&dc);
        dc.DPtoLP(&c);
        c.NormalizeRect();
        // If both boxes do not fit into the window, the area is cut to the window's size. It keeps
        // its left and its upper edge, so what lies to the right or below may stay out of view.
        if (e.Width() > c.Width())
            e.right = e.left + c.Width();
        if (e.Height() > c.Height())
            e.top = e.bottom - c.Height();
        CSize t = GetTotalSize();
        int64_t x = e.left - (int64_t(c.Width()) - e.Width()) / 2;
        int64_t y = e.bottom + (int64_t(c.Height()) - e.Height()) / 2;
        if (x + c.Width() > t.cx)
            x = int64_t(t.cx) - c.Width();
        if (c.Height() - y > std::abs(t.cy))
            y = int64_t(c.Height()) - std::abs(t.cy);
        x = std::max<int64_t>(x, 0);
        y = std::min<int64_t>(y, 0);
        ScrollToPosition(CPoint(int32_t(x), int32_t(y)));
        SyncNavigator();
        m_refSelStratum = QN_ElementRef();
        m_refSelRelation = QN_ElementRef(relation);
        UpdateNavigator();
        update();
        return true;
    }
    return false;
}

// Returns the old setting. The navigator needs no update, since OnDraw leaves the grid out there.
bool CQuarnelView::SetShowGrid(bool bShow)
{
    QN_WaitCursor wait;
    bool previous = m_bGrid;
    if (bShow != m_bGrid) {
        m_bGrid = !m_bGrid;
        update();
    }
    return previous;
}

bool CQuarnelView::SetShowDirection(bool bShow)
{
    QN_WaitCursor wait;
    bool previous = m_bDirection;
    if (bShow != m_bDirection) {
        m_bDirection = !m_bDirection;
        // Marks are drawn in the navigator too, so its picture has to be renewed along with this
        // view.
        UpdateNavigator();
        update();
    }
    return previous;
}

// Only the way DrawSubRelation draws segments between levels changes. Nodes, bands and scroll
// sizes stay as they are, so a repaint is enough.
bool CQuarnelView::SetOrthogonal(bool bOrthogonal)
{
    QN_WaitCursor wait;
    bool previous = m_bOrthogonal;
    if (bOrthogonal != m_bOrthogonal) {
        m_bOrthogonal = !m_bOrthogonal;
        UpdateNavigator();
        update();
    }
    return previous;
}
