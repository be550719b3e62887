// Drawing the diagram: background, grid, strata with labels and group numbers, bend nodes,
// segments (straight or on their routing tracks), direction marks and the selection.
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "framework/CPainterDC.h"
#include "model/CQuarnelDoc.h"
#include "view/CQuarnelView.h"

namespace {
// The end of a segment as the drawing sees it.
struct SegEnd
{
    QNCObject* node;
    int32_t level;
};
}  // namespace

// Painting runs from back to front: background, grid, strata, bend nodes, segments, direction
// marks and last the selected relation, so a later layer covers an earlier one. Visible levels and
// columns are worked out once from the drawing rectangle, and the later passes use them to skip
// what lies outside.
void CQuarnelView::OnDraw(CDC* pDC)
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    const bool navigator = IsNavigatorDrawing();
    CRect R;
    // An export takes the whole diagram as its drawing rectangle, so the visibility tests below
    // work from the full extent instead of the clip box.
    if (m_bOutput && QN_GetViewHost().IsExporting())
        R = GetDiagramRect();
    else
        pDC->GetClipBox(&R);
    // Logical y is 0 at the top of the diagram and falls going down. After normalising, R.top is
    // the smaller number and so the visually lower edge, while R.bottom is the upper one. The
    // tests below depend on this.
    R.NormalizeRect();
    // Qt paints widgets double-buffered already: the screen needs no buffer of its own.

    // Background.
    pDC->FillSolidRect(R, m_aColors[QN_COLOR_BACKGROUND]);
    // Nothing has been selected into the DC yet, so leaving here needs no restore.
    if (!doc)
        return;
    const int n = static_cast<int>(m_aBandTop.size());

    // Grid: a dot per cell on every level boundary (never the top edge of level 0).
    if (m_bGrid && !m_bOutput && !navigator) {
        const int32_t cw = m_nCellWidth;
        // Band tops are positive depths, so -R.top is the depth of the lower edge. With R.top =
        // -500 and tops 0, 200, 400, 600 the loop handles 200 and 400, then ends at 600.
        for (int i = 1; i < n && m_aBandTop[i] < -int64_t(R.top); ++i) {
            int32_t y = -m_aBandTop[i];
            if (y > R.bottom)
                continue;  // above the drawing rectangle
            // The start is rounded to a whole cell so that the dots stay put when only a part is
            // repainted: R.left = 130 with cw = 50 starts at 100. The 64-bit x cannot overflow on
            // the last step.
            for (int64_t x = int64_t(R.left / cw) * cw; x <= R.right; x += cw)
                pDC->SetPixel(int32_t(x), y, m_aColors[QN_COLOR_GRID]);
        }
    }

    // Text attributes.
    CFont* oldFont = pDC->SelectObject(&m_fontMain);
    int oldBkMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF oldText = pDC->SetTextColor(m_aColors[QN_COLOR_LABEL]);

    // The node range of the visible levels, through the level index.
    int first = PointToCell(CPoint(R.left, R.bottom)).first;
    // R.top is the deeper edge and so gives the last visible level. PointToCell limits both
    // results to existing levels, even where the rectangle reaches beyond the diagram.
    int last = PointToCell(CPoint(R.right, R.top)).first;
    if (last < first)
        last = first;
    std::optional<QNNodePos> rangeFirst, rangeLast;
    // The view's bands and the document's level index are separate arrays and may differ in
    // length; the smaller count keeps i valid in both.
    const int indexed = std::min<int>(n, static_cast<int>(doc->m_aLevelIndex.size()));
    for (int i = first; i <= last && i < indexed; ++i) {
        const QN_LevelRange& range = doc->m_aLevelIndex[i];
        if (range.IsEmpty())
            continue;
        if (!rangeFirst)
            rangeFirst = range.first;
        rangeLast = range.last;
    }
    // False when no visible level holds a node. Segments and marks are then not skipped by level,
    // only by column.
    const bool haveRange = rangeFirst.has_value();

    // Strata and equal sets.
    QNCStratum* selected = GetSelectedStratum();
    CPen stratumPen(PS_SOLID, 0, m_aColors[QN_COLOR_STRATUM]);
    CPen* oldPen = pDC->SelectObject(&stratumPen);
    CBrush* oldBrush = pDC->SelectObject(&m_brStratum);
    // Within a level the nodes run left to right: those beside the drawing rectangle are passed over.
    const int64_t minPos = int64_t(R.left) / m_nCellWidth - 1;
    const int64_t maxPos = int64_t(R.right) / m_nCellWidth + 1;
    // Calls draw for the nodes of the visible levels that touch the visible columns. The strata
    // pass and the bend node pass share it, each picking out its own node type.
    auto forVisibleNodes = [&](auto&& draw) {
        for (int i = first; i <= last && i < indexed; ++i) {
            const QN_LevelRange& range = doc->m_aLevelIndex[i];
            if (range.IsEmpty())
                continue;
            // Both ends of a level's range are inclusive, so the end test stands after the draw
            // and the loop head has none. An empty range has no iterator to dereference and must
            // be skipped first.
            for (QNNodePos it = *range.first;; ++it) {
                QNCObject* node = *it;
                // Leaving the level at the first node beyond the right edge is correct only while
                // the range is sorted by ascending position.
                if (node->m_nPosition > maxPos)
                    break;
                if (int64_t(node->m_nPosition) + node->GetWidth() >= minPos)
                    draw(node);
                if (it == *range.last)
                    break;
            }
        }
    };
    forVisibleNodes([&](QNCObject* node) {
        if (auto* stratum = DynamicDowncast<QNCStratum>(node))
            DrawStratum(pDC, stratum, stratum == selected && !m_bOutput);
    });
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);

    // Bend nodes.
    CPen relationPen(PS_SOLID, 1, m_aColors[QN_COLOR_RELATION]);
    // The caller's pen was put back just above, so oldPen holds it once more until the restore
    // after the direction marks.
    oldPen = pDC->SelectObject(&relationPen);
    forVisibleNodes([&](QNCObject* node) {
        if (auto* dummy = DynamicDowncast<QNCDummy>(node))
            DrawDummy(pDC, dummy);
    });

    // Segments: those wholly above or below the visible levels are skipped.
    for (QNCSubRelation* sub : doc->m_lstSubRelations) {
        if (!sub->m_pEndA || !sub->m_pEndB)
            continue;
        if (haveRange) {
            // Only a segment with both ends on the same side is skipped. With levels 3 to 5
            // visible, one from 1 to 2 is dropped, but one from 2 to 6 crosses the picture and is
            // kept.
            int la = sub->m_pEndA->m_nLevel, lb = sub->m_pEndB->m_nLevel;
            if ((la < first && lb < first) || (la > last && lb > last))
                continue;
        }
        // A segment lies between its ends' columns: one wholly beside the rectangle draws nothing.
        {
            // xa and xb are the right edges of the two end nodes, xa0 and xb0 the left edges.
            // Multiplying in 64 bits keeps large positions from overflowing.
            int64_t xa = (int64_t(sub->m_pEndA->m_nPosition) + sub->m_pEndA->GetWidth()) * m_nCellWidth;
            int64_t xb = (int64_t(sub->m_pEndB->m_nPosition) + sub->m_pEndB->GetWidth()) * m_nCellWidth;
            int64_t xa0 = int64_t(sub->m_pEndA->m_nPosition) * m_nCellWidth;
            int64_t xb0 = int64_t(sub->m_pEndB->m_nPosition) * m_nCellWidth;
            if (std::max(xa, xb) < R.left - m_nCellWidth || std::min(xa0, xb0) > R.right + m_nCellWidth)
                continue;
        }
        DrawSubRelation(pDC, sub, sub->m_pEndA, sub->m_pEndB);
    }

    // Direction marks (each lies within a level of its earlier stratum).
    if (m_bDirection)
        for (QNCRelation* relation : doc->m_lstRelations) {
            // One level of slack is needed because the mark sits outside the box of m_pTo and can
            // reach into view when the box itself does not.
            if (haveRange && relation->m_pTo &&
                (relation->m_pTo->m_nLevel < first - 1 || relation->m_pTo->m_nLevel > last + 1))
                continue;
            if (relation->m_pTo) {
                // The mark stays within a cell of its stratum's box.
                const QNCStratum* t = relation->m_pTo;
                // A sideways mark sticks out by two thirds of a cell, so one cell on either side
                // is enough.
                int64_t left = (int64_t(t->m_nPosition) - 1) * m_nCellWidth;
                int64_t right = (int64_t(t->m_nPosition) + t->GetWidth() + 1) * m_nCellWidth;
                if (right < R.left || left > R.right)
                    continue;
            }
            DrawDirectionMark(pDC, relation, false);
        }
    pDC->SelectObject(oldPen);

    // The selected relation over everything else.
    if (!m_bOutput && !navigator)
        if (QNCRelation* relation = GetSelectedRelation())
            DrawRelation(pDC, relation, true);

    // Text colour, font and background mode go back to what the caller had, since the DC outlives
    // this call.
    pDC->SetTextColor(oldText);
    pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldBkMode);
}

