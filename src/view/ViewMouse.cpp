// Hit testing, the edit modes and their cursors, selection, drags and the double click.
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <cmath>

#include "framework/CClientDC.h"
#include "framework/CDialog.h"
#include "framework/CWinApp.h"
#include "framework/Cp1252.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"
#include "view/CQuarnelView.h"

// Turns mouse, key and window events into selections, drags, new strata and relations, dialogs and
// tool tips. The Qt event functions at the end convert the position and call the handlers inside
// AfxRunCommand; OnLButtonDown then goes by m_nEditMode, where 0 selects and drags, 1 places a
// stratum, and 2 and 3 pick the two strata of a relation. HitTest finds the element under a
// logical point for these handlers. A drag lives in m_nDragKind (1 stratum, 2 dummy) from the
// press until OnLButtonUp applies it or CancelDrag drops it. Elements are kept as references
// between events and looked up again, because the document may change in between.
void CQuarnelView::SetCursorKind(QN_ViewCursor kind)
{
    m_nCursor = kind;
    ApplyCursor();
}

void CQuarnelView::ApplyCursor()
{
    // The mode's cursor is for the diagram; the scroll bars keep the arrow.
    setCursor(QN_GetViewCursor(m_nCursor));
    // In Qt a child widget without a cursor of its own shows its parent's, so the scroll bars need
    // the arrow set explicitly.
    for (QScrollBar* bar : findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        bar->setCursor(Qt::ArrowCursor);
}

void CQuarnelView::SetEditMode(int nMode)
{
    // Changes only the mode and the cursor. The stored first stratum and relation type stay, which
    // is what lets mode 3 follow mode 2.
    m_nEditMode = nMode;
    switch (nMode) {
    case 1: SetCursorKind(QN_ViewCursor::AddStratum); break;
    case 2: SetCursorKind(QN_ViewCursor::FirstStratum); break;
    case 3: SetCursorKind(QN_ViewCursor::SecondStratum); break;
    default: SetCursorKind(QN_ViewCursor::Arrow); break;
    }
}

CObject* CQuarnelView::HitTest(CPoint pt, bool bSegments)
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    // Without bands there are no rows to compare the point with.
    if (!doc || m_aBandTop.empty())
        return nullptr;
    const int32_t cw = m_nCellWidth;
    auto [L, p] = PointToCell(pt);
    (void)p;
    // Logical y runs negative downwards, so its absolute value is the distance from the top of the
    // diagram, and depth is the distance from the top of the band.
    const int64_t depth = std::abs(int64_t(pt.y)) - BandTop(L);
    int64_t margin = BandHeight(L) - int64_t(m_nRowHeight);
    // Half the space between band and row, as the row stands in the middle of its band. A band of
    // 100 with a row of 60 gives 20, so depths 20 to 80 count as the row. A negative difference is
    // rounded down as well: -15 gives -8, where plain division would give -7.
    margin = margin >= 0 ? margin / 2 : -((-margin + 1) / 2);
    if (margin <= depth && depth <= BandHeight(L) - margin) {
        if (pt.x < 0)
            return nullptr;
        // Column and offset within it: with cells 50 wide, x = 130 gives column 2 and offset 30.
        const int64_t q = pt.x / cw, r = pt.x % cw;
        if (L >= static_cast<int>(doc->m_aLevelIndex.size()) || doc->m_aLevelIndex[L].IsEmpty())
            return nullptr;
        const QN_LevelRange& range = doc->m_aLevelIndex[L];
        // The range includes its last node, so the end is tested after the node and the iterator
        // never steps past it. Stopping at the first position beyond q + 1 relies on the nodes of
        // a level being sorted by position; q + 1 itself still counts because a node without width
        // can be hit from the column before it.
        for (QNNodePos it = *range.first;; ++it) {
            QNCObject* node = *it;
            if (node->m_nPosition > q + 1)
                break;
            // A node of width 3 at position 4 covers columns 4 to 6. A node without width sits on
            // the left edge of its column and gets a catch area on both sides: with cells 50 wide
            // and position 3 (x = 150), x = 160 and x = 135 hit, x = 120 misses.
            int32_t w = node->GetWidth();
            if (w > 0) {
                if (node->m_nPosition <= q && q <= int64_t(node->m_nPosition) + w - 1)
                    return node;
            } else if ((node->m_nPosition == q && r <= 0.3 * cw) || (node->m_nPosition == q + 1 && r >= 0.6 * cw)) {
                return node;
            }
            if (it == *range.last)
                break;
        }
    }
    if (!bSegments)
        return nullptr;
    for (QNCSubRelation* sub : doc->m_lstSubRelations) {
        QNCObject* a = sub->m_pEndA;
        QNCObject* b = sub->m_pEndB;
        if (!a || !b)
            continue;
        if (std::abs(a->m_nLevel - L) > 1 || std::abs(b->m_nLevel - L) > 1)
            continue;
        // A is the end on the smaller level, drawn higher, so the code below can take the line as
        // running from yA down to yB.
        QNCObject* A = b->m_nLevel < a->m_nLevel ? b : a;
        QNCObject* B = A == a ? b : a;
        const int64_t xA = (int64_t(A->m_nPosition) + A->GetWidth() / 2) * cw;
        const int64_t yA = RowOf(A->m_nLevel).lower + 1;
        const int64_t xB = (int64_t(B->m_nPosition) + B->GetWidth() / 2) * cw;
        const int64_t yB = RowOf(B->m_nLevel).upper;
        const int64_t x = pt.x, y = pt.y;
        bool hit = false;
        if (m_bOrthogonal && A->m_nLevel != B->m_nLevel) {
            const int32_t t = sub->GetTrack();
            uint32_t k = A->m_nLevel >= 0 && size_t(A->m_nLevel) < doc->m_aTrackCount.size()
                             ? doc->m_aTrackCount[A->m_nLevel]
                             : 0;
            // Tracks divide the gap between the two rows evenly. With yA = -100, yB = -200, three
            // tracks and track 2, the horizontal piece lies at -100 - 2 * 100 / 4 = -150. The
            // added 1 keeps the divisor above zero when no track is counted.
            const int64_t yT = yA + static_cast<int64_t>(t * double(yB - yA) / (double(k) + 1.0));
            // Three pieces, each with a tolerance of 30: down from A to the track, along the
            // track, and down from the track to B.
            hit = (xA - 30 <= x && x <= xA + 30 && yT <= y && y <= yA) ||
                  (std::min(xA, xB) - 30 <= x && x <= std::max(xA, xB) + 30 && yT - 30 <= y && y <= yT + 30) ||
                  (xB - 30 <= x && x <= xB + 30 && yB <= y && y <= yT);
        } else if (xA == xB) {
            // A vertical line has no finite slope, so it is tested by x alone; the formula below
            // would divide by zero.
            hit = xA - 30 <= x && x < xA + 30;
        } else {
            const double m = double(yA - yB) / double(xA - xB);
            // The height of the line at the point's x. From (100, -100) to (300, -200) the slope
            // is -0.5, so at x = 200 the line is at -150 and y from -180 to -121 hits.
            const int64_t yL = static_cast<int64_t>(x * m + (yA - xA * m));
            hit = yL - 30 <= y && y < yL + 30;
        }
        if (hit)
            return sub;
    }
    return nullptr;
}

