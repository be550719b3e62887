/*
 * Drives a diagram view through drawing, commands, mouse, keyboard and scrolling, and checks what
 * comes out in the document, the edit mode, the selection and the pictures. Drawing is checked in
 * two ways: RecordingDC turns drawing calls into strings in logical units, which are compared with
 * strings built here, while grab() gives pixels to sample. Most expected positions are worked out
 * from the view's own cell width, bands and element rectangles, so they follow the metrics in use.
 * Mouse tests start from a logical point or a node's rectangle and convert it to client pixels
 * before sending the event.
 */
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <sstream>

#include "framework/CPainterDC.h"
#include "layout/Alg_MergeRelations.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"
#include "view/CNavigatorWnd.h"
#include "ViewFixture.h"

namespace {
// A drawing context that records what is drawn, in logical units.
class RecordingDC : public CDC
{
public:
    // MM_HIENGLISH has 1000 units to the inch and y growing upward, so the diagram lies at
    // negative y. In an element's rectangle, top is therefore the smaller y, which is the lower
    // edge on the screen, and bottom is the upper edge. The expected coordinates below depend on
    // this.
    RecordingDC(CRect clip) : m_clip(clip) { SetMapMode(MM_HIENGLISH); }
    bool Rectangle(const CRect& r) override { Log("Rectangle", r); return true; }
    bool RoundRect(const CRect& r, CPoint e) override
    {
        std::ostringstream s;
        s << "RoundRect " << r.left << "," << r.top << "," << r.right << "," << r.bottom << " " << e.x << "," << e.y;
        calls.push_back(s.str());
        return true;
    }
    bool Polygon(const CPoint*, int) override { calls.push_back("Polygon"); return true; }
    // Points are only counted, not logged: a count of zero is enough to show that no grid was
    // drawn.
    COLORREF SetPixel(int32_t, int32_t, COLORREF c) override { ++pixels; return c; }
    // Flags and the background rectangle are dropped, so a test sees just the reference point and
    // the text.
    bool ExtTextOut(int32_t x, int32_t y, unsigned, const CRect*, std::string_view text) override
    {
        std::ostringstream s;
        s << "Text " << x << "," << y << " " << text;
        calls.push_back(s.str());
        return true;
    }
    void DrawFocusRect(const CRect&) override {}
    // The clip stays as given to the constructor, because IntersectClipRect does nothing. A test
    // with a large enough clip sees every element's calls.
    bool GetClipBox(CRect* p) const override { *p = m_clip; return true; }
    void IntersectClipRect(const CRect&) override {}
    std::vector<std::string> calls;
    int pixels = 0;

protected:
    // The end points are logged in drawing order, so the same line drawn from the other end gives
    // another string. std::hex comes after the coordinates, which therefore stay decimal; only the
    // colour is hexadecimal.
    void DrawLine(CPoint a, CPoint b) override
    {
        std::ostringstream s;
        s << "Line " << a.x << "," << a.y << " " << b.x << "," << b.y << " c" << std::hex << m_pen.m_color;
        calls.push_back(s.str());
    }
    void DoFillRect(const CRect& r, COLORREF c) override
    {
        std::ostringstream s;
        s << "Fill " << r.left << "," << r.top << "," << r.right << "," << r.bottom << " c" << std::hex << c;
        calls.push_back(s.str());
    }
    void Log(const char* what, const CRect& r)
    {
        std::ostringstream s;
        s << what << " " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        calls.push_back(s.str());
    }
    CRect m_clip;
};

// Compares whole strings and ignores order and repetition: it tells that a call was made at least
// once, not when or how often.
bool Has(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

std::string LineCall(int x1, int y1, int x2, int y2, COLORREF c)
{
    std::ostringstream s;
    s << "Line " << x1 << "," << y1 << " " << x2 << "," << y2 << " c" << std::hex << c;
    return s.str();
}
}  // namespace

using ViewTest = ViewFixture;

TEST_F(ViewTest, MetricsBandsAndCellMapping)
{
    const int cw = view->GetCellWidth(), rh = view->GetRowHeight();
    // At 72 points and 1000 logical units to the inch, 10 points are 138.9 units, rounded to 139.
    EXPECT_EQ(view->GetFontHeight(), 139);  // 10 points
    EXPECT_GT(cw, 0);
    EXPECT_GT(rh, 0);
    ASSERT_EQ(view->GetBandCount(), doc->m_nLevels);
    // BandTop is a positive distance down from the diagram's top, so it has to be negated to
    // become a logical y.
    EXPECT_EQ(view->BandTop(1), doc->m_aLevelHeight[0] * rh);
    // The boundary between two bands belongs to the upper band; above the diagram is level 0,
    // below it the last level.
    EXPECT_EQ(view->PointToCell(CPoint(0, -view->BandTop(1))).first, 0);
    // One unit further down is already the next level, which pins the boundary to a single unit.
    EXPECT_EQ(view->PointToCell(CPoint(0, -view->BandTop(1) - 1)).first, 1);
    // y = 100 is above the diagram and so gives level 0; x is in the middle of column 5, away from
    // both of its edges.
    EXPECT_EQ(view->PointToCell(CPoint(5 * cw + cw / 2, 100)), std::make_pair(0, 5));
    EXPECT_EQ(view->PointToCell(CPoint(0, -100000000)).first, doc->m_nLevels - 1);
    // With no nodes in the document there is nothing to enclose, and the rectangle is empty.
    EXPECT_EQ(view->GetDiagramRect(), CRect());
}

TEST_F(ViewTest, DamagedExtentNeverDividesByZero)
{
    // The fields are written directly to get an extent of zero width and zero height, so that
    // sizes used as divisors in hit testing, drawing, the navigator and zooming can all be zero.
    doc->m_aLevelHeight.assign(doc->m_nLevels, 0);
    doc->m_nWidth = 0;
    view->RecalcBands(0, doc->m_nLevels);
    QNCStratum* a = Stratum(0, 1, "A");
    (void)a;
    view->RecalcBands(0, 0);
    EXPECT_EQ(view->HitTest(CPoint(10, -10), true), nullptr);
    view->ShowNavigator();
    QImage image = view->grab().toImage();
    EXPECT_FALSE(image.isNull());
    view->GetNavigator()->grab();
    // Far more steps than are needed to reach the smallest size: whole-number cell sizes must stop
    // at 1 and not round down to 0.
    for (int i = 0; i < 20; ++i)
        view->OnViewZoomOut();
    EXPECT_GE(view->GetCellWidth(), 1);
    EXPECT_GE(view->GetRowHeight(), 1);
    // The font height converted to pixels at 96 dpi must still be at least one pixel.
    EXPECT_GE(MulDiv(view->GetFontHeight(), 96, 1000), 1);
}

TEST_F(ViewTest, DrawingCallsForStrataGroupsBendsAndSegments)
{
    QNCStratum* a = Stratum(0, 1, "A");
    QNCStratum* b = Stratum(2, 1, "B");
    QNCStratum* c = Stratum(0, 10, "C");
    QNCStratum* d = Stratum(0, 20, "D");
    ASSERT_TRUE(a && b && c && d);
    ASSERT_TRUE(doc->CreateRelation(QN_REL_LATER, a, b));       // through a bend node on level 1
    ASSERT_TRUE(doc->CreateRelation(QN_REL_CONTEMPORARY, c, d));
    ASSERT_TRUE(c->m_pConGroup);
    // Only the "later" relation is in this list; the contemporary one shows up as the group that C
    // points to.
    ASSERT_EQ(doc->m_lstRelations.size(), 1u);
    QNCRelation* r = doc->m_lstRelations.front();
    ASSERT_EQ(r->m_aDummies.size(), 1u);
    QNCDummy* dummy = r->m_aDummies[0];

    const int cw = view->GetCellWidth();
    const COLORREF black = RGB(0, 0, 0);
    // The clip reaches 100 inches right and down from the origin, so the few strata here lie well
    // inside it.
    RecordingDC dc(CRect(0, -100000, 100000, 0));
    view->SetShowGrid(false);
    view->OnDraw(&dc);

    CRect ea = view->GetElementRect(a);
    std::ostringstream box;
    box << "RoundRect " << ea.left << "," << ea.top << "," << ea.right << "," << ea.bottom << " "
        << MulDiv(ea.Width(), a->m_nRoundX, 100) << "," << MulDiv(ea.Height(), a->m_nRoundY, 100);
    // The corner sizes are percentages of the box's width and height: a width of 400 with
    // m_nRoundX at 25 would give 100.
    EXPECT_TRUE(Has(dc.calls, box.str())) << box.str();
    // The label centred above the box's lower edge.
    std::ostringstream label;
    // With the font height of 139, the text's reference point is int(27.8) = 27 units above the
    // lower edge.
    label << "Text " << ea.left + ea.Width() / 2 << "," << ea.top + int(0.2 * view->GetFontHeight()) << " A";
    EXPECT_TRUE(Has(dc.calls, label.str())) << label.str();
    // The grouped stratum: separator at two cells from the right edge and the group number.
    CRect ec = view->GetElementRect(c);
    // Only the line's starting x is compared, as a prefix of the string. The comma ends the
    // number, so that an x of 120 does not match 1200.
    EXPECT_TRUE(std::any_of(dc.calls.begin(), dc.calls.end(), [&](const std::string& s) {
        std::ostringstream p;
        p << "Line " << ec.right - 2 * cw << ",";
        return s.rfind(p.str(), 0) == 0;
    }));
    // The group box takes the last two cells, so its middle is one cell from the right edge. With
    // the font height of 139 the text stands 10 + 55 = 65 units above the lower edge.
    EXPECT_TRUE(Has(dc.calls, "Text " + std::to_string(ec.right - cw) + "," +
                                  std::to_string(ec.top + 10 + int(0.4 * view->GetFontHeight())) + " " +
                                  c->m_pConGroup->m_strLabel));
    // The bend node's line through its row and the straight segment from A's bottom centre.
    CRect ed = view->GetElementRect(dummy);
    // The line runs from the row's upper edge to its lower edge; with the ends swapped the string
    // would not match.
    EXPECT_TRUE(Has(dc.calls, LineCall(ed.left, ed.bottom, ed.left, ed.top, black)));
    // Half the width is taken in cells before multiplying by the cell width, so the anchor falls
    // on a cell boundary and not always on the exact middle of the box.
    int xA = (a->m_nPosition + a->GetWidth() / 2) * cw;
    // ea.top is A's lower edge and ed.bottom the upper edge of the bend node's row, so the segment
    // just spans the gap between the two rows.
    EXPECT_TRUE(Has(dc.calls, LineCall(xA, ea.top, dummy->m_nPosition * cw, ed.bottom, black)));
    // The direction mark stands on top of B (the earlier stratum lies lower).
    CRect eb = view->GetElementRect(b);
    // The mark is centred on B's anchor and rests on B's upper edge. A cell width of 60 would make
    // it 40 wide and 30 high.
    int xT = (b->m_nPosition + b->GetWidth() / 2) * cw;
    std::ostringstream mark;
    mark << "Fill " << xT - cw / 3 << "," << eb.bottom << "," << xT + cw / 3 << "," << eb.bottom + cw / 2 << " c0";
    EXPECT_TRUE(Has(dc.calls, mark.str())) << mark.str();

    // Orthogonal: three legs on the routing track.
    view->SetOrthogonal(true);
    // A new recorder is used, so lines from the straight drawing above cannot satisfy the checks
    // below.
    RecordingDC ortho(CRect(0, -100000, 100000, 0));
    view->OnDraw(&ortho);
    QNCSubRelation* first = r->m_aSubRelations[0];
    uint32_t k = doc->m_aTrackCount[0];
    int yA = ea.top, yB = ed.bottom;
    // k tracks split the gap between the rows into k + 1 equal parts. With a gap of -200, three
    // tracks and track 1, the horizontal leg lies at yA - 50.
    int yT = yA + int(first->GetTrack() * double(yB - yA) / (k + 1.0));
    int xD = dummy->m_nPosition * cw;
    EXPECT_TRUE(Has(ortho.calls, LineCall(xA, yA, xA, yT, black)));
    EXPECT_TRUE(Has(ortho.calls, LineCall(xA, yT, xD, yT, black)));
    EXPECT_TRUE(Has(ortho.calls, LineCall(xD, yT, xD, yB, black)));

    // Printing: no grid, no selection highlight; the background is filled.
    view->SetSelection(a);
    // Both the grid and a selection are switched on first, so their absence from the output must
    // come from m_bOutput.
    view->SetShowGrid(true);
    view->m_bOutput = true;
    RecordingDC print(CRect(0, -100000, 100000, 0));
    view->OnDraw(&print);
    view->m_bOutput = false;
    EXPECT_EQ(print.pixels, 0);
    // The background has to be the first call, or it would cover what was drawn before it. The
    // prefix match leaves its colour open.
    EXPECT_EQ(print.calls.front().rfind("Fill 0,-100000,100000,0", 0), 0u);
    EXPECT_TRUE(Has(print.calls, box.str()));  // A drawn unselected
}

TEST_F(ViewTest, RenderedBoxesShowTheirFillAndSelection)
{
    QNCStratum* a = Stratum(1, 2, "Alpha");
    QNCStratum* b = Stratum(1, 12, "Beta");
    ASSERT_TRUE(a && b);
    view->SetSelection(b);
    QImage image = view->grab().toImage();
    CRect ea = view->GetElementRect(a);
    // Half a cell in from the left edge and at mid height, the sample falls on the box's fill,
    // clear of the outline.
    QPoint pa = Client(CPoint(ea.left + view->GetCellWidth() / 2, (ea.top + ea.bottom) / 2));
    EXPECT_EQ(image.pixelColor(pa), QColor(192, 192, 192));
    CRect eb = view->GetElementRect(b);
    QPoint pb = Client(CPoint(eb.left + view->GetCellWidth() / 2, (eb.top + eb.bottom) / 2));
    EXPECT_EQ(image.pixelColor(pb), QColor(255, 0, 255));
}

TEST_F(ViewTest, HitTestTable)
{
    QNCStratum* a = Stratum(0, 1, "AAAA");
    QNCStratum* b = Stratum(2, 1, "B");
    ASSERT_TRUE(doc->CreateRelation(QN_REL_LATER, a, b));
    QNCDummy* dummy = doc->m_lstRelations.front()->m_aDummies.at(0);
    const int cw = view->GetCellWidth();
    CRect ea = view->GetElementRect(a);
    CRect ed = view->GetElementRect(dummy);
    const int rowY = (ed.top + ed.bottom) / 2;
    const int dx = dummy->m_nPosition * cw;
    struct Case
    {
        const char* what;
        CPoint pt;
        bool segments;
        CObject* expected;
    };
    // The bend node's second segment is the one leading down to B, so it is expected just below
    // the node's row.
    QNCSubRelation* below = dummy->m_aSubRelations.size() > 1 ? dummy->m_aSubRelations[1] : nullptr;
    // The bend node's hit zone is not symmetric: 0.3 cell to the right and 0.4 to the left, each
    // also probed 2 units beyond. Those misses are asked without segments, because the relation's
    // own line would answer there. Level 4 gives nothing even with segments, as the relation ends
    // on level 2.
    Case cases[] = {
        {"stratum first cell", CPoint(ea.left, (ea.top + ea.bottom) / 2), true, a},
        {"stratum last cell", CPoint(ea.right - 1, (ea.top + ea.bottom) / 2), true, a},
        {"right of stratum", CPoint(ea.right + 1, (ea.top + ea.bottom) / 2), false, nullptr},
        {"dummy, 0.3 cell right", CPoint(dx + int(0.3 * cw), rowY), false, dummy},
        {"dummy, 0.4 cell left", CPoint(dx - int(0.4 * cw), rowY), false, dummy},
        {"dummy, too far right", CPoint(dx + int(0.3 * cw) + 2, rowY), false, nullptr},
        {"dummy, too far left", CPoint(dx - int(0.4 * cw) - 2, rowY), false, nullptr},
        {"node row of an empty level", CPoint(dx, -(view->BandTop(4) + view->BandHeight(4) / 2)), true, nullptr},
        {"between rows, on the lower segment", CPoint(dx, ed.top - 5), true, below},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view->HitTest(c.pt, c.segments), c.expected) << c.what;
    // Beside the bend node, within 0.03 inch of the path's vertical line, a segment of the relation is hit.
    auto* seg = DynamicDowncast<QNCSubRelation>(view->HitTest(CPoint(dx + int(0.3 * cw) + 2, rowY), true));
    ASSERT_TRUE(seg);
    // A segment lists the relations that it carries; this one belongs to the only relation in the
    // document.
    EXPECT_EQ(seg->m_aRelations.at(0), doc->m_lstRelations.front());
    // Without segments, between rows nothing is hit.
    EXPECT_EQ(view->HitTest(CPoint(dx, ed.top - 5), false), nullptr);
}

TEST_F(ViewTest, AddStratumByClickAtTheClickedCell)
{
    view->OnCmdMsg(ID_STRATUM_ADD, CN_COMMAND, nullptr);
    EXPECT_EQ(view->GetEditMode(), 1);
    const int cw = view->GetCellWidth();
    // The middle of the cell is used, so that rounding to whole pixels cannot move the click into
    // a neighbouring cell or band.
    CPoint logical(7 * cw + cw / 2, -(view->BandTop(3) + view->BandHeight(3) / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, Client(logical));
    ASSERT_EQ(doc->m_lstNodes.size(), 1u);
    QNCObject* node = doc->m_lstNodes.front();
    EXPECT_EQ(node->m_nLevel, 3);
    EXPECT_EQ(node->m_nPosition, 7);
    // The mode stays on after a click, so one command serves for adding several strata.
    EXPECT_EQ(view->GetEditMode(), 1);
    EXPECT_TRUE(doc->CanUndo());
}

TEST_F(ViewTest, RelationByTwoClicksAndRefusals)
{
    QNCStratum* a = Stratum(0, 1, "A");
    QNCStratum* b = Stratum(2, 1, "B");
    view->OnCmdMsg(ID_RELATION_LATER, CN_COMMAND, nullptr);
    // Mode 2 waits for the first stratum and mode 3 for the second; a finished relation goes back
    // to mode 0.
    EXPECT_EQ(view->GetEditMode(), 2);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, Centre(a));
    EXPECT_EQ(view->GetEditMode(), 3);
    // The same stratum again: the reflexive question; No returns to select mode.
    ui.m_nBoxResult = IDNO;
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, Centre(a));
    ASSERT_EQ(ui.m_boxes.size(), 1u);
    EXPECT_EQ(ui.m_boxes[0].text, QN_LoadString(IDS_ERR_REFLEXIVE) + "\n" + QN_LoadString(IDS_ASK_NEW_SECOND_STRATUM));
    EXPECT_EQ(view->GetEditMode(), 0);

