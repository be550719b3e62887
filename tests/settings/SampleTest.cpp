// The settings sample pictures: which drawing each kind and value gives, and when the box repaints.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/CDC.h"
#include "framework/CPainterDC.h"
#include "settings/CDiagramSampleStatic.h"

namespace {

// A context that keeps the lines and texts drawn, in logical units.
class RecordingDC : public CDC
{
public:
    bool Rectangle(const CRect& r) override { rects.push_back(r); return true; }
    bool RoundRect(const CRect& r, CPoint) override { nodes.push_back(r); return true; }
    // Adds one only when the polygon has three points, so `polygons` is a count of triangles.
    bool Polygon(const CPoint*, int n) override { polygons += n == 3; return true; }
    COLORREF SetPixel(int32_t x, int32_t y, COLORREF c) override { pixels.push_back(CPoint(x, y)); return c; }
    bool ExtTextOut(int32_t, int32_t, unsigned, const CRect*, std::string_view text) override
    {
        texts.emplace_back(text);
        textColor = GetTextColor();
        return true;
    }
    void DrawFocusRect(const CRect&) override {}
    bool GetClipBox(CRect* r) const override { *r = CRect(0, 0, 110, 140); return true; }
    void IntersectClipRect(const CRect&) override {}

    struct Segment { CPoint a, b; };
    std::vector<Segment> lines;
    std::vector<CRect> nodes, rects;
    std::vector<CPoint> pixels;
    std::vector<std::string> texts;
    COLORREF textColor = 0;
    int polygons = 0;

protected:
    // Each segment of a polyline is a separate entry here, which is why the tests count segments:
    // a polyline of three segments adds 3 to `lines`.
    void DrawLine(CPoint from, CPoint to) override { lines.push_back({from, to}); }
    void DoFillRect(const CRect&, COLORREF) override {}
};

// The returned pointer owns the recording. A test that binds a reference to it has to keep the
// pointer in a variable as well, while `Record(2, 0)->lines.size()` works because the temporary
// lives to the end of the full expression.
std::unique_ptr<RecordingDC> Record(int kind, int value)
{
    auto dc = std::make_unique<RecordingDC>();
    CDiagramSampleStatic::DrawSample(dc.get(), 110, 140, kind, value, RGB(192, 192, 192));
    return dc;
}

// Starts from a black image, so a pixel the drawing leaves untouched stays black and differs from
// the 192 grey passed as background. The inner block destroys the CPainterDC before its painter is
// ended.
QImage Render(int kind, int value, QSize size = QSize(110, 140))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    {
        CPainterDC dc(painter);
        CDiagramSampleStatic::DrawSample(&dc, size.width(), size.height(), kind, value, RGB(192, 192, 192));
    }
    painter.end();
    return image;
}

