#include <QSignalSpy>
#include <QTest>

#include "DialogFixture.h"
#include "dialogs/CCornerSampleStatic.h"

namespace {

// A control of 45 x 40 pixels (30 x 25 dialog units): inner area (5,5)-(40,35), 35 x 30.
struct CornerSample : ::testing::Test
{
    QApplication& app = TestApp();
    CCornerSampleStatic sample;
    void SetUp() override
    {
        sample.setFixedSize(45, 40);
        sample.show();
    }
    QPoint HandleCentre() const
    {
        CPoint c = CCornerSampleStatic::HandleCentre(sample.GetInnerRect(), sample.m_nRoundX, sample.m_nRoundY);
        return QPoint(c.x, c.y);
    }
};

}  // namespace

TEST_F(CornerSample, SetRoundnessClampsAndPlacesTheHandle)
{
    sample.SetRoundness(-5, 130);
    EXPECT_EQ(sample.m_nRoundX, 0);
    EXPECT_EQ(sample.m_nRoundY, 100);
    const CRect inner = sample.GetInnerRect();
    EXPECT_EQ(inner, CRect(5, 5, 40, 35));
    EXPECT_EQ(CCornerSampleStatic::HandleCentre(inner, 0, 100), CPoint(inner.right, inner.bottom));
    EXPECT_EQ(CCornerSampleStatic::HandleCentre(inner, 0, 0), CPoint(inner.right, inner.top));
    EXPECT_EQ(CCornerSampleStatic::HandleCentre(inner, 100, 0), CPoint(inner.left, inner.top));
}

TEST_F(CornerSample, EdgesOfTheAreaAndRoundTrip)
{
    const CRect inner(5, 5, 40, 35);
    // Left and top edges inside, right and bottom outside.
    EXPECT_TRUE(CCornerSampleStatic::PtInRect(inner, CPoint(5, 5)));
    EXPECT_FALSE(CCornerSampleStatic::PtInRect(inner, CPoint(40, 20)));
    EXPECT_FALSE(CCornerSampleStatic::PtInRect(inner, CPoint(20, 35)));
    EXPECT_EQ(CCornerSampleStatic::RoundnessAt(inner, CPoint(5, 5)), std::make_pair(100, 0));
    EXPECT_EQ(CCornerSampleStatic::RoundnessAt(inner, CPoint(39, 34)), std::make_pair(3, 97));
    for (int v = 0; v <= 100; ++v) {
        CPoint c = CCornerSampleStatic::HandleCentre(inner, v, v);
        auto [x, y] = CCornerSampleStatic::RoundnessAt(inner, c);
        EXPECT_LE(std::abs(x - v), 2) << v;
        EXPECT_LE(std::abs(y - v), 2) << v;
    }
    // An area of no size gives 0 instead of dividing by zero.
    const CRect empty = CCornerSampleStatic::InnerRect(10, 10);
    EXPECT_EQ(CCornerSampleStatic::RoundnessAt(empty, CPoint(5, 5)), std::make_pair(0, 0));
}

TEST_F(CornerSample, DragReportsOnceAtTheRelease)
{
    QSignalSpy spy(&sample, &CCornerSampleStatic::roundnessChanged);
    sample.SetRoundness(20, 40);

    // A press beside the handle starts nothing.
    QTest::mousePress(&sample, Qt::LeftButton, {}, QPoint(8, 30));
    QTest::mouseRelease(&sample, Qt::LeftButton, {}, QPoint(8, 30));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(sample.IsDragging());

    // Press and release on the handle: one report with the values unchanged.
    QTest::mousePress(&sample, Qt::LeftButton, {}, HandleCentre());
    EXPECT_TRUE(sample.IsDragging());
    QTest::mouseRelease(&sample, Qt::LeftButton, {}, HandleCentre());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 20);
    EXPECT_EQ(spy.at(0).at(1).toInt(), 40);

    // A drag follows the mouse inside the area and keeps the last inside values outside it.
    QTest::mousePress(&sample, Qt::LeftButton, {}, HandleCentre());
    QTest::mouseMove(&sample, QPoint(5, 5));
    EXPECT_EQ(sample.m_nRoundX, 100);
    EXPECT_EQ(sample.m_nRoundY, 0);
    EXPECT_EQ(spy.count(), 1);  // not told before the release
    QTest::mouseMove(&sample, QPoint(44, 39));
    EXPECT_EQ(sample.m_nRoundX, 100);
    EXPECT_EQ(sample.m_nRoundY, 0);
    QTest::mouseRelease(&sample, Qt::LeftButton, {}, QPoint(44, 39));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 100);
    EXPECT_EQ(spy.at(1).at(1).toInt(), 0);
}

TEST_F(CornerSample, PaintsTheHandleBlueAndASquareCornerAtZero)
{
    sample.SetRoundness(0, 0);
    QImage image = sample.grab().toImage();
    EXPECT_EQ(image.pixelColor(40, 5), QColor(0, 0, 255));  // handle on the top-right corner
    // A square corner: the box's top edge reaches close to the right edge in black.
    EXPECT_EQ(image.pixelColor(30, 5), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(30, 20), QColor(Qt::white));
    sample.SetRoundness(60, 60);
    image = sample.grab().toImage();
    // With 60-pixel corners the inner area's top-right region lies outside the box.
    EXPECT_NE(image.pixelColor(38, 7), QColor(Qt::white));
}