void CQuarnelView::SetSelection(CObject* pElement)
{
    // Qt widgets paint only in their paint events: the old and new selection show at the next one.
    m_refSelStratum = QN_ElementRef();
    // Both references are cleared first, so at most one of stratum and relation is selected
    // afterwards.
    m_refSelRelation = QN_ElementRef();
    if (auto* stratum = DynamicDowncast<QNCStratum>(pElement)) {
        m_refSelStratum = QN_ElementRef(stratum);
    } else {
        QNCSubRelation* sub = nullptr;
        // A dummy stands for the line that runs through it, so its first piece decides. A piece
        // that carries several relations selects none of them, since the click does not tell which
        // one is meant.
        if (auto* dummy = DynamicDowncast<QNCDummy>(pElement))
            sub = dummy->m_aSubRelations.empty() ? nullptr : dummy->m_aSubRelations[0];
        else
            sub = DynamicDowncast<QNCSubRelation>(pElement);
        if (sub && sub->m_aRelations.size() == 1)
            m_refSelRelation = QN_ElementRef(sub->m_aRelations[0]);
    }
    update();
}

void CQuarnelView::UpdateStatus(CPoint ptLogical)
{
    auto [level, position] = PointToCell(ptLogical);
    QN_GetViewHost().SetLevelPositionText(level, position);
}

