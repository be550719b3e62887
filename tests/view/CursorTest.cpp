// The view's own cursors: which one shows in each edit mode, for each pick of a new relation,
// during drags, and in the navigator; their pictures at scale 1 and 2 and their hot spots.
#include <QFontMetrics>
#include <QScrollBar>
#include <QTest>

#include "ViewFixture.h"
#include "resources/QN_ResourceIds.h"
#include "view/CNavigatorWnd.h"
#include "view/QN_ViewCursors.h"

namespace {

const QN_ViewCursor kDrawn[] = {QN_ViewCursor::AddStratum,   QN_ViewCursor::DummyDrag,     QN_ViewCursor::Refused,
                                QN_ViewCursor::StratumDrag,  QN_ViewCursor::FirstStratum,  QN_ViewCursor::SecondStratum,
                                QN_ViewCursor::NavigatorHand};

// Whether the widget shows exactly the program's cursor of that kind.
::testing::AssertionResult Shows(const QWidget* w, QN_ViewCursor kind)
{
    const QCursor& expected = QN_GetViewCursor(kind);
    const QCursor shown = w->cursor();
    if (shown.shape() != expected.shape())
        return ::testing::AssertionFailure() << "shape " << shown.shape() << ", expected " << expected.shape();
    if (kind == QN_ViewCursor::Arrow)
        return ::testing::AssertionSuccess();
    if (shown.hotSpot() != expected.hotSpot() || shown.pixmap().toImage() != expected.pixmap().toImage())
        return ::testing::AssertionFailure() << "another picture than cursor " << int(kind);
    return ::testing::AssertionSuccess();
}

}  // namespace

using CursorTest = ViewFixture;

TEST_F(CursorTest, EachEditModeShowsItsCursor)
{
    const struct
    {
        int mode;
        QN_ViewCursor cursor;
    } cases[] = {{1, QN_ViewCursor::AddStratum}, {2, QN_ViewCursor::FirstStratum}, {3, QN_ViewCursor::SecondStratum},
                 {0, QN_ViewCursor::Arrow},      {7, QN_ViewCursor::Arrow}};
    for (const auto& c : cases) {
        view->SetEditMode(c.mode);
        EXPECT_EQ(view->GetCurrentCursor(), c.cursor) << c.mode;
        EXPECT_TRUE(Shows(view.get(), c.cursor)) << c.mode;
    }
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    // Only the diagram shows the mode's cursor; the scroll bars keep the arrow.
    view->SetEditMode(1);
    const QList<QScrollBar*> bars = view->findChildren<QScrollBar*>();
    ASSERT_FALSE(bars.isEmpty());
    for (QScrollBar* bar : bars)
        EXPECT_EQ(bar->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(CursorTest, TheRelationToolShowsWhichPickItWaitsFor)
{
    QNCStratum* a = Stratum(0, 1, "A");
    QNCStratum* b = Stratum(2, 1, "B");
    view->OnCmdMsg(ID_RELATION_LATER, CN_COMMAND, nullptr);
    EXPECT_TRUE(Shows(view.get(), QN_ViewCursor::FirstStratum));
    // A click on empty ground is no pick.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, Centre(a) + QPoint(0, 200));
    EXPECT_TRUE(Shows(view.get(), QN_ViewCursor::FirstStratum));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, Centre(a));
    EXPECT_TRUE(Shows(view.get(), QN_ViewCursor::SecondStratum));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, Centre(b));
    ASSERT_EQ(doc->m_lstRelations.size(), 1u);
    EXPECT_TRUE(Shows(view.get(), QN_ViewCursor::Arrow));
}

TEST_F(CursorTest, DragsShowTheirCursorsAndEndOnTheArrow)
{
    QNCStratum* a = Stratum(1, 3, "A");
    QTest::mousePress(view.get(), Qt::LeftButton, {}, Centre(a));
    EXPECT_TRUE(Shows(view.get(), QN_ViewCursor::StratumDrag));
    QTest::mouseMove(view.get(), Centre(a) + QPoint(30, 0));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, Centre(a) + QPoint(30, 0));
    EXPECT_TRUE(Shows(view.get(), QN_ViewCursor::Arrow));
}

TEST_F(CursorTest, NavigatorShowsTheHandWhileItsFrameIsDragged)
{
    for (int i = 0; i < 30; ++i)
        Stratum(i % 8, 1 + (i / 8) * 12, "S" + std::to_string(i));
    view->resize(200, 150);
    ASSERT_TRUE(view->ShowNavigator());
    CNavigatorWnd* nav = view->GetNavigator();
    EXPECT_TRUE(Shows(nav, QN_ViewCursor::Arrow));
    const CRect frame = nav->ToDevice(nav->GetViewRect());
    const QPoint inside(frame.left + 2, frame.top + 2);
    QTest::mousePress(nav, Qt::LeftButton, {}, inside);
    ASSERT_TRUE(nav->IsDragging());
    EXPECT_TRUE(Shows(nav, QN_ViewCursor::NavigatorHand));
    QTest::mouseRelease(nav, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(Shows(nav, QN_ViewCursor::Arrow));
}

// The desktop must not cut the navigator's caption: the window is at least as wide as the
// caption's text in a bold title font.
TEST_F(CursorTest, NavigatorIsWideEnoughForItsCaption)
{
    ASSERT_TRUE(view->ShowNavigator());
    CNavigatorWnd* nav = view->GetNavigator();
    QFont title = QApplication::font();
    title.setBold(true);
    EXPECT_GT(nav->width(), QFontMetrics(title).horizontalAdvance(nav->windowTitle()));
    EXPECT_EQ(nav->height(), 150);
}

// Every picture is 32 x 32 logical pixels at both scales, with as many device pixels as the
// scale asks; its hot spot lies on a drawn pixel (the arrow's tip, the circle's or the hand's
// centre); and no two cursors look alike.
TEST_F(CursorTest, PicturesAtBothScalesPointWithTheirHotSpots)
{
    EXPECT_TRUE(QN_CursorPixmap(QN_ViewCursor::Arrow, 1).isNull());
    for (int scale : {1, 2}) {
        std::vector<QImage> seen;
        for (QN_ViewCursor kind : kDrawn) {
            const QPixmap pixmap = QN_CursorPixmap(kind, scale);
            ASSERT_EQ(pixmap.size(), QSize(32, 32) * scale) << int(kind);
            EXPECT_EQ(pixmap.devicePixelRatio(), scale);
            const QImage image = pixmap.toImage();
            const QPoint hot = QN_CursorHotSpot(kind);
            ASSERT_TRUE(QRect(0, 0, 32, 32).contains(hot));
            EXPECT_EQ(qAlpha(image.pixel(hot * scale)), 255) << int(kind) << " at scale " << scale;
            // The corner away from every shape shows the screen.
            EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, 0)), 0) << int(kind);
            for (const QImage& other : seen)
                EXPECT_NE(image, other) << int(kind);
            seen.push_back(image);
        }
    }
    for (QN_ViewCursor kind : kDrawn)
        EXPECT_EQ(QN_GetViewCursor(kind).hotSpot(), QN_CursorHotSpot(kind));
    EXPECT_EQ(QN_CursorHotSpot(QN_ViewCursor::Refused), QPoint(16, 16));
    EXPECT_EQ(QN_CursorHotSpot(QN_ViewCursor::FirstStratum), QPoint(0, 0));
}