// The caller must have selected the normal pen, brush, main font and transparent background. Only
// a selected stratum replaces pen and brush here, and both exits put them back, so that the next
// stratum starts from the same state.
void CQuarnelView::DrawStratum(CDC* pDC, QNCStratum* pStratum, bool bSelected)
{
    const int32_t cw = m_nCellWidth;
    CRect E = GetElementRect(pStratum);
    COLORREF oldText = pDC->GetTextColor();
    // Declared outside the block below because the DC goes on using the pen after that block ends.
    CPen selPen;
    CPen* oldPen = nullptr;
    CBrush* oldBrush = nullptr;
    COLORREF groupColor = m_aColors[QN_COLOR_CONTEMPORARY];
    if (bSelected) {
        selPen.CreatePen(PS_SOLID, 1, m_aColors[QN_COLOR_SEL_STRATUM]);
        oldPen = pDC->SelectObject(&selPen);
        oldBrush = pDC->SelectObject(&m_brSelStratum);
        pDC->SetTextColor(m_aColors[QN_COLOR_SEL_LABEL]);
        groupColor = m_aColors[QN_COLOR_SEL_CONTEMPORARY];
    }
    // The corner size is a percentage of the box: a width of 1000 with m_nRoundX = 40 gives 400.
    // These are the full axes of the corner ellipse, so the half axes used further down are ew / 2
    // and eh / 2.
    const int32_t ew = MulDiv(E.Width(), pStratum->m_nRoundX, 100);
    const int32_t eh = MulDiv(E.Height(), pStratum->m_nRoundY, 100);
    pDC->RoundRect(E, CPoint(ew, eh));
    // Scaled down to a few pixels (the navigator's whole-diagram picture) a label is no more than
    // a smudge: the boxes alone show the diagram, and drawing thousands of such texts is slow.
    if (IsNavigatorDrawing() && std::abs(pDC->GetDeviceFont().lfHeight) < 4) {
        if (bSelected) {
            pDC->SelectObject(oldPen);
            pDC->SelectObject(oldBrush);
        }
        pDC->SetTextColor(oldText);
        return;
    }
    pDC->SetTextAlign(TA_CENTER | TA_BOTTOM);
    const std::string label = pStratum->GetLabel(-1);
    // E.top is the visually lower edge of the box and the text is aligned by its bottom, so the
    // label stands a fifth of the font height above that edge: 40 units for a height of 200.
    const int32_t textY = E.top + static_cast<int32_t>(0.2 * m_nFontHeight);
    if (pStratum->m_pConGroup) {
        CRect labelRect = E;
        // A stratum in a group gives up its last two cells to the group label, and its own label
        // is centred and clipped in what remains.
        labelRect.right = E.right - 2 * cw;
        labelRect.DeflateRect(10, 10);
        pDC->ExtTextOut(labelRect.left + labelRect.Width() / 2, textY, ETO_CLIPPED, &labelRect, label);

        // The group box: the last two cells, its lower edge one device pixel up.
        CSize pixel(1, 1);
        pDC->DPtoLP(&pixel);
        CRect B(E.right - 2 * cw, E.top + pixel.cy, E.right, E.bottom);
        const int32_t a = ew / 2;
        if (a > 2 * cw) {
            // Shortened so that the separator meets the rounded outline.
            const int32_t b = eh / 2;
            // d is the distance from the centre of the corner ellipse to the separator, and y0 the
            // ellipse's half height there. With cw = 50, a = 250 and b = 100, d is 150, y0 is 100
            // * 0.8 = 80, and 20 come off each end. The test a > 2 * cw keeps d below a, so the
            // root is real.
            const double d = a - 2.0 * cw;
            const int32_t y0 = static_cast<int32_t>(b * std::sqrt(1.0 - (d * d) / (double(a) * a)));
            B.top += b - y0;
            B.bottom -= b - y0;
        }
        // Only the left side of the group box is drawn; the stratum's outline already closes the
        // others.
        pDC->MoveTo(B.left, B.top);
        pDC->LineTo(B.left, B.bottom);

        pDC->SelectObject(&m_fontSmall);
        pDC->SetTextColor(groupColor);
        CRect R2(E.right - 2 * cw, E.top, E.right, E.bottom);
        R2.DeflateRect(10, 10);
        pDC->ExtTextOut(R2.left + R2.Width() / 2, R2.top + static_cast<int32_t>(0.4 * m_nFontHeight), ETO_CLIPPED,
                        &R2, pStratum->m_pConGroup->m_strLabel);
        // The main font must be back before returning, as the labels of the strata that follow
        // rely on it.
        pDC->SelectObject(&m_fontMain);
    } else {
        CRect clip = E;
        clip.DeflateRect(10, 10);
        pDC->ExtTextOut(E.left + E.Width() / 2, textY, ETO_CLIPPED, &clip, label);
    }
    pDC->SetTextColor(oldText);
    if (bSelected) {
        pDC->SelectObject(oldPen);
        pDC->SelectObject(oldBrush);
    }
}

