// Recording and writing pictures the size of a large diagram: 100,000 strata, each a rounded
// box with its label and a segment to the stratum below, recorded in a metafile context and
// written as an enhanced metafile, a placeable Windows metafile and a 24-bit bitmap file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "exchange/CMetaFileDC.h"
#include "exchange/QN_PictureFormats.h"
#include "support/FakeTextMetrics.h"

namespace {

std::unique_ptr<QN_EnhMetaFile> Record(int nStrata)
{
    static FakeTextMetrics metrics;
    CDeviceCaps caps;
    // 1920 pixels over 508 mm, which is 20 inches, make a 96 dpi reference device.
    caps.horzRes = caps.vertRes = 1920;
    caps.horzSizeMm = caps.vertSizeMm = 508;
    CMetaFileDC dc;
    dc.SetTextMetricsSource(&metrics);
    // The frame is in hundredths of a millimetre, as for CreateEnhMetaFile, so 500000 is 5 m.
    const CRect frame(-50, 0, 500000, 500000);
    // The length is passed because the text holds null characters: 6 + 1 + 7 + 2 = 16. Without it
    // the view would end after the first word.
    dc.CreateEnhanced(caps, &frame, std::string_view("Varnix\0Diagram\0\0", 16));
    // Units are now 0.001 inch with y growing upwards, so lower rows have negative y and a font
    // height of 139 is about 10 points.
    dc.SetMapMode(MM_HIENGLISH);
    LOGFONT lf{};
    lf.lfHeight = -139;
    SetLogFontFaceName(lf, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    CPen stratumPen(PS_SOLID, 0, RGB(0, 0, 0)), relationPen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(192, 192, 192));
    dc.SelectObject(&font);
    dc.SelectObject(&brush);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER | TA_BOTTOM);
    dc.FillSolidRect(CRect(0, 0, 1000000, -1000000), RGB(255, 255, 255));
    for (int i = 0; i < nStrata; ++i) {
        // 300 boxes to a row: i = 301 gives x = 1500, y = -600.
        const int32_t x = (i % 300) * 1500, y = -(i / 300) * 600;
        // The smaller y goes in as top although it is the lower edge on the page; DeflateRect
        // needs top < bottom to shrink the box.
        const CRect box(x, y - 400, x + 1200, y - 200);
        dc.SelectObject(&stratumPen);
        dc.RoundRect(box, CPoint(300, 100));
        CRect clip = box;
        clip.DeflateRect(10, 10);
        dc.ExtTextOut(x + 600, y - 380, ETO_CLIPPED, &clip, "Stratum " + std::to_string(i));
        dc.SelectObject(&relationPen);
        dc.MoveTo(x + 600, y - 400);
        // Rows are 600 apart, so y - 800 is exactly the upper edge of the box below, y - 600 -
        // 200.
        dc.LineTo(x + 600, y - 800);
    }
    return dc.CloseEnhanced();
}

void BM_RecordDrawing(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Record(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RecordDrawing)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WriteEnhancedMetafile(benchmark::State& state)
{
    // Recorded once, outside the loop, so that only the writing is timed.
    auto picture = Record(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state)
        bytes = picture->GetEnhMetaFileBits().size();
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_WriteEnhancedMetafile)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WritePlaceableMetafile(benchmark::State& state)
{
    auto picture = Record(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state)
        bytes = QN_PlaceableMetaFile(*picture).size();
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_WritePlaceableMetafile)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WriteBitmapFile(benchmark::State& state)
{
    const int32_t w = 8000, h = 4000;  // 96 MB of pixels
    std::vector<uint32_t> row(w, 0xFFC0C0C0u);
    size_t bytes = 0;
    for (auto _ : state) {
        // Reset on each pass, or the counter would add up all iterations.
        bytes = 0;
        QN_WriteBitmapFile(
            w, h, [&](int32_t) { return row.data(); }, [&](const void*, size_t n) { bytes += n; });
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_WriteBitmapFile)->Unit(benchmark::kMillisecond);

}  // namespace
