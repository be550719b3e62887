// The whole Generate on synthetic diagrams of each shape (common/SiteShapes.h: today's layers,
// an excavation's columns, a wide flat site) of 1,000 to 100,000 strata, with the relation
// reduction and merging off and on, as Layout > Generate runs it: undo and
// track recalculation off, every path cleared and rebuilt. The diagram is rebuilt before each
// run, outside the timing. Micro-benchmarks of the crossing count and the reduction alone.
// Counters: ms per stage (the mean over the runs), crossings of the chosen pass, heap_MB the
// heap the laid-out diagram holds (the element pool keeps its blocks for reuse, so after the
// first run only what the pool did not have yet), heap_B_per_stratum that over the strata
// count (flat when memory grows linearly), peak_MB the process's peak resident memory so far; bend_nodes the
// bend nodes Generate made, run_peak_MB the whole process's peak resident memory from the
// diagram before Generate to its end (the last run) and run_peak_B_per_bend that per bend
// node.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <string>

#include "common/BenchSupport.h"
#include "generators/SiteShapes.h"
#include "layout/Alg_RelReduction.h"
#include "layout/QN_StageTimes.h"
#include "model/CQuarnelDoc.h"

namespace {

constexpr uint64_t kSeed = 1;

// The heap in use, the large blocks the allocator maps one by one included (the element
// pool's blocks are such).
double HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

void BM_Generate(benchmark::State& state)
{
    const auto shape = static_cast<SiteShape>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    const bool bReduce = state.range(2) != 0;
    const bool bMerge = state.range(3) != 0;
    const bool bWideLevels = state.range(4) != 0;  // 1 to 1,000 strata per level
    QN_StageTimes times;
    uint64_t crossings = 0;
    double heap = 0;
    double runPeak = 0;
    size_t nBendNodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CQuarnelDoc>();
        doc->InitNewDiagram();
        BuildShapedDiagram(*doc, shape, n, kSeed, false);
        doc->m_Properties.m_bReduceRelations = bReduce;
        doc->m_Properties.m_bMergeRelations = bMerge;
        if (bWideLevels) {
            doc->m_Properties.m_nMinStrataInLevel = 1;
            doc->m_Properties.m_nMaxStrataInLevel = 1000;
        }
        const double before = HeapBytes();
        ResetPeakMemory();
        state.ResumeTiming();

        doc->Generate(&times);

        state.PauseTiming();
        runPeak = static_cast<double>(RecentPeakMemoryBytes());
        heap = HeapBytes() - before;
        nBendNodes = 0;
        for (const QNCObject* p : doc->m_lstNodes)
            nBendNodes += dynamic_cast<const QNCDummy*>(p) != nullptr;
        crossings = 0;
        for (int level = 0; level < doc->m_nLevels; ++level)
            crossings += doc->CountCrossings(level);
        doc.reset();
        state.ResumeTiming();
    }
    for (const char* stage : {"clear", "reduce", "levels", "paths", "merge", "crossings", "placement", "extent", "tracks"})
        if (times.Get(stage) > 0)
            state.counters[std::string("ms_") + stage] = times.Get(stage) / static_cast<double>(state.iterations());
    state.counters["crossings"] = static_cast<double>(crossings);
    state.counters["heap_MB"] = heap / 1e6;
    state.counters["heap_B_per_stratum"] = n > 0 ? heap / n : 0;
    state.counters["peak_MB"] = static_cast<double>(PeakMemoryBytes()) / 1e6;
    state.counters["bend_nodes"] = static_cast<double>(nBendNodes);
    state.counters["run_peak_MB"] = runPeak / 1e6;
    state.counters["run_peak_B_per_bend"] = nBendNodes > 0 ? runPeak / static_cast<double>(nBendNodes) : 0;
}

// Every shape at a size, with reduction and merging off, each alone and both on.
void ShapeArgs(benchmark::internal::Benchmark* b, std::initializer_list<int> sizes)
{
    b->ArgNames({"shape", "strata", "reduce", "merge", "wide"});
    for (SiteShape shape : {SiteShape::Layers, SiteShape::Excavation, SiteShape::Flat})
        for (int n : sizes)
            for (auto [reduce, merge] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
                b->Args({static_cast<int>(shape), n, reduce, merge, 0});
}

void BM_CountCrossings(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CQuarnelDoc doc;
    doc.InitNewDiagram();
    BuildSyntheticDiagram(doc, n, kSeed, false);
    doc.Generate();
    for (auto _ : state) {
        uint64_t total = 0;
        for (int level = 0; level < doc.m_nLevels; ++level)
            total += doc.CountCrossings(level);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(doc.m_lstSubRelations.size()));
}

void BM_RelReduction(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CQuarnelDoc>();
        doc->InitNewDiagram();
        BuildSyntheticDiagram(*doc, n, kSeed, false);
        doc->m_bRecordUndo = false;
        doc->m_bAutoRecalcTracks = false;
        state.ResumeTiming();
        Alg_RelReduction reduction(doc.get());
        reduction.Run();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}

}  // namespace

// shape: 0 layers, 1 excavation, 2 flat. Select with --benchmark_filter, e.g.
// 'BM_Generate/shape:1/strata:10000/'; wide: 1 to 1,000 strata per level instead of the
// default 5 to 100.
BENCHMARK(BM_Generate)->Apply([](auto* b) { ShapeArgs(b, {1000, 10000}); })->Unit(benchmark::kMillisecond);
// The wide flat site of 2,000 strata with the default settings and with 1 to 1,000 strata
// per level.
BENCHMARK(BM_Generate)
    ->ArgNames({"shape", "strata", "reduce", "merge", "wide"})
    ->Args({static_cast<int>(SiteShape::Flat), 2000, 0, 0, 0})
    ->Args({static_cast<int>(SiteShape::Flat), 2000, 0, 0, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate)
    ->Apply([](auto* b) { ShapeArgs(b, {30000, 100000}); })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountCrossings)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelReduction)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