// Two segments cross when the ends of each lie strictly on opposite sides of the other. For
// (0,0)-(10,10) and (0,10)-(10,0) the products are 100, -100, -100 and 100, so they cross. A
// shared end gives a 0 and does not count.
bool Crosses(const RecordingDC::Segment& s, const RecordingDC::Segment& t)
{
    auto cross = [](CPoint o, CPoint a, CPoint b) {
        // Widened before multiplying, so that the products of two 32-bit differences are not cut
        // off.
        return static_cast<long long>(a.x - o.x) * (b.y - o.y) - static_cast<long long>(a.y - o.y) * (b.x - o.x);
    };
    long long d1 = cross(s.a, s.b, t.a), d2 = cross(s.a, s.b, t.b), d3 = cross(t.a, t.b, s.a), d4 = cross(t.a, t.b, s.b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

}  // namespace

TEST(SampleTest, CrossingsPictureLosesOneCrossingPerStepUpToFive)
{
    // The 7 lies beyond the last step and must count like 5, which gives 5 - 5 = 0 crossings.
    for (int value : {0, 1, 2, 3, 4, 5, 7}) {
        auto dcHolder = Record(1, value);
        const RecordingDC& dc = *dcHolder;
        // The frame's shadow (two segments) comes first, then the six relation lines.
        ASSERT_EQ(dc.lines.size(), 8u) << value;
        // The first relation line is measured against the five after it, indexes 3 to 7, so 5 is
        // the highest possible count.
        const RecordingDC::Segment& fromB = dc.lines[2];
        EXPECT_EQ(fromB.a, CPoint(70, 55));
        int crossings = 0;
        for (size_t i = 3; i < dc.lines.size(); ++i)
            crossings += Crosses(fromB, dc.lines[i]);
        EXPECT_EQ(crossings, 5 - std::min(value, 5)) << value;
    }
    EXPECT_EQ(Render(1, 7), Render(1, 5));
    EXPECT_NE(Render(1, 4), Render(1, 5));
}

TEST(SampleTest, PlacementPictureAlternatesWithOddAndEvenValues)
{
    EXPECT_EQ(Render(4, 0), Render(4, 2));
    EXPECT_EQ(Render(4, 1), Render(4, 3));
    EXPECT_NE(Render(4, 0), Render(4, 1));
    auto oddDc = Record(4, 1);
    const RecordingDC& odd = *oddDc;
    ASSERT_EQ(odd.nodes.size(), 14u);
    EXPECT_EQ(odd.nodes[12], CRect(27, 65, 37, 75));
    EXPECT_EQ(odd.nodes[13], CRect(72, 65, 82, 75));
}

TEST(SampleTest, ExcessAndMergePicturesDependOnTheCheckState)
{
    // 16 segments against 10: the frame's shadow and eight others are common to both states.
    EXPECT_EQ(Record(2, 0)->lines.size(), 2u + 8u + 3u + 3u);  // two extra polylines when not reduced
    EXPECT_EQ(Record(2, 1)->lines.size(), 2u + 8u);
    EXPECT_NE(Render(3, 0), Render(3, 1));
    EXPECT_EQ(Render(3, 1), Render(3, 2));
}

TEST(SampleTest, IntermediateLevelsShowTheLevelTexts)
{
    auto dcHolder = Record(5, 3);
        const RecordingDC& dc = *dcHolder;
    // The second text names the level value + 1 further on: 3 gives "i+4" and 0 gives "i+1".
    EXPECT_EQ(dc.texts, (std::vector<std::string>{"i", "i+4"}));
    EXPECT_EQ(dc.textColor, RGB(255, 0, 0));
    EXPECT_EQ(Record(5, 0)->texts.back(), "i+1");
    EXPECT_EQ(dc.pixels.size(), 30u);  // two dotted level lines of 15 dots
    EXPECT_EQ(Record(6, 9)->polygons, 2);
    EXPECT_EQ(Record(7, 9)->polygons, 2);
    // Grey dots at (22, 50) in a picture drawn at its own size.
    EXPECT_EQ(Render(5, 0).pixelColor(22, 50), QColor(128, 128, 128));
}

TEST(SampleTest, UnknownKindsDrawOnlyTheFrame)
{
    // Kind 0 is the reference picture; -1 and 8 lie just outside the kinds 1 to 7.
    QImage frame = Render(0, 0);
    EXPECT_EQ(Render(8, 3), frame);
    EXPECT_EQ(Render(-1, 0), frame);
    auto dcHolder = Record(0, 0);
        const RecordingDC& dc = *dcHolder;
    EXPECT_TRUE(dc.nodes.empty());
    ASSERT_EQ(dc.rects.size(), 1u);
    // The frame stands 5 units inside each edge: 110 - 5 = 105 and 140 - 5 = 135.
    EXPECT_EQ(dc.rects[0], CRect(5, 5, 105, 135));
}

TEST(SampleTest, DrawingStretchesOverTheControl)
{
    // At twice the size the frame's corner moves to twice its place.
    QImage big = Render(0, 0, QSize(220, 280));
    EXPECT_EQ(big.pixelColor(10, 10), QColor(0, 0, 0));
    EXPECT_EQ(big.pixelColor(5, 5), QColor(192, 192, 192));
}

TEST(SampleTest, SettingTheSameSampleCausesNoRepaint)
{
    CDiagramSampleStatic sample;
    sample.resize(75, 97);
    sample.show();
    // The paints caused by showing the window must be over before the count is taken, or they
    // would be mistaken for repaints caused by SetSample.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sample));
    QApplication::processEvents();
    int painted = sample.m_nPaintCount;
    // A new control is expected to hold kind 0 and value 0 already, so this call changes nothing.
    sample.SetSample(0, 0);
    QApplication::processEvents();
    EXPECT_EQ(sample.m_nPaintCount, painted);
    sample.SetSample(5, 2);
    QApplication::processEvents();
    // Compared with "greater than", since one change may lead to more than one paint.
    EXPECT_GT(sample.m_nPaintCount, painted);
    painted = sample.m_nPaintCount;
    sample.SetSample(5, 2);
    QApplication::processEvents();
    EXPECT_EQ(sample.m_nPaintCount, painted);
}
