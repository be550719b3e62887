// The crossing reduction and the horizontal placement on deep and on wide layered diagrams,
// as Generate runs them after the paths: the layered view is built, the passes run on it.
// Each run starts from the same document (the view is not written back), so every run does
// the same work. Shapes:
//   deep: the bench tool's synthetic diagram (levels of 10 to 30 strata plus bend nodes);
//   wide: levels of W strata, each later than two strata one to three levels below, their
//         paths built by the document (bend nodes at the lower stratum's column).
// Counters: nodes and levels of the diagram, widest level, crossings after the reduction.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

#include "generators/SyntheticDiagram.h"
#include "layout/Alg_Sugiyama.h"
#include "layout/QN_LayeredView.h"
#include "model/CQuarnelDoc.h"

namespace {

constexpr uint64_t kSeed = 1;

// splitmix64, for the wide shape.
uint64_t Next(uint64_t& state)
{
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void BuildWide(CQuarnelDoc& doc, int nWidth, int nLevels)
{
    doc.InitNewDiagram();
    doc.m_bRecordUndo = false;
    doc.m_bAutoRecalcTracks = false;
    doc.SetExtent(doc.m_nWidth, nLevels + 5);
    std::vector<std::vector<QNCStratum*>> levels(nLevels);
    for (int l = 0; l < nLevels; ++l) {
        int32_t position = 1;
        for (int i = 0; i < nWidth; ++i) {
            auto* s = new QNCStratum(l, position);
            s->SetLabel("W" + std::to_string(l) + "." + std::to_string(i));
            // Level after level, left to right: the node list's tail.
            doc.NodeListInsert(doc.m_lstNodes.end(), s);
            levels[l].push_back(s);
            position += s->GetWidth() + 1;
        }
    }
    doc.RebuildLevelIndex();
    uint64_t state = kSeed;
    for (int l = 0; l + 1 < nLevels; ++l)
        for (QNCStratum* a : levels[l])
            for (int k = 0; k < 2; ++k) {
                const int lb = std::min(nLevels - 1, l + 1 + static_cast<int>(Next(state) % 3));
                QNCStratum* b = levels[lb][Next(state) % levels[lb].size()];
                auto* r = new QNCRelation(a, b);
                a->m_aOutRelations.push_back(r);
                b->m_aInRelations.push_back(r);
                doc.RelationListAdd(r);
                if (!doc.FillRelation(r))
                    doc.ClearRelation(r);
            }
    doc.DeleteError();
}

// The diagrams, built once per shape and size.
CQuarnelDoc& Diagram(bool bWide, int n)
{
    static std::map<std::pair<bool, int>, std::unique_ptr<CQuarnelDoc>> diagrams;
    std::unique_ptr<CQuarnelDoc>& doc = diagrams[{bWide, n}];
    if (!doc) {
        doc = std::make_unique<CQuarnelDoc>();
        if (bWide) {
            BuildWide(*doc, n, 12);
        } else {
            doc->InitNewDiagram();
            BuildSyntheticDiagram(*doc, n, kSeed, true);
        }
        doc->m_bRecordUndo = false;
        doc->m_bAutoRecalcTracks = false;
    }
    return *doc;
}

void AddShapeCounters(benchmark::State& state, const QN_LayeredView& view)
{
    size_t widest = 0;
    for (int32_t l = 0; l < view.LevelCount(); ++l)
        widest = std::max(widest, view.Level(l).size());
    state.counters["nodes"] = static_cast<double>(view.NodeCount());
    state.counters["levels"] = view.LevelCount();
    state.counters["widest_level"] = static_cast<double>(widest);
}

void BM_LayeredView(benchmark::State& state)
{
    CQuarnelDoc& doc = Diagram(state.range(0) != 0, static_cast<int>(state.range(1)));
    for (auto _ : state) {
        QN_LayeredView view(doc);
        benchmark::DoNotOptimize(view.NodeCount());
    }
    AddShapeCounters(state, QN_LayeredView(doc));
}

void BM_ReduceCrossings(benchmark::State& state)
{
    CQuarnelDoc& doc = Diagram(state.range(0) != 0, static_cast<int>(state.range(1)));
    Alg_Sugiyama layout(&doc);
    uint64_t crossings = 0;
    for (auto _ : state) {
        QN_LayeredView view(doc);
        layout.ReduceCrossings(view);
        state.PauseTiming();
        crossings = 0;
        for (int32_t l = 0; l < view.LevelCount(); ++l)
            crossings += view.CountCrossings(l);
        state.ResumeTiming();
    }
    AddShapeCounters(state, QN_LayeredView(doc));
    state.counters["crossings"] = static_cast<double>(crossings);
}

void BM_PlaceHorizontally(benchmark::State& state)
{
    CQuarnelDoc& doc = Diagram(state.range(0) != 0, static_cast<int>(state.range(1)));
    Alg_Sugiyama layout(&doc);
    for (auto _ : state) {
        QN_LayeredView view(doc);
        layout.PlaceHorizontally(view);
        benchmark::DoNotOptimize(view.Position(0));
    }
    AddShapeCounters(state, QN_LayeredView(doc));
}

void BM_CountAllCrossings(benchmark::State& state)
{
    CQuarnelDoc& doc = Diagram(state.range(0) != 0, static_cast<int>(state.range(1)));
    QN_LayeredView view(doc);
    for (auto _ : state) {
        uint64_t total = 0;
        for (int32_t l = 0; l < view.LevelCount(); ++l)
            total += view.CountCrossings(l);
        benchmark::DoNotOptimize(total);
    }
    AddShapeCounters(state, view);
}

// {0: deep, strata} and {1: wide, strata per level (12 levels)}.
void Shapes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"wide", "n"});
    b->Args({0, 10000})->Args({0, 100000})->Args({1, 1000})->Args({1, 2000});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_LayeredView)->Apply(Shapes);
BENCHMARK(BM_ReduceCrossings)->Apply(Shapes);
BENCHMARK(BM_PlaceHorizontally)->Apply(Shapes);
BENCHMARK(BM_CountAllCrossings)->Apply(Shapes);
