// Repaint timing of the diagram view: one repaint of the visible area of a laid-out
// 10,000-stratum diagram (at the top-left and in the middle), and the navigator's picture of
// the whole diagram.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

#include "generators/SyntheticDiagram.h"
#include "framework/CClientDC.h"
#include "framework/CDocumentHost.h"
#include "framework/CPainterDC.h"
#include "framework/CQtTextMetrics.h"
#include "model/CQuarnelDoc.h"
#include "view/CQuarnelView.h"

namespace {
struct ViewBench
{
    std::unique_ptr<QApplication> app;
    CQtTextMetrics metrics;
    std::unique_ptr<CDocumentHost> host;
    CQuarnelDoc* doc = nullptr;
    std::unique_ptr<CQuarnelView> view;

    explicit ViewBench(int nStrata)
    {
        static int argc = 1;
        static char name[] = "bm_view";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!qApp)
            app = std::make_unique<QApplication>(argc, argv);
        CTextMetricsSource::SetDefault(&metrics);
        host = std::make_unique<CDocumentHost>(std::make_unique<CQuarnelDoc>(), nullptr);
        doc = static_cast<CQuarnelDoc*>(host->GetDocument());
        doc->InitNewDiagram();
        BuildSyntheticDiagram(*doc, nStrata, 1);
        view = std::make_unique<CQuarnelView>();
        view->resize(1200, 800);
        host->AddView(view.get());
        view->OnInitialUpdate();
    }
    ~ViewBench()
    {
        view.reset();
        host.reset();
        CTextMetricsSource::SetDefault(nullptr);
    }
    void Paint(QImage& image)
    {
        QPainter painter(&image);
        CPainterDC dc(painter);
        view->OnPrepareDC(&dc);
        view->OnDraw(&dc);
    }
};

ViewBench& Bench()
{
    // Never destroyed: Qt's application object must not go down in the exit handlers.
    static ViewBench* bench = new ViewBench(10000);
    return *bench;
}

void BM_RepaintVisibleArea(benchmark::State& state)
{
    ViewBench& b = Bench();
    CSize total = b.view->GetTotalSize();
    // 0: the top-left corner, 1: the middle of the diagram, 2: the top-left corner without the grid.
    b.view->SetShowGrid(state.range(0) != 2);
    if (state.range(0) == 1)
        b.view->ScrollToPosition(CPoint(total.cx / 2, -std::abs(total.cy) / 2));
    else
        b.view->ScrollToPosition(CPoint(0, 0));
    CRect client = b.view->GetClientRect();
    QImage image(client.Width(), client.Height(), QImage::Format_RGB32);
    for (auto _ : state)
        b.Paint(image);
    state.counters["nodes"] = double(b.doc->m_lstNodes.size());
}
BENCHMARK(BM_RepaintVisibleArea)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same walk over the diagram into a context that paints nothing: the view's own share.
void BM_RepaintWithoutPainting(benchmark::State& state)
{
    ViewBench& b = Bench();
    b.view->SetShowGrid(true);
    b.view->ScrollToPosition(CPoint(0, 0));
    for (auto _ : state) {
        CClientDC dc(b.view.get());
        b.view->OnPrepareDC(&dc);
        b.view->OnDraw(&dc);
    }
}
BENCHMARK(BM_RepaintWithoutPainting)->Unit(benchmark::kMillisecond);

void BM_NavigatorPicture(benchmark::State& state)
{
    ViewBench& b = Bench();
    QImage image(150, 150, QImage::Format_RGB32);
    b.view->ShowNavigator();
    for (auto _ : state) {
        QPainter painter(&image);
        CPainterDC dc(painter);
        b.view->BeginNavigatorDraw(&dc);
        b.view->OnPrepareDC(&dc);
        b.view->OnDraw(&dc);
        b.view->EndNavigatorDraw(&dc);
    }
}
BENCHMARK(BM_NavigatorPicture)->Unit(benchmark::kMillisecond);
}  // namespace