void CQuarnelView::MarkOldErrorShown()
{
    if (CQuarnelDoc* doc = GetQuarnelDoc()) {
        QN_Error* old = nullptr;
        // Fetching an error marks it as fetched, and that is the whole purpose of the call; the
        // result is dropped. It has to run before an operation, so that HasFreshError afterwards
        // reports only what that operation left.
        doc->GetError(old);
    }
}

bool CQuarnelView::HasFreshError(QN_Error*& pError)
{
    pError = nullptr;
    CQuarnelDoc* doc = GetQuarnelDoc();
    if (!doc)
        return false;
    // This fetch marks the error too, so a second call for the same error returns false.
    bool wasFetched = doc->GetError(pError);
    return pError && !wasFetched;
}

void CQuarnelView::OnLButtonDown(unsigned, CPoint point)
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    if (!doc)
        return;
    CancelDrag();
    const CPoint pt = ClientToLogical(point);
    const int32_t cw = m_nCellWidth;
    switch (m_nEditMode) {
    case 0: {
        CObject* e = HitTest(pt, true);
        if (!e)
            return;
        SetSelection(e);
        if (auto* stratum = DynamicDowncast<QNCStratum>(e)) {
            // m_rcStart stays where the element was while m_rcBand follows the pointer; comparing
            // the two at release tells a drag from a plain click.
            m_rcStart = m_rcBand = GetElementRect(stratum);
            m_ptLast = pt;
            m_refDragStratum = QN_ElementRef(stratum);
            m_nDragKind = 1;
            SetCursorKind(QN_ViewCursor::StratumDrag);
        } else if (auto* dummy = DynamicDowncast<QNCDummy>(e)) {
            NodeGeom g = RowOf(dummy->m_nLevel);
            int32_t x = dummy->m_nPosition * cw;
            m_rcStart = m_rcBand = CRect(x, g.upper, x, g.lower);
            m_refDragDummy = QN_ElementRef(dummy);
            m_nDragKind = 2;
            m_ptLast = pt;
            m_aUpperPoints.clear();
            m_aLowerPoints.clear();
            for (QNCSubRelation* sub : dummy->m_aSubRelations) {
                if (!sub)
                    continue;
                // The far ends stay put during the drag, so their points are collected once here,
                // separated into those below and those above the dummy. A piece that lacks its far
                // end is left out.
                QNCObject* far = sub->m_pEndA == dummy ? sub->m_pEndB : sub->m_pEndA;
                if (!far)
                    continue;
                int32_t fx = (far->m_nPosition + far->GetWidth() / 2) * cw;
                if (far->m_nLevel > dummy->m_nLevel)
                    m_aLowerPoints.emplace_back(fx, RowOf(far->m_nLevel).upper);
                else
                    m_aUpperPoints.emplace_back(fx, RowOf(far->m_nLevel).lower + 1);
            }
            SetCursorKind(QN_ViewCursor::DummyDrag);
        }
        return;
    }
    case 1: {
        auto [level, position] = PointToCell(pt);
        MarkOldErrorShown();
        QN_Place place{level, position};
        // Repeats until the stratum is made, the user declines, or another kind of error occurs. A
        // placement error offers the position it carries, on the same level, and a yes tries again
        // there. The mode stays 1, so the next click places another stratum.
        while (!doc->CreateStratum(place, 0, std::string(), std::string(), true)) {
            QN_Error* error = nullptr;
            if (!HasFreshError(error))
                break;
            if (error->m_nKind == QN_ERR_PLACEMENT) {
                std::string text = error->m_strMessage + "\n" + QN_LoadString(IDS_ASK_INSERT_AFTER_CHAIN);
                if (QN_UI().MessageBox(text, MB_YESNO | MB_ICONEXCLAMATION, 0) != IDYES)
                    break;
                place = QN_Place{level, error->m_nPosition};
                MarkOldErrorShown();
                continue;
            }
            doc->ReportError(false);
            break;
        }
        return;
    }
    case 2: {
        auto* stratum = DynamicDowncast<QNCStratum>(HitTest(pt, false));
        if (!stratum)
            return;
        m_refFirst = QN_ElementRef(stratum);
        SetEditMode(3);
        return;
    }
    case 3: {
        auto* second = DynamicDowncast<QNCStratum>(HitTest(pt, false));
        if (!second)
            return;
        // Looked up again, because the document may have changed since the first click.
        QNCStratum* first = GetFirstStratum();
        if (!first) {
            // The first stratum left the diagram meanwhile: pick it again.
            m_refFirst = QN_ElementRef();
            SetEditMode(2);
            return;
        }
        m_refSecond = QN_ElementRef(second);
        if (second == first) {
            std::string text = QN_LoadString(IDS_ERR_REFLEXIVE) + "\n" + QN_LoadString(IDS_ASK_NEW_SECOND_STRATUM);
            // A yes keeps mode 3 and the first stratum, so the next click picks another second
            // one; any other answer returns to selecting.
            if (QN_UI().MessageBox(text, MB_YESNO | MB_ICONEXCLAMATION, 0) != IDYES)
                SetEditMode(0);
            return;
        }
        MarkOldErrorShown();
        CObject* made = doc->CreateRelation(m_nRelationType, first, second);
        // After a failure the mode also stays 3, and a different second stratum can be tried at
        // once.
        if (!made) {
            QN_Error* error = nullptr;
            if (HasFreshError(error))
                doc->ReportError(false);
            return;
        }
        QN_Hint hint;
        hint.m_nFlags = QN_HINT_REPAINT;
        if (m_nRelationType == QN_REL_EQUAL) {
            if (auto* set = DynamicDowncast<QNCStratum>(made)) {
                m_refSelStratum = QN_ElementRef(set);
                m_refSelRelation = QN_ElementRef();
                QN_Extent needed = doc->ComputeNeededExtent();
                if (needed != QN_Extent{doc->m_nWidth, doc->m_nLevels}) {
                    doc->SetExtent(needed.width, needed.levels);
                    hint.m_nFlags |= QN_HINT_EXTENT;
                    hint.m_nWidth = doc->m_nWidth;
                    hint.m_nLevels = doc->m_nLevels;
                    // This view is the sender: it applies the new extent itself.
                    RecalcBands(doc->m_nWidth, doc->m_nLevels);
                }
                // The new set travels in the hint so that the other views can select it as well;
                // this view has already done so above.
                hint.m_lstNodes.push_back(set);
                hint.m_nFlags |= QN_HINT_SELECT_NODE;
            }
        }
        SetEditMode(0);
        doc->UpdateAllViews(this, 0, &hint);
        UpdateNavigator();
        update();
        return;
    }
    default: return;
    }
}