    // The mode was left by the answer No, so the command must be given again and both strata
    // picked anew.
    view->OnRelationLater();
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, Centre(a));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, Centre(b));
    EXPECT_EQ(doc->m_lstRelations.size(), 1u);
    EXPECT_EQ(view->GetEditMode(), 0);

    // The same relation again is refused with its message, once, and the mode stays 3.
    ui.m_boxes.clear();
    view->OnRelationLater();
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, Centre(a));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, Centre(b));
    EXPECT_EQ(doc->m_lstRelations.size(), 1u);
    ASSERT_EQ(ui.m_boxes.size(), 1u);
    // Unlike the reflexive case there is no return to select mode: the view still waits for
    // another second stratum.
    EXPECT_EQ(view->GetEditMode(), 3);
    // A refusal that leaves no new error shows nothing old again.
    view->OnLayoutSelect();
}

TEST_F(ViewTest, EqualSetByTwoClicksUpdatesOwnExtentAndOtherViewsSelection)
{
    QNCStratum* a = Stratum(0, 1, "A");
    // The long label starts six cells from the right edge, which leaves little room in the
    // document's present width when the two strata become one set.
    QNCStratum* b = Stratum(0, doc->m_nWidth - 6, "LongerLabel");
    ASSERT_TRUE(a && b);
    // The second view is local to the test and so is destroyed before TearDown frees the document
    // host.
    auto other = MakeView();
    view->OnRelationEqual();
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, Centre(a));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, Centre(b));
    QNCStratum* set = view->GetSelectedStratum();
    ASSERT_TRUE(DynamicDowncast<QNCComposite>(set));
    // The set made in one view must also become the selection of the other, which did not take
    // part in the clicks.
    EXPECT_EQ(other->GetSelectedStratum(), set);
    // Each view multiplies the document's current width by its own cell width; a view that kept an
    // old width would fail here.
    EXPECT_EQ(view->GetTotalSize().cx, doc->m_nWidth * view->GetCellWidth());
    EXPECT_EQ(other->GetTotalSize().cx, doc->m_nWidth * other->GetCellWidth());
}