// The stroke crosses the node's row from top to bottom and so joins the segment arriving at the
// upper edge to the one leaving from the lower edge. DrawSubRelation ends at position + width / 2,
// so the two meet as long as half the width comes to 0 cells.
void CQuarnelView::DrawDummy(CDC* pDC, QNCDummy* pDummy)
{
    NodeGeom g = RowOf(pDummy->m_nLevel);
    int32_t x = pDummy->m_nPosition * m_nCellWidth;
    pDC->MoveTo(x, g.upper);
    pDC->LineTo(x, g.lower);
}

void CQuarnelView::DrawSubRelation(CDC* pDC, QNCSubRelation* pSub, QNCObject* pEndA, QNCObject* pEndB)
{
    // If either end is missing, both are replaced by the segment's own ends. DrawRelation relies
    // on this and passes none.
    if (!pEndA || !pEndB) {
        pEndA = pSub->m_pEndA;
        pEndB = pSub->m_pEndB;
    }
    if (!pEndA || !pEndB)
        return;
    const int32_t cw = m_nCellWidth;
    if (pEndA->m_nLevel == pEndB->m_nLevel) {
        QNCObject* left = pEndA;
        QNCObject* right = pEndB;
        if (right->m_nPosition < left->m_nPosition)
            std::swap(left, right);
        const int L = pEndA->m_nLevel;
        // Ends on one level are joined by a horizontal line at half the band's height, from the
        // right side of the left box to the left side of the right one. A band at depth 600 with
        // height 400 gives y = -800.
        int32_t y = -(BandTop(L) + static_cast<int32_t>(BandHeight(L) * 0.5));
        pDC->MoveTo((left->m_nPosition + left->GetWidth()) * cw, y);
        pDC->LineTo(right->m_nPosition * cw, y);
        return;
    }
    // A is the end on the smaller level, higher in the picture. The line leaves A's lower edge and
    // enters B's upper edge, whatever order the ends came in.
    QNCObject* A = pEndA->m_nLevel < pEndB->m_nLevel ? pEndA : pEndB;
    QNCObject* B = A == pEndA ? pEndB : pEndA;
    // The middle is taken in whole cells, so a width of 5 counts as 2. DrawDirectionMark uses the
    // same formula, which keeps its mark on the end of this line.
    const int32_t xA = (A->m_nPosition + A->GetWidth() / 2) * cw;
    const int32_t yA = RowOf(A->m_nLevel).lower;
    const int32_t xB = (B->m_nPosition + B->GetWidth() / 2) * cw;
    const int32_t yB = RowOf(B->m_nLevel).upper;
    if (m_bOrthogonal) {
        CQuarnelDoc* doc = GetQuarnelDoc();
        const int32_t t = pSub->GetTrack();
        // Track counts are kept by the upper level. Without an entry for it the count is 0, which
        // leaves the divisor below at 1.
        uint32_t k = doc && A->m_nLevel >= 0 && size_t(A->m_nLevel) < doc->m_aTrackCount.size()
                         ? doc->m_aTrackCount[A->m_nLevel]
                         : 0;
        // Tracks 1 to k divide the gap into k + 1 equal parts. With yA = -200, yB = -500 and k =
        // 2, track 1 runs at -300 and track 2 at -400.
        const int32_t yT = yA + static_cast<int32_t>(t * double(yB - yA) / (double(k) + 1.0));
        pDC->MoveTo(xA, yA);
        pDC->LineTo(xA, yT);
        pDC->LineTo(xB, yT);
        pDC->LineTo(xB, yB);
    } else {
        pDC->MoveTo(xA, yA);
        pDC->LineTo(xB, yB);
    }
}