void CQuarnelView::OnMouseMove(unsigned, CPoint point)
{
    CRect client = GetClientRect();
    // Positions outside the client area are ignored, so during a drag the band stays at its last
    // place inside.
    if (point.x < 0 || point.y < 0 || point.x >= client.right || point.y >= client.bottom)
        return;
    const CPoint pt = ClientToLogical(point);
    UpdateStatus(pt);
    if (m_nDragKind == 1 || m_nDragKind == 2) {
        m_toolTipTimer.stop();
        m_bToolTipActive = false;
        QToolTip::hideText();
        CRect band = m_rcBand;
        // Moves the band by the step since the previous event, which is why m_ptLast has to be
        // renewed after each move.
        band.OffsetRect(pt.x - m_ptLast.x, pt.y - m_ptLast.y);
        if (m_nDragKind == 2) {
            auto [startLevel, sp] = PointToCell(CPoint(std::max(0, m_rcStart.left), std::max(m_rcStart.top, m_rcStart.bottom)));
            (void)sp;
            int l1 = PointToCell(CPoint(std::max(0, band.left), band.top)).first;
            int l2 = PointToCell(CPoint(std::max(0, band.left), band.bottom)).first;
            // A dummy may not leave its level: as soon as one end of the band lies on another
            // level the cursor shows a refusal. This is only a sign for the user; OnLButtonUp
            // makes its own test with the drop point.
            SetCursorKind(l1 == startLevel && l2 == startLevel ? QN_ViewCursor::DummyDrag : QN_ViewCursor::Refused);
        }
        m_rcBand = band;
        m_ptLast = pt;
        update();
        return;
    }
    if (m_nEditMode != 0)
        return;
    CObject* e = HitTest(pt, false);
    QN_ElementRef ref;
    if (auto* node = DynamicDowncast<QNCObject>(e))
        ref = QN_ElementRef(node);
    if (ref.IsNull() || ref != m_refToolTip) {
        m_bToolTipActive = false;
        m_toolTipTimer.stop();
        QToolTip::hideText();
    }
    // The timer starts once per node, and moving on within the same node does not restart it.
    // Going straight from one node to another first clears the flag above and then starts the wait
    // for the new node here.
    if (!ref.IsNull() && !m_bToolTipActive) {
        m_refToolTip = ref;
        m_bToolTipActive = true;
        m_ptToolTip = QPoint(point.x, point.y);
        m_toolTipTimer.start();
    }
}