TEST_F(ViewTest, DragStratumToAnotherLevelAndUndo)
{
    QNCStratum* a = Stratum(1, 3, "A");
    const int dy = view->BandTop(4) - view->BandTop(1);
    QPoint from = Centre(a);
    // Converts thousandths of an inch to pixels: 1500 units at 96 dpi are 144 pixels. Client y
    // grows downward, so a deeper level means adding.
    QPoint to = from + QPoint(0, MulDiv(dy, view->logicalDpiY(), 1000));
    QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
    EXPECT_EQ(view->GetDragKind(), 1);
    EXPECT_EQ(view->GetCurrentCursor(), QN_ViewCursor::StratumDrag);
    QTest::mouseMove(view.get(), to);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, to);
    EXPECT_EQ(view->GetDragKind(), 0);
    EXPECT_EQ(view->GetCurrentCursor(), QN_ViewCursor::Arrow);
    EXPECT_EQ(a->m_nLevel, 4);
    view->OnCmdMsg(ID_LAYOUT_UNDO, CN_COMMAND, nullptr);
    // The same pointer is read after the undo, so undoing a move has to restore this very stratum
    // and not replace it.
    EXPECT_EQ(a->m_nLevel, 1);
    // A press and release without motion moves nothing.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, Centre(a));
    EXPECT_EQ(a->m_nLevel, 1);
    EXPECT_EQ(view->GetSelectedStratum(), a);
}

