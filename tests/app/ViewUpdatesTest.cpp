// Two windows of one diagram: a change made through one view shows in the other, and a tool
// tip goes when the element it names leaves the diagram.
#include <QApplication>
#include <QTest>
#include <QToolTip>

#include "AppFixture.h"
#include "model/CQuarnelDoc.h"
#include "resources/QN_ResourceIds.h"
#include "view/CNavigatorWnd.h"
#include "view/CQuarnelView.h"

namespace {

// Both views belong to one document, so doc, read from the first, is also what the second shows.
// The stratum a lies on level 1 and b on level 3, with a later than b.
struct TwoWindows : AppFixture
{
    CQuarnelDoc* doc = nullptr;
    CQuarnelView* first = nullptr;
    CQuarnelView* second = nullptr;
    QNCStratum* a = nullptr;
    QNCStratum* b = nullptr;

    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(Start());
        Frame()->setGeometry(20, 20, 1000, 800);
        Frame()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
        // The command gives the same host a second view; the count of 2 is checked before both are
        // indexed.
        Frame()->ExecuteCommand(ID_WINDOW_NEW);
        CDocumentHost* host = Docs().front();
        ASSERT_EQ(host->GetViews().size(), 2u);
        first = dynamic_cast<CQuarnelView*>(host->GetViews()[0]);
        second = dynamic_cast<CQuarnelView*>(host->GetViews()[1]);
        ASSERT_TRUE(first && second);
        doc = first->GetQuarnelDoc();
        a = doc->CreateStratum(QN_Place{1, 2}, QN_TEXT_LABEL, "A", std::string(), true);
        b = doc->CreateStratum(QN_Place{3, 2}, QN_TEXT_LABEL, "B", std::string(), true);
        ASSERT_TRUE(a && b);
        ASSERT_TRUE(doc->CreateRelation(QN_REL_LATER, a, b));
        // Handles the events the new elements caused, so that a test begins with both views
        // settled.
        QApplication::processEvents();
    }
    // The element's rectangle is in logical units, so its middle goes through the mapping of the
    // given view and holds for that view only.
    static QPoint Centre(CQuarnelView* view, const QNCObject* node)
    {
        CRect r = view->GetElementRect(node);
        CPoint p = view->LogicalToClient(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        return QPoint(p.x, p.y);
    }
};

}  // namespace

TEST_F(TwoWindows, DeletingARelationRepaintsEveryViewOfTheDiagram)
{
    ASSERT_EQ(a->m_aOutRelations.size(), 1u);
    ASSERT_FALSE(a->m_aOutRelations[0]->m_aSubRelations.empty());
    first->SetSelection(a->m_aOutRelations[0]->m_aSubRelations[0]);  // a click on its segment
    ASSERT_NE(first->GetSelectedRelation(), nullptr);
    auto* count = new PaintCounter(second);
    QApplication::processEvents();
    // Paints owed from the selection were handled just above, so counting from zero leaves those
    // of the deletion. Qt delivers update requests as later paint events, hence the second
    // processEvents before the check.
    count->paints = 0;
    first->OnRelationDelete();
    QApplication::processEvents();
    EXPECT_TRUE(a->m_aOutRelations.empty());
    EXPECT_GT(count->paints, 0);
}

TEST_F(TwoWindows, AToolTipGoesWithItsElement)
{
    // Qt has one tool tip for the whole application; one left from before would pass for this one.
    QToolTip::hideText();
    const QPoint onA = Centre(second, a);
    // Two different points, so that the second is a real move over the element.
    QTest::mouseMove(second, onA + QPoint(-2, 0));
    QTest::mouseMove(second, onA);
    QTest::qWait(400);  // the tip's delay
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("A, Level: 1")));
    // The stratum goes through the other window's document operation.
    ASSERT_TRUE(doc->DeleteStratum(a, true));
    QTest::qWait(400);  // a tip fades out
    EXPECT_FALSE(QToolTip::isVisible());
    EXPECT_EQ(second->OnToolTipNeedText(), std::string());
}

// The navigators of two views: tool windows of the main window (above it, not above every
// window of the desktop), the second one a step aside from the first.
TEST_F(TwoWindows, NavigatorsAreToolWindowsOfTheMainWindowAndDoNotCoverEachOther)
{
    ASSERT_TRUE(first->ShowNavigator());
    ASSERT_TRUE(second->ShowNavigator());
    CNavigatorWnd* one = first->GetNavigator();
    CNavigatorWnd* two = second->GetNavigator();
    ASSERT_TRUE(one && two);
    for (CNavigatorWnd* navigator : {one, two}) {
        EXPECT_EQ(navigator->parentWidget(), Frame());
        EXPECT_TRUE(navigator->isWindow());
        EXPECT_EQ(navigator->windowType(), Qt::Tool);
        EXPECT_FALSE(navigator->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // A caption and a close button only, on desktops that go by the window's type too.
        EXPECT_FALSE(navigator->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(navigator->testAttribute(Qt::WA_X11NetWmWindowTypeToolBar));
        ASSERT_NE(navigator->windowHandle(), nullptr);
        EXPECT_EQ(navigator->windowHandle()->transientParent(), Frame()->windowHandle());
    }
    const QPoint apart = two->pos() - one->pos();
    EXPECT_GE(apart.x(), 16);
    EXPECT_GE(apart.y(), 16);
    // Closed and shown again, a navigator comes back where it was.
    const QPoint place = two->pos();
    second->HideNavigator();
    second->ShowNavigator();
    EXPECT_EQ(second->GetNavigator()->pos(), place);
}

TEST_F(TwoWindows, ShiftF10OpensTheViewsContextMenu)
{
    std::vector<QPoint> shown;
    // Records the position instead of running the menu, whose own event loop would hold up the
    // test.
    first->m_execPopup = [&](QMenu&, QPoint at) { shown.push_back(at); };
    first->setFocus();
    QTest::keyClick(first, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(first->m_nLastContextMenu, 0);  // nothing selected: the general menu
    first->SetSelection(b);
    QTest::keyClick(first, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(first->m_nLastContextMenu, 2);  // the stratum menu
}
