// The drawing context: mappings and their rounding, text measurements through the injected
// source, and what the QPainter backend puts into pixels.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "platform/CDC.h"
#include "framework/CPainterDC.h"
#include "support/FakeTextMetrics.h"

namespace {

// A context that draws nothing: the mapping and attribute state of the base.
class StateDC : public CDC
{
public:
    explicit StateDC(int dpi = 96) : CDC(Caps(dpi)) {}
    static CDeviceCaps Caps(int dpi)
    {
        CDeviceCaps caps;
        caps.dpiX = caps.dpiY = dpi;
        caps.horzRes = 800;
        caps.vertRes = 600;
        return caps;
    }
    bool Rectangle(const CRect&) override { return true; }
    bool RoundRect(const CRect&, CPoint) override { return true; }
    bool Polygon(const CPoint*, int) override { return true; }
    COLORREF SetPixel(int32_t, int32_t, COLORREF c) override { return c; }
    bool ExtTextOut(int32_t x, int32_t y, unsigned, const CRect*, std::string_view) override
    {
        lastText = CPoint(x, y);
        return true;
    }
    void DrawFocusRect(const CRect&) override {}
    bool GetClipBox(CRect* r) const override { *r = CRect(); return false; }
    void IntersectClipRect(const CRect&) override {}
    CPoint lastText;

protected:
    void DrawLine(CPoint, CPoint) override {}
    void DoFillRect(const CRect&, COLORREF) override {}
};

}  // namespace

TEST(CDC, MulDivRoundsHalfAwayFromZeroAndRefusesZeroDivisor)
{
    EXPECT_EQ(MulDiv(10, 1000, 72), 139);  // 10 points as 0.001 inch
    EXPECT_EQ(MulDiv(5, 1, 2), 3);
    EXPECT_EQ(MulDiv(-5, 1, 2), -3);
    EXPECT_EQ(MulDiv(5, -1, 2), -3);
    EXPECT_EQ(MulDiv(7, 3, -2), -11);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    EXPECT_EQ(MulDiv(2000000000, 2000000000, 1), -1);  // does not fit
}

TEST(CDC, MappingModesMapLogicalPointsToDevicePixels)
{
    struct Case
    {
        int mode;
        CPoint logical;
        CPoint device;
    };
    const Case cases[] = {
        {MM_TEXT, {17, -4}, {17, -4}},
        // 0.001 inch, y up, 96 dpi: one inch is 96 pixels, y flips.
        {MM_HIENGLISH, {1000, -1000}, {96, 96}},
        {MM_HIENGLISH, {0, 0}, {0, 0}},
        {MM_HIENGLISH, {5, -5}, {0, 0}},    // 0.48 px rounds down
        {MM_HIENGLISH, {6, -6}, {1, 1}},    // 0.576 px rounds up
        {MM_HIENGLISH, {-6, 6}, {-1, -1}},  // and away from zero below it
        {MM_HIENGLISH, {139, 0}, {13, 0}},  // 13.344 px
    };
    for (const Case& c : cases) {
        StateDC dc;
        dc.SetMapMode(c.mode);
        EXPECT_EQ(dc.LPtoDP(c.logical), c.device) << "mode " << c.mode << " at " << c.logical.x << "," << c.logical.y;
    }
}

TEST(CDC, OriginsShiftTheMappingAndDPtoLPInvertsIt)
{
    StateDC dc;
    dc.SetMapMode(MM_HIENGLISH);
    dc.SetViewportOrg(-48, -96);  // scrolled half an inch right and an inch down
    EXPECT_EQ(dc.LPtoDP(CPoint(500, -1000)), CPoint(0, 0));
    EXPECT_EQ(dc.DPtoLP(CPoint(0, 0)), CPoint(500, -1000));
    dc.OffsetViewportOrg(10, 0);
    EXPECT_EQ(dc.LPtoDP(CPoint(500, -1000)), CPoint(10, 0));

    // A rectangle maps corner by corner: in a y-up mapping top and bottom swap places.
    StateDC up;
    up.SetMapMode(MM_HIENGLISH);
    CRect r(0, 0, 1000, -500);
    up.LPtoDP(&r);
    EXPECT_EQ(r, CRect(0, 0, 96, 48));
    CSize s(1000, 500);
    up.LPtoDP(&s);
    EXPECT_EQ(s, CSize(96, 48));  // sizes keep their sign
}