TEST_F(ViewTest, CommandsDuringADragCancelItAndFreedElementsAreNeverUsed)
{
    QNCStratum* a = Stratum(1, 3, "A");
    QPoint from = Centre(a);
    QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.get(), from + QPoint(0, 60));
    ASSERT_EQ(view->GetDragKind(), 1);
    // Undo frees the stratum while it is dragged: the drag ends and the release drops nothing.
    view->OnCmdMsg(ID_LAYOUT_UNDO, CN_COMMAND, nullptr);
    // The drag must have ended by now: the button is still down, and the element being dragged no
    // longer exists.
    EXPECT_EQ(view->GetDragKind(), 0);
    EXPECT_TRUE(doc->m_lstNodes.empty());
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, from + QPoint(0, 60));
    EXPECT_EQ(view->GetSelectedStratum(), nullptr);

    // Another view deletes what this one has selected, then this view draws and deletes.
    QNCStratum* b = Stratum(1, 3, "B");
    view->SetSelection(b);
    auto other = MakeView();
    other->SetSelection(b);
    other->OnDeleteElement();
    // The deletion came from the other view, so this one must have dropped its selection by being
    // told of the change. Drawing and deleting next would otherwise use a freed stratum.
    EXPECT_EQ(view->GetSelectedStratum(), nullptr);
    view->grab();
    view->OnDeleteElement();
    EXPECT_TRUE(doc->m_lstNodes.empty());
}

