// The editing operations with their Undo and Redo on synthetic diagrams of 1,000, 10,000 and
// 100,000 strata (the session of `quarnel-bench edit`): each kind at random places, its median
// time in milliseconds as a counter. Every operation should cost what its change costs, the
// same at every size.
#include <benchmark/benchmark.h>

#include "common/EditSession.h"
#include "generators/SyntheticDiagram.h"
#include "model/CQuarnelDoc.h"

namespace {

void BM_EditSession(benchmark::State& state)
{
    CQuarnelDoc doc;
    BuildSyntheticDiagram(doc, static_cast<int>(state.range(0)), 1);
    EditMedians m;
    uint64_t seed = 1;
    for (auto _ : state)
        m = RunEditSession(doc, seed++, 10);
    state.counters["create_stratum_ms"] = m.createStratum;
    state.counters["create_relation_ms"] = m.createRelation;
    state.counters["delete_relation_ms"] = m.deleteRelation;
    state.counters["delete_stratum_ms"] = m.deleteStratum;
    state.counters["move_stratum_ms"] = m.moveStratum;
    state.counters["move_stratum_level_ms"] = m.moveStratumLevel;
    state.counters["modify_stratum_ms"] = m.modifyStratum;
    state.counters["undo_ms"] = m.undo;
    state.counters["redo_ms"] = m.redo;
    state.counters["failures"] = m.failures;
}
BENCHMARK(BM_EditSession)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {

// The extent fit that the stratum operations end with (when they update the views) walks the
// last node of every level: its share of those operations.
void BM_NeededExtent(benchmark::State& state)
{
    CQuarnelDoc doc;
    BuildSyntheticDiagram(doc, static_cast<int>(state.range(0)), 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.ComputeNeededExtent());
    state.counters["levels"] = doc.m_nLevels;
}
BENCHMARK(BM_NeededExtent)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// All routing tracks at once (Generate's last step, and the opening of a file without stored
// tracks): one sweep per gap.
void BM_RecalcAllTracks(benchmark::State& state)
{
    CQuarnelDoc doc;
    BuildSyntheticDiagram(doc, static_cast<int>(state.range(0)), 1);
    for (auto _ : state)
        doc.RecalcLevelTracks(-1);
    state.counters["subrelations"] = static_cast<double>(doc.m_lstSubRelations.size());
}
BENCHMARK(BM_RecalcAllTracks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