TEST(CDC, AnisotropicAndScaleToFitUseTheExtentsOnlyThere)
{
    StateDC dc;
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowExt(10, 10);  // ignored outside MM_ANISOTROPIC
    EXPECT_EQ(dc.GetWindowExt(), CSize(1, 1));

    // The navigator: a diagram of 10000 x 5000 units (y up) drawn into 150 x 75 pixels.
    dc.ScaleToFit(CSize(10000, -5000), CSize(150, 75));
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(dc.LPtoDP(CPoint(10000, -5000)), CPoint(150, 75));
    EXPECT_EQ(dc.LPtoDP(CPoint(33, 0)), CPoint(0, 0));   // 0.495 px
    EXPECT_EQ(dc.LPtoDP(CPoint(34, 0)), CPoint(1, 0));   // 0.51 px
    dc.SetViewportExt(0, 75);  // a zero extent is refused
    EXPECT_EQ(dc.GetViewportExt(), CSize(150, 75));
    EXPECT_EQ(dc.SetMapMode(42), 0);  // an unknown mode changes nothing
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
}

TEST(CDC, TextMetricsComeFromTheSourceAtDeviceSizeInLogicalUnits)
{
    FakeTextMetrics metrics(125);
    StateDC dc;
    dc.SetTextMetricsSource(&metrics);
    dc.SetMapMode(MM_HIENGLISH);
    CFont font;
    LOGFONT lf{};
    lf.lfHeight = -139;  // 10 points in 0.001 inch
    SetLogFontFaceName(lf, "Arial");
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    EXPECT_EQ(old, CDC::StockFont());
    EXPECT_EQ(dc.GetDeviceFont().lfHeight, -13);  // 13.3 px

    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    // 13 px -> height 16 px, average width 6 px; back in 0.001 inch at 96 dpi.
    EXPECT_EQ(tm.tmHeight, 167);
    EXPECT_EQ(tm.tmAveCharWidth, 63);
    EXPECT_EQ(dc.GetTextExtent("abcd"), CSize(250, 167));

    // Without any source there are no metrics.
    CTextMetricsSource* previous = CTextMetricsSource::SetDefault(nullptr);
    StateDC bare;
    EXPECT_FALSE(bare.GetTextMetrics(&tm));
    CTextMetricsSource::SetDefault(previous);
}