// Draws the whole chain of one relation with a single pen. OnDraw uses it to lay the selected
// relation over the picture, where the same lines have already been drawn in the normal colour.
void CQuarnelView::DrawRelation(CDC* pDC, QNCRelation* pRelation, bool bSelected)
{
    CPen pen(PS_SOLID, 1, m_aColors[bSelected ? QN_COLOR_SEL_RELATION : QN_COLOR_RELATION]);
    CPen* oldPen = pDC->SelectObject(&pen);
    for (QNCDummy* dummy : pRelation->m_aDummies)
        if (dummy)
            DrawDummy(pDC, dummy);
    for (QNCSubRelation* sub : pRelation->m_aSubRelations)
        if (sub)
            DrawSubRelation(pDC, sub);
    if (m_bDirection)
        DrawDirectionMark(pDC, pRelation, bSelected);
    // The local pen must leave the DC before it is destroyed at the end of this method.
    pDC->SelectObject(oldPen);
}

// The mark is a filled rectangle on the side of m_pTo's box that faces m_pFrom, so it shows which
// end is which without an arrowhead.
void CQuarnelView::DrawDirectionMark(CDC* pDC, QNCRelation* pRelation, bool bSelected)
{
    if (!m_bDirection)
        return;
    QNCStratum* T = pRelation->m_pTo;
    QNCStratum* F = pRelation->m_pFrom;
    if (!T || !F)
        return;
    const int32_t cw = m_nCellWidth;
    const COLORREF color = m_aColors[bSelected ? QN_COLOR_SEL_RELATION : QN_COLOR_RELATION];
    CRect E = GetElementRect(T);
    CRect mark;
    if (F->m_nLevel == T->m_nLevel) {
        const int L = T->m_nLevel;
        // This is the same height at which DrawSubRelation draws a segment within one level, so
        // the mark sits centred on that line.
        const int32_t yc = static_cast<int32_t>(-(BandHeight(L) * 0.5 + BandTop(L)));
        if (F->m_nPosition < T->m_nPosition)
            mark = CRect(E.left - 2 * cw / 3, yc - cw / 4, E.left, yc + cw / 4);
        else
            mark = CRect(E.right, yc - cw / 4, E.right + 2 * cw / 3, yc + cw / 4);
    } else {
        const int32_t xT = (T->m_nPosition + T->GetWidth() / 2) * cw;
        // With m_pTo on the deeper level the relation comes from above, so the mark stands on the
        // upper edge, E.bottom. Otherwise it hangs from the lower edge, E.top, overlapping the box
        // by one unit.
        if (T->m_nLevel > F->m_nLevel)
            mark = CRect(xT - cw / 3, E.bottom, xT + cw / 3, E.bottom + cw / 2);
        else
            mark = CRect(xT - cw / 3, E.top + 1 - cw / 2, xT + cw / 3, E.top + 1);
    }
    pDC->FillSolidRect(mark, color);
}

