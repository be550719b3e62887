// Our pictures read by outside programs: emf2svg-conv (libemf2svg) for the enhanced metafile,
// wmf2svg (libwmf) for the placeable Windows metafile, ImageMagick's identify for the bitmap.
// Each test is skipped when its program is not installed (tools/install-deps installs them).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "PictureTestSupport.h"
#include "exchange/CMetaFileDC.h"
#include "exchange/QN_PictureFormats.h"

namespace {

bool HaveTool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

// Runs a command; its standard output, and whether it exited with 0.
std::pair<bool, std::string> RunTool(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return {false, out};
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    return {::pclose(pipe) == 0, out};
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

struct PictureReaderTest : ::testing::Test
{
    std::string dir;
    FakeTextMetrics metrics;

    void SetUp() override
    {
        char name[] = "/tmp/quarnel-pictures-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    // A picture like a small diagram, two inches by one: the background, a stratum with its
    // label, a relation of three segments with its direction mark, a triangle and a box.
    std::unique_ptr<QN_EnhMetaFile> Fixture()
    {
        const CDeviceCaps caps = ReferenceScreen();
        const CRect frame = QN_MetaFileFrame(CRect(0, 0, 192, 96), caps);
        CMetaFileDC dc;
        dc.SetTextMetricsSource(&metrics);
        dc.CreateEnhanced(caps, &frame, std::string_view("Varnix\0Diagram\0\0", 16));
        dc.SetMapMode(MM_HIENGLISH);
        dc.FillSolidRect(CRect(0, 0, 2000, -1000), RGB(255, 255, 200));
        CPen stratumPen(PS_SOLID, 0, RGB(0, 0, 255));
        CBrush stratumBrush(RGB(200, 255, 200));
        dc.SelectObject(&stratumPen);
        dc.SelectObject(&stratumBrush);
        dc.RoundRect(CRect(100, -100, 900, -400), CPoint(200, 100));
        LOGFONT lf{};
        lf.lfHeight = -139;
        lf.lfWeight = 400;
        SetLogFontFaceName(lf, "Liberation Sans");
        CFont font;
        font.CreateFontIndirect(&lf);
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_CENTER | TA_BOTTOM);
        dc.SetTextColor(RGB(200, 0, 0));
        const CRect clip(110, -110, 890, -390);
        dc.ExtTextOut(500, -300, ETO_CLIPPED, &clip, "Caf\xe9 \x80");
        CPen relationPen(PS_SOLID, 1, RGB(0, 0, 0));
        dc.SelectObject(&relationPen);
        dc.MoveTo(500, -400);
        dc.LineTo(500, -600);
        dc.LineTo(1500, -600);
        dc.LineTo(1500, -800);
        dc.FillSolidRect(CRect(1450, -800, 1550, -850), RGB(255, 0, 0));
        const CPoint triangle[3] = {{1000, -100}, {1200, -300}, {1000, -300}};
        dc.Polygon(triangle, 3);
        dc.Rectangle(CRect(1600, -100, 1900, -300));
        return dc.CloseEnhanced();
    }
};

TEST_F(PictureReaderTest, Emf2SvgReadsTheEnhancedMetafile)
{
    if (!HaveTool("emf2svg-conv"))
        GTEST_SKIP() << "emf2svg-conv (package emf2svg) is not installed";
    WriteBytes(dir + "/p.emf", Fixture()->GetEnhMetaFileBits());
    auto [ok, out] = RunTool("emf2svg-conv -i '" + dir + "/p.emf' -o '" + dir + "/p.svg'");
    ASSERT_TRUE(ok) << out;
    const std::string svg = ReadText(dir + "/p.svg");
    // The text as UTF-8: e acute and the euro sign of the code page's 0xE9 and 0x80.
    EXPECT_NE(svg.find("Caf\xc3\xa9 \xe2\x82\xac"), std::string::npos) << svg;
    EXPECT_NE(svg.find("Liberation Sans"), std::string::npos);
    EXPECT_NE(svg.find("#C80000"), std::string::npos) << "the text colour";
    EXPECT_EQ(Count(svg, "<rect"), 4u) << "background, stratum, direction mark, box";
    EXPECT_NE(svg.find("#FFFFC8"), std::string::npos) << "the background fill";
    EXPECT_GE(Count(svg, "<path"), 2u) << "the relation and the triangle";
    // An inch is 96 pixels of the reference screen: the relation's corner at (1500, -600).
    EXPECT_NE(svg.find("144.0000,57.6000"), std::string::npos) << svg;
}

TEST_F(PictureReaderTest, Wmf2SvgReadsThePlaceableWindowsMetafile)
{
    if (!HaveTool("wmf2svg"))
        GTEST_SKIP() << "wmf2svg (package libwmf-bin) is not installed";
    WriteBytes(dir + "/p.wmf", QN_PlaceableMetaFile(*Fixture()));
    auto [ok, out] = RunTool("wmf2svg -o '" + dir + "/p.svg' '" + dir + "/p.wmf'");
    ASSERT_TRUE(ok) << out;
    const std::string svg = ReadText(dir + "/p.svg");
    EXPECT_EQ(Count(svg, "<rect"), 4u) << svg;
    EXPECT_EQ(Count(svg, "<polyline"), 1u);
    EXPECT_EQ(Count(svg, "<polygon"), 1u);
    EXPECT_NE(svg.find(">C</text>"), std::string::npos) << "the label, drawn character by character";
    // The picture keeps its proportions: the bounding box is 2.08 by 1.0 inches.
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(svg.c_str() + svg.find("<svg"), "<svg width=\"%d\" height=\"%d\"", &width, &height), 2);
    ASSERT_GT(height, 0);
    EXPECT_NEAR(double(width) / height, 2.08, 0.05);
}

TEST_F(PictureReaderTest, IdentifyReadsTheBitmap)
{
    if (!HaveTool("identify"))
        GTEST_SKIP() << "identify (package imagemagick) is not installed";
    // 7 x 3 pixels: the top row red, the rest white, the bottom-right pixel blue. (BMP3 is
    // ImageMagick's name for a bitmap with the 40-byte information header.)
    std::vector<std::vector<uint32_t>> rows(3, std::vector<uint32_t>(7, 0xFFFFFFFFu));
    rows[0].assign(7, 0xFFFF0000u);
    rows[2][6] = 0xFF0000FFu;
    std::ofstream file(dir + "/p.bmp", std::ios::binary);
    ASSERT_TRUE(QN_WriteBitmapFile(
        7, 3, [&](int32_t y) { return rows[size_t(y)].data(); },
        [&](const void* p, size_t n) { file.write(static_cast<const char*>(p), std::streamsize(n)); }));
    file.close();
    auto [ok, out] = RunTool("identify -format '%m %w %h %[pixel:p{0,0}] %[pixel:p{3,1}] %[pixel:p{6,2}]' '" + dir +
                         "/p.bmp'");
    ASSERT_TRUE(ok) << out;
    EXPECT_EQ(out, "BMP3 7 3 srgb(255,0,0) srgb(255,255,255) srgb(0,0,255)");
}

}  // namespace