TEST_F(ViewTest, UpdateRulesTable)
{
    // Asks for a command's state through the same route as a menu does, and returns the CCmdUI
    // that the view filled in.
    auto state = [this](unsigned id) {
        CCmdUI ui(id);
        view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui);
        return ui;
    };
    CCmdUI undo = state(ID_LAYOUT_UNDO);
    EXPECT_FALSE(undo.m_bEnabled);
    EXPECT_EQ(undo.m_strText, QN_LoadString(IDS_MENU_CANNOT_UNDO));
    QNCStratum* a = Stratum(0, 1, "A");
    undo = state(ID_LAYOUT_UNDO);
    EXPECT_TRUE(undo.m_bEnabled);
    // The name of the step to be undone follows the menu text after a tab.
    EXPECT_EQ(undo.m_strText, QN_LoadString(IDS_MENU_UNDO) + "\t" + doc->GetUndoName());
    EXPECT_FALSE(state(ID_LAYOUT_GENERATE).m_bEnabled);  // one stratum, no relation
    QNCStratum* b = Stratum(2, 1, "B");
    ASSERT_TRUE(doc->CreateRelation(QN_REL_LATER, a, b));
    EXPECT_TRUE(state(ID_LAYOUT_GENERATE).m_bEnabled);
    struct Row
    {
        unsigned id;
        int mode;
        bool enabled;
    };
    // The two delete commands are disabled even in mode 0, because no element has been selected
    // yet; the other disabled rows are caused by the mode.
    Row rows[] = {
        {ID_RELATION_LATER, 0, true},  {ID_RELATION_LATER, 2, false}, {ID_RELATION_ADD, 1, false},
        {ID_LAYOUT_GENERATE, 3, false}, {ID_STRATUM_DELETE, 0, false}, {ID_RELATION_DELETE, 0, false},
    };
    for (const Row& row : rows) {
        view->SetEditMode(row.mode);
        EXPECT_EQ(state(row.id).m_bEnabled, row.enabled) << row.id << " mode " << row.mode;
    }
    view->SetEditMode(0);
    EXPECT_EQ(state(ID_LAYOUT_SELECT).m_nCheck, 1);
    view->SetSelection(a);
    CCmdUI del = state(ID_DELETE_ELEMENT);
    EXPECT_TRUE(del.m_bEnabled);
    // The general delete command takes its text from the kind of element that is selected.
    EXPECT_EQ(del.m_strText, QN_LoadString(IDS_MENU_DELETE_STRATUM));
    view->SetEditMode(1);
    EXPECT_FALSE(state(ID_DELETE_ELEMENT).m_bEnabled);
    // The Del key does nothing outside edit mode 0.
    view->OnCmdMsg(ID_DELETE_ELEMENT_KEY, CN_COMMAND, nullptr);
    // Three nodes: A, B and the bend node on level 1, which is in the same list as the strata.
    EXPECT_EQ(doc->m_lstNodes.size(), 3u);
    view->SetEditMode(0);
    EXPECT_EQ(state(ID_VIEW_GRID).m_nCheck, 1);
    view->OnCmdMsg(ID_VIEW_GRID, CN_COMMAND, nullptr);
    EXPECT_EQ(state(ID_VIEW_GRID).m_nCheck, 0);
    EXPECT_EQ(state(ID_VIEW_NAVIGATE).m_nCheck, 0);
    view->OnCmdMsg(ID_VIEW_NAVIGATE, CN_COMMAND, nullptr);
    EXPECT_EQ(state(ID_VIEW_NAVIGATE).m_nCheck, 1);
    view->OnCmdMsg(ID_VIEW_NAVIGATE, CN_COMMAND, nullptr);
    EXPECT_EQ(state(ID_VIEW_NAVIGATE).m_nCheck, 0);
}

