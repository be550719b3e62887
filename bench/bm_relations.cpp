// Creating the relations of a large synthetic diagram one by one through CreateRelation, each
// with its consistency checks, cycle search, path and track recomputation, recorded for undo
// as a user's edits are.
//
// The diagram: N strata in rows of 100 per level. Every stratum is later than two strata of
// the next level and every fourth one also than a stratum two levels down, whose path needs a
// bend node. Relations are made level by level from the top, so each cycle search visits the
// later stratum's relations made so far; the time per relation should not depend on N.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "model/CQuarnelDoc.h"

namespace {

constexpr int kPerLevel = 100;

// range(0): the number of strata; range(1): 1 to recompute the routing tracks as the
// operations do, 0 to leave them off (what remains is the checks, the cycle search, the paths
// and the undo records).
void BM_CreateRelations(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const bool bTracks = state.range(1) != 0;
    const int levels = (n + kPerLevel - 1) / kPerLevel;
    size_t nRelations = 0;
    for (auto _ : state) {
        CQuarnelDoc doc;
        doc.InitNewDiagram();
        doc.SetExtent(kPerLevel * 12 + 50, levels + 5);
        std::vector<std::vector<QNCStratum*>> rows(levels);
        doc.m_bRecordUndo = false;
        for (int i = 0; i < n; ++i) {
            const int level = i / kPerLevel, j = i % kPerLevel;
            QNCStratum* s = doc.CreateStratum({level, 1 + 12 * j}, QN_TEXT_LABEL | QN_TEXT_COMMENT,
                                              "S" + std::to_string(i), "", false);
            if (!s) {
                state.SkipWithError("stratum refused");
                return;
            }
            rows[level].push_back(s);
        }
        doc.m_bRecordUndo = true;
        doc.m_bAutoRecalcTracks = bTracks;

        nRelations = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int level = 0; level + 1 < levels; ++level) {
            const auto& row = rows[level];
            const auto& next = rows[level + 1];
            for (size_t j = 0; j < row.size(); ++j) {
                QNCStratum* targets[3] = {next[j % next.size()], next[(j + 1) % next.size()], nullptr};
                if (j % 4 == 0 && level + 2 < levels)
                    targets[2] = rows[level + 2][j % rows[level + 2].size()];
                for (QNCStratum* t : targets) {
                    if (!t)
                        continue;
                    if (!doc.CreateRelation(QN_REL_LATER, row[j], t)) {
                        state.SkipWithError("relation refused");
                        return;
                    }
                    ++nRelations;
                }
            }
        }
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        state.counters["relations"] = static_cast<double>(nRelations);
        state.counters["us_per_relation"] =
            std::chrono::duration<double, std::micro>(stop - start).count() / static_cast<double>(nRelations);
        state.PauseTiming();
        doc.DeleteContents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(nRelations));
}

}  // namespace

BENCHMARK(BM_CreateRelations)
    ->ArgNames({"strata", "tracks"})
    ->ArgsProduct({{1000, 10000, 100000}, {1, 0}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