// Kind 1 draws a stratum's outline. Kind 2 draws a bend node together with the lines to its
// neighbours. Pen, brush and drawing mode come from the caller.
void CQuarnelView::DrawBand(CDC* pDC, const CRect& band)
{
    if (m_nDragKind == 1) {
        QNCStratum* stratum = nullptr;
        if (CQuarnelDoc* doc = GetQuarnelDoc())
            stratum = doc->Resolve<QNCStratum>(m_refDragStratum);
        // A band may have its edges swapped, which would make its width or height negative, so the
        // corners are computed from a normalised copy. If the stratum no longer resolves, the
        // corners are square.
        CRect b = band;
        b.NormalizeRect();
        int32_t ew = stratum ? MulDiv(b.Width(), stratum->m_nRoundX, 100) : 0;
        int32_t eh = stratum ? MulDiv(b.Height(), stratum->m_nRoundY, 100) : 0;
        pDC->RoundRect(band, CPoint(ew, eh));
    } else if (m_nDragKind == 2) {
        // The larger y is the visually upper end. Only the band's left edge matters here, as a
        // bend node is drawn as a vertical line.
        CPoint top(band.left, std::max(band.top, band.bottom));
        CPoint bottom(band.left, std::min(band.top, band.bottom));
        for (const CPoint& p : m_aUpperPoints) {
            pDC->MoveTo(p);
            pDC->LineTo(top);
        }
        for (const CPoint& p : m_aLowerPoints) {
            pDC->MoveTo(p);
            pDC->LineTo(bottom);
        }
        pDC->MoveTo(top);
        pDC->LineTo(bottom);
    }
}

void CQuarnelView::PaintOverlay(QPainter& painter)
{
    // The rubber band of a drag, drawn inverting over the picture.
    if (m_nDragKind == 0 || m_rcBand == m_rcStart)
        return;
    CPainterDC dc(painter);
    // The band is kept in logical coordinates, so the mapping must be set before it is drawn.
    OnPrepareDC(&dc);
    dc.GetPainter().setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // White is required: XOR with all bits set inverts each colour channel, whereas black would
    // leave the picture unchanged.
    CPen pen(PS_DOT, 1, RGB(255, 255, 255));
    dc.SelectObject(&pen);
    // Without the empty brush the rounded rectangle would invert its whole interior and not just
    // the outline.
    dc.SelectObject(CDC::StockBrush(NULL_BRUSH));
    dc.SetBkMode(TRANSPARENT);
    DrawBand(&dc, m_rcBand);
}