TEST_F(ViewTest, ZoomLimits)
{
    int h = view->GetFontHeight();
    view->OnViewZoomIn();
    EXPECT_EQ(view->GetFontHeight(), h + 15);
    // This ends only if the view goes on enlarging below 500; an upper limit under that value
    // would keep the loop running for ever.
    while (view->GetFontHeight() < 500)
        view->OnViewZoomIn();
    int top = view->GetFontHeight();
    view->OnViewZoomIn();
    // At the upper limit a further zoom changes nothing, and the command reports itself disabled.
    EXPECT_EQ(view->GetFontHeight(), top);
    CCmdUI ui(ID_VIEW_ZOOM_IN);
    view->OnCmdMsg(ID_VIEW_ZOOM_IN, CN_UPDATE_COMMAND_UI, &ui);
    EXPECT_FALSE(ui.m_bEnabled);
}

TEST_F(ViewTest, ContextMenuSelectsAndPicksTheStratumMenu)
{
    QNCStratum* a = Stratum(0, 1, "A");
    std::vector<QString> texts;
    // Takes the place of running the menu, which would wait for a user; only the texts of its
    // entries are collected.
    view->m_execPopup = [&texts](QMenu& menu, QPoint) {
        for (QAction* action : menu.actions())
            texts.push_back(action->text());
    };
    view->OnContextMenu(view->mapToGlobal(Centre(a)));
    // 2 stands for the stratum's menu, and 0, further down, for the one on empty ground.
    EXPECT_EQ(view->m_nLastContextMenu, 2);
    EXPECT_EQ(view->GetSelectedStratum(), a);
    EXPECT_EQ(view->GetContextStratum(), a);
    EXPECT_FALSE(texts.empty());
    view->OnContextMenu(view->mapToGlobal(QPoint(600, 400)));
    EXPECT_EQ(view->m_nLastContextMenu, 0);
    EXPECT_EQ(view->GetSelectedStratum(), a);  // empty space keeps the selection
    // The point is kept inside the given size: x = -5 becomes 0, and y = 2000 becomes 768 - 10 =
    // 758.
    EXPECT_EQ(CQuarnelView::KeyboardMenuPoint(QPoint(-5, 2000), QSize(1024, 768)), QPoint(0, 758));
}

TEST_F(ViewTest, ToolTipTexts)
{
    std::string label(70, 'x');
    QNCStratum* a = Stratum(0, 1, label);
    ASSERT_TRUE(a);
    // The tip's text is asked for without a point, so it depends on where the last mouse move
    // ended.
    QTest::mouseMove(view.get(), Centre(a) + QPoint(-2, 0));
    QTest::mouseMove(view.get(), Centre(a));
    std::string text = view->OnToolTipNeedText();
    // The full text would be 70 + 17 = 87 characters. It is cut after 75, which leaves ", Lev" of
    // the ending, and three dots bring it to 78.
    EXPECT_EQ(text.substr(0, 75), label + ", Lev");
    EXPECT_EQ(text.size(), 78u);
    EXPECT_EQ(text.substr(75), "...");
    QNCStratum* b = Stratum(0, 80, "short");
    QTest::mouseMove(view.get(), Centre(b));
    EXPECT_EQ(view->OnToolTipNeedText(), "short, Level: 0 Pos: 80");
}