void CQuarnelView::ShowToolTip()
{
    if (!m_bToolTipActive)
        return;
    std::string text = OnToolTipNeedText();
    if (!text.empty())
        QToolTip::showText(mapToGlobal(m_ptToolTip), QN_FromCp1252(text), this);
}

void CQuarnelView::OnLButtonUp(unsigned, CPoint)
{
    if (m_nDragKind != 1 && m_nDragKind != 2)
        return;
    CQuarnelDoc* doc = GetQuarnelDoc();
    const int kind = m_nDragKind;
    CRect band = m_rcBand;
    // Without movement this was a plain click, and the document is left alone.
    const bool moved = band != m_rcStart;
    // The drag ends before the document changes (its notices would cancel it).
    m_nDragKind = 0;
    SetCursorKind(QN_ViewCursor::Arrow);
    QN_ElementRef stratumRef = m_refDragStratum, dummyRef = m_refDragDummy;
    m_refDragStratum = m_refDragDummy = QN_ElementRef();
    m_aUpperPoints.clear();
    m_aLowerPoints.clear();
    update();
    if (!moved || !doc)
        return;
    QN_WaitCursor wait;
    band.NormalizeRect();
    // The band is normalized first because its bottom is numerically below its top. The drop point
    // is its left edge, at least one cell in, at half its height: with cells 50 wide, left = -20
    // becomes 50, and a band from -160 to -100 gives y = -130.
    CPoint drop(std::max(band.left, m_nCellWidth), band.bottom - band.Height() / 2);
    auto [level, position] = PointToCell(drop);
    if (kind == 1) {
        // The element may have left the document during the drag; then nothing is moved. A dummy
        // is moved only when it was dropped on its own level.
        if (QNCStratum* stratum = doc->Resolve<QNCStratum>(stratumRef))
            doc->MoveStratum(stratum, QN_Place{level, position}, true);
    } else if (QNCDummy* dummy = doc->Resolve<QNCDummy>(dummyRef)) {
        if (level == dummy->m_nLevel)
            doc->MoveDummy(dummy, position, true);
    }
}

void CQuarnelView::CancelDrag()
{
    // Returns at once when no drag is running, so event functions can call it without asking
    // first. The arrow set below fits because drags start only in mode 0.
    if (m_nDragKind == 0)
        return;
    m_nDragKind = 0;
    m_refDragStratum = m_refDragDummy = QN_ElementRef();
    m_aUpperPoints.clear();
    m_aLowerPoints.clear();
    m_rcBand = m_rcStart;
    SetCursorKind(QN_ViewCursor::Arrow);
    update();
}