TEST(CDC, SelectReturnsThePreviousObjectAndKeepsACopy)
{
    StateDC dc;
    auto* pen = new CPen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* stock = dc.SelectObject(pen);
    EXPECT_EQ(stock, CDC::StockPen(BLACK_PEN));
    delete pen;  // the context drew with its copy and is not disturbed
    EXPECT_EQ(dc.GetCurrentPen().m_color, RGB(255, 0, 0));
    dc.SelectObject(stock);
    EXPECT_EQ(dc.GetCurrentPen().m_color, RGB(0, 0, 0));

    // FillSolidRect leaves its colour as the background colour, as the platform does.
    dc.FillSolidRect(CRect(0, 0, 1, 1), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
}

TEST(CDC, DrawTextPlacesOneLineInTheRectangle)
{
    FakeTextMetrics metrics(125);
    StateDC dc;
    dc.SetTextMetricsSource(&metrics);
    LOGFONT lf{};
    lf.lfHeight = -20;  // MM_TEXT: extent 10 per character, height 25
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    CRect r(0, 0, 100, 45);
    dc.DrawText("abc", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EXPECT_EQ(dc.lastText, CPoint(35, 10));
    dc.DrawText("abc", &r, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    EXPECT_EQ(dc.lastText, CPoint(70, 20));
    CRect calc(5, 5, 6, 6);
    EXPECT_EQ(dc.DrawText("abcd", &calc, DT_CALCRECT), 25);
    EXPECT_EQ(calc, CRect(5, 5, 45, 30));
    EXPECT_EQ(dc.GetTextAlign(), unsigned(TA_LEFT | TA_TOP));  // restored
}

TEST(CPainterDC, DrawsInDevicePixelsWithTheMappingApplied)
{
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CPainterDC dc(painter);
        dc.SetMapMode(MM_HIENGLISH);  // the image reports 96 dpi
        // Half an inch square at the origin, y up: pixels 0..47, 0..47.
        dc.FillSolidRect(CRect(0, 0, 500, -500), RGB(255, 0, 0));
        // A one-unit pen is one pixel wide whatever the mapping.
        CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
        CBrush brush(RGB(0, 255, 0));
        dc.SelectObject(&pen);
        dc.SelectObject(&brush);
        dc.Rectangle(CRect(1000, 0, 1500, -500));  // pixels 96..143
        dc.SetPixel(1999, -1000, RGB(0, 0, 0));     // pixel 192, 96
    }
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(47, 47), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(48, 48), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(96, 20), QColor(0, 0, 255));   // left edge
    EXPECT_EQ(image.pixelColor(143, 20), QColor(0, 0, 255));  // right edge, the last pixel inside
    EXPECT_EQ(image.pixelColor(144, 20), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(120, 20), QColor(0, 255, 0));  // filled with the brush
    EXPECT_EQ(image.pixelColor(192, 96), QColor(0, 0, 0));
}

TEST(CPainterDC, ClipBoxIsTheDrawableAreaInLogicalUnitsAndTextIsClipped)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QRect paint(10, 20, 30, 40);
        CPainterDC dc(painter, &paint);
        dc.SetMapMode(MM_TEXT);
        CRect box;
        ASSERT_TRUE(dc.GetClipBox(&box));
        EXPECT_EQ(box, CRect(10, 20, 40, 60));
        dc.IntersectClipRect(CRect(0, 0, 20, 100));
        dc.GetClipBox(&box);
        EXPECT_EQ(box, CRect(10, 20, 20, 60));
        // Filling everything only reaches the drawable area.
        dc.FillSolidRect(CRect(0, 0, 100, 100), RGB(0, 0, 0));

        LOGFONT lf{};
        lf.lfHeight = -30;
        SetLogFontFaceName(lf, "Liberation Sans");
        CFont font;
        font.CreateFontIndirect(&lf);
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 0, 0));
        CRect clip(60, 60, 70, 100);
        // Outside the paint area: nothing is drawn; the clip rectangle is not the whole story.
        dc.ExtTextOut(60, 60, ETO_CLIPPED, &clip, "WWWW");
    }
    EXPECT_EQ(image.pixelColor(15, 30), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(25, 30), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    for (int y = 0; y < 100; ++y)
        for (int x = 60; x < 100; ++x)
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
}

TEST(CPainterDC, ClippedTextStaysInsideItsRectangle)
{
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CPainterDC dc(painter);
        LOGFONT lf{};
        lf.lfHeight = -30;
        SetLogFontFaceName(lf, "Liberation Sans");
        CFont font;
        font.CreateFontIndirect(&lf);
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetTextAlign(TA_LEFT | TA_TOP);
        CRect clip(10, 0, 50, 60);
        dc.ExtTextOut(10, 10, ETO_CLIPPED, &clip, "WWWWWWWW");
    }
    int inside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            bool dark = image.pixelColor(x, y).lightness() < 128;
            if (x >= 10 && x < 50)
                inside += dark;
            else
                ASSERT_FALSE(dark) << "text outside its clip rectangle at " << x << "," << y;
        }
    EXPECT_GT(inside, 20);
}