TEST_F(ViewTest, NavigatorFollowsScrollingAndDragScrollsOnDrop)
{
    // The diagram must be much larger than the 640 x 480 view, or there would be nothing to
    // scroll; RecalcBands makes the view take up the new extent.
    doc->SetExtent(400, 60);
    view->RecalcBands(doc->m_nWidth, doc->m_nLevels);
    ASSERT_TRUE(view->ShowNavigator());
    CNavigatorWnd* nav = view->GetNavigator();
    CRect before = nav->GetViewRect();
    EXPECT_EQ(before.left, 0);
    // The low byte is the horizontal scroll code; 0xFF in the high byte means no vertical
    // scrolling.
    view->OnScroll(0xFF00u | SB_PAGERIGHT, 0, true);
    CRect after = nav->GetViewRect();
    EXPECT_GT(after.left, before.left);
    view->ScrollToPosition(CPoint(0, 0));
    EXPECT_EQ(nav->GetViewRect().left, 0);
    // Drag the frame right: the view scrolls only on release.
    CRect dev = nav->ToDevice(nav->GetViewRect());
    // Two pixels inside the frame's corner, so that the press takes hold of the frame.
    QPoint press(dev.left + 2, dev.top + 2);
    QTest::mousePress(nav, Qt::LeftButton, {}, press);
    QTest::mouseMove(nav, press + QPoint(30, 0));
    EXPECT_EQ(view->GetScrollPosition().x, 0);
    QTest::mouseRelease(nav, Qt::LeftButton, {}, press + QPoint(30, 0));
    EXPECT_GT(view->GetScrollPosition().x, 0);
    // Closing hides it; Navigate shows it again.
    nav->close();
    EXPECT_FALSE(nav->isVisible());
    view->OnViewNavigate();
    EXPECT_TRUE(view->GetNavigator()->isVisible());
}

TEST_F(ViewTest, SteppedScrollSplitsLinesIntoSteps)
{
    doc->SetExtent(400, 60);
    view->RecalcBands(doc->m_nWidth, doc->m_nLevels);
    view->m_bSmoothScroll = true;
    // No waiting between the steps, so the test does not depend on time.
    view->m_nStepDelay = 0;
    CPoint start = view->GetDeviceScrollPosition();
    EXPECT_TRUE(view->OnScroll(0xFF00u | SB_LINERIGHT, 0, true));
    // Four equal steps plus the remainder make up the whole line: 22 pixels are 4 * 5 + 2.
    // Dropping the remainder would leave the view short of a full line.
    EXPECT_EQ(view->GetDeviceScrollPosition().x - start.x, view->GetLineDeviceSize().cx / 4 * 4 +
                                                              (view->GetLineDeviceSize().cx % 4));
    // Home goes to the top-left corner, End to the bottom-right.
    view->m_bSmoothScroll = false;
    QTest::keyClick(view.get(), Qt::Key_End);
    EXPECT_GT(view->GetDeviceScrollPosition().y, 0);
    QTest::keyClick(view.get(), Qt::Key_Home);
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(0, 0));
}

TEST_F(ViewTest, ZoomKeepsThePointUnderTheCentre)
{
    doc->SetExtent(400, 60);
    view->RecalcBands(doc->m_nWidth, doc->m_nLevels);
    // A third of the way in, the view is clear of the edges, where the scroll range would keep the
    // centre from being held.
    view->ScrollToPosition(CPoint(view->GetTotalSize().cx / 3, -std::abs(view->GetTotalSize().cy) / 3));
    CRect client = view->GetClientRect();
    // The centre is expressed as a fraction of the total size, because zooming changes the logical
    // coordinates of every cell. y is negated and the height taken without its sign, so both
    // fractions are positive.
    auto centreCell = [&] {
        CPoint c = view->ClientToLogical(CPoint(client.Width() / 2, client.Height() / 2));
        return std::make_pair(double(c.x) / view->GetTotalSize().cx, double(-c.y) / std::abs(view->GetTotalSize().cy));
    };
    auto before = centreCell();
    view->OnViewZoomIn();
    view->OnViewZoomIn();
    auto zoomedIn = centreCell();
    EXPECT_NEAR(zoomedIn.first, before.first, 0.01);
    EXPECT_NEAR(zoomedIn.second, before.second, 0.01);
    // Three steps out after two in end below the starting size, so zooming out is also tested past
    // the original scale. The tolerance of 0.01 leaves room for rounding to whole pixels and
    // units.
    view->OnViewZoomOut();
    view->OnViewZoomOut();
    view->OnViewZoomOut();
    auto zoomedOut = centreCell();
    EXPECT_NEAR(zoomedOut.first, before.first, 0.01);
    EXPECT_NEAR(zoomedOut.second, before.second, 0.01);
}