void CQuarnelView::OnLButtonDblClk(unsigned, CPoint point)
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    QNCStratum* stratum = GetSelectedStratum();
    if (!doc || !stratum)
        return;
    CancelDrag();
    const CPoint pt = ClientToLogical(point);
    CRect e = GetElementRect(stratum);
    // The selection comes from an earlier press, so the point is checked against its rectangle; a
    // double click elsewhere opens nothing.
    if (!(pt.x >= e.left && pt.x <= e.right && pt.y >= e.top && pt.y <= e.bottom))
        return;
    QN_WaitCursor wait;
    QN_ViewHost& host = QN_GetViewHost();
    // For a stratum with an m_pConGroup the last two cells open the dialog of that group. With
    // cells 50 wide and a right edge at 400 this is x from 300 on; further left the usual dialog
    // opens.
    if (stratum->m_pConGroup && pt.x >= e.right - 2 * m_nCellWidth)
        host.ShowConRelation(this, *doc, stratum->m_pConGroup);
    else if (auto* set = DynamicDowncast<QNCComposite>(stratum))
        host.ShowEqualStrata(this, *doc, set);
    else
        host.ShowStratumInfo(this, *doc, stratum);
    setFocus();
}

// ----- Qt event shims -----
//
// Each mouse action is one command of the user's (AfxRunCommand): one that runs out of memory
// leaves the diagrams as they were before it and never reaches the toolkit.

void CQuarnelView::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    QPoint p = pEvent->position().toPoint();
    AfxRunCommand([&] { OnLButtonDown(0, CPoint(p.x(), p.y())); });
}

void CQuarnelView::mouseMoveEvent(QMouseEvent* pEvent)
{
    QPoint p = pEvent->position().toPoint();
    AfxRunCommand([&] { OnMouseMove(0, CPoint(p.x(), p.y())); });
}

void CQuarnelView::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    QPoint p = pEvent->position().toPoint();
    AfxRunCommand([&] { OnLButtonUp(0, CPoint(p.x(), p.y())); });
}

void CQuarnelView::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    QPoint p = pEvent->position().toPoint();
    AfxRunCommand([&] { OnLButtonDblClk(0, CPoint(p.x(), p.y())); });
}

void CQuarnelView::contextMenuEvent(QContextMenuEvent* pEvent)
{
    CancelDrag();
    // A keyboard request is passed on as (-1, -1), which makes OnContextMenu use the selection
    // instead of a hit test.
    const QPoint at = pEvent->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : pEvent->globalPos();
    AfxRunCommand([&] { OnContextMenu(at); });
}

void CQuarnelView::focusOutEvent(QFocusEvent* pEvent)
{
    // A popup or another window took the mouse: the drag ends without a drop.
    CancelDrag();
    CAdvancedView::focusOutEvent(pEvent);
}

void CQuarnelView::hideEvent(QHideEvent* pEvent)
{
    CancelDrag();
    // Otherwise the timer could still run out and show a tip for a view that is no longer visible.
    m_toolTipTimer.stop();
    CAdvancedView::hideEvent(pEvent);
}

void CQuarnelView::DropStaleToolTip()
{
    // A tip names a node of the diagram: once the node has left it, the tip goes too.
    if (!m_bToolTipActive)
        return;
    CQuarnelDoc* doc = GetQuarnelDoc();
    if (doc && doc->FindElement(m_refToolTip))
        return;
    m_bToolTipActive = false;
    m_toolTipTimer.stop();
    // With the reference cleared, the next node under the pointer counts as a new one.
    m_refToolTip = QN_ElementRef();
    QToolTip::hideText();
}

void CQuarnelView::keyPressEvent(QKeyEvent* pEvent)
{
    // Shift+F10 opens the context menu as the Menu key does.
    if (QN_IsContextMenuKey(*pEvent)) {
        CancelDrag();
        AfxRunCommand([this] { OnContextMenu(QPoint(-1, -1)); });
        pEvent->accept();
        return;
    }
    CAdvancedView::keyPressEvent(pEvent);
}

bool CQuarnelView::event(QEvent* pEvent)
{
    // Every change of the diagram repaints the views: the moment to check the tip's node.
    if (pEvent->type() == QEvent::Paint)
        DropStaleToolTip();
    // After losing the mouse or the active window the view may never see the button released, so
    // the drag is ended here.
    if (pEvent->type() == QEvent::UngrabMouse || pEvent->type() == QEvent::WindowDeactivate)
        CancelDrag();
    if (pEvent->type() == QEvent::Leave) {
        // The node reference is kept, but with the flag off, coming back to the same node starts
        // the wait again.
        m_bToolTipActive = false;
        m_toolTipTimer.stop();
    }
    return CAdvancedView::event(pEvent);
}