TEST_F(ViewTest, DummyDropOnAnotherLevelIsRefused)
{
    QNCStratum* a = Stratum(0, 1, "A");
    QNCStratum* b = Stratum(2, 1, "B");
    ASSERT_TRUE(doc->CreateRelation(QN_REL_LATER, a, b));
    QNCDummy* dummy = doc->m_lstRelations.front()->m_aDummies.at(0);
    const int position = dummy->m_nPosition;
    CRect ed = view->GetElementRect(dummy);
    // ed.left is the x of the bend node's vertical line, so the press is well within its hit zone.
    QPoint from = Client(CPoint(ed.left, (ed.top + ed.bottom) / 2));
    QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
    ASSERT_EQ(view->GetDragKind(), 2);
    EXPECT_EQ(view->GetCurrentCursor(), QN_ViewCursor::DummyDrag);
    // Moving by the distance between the two band tops takes the point from the middle of level
    // 1's row into level 2.
    QPoint down = from + QPoint(0, MulDiv(view->BandTop(2) - view->BandTop(1), view->logicalDpiY(), 1000));
    QTest::mouseMove(view.get(), down);
    EXPECT_EQ(view->GetCurrentCursor(), QN_ViewCursor::Refused);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, down);
    EXPECT_EQ(dummy->m_nLevel, 1);
    EXPECT_EQ(dummy->m_nPosition, position);
    // Along its own level it moves.
    QPoint right = from + QPoint(MulDiv(6 * view->GetCellWidth(), view->logicalDpiX(), 1000), 0);
    // Pressing at the old point works again only because the refused drop left the node where it
    // was.
    QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.get(), right);
    EXPECT_EQ(view->GetCurrentCursor(), QN_ViewCursor::DummyDrag);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, right);
    EXPECT_EQ(dummy->m_nLevel, 1);
    // Only the change of position is required, not the exact cell.
    EXPECT_NE(dummy->m_nPosition, position);
}

namespace {
// Receives the view's requests for dialogs and notes which one was asked for, so no window opens
// and waits for input.
struct DialogRecorder : QN_ViewHost
{
    std::vector<std::string> opened;
    bool ShowStratumInfo(QWidget*, CQuarnelDoc&, QNCStratum* s) override { opened.push_back("stratum " + s->GetLabel()); return true; }
    bool ShowEqualStrata(QWidget*, CQuarnelDoc&, QNCComposite*) override { opened.push_back("equal"); return true; }
    bool ShowConRelation(QWidget*, CQuarnelDoc&, QNCConRelation*) override { opened.push_back("group"); return true; }
};
}  // namespace

TEST_F(ViewTest, DoubleClickOpensTheGroupOrTheStratumDialog)
{
    DialogRecorder dialogs;
    QN_ViewHost* previous = QN_SetViewHost(&dialogs);
    QNCStratum* c = Stratum(0, 1, "C");
    QNCStratum* d = Stratum(0, 10, "D");
    ASSERT_TRUE(doc->CreateRelation(QN_REL_CONTEMPORARY, c, d));
    CRect e = view->GetElementRect(c);
    const int cw = view->GetCellWidth();
    // The middle of the two-cell group box at the right end of a grouped stratum; the next point
    // lies in the label part of the same box.
    QPoint groupBox = Client(CPoint(e.right - cw, (e.top + e.bottom) / 2));
    QPoint labelPart = Client(CPoint(e.left + cw / 2, (e.top + e.bottom) / 2));
    for (QPoint p : {groupBox, labelPart}) {
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(view.get(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, p);
    }
    // The recorder is a local, so the previous host goes back in place here and later tests do not
    // reach it.
    QN_SetViewHost(previous);
    // Comparing the whole list also shows that the single clicks opened nothing and that each
    // double click opened one dialog.
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"group", "stratum C"}));
}

TEST_F(ViewTest, LabelTextIsDrawnUpright)
{
    // The bar of a T is its widest ink row; upright, it is at the top of the glyphs.
    QNCStratum* s = Stratum(1, 2, "TTTT");
    ASSERT_TRUE(s);
    QImage image = view->grab().toImage();
    CRect e = view->GetElementRect(s);
    QPoint p1 = Client(CPoint(e.left, e.top));
    QPoint p2 = Client(CPoint(e.right, e.bottom));
    // e.top is the lower edge on the screen, so p1 lies below p2 and the rectangle has to be
    // normalized. Taking 3 pixels off each side keeps the dark outline from counting as ink.
    QRect inner = QRect(p1, p2).normalized().adjusted(3, 3, -3, -3);
    int top = -1, bottom = -1, widestRow = -1, widest = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        int ink = 0;
        for (int x = inner.left(); x <= inner.right(); ++x) {
            QColor c = image.pixelColor(x, y);
            // Dark pixels count as ink; the box's grey fill of 192 is well above the threshold.
            if (c.red() < 100 && c.green() < 100 && c.blue() < 100)
                ++ink;
        }
        if (ink == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        // The strict comparison keeps the topmost of several equally wide rows.
        if (ink > widest) {
            widest = ink;
            widestRow = y;
        }
    }
    ASSERT_GE(top, 0) << "no label ink inside the box";
    // With fewer rows of ink, the upper and lower halves could not be told apart reliably.
    ASSERT_GT(bottom - top, 3);
    // With ink from row 10 to row 24, the bar must lie less than 7 rows below the top. Upright it
    // is at about row 10; drawn upside down it would be near row 24.
    EXPECT_LT(widestRow - top, (bottom - top) / 2) << "the bars of the T are not at the top";
}
