// The editing operations with their Undo and Redo on synthetic diagrams of 1,000, 10,000 and
// 100,000 strata (the session of `quarnel-bench edit`): each kind at random places, its median
// time in milliseconds as a counter. Every operation should cost what its change costs, the
// same at every size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "common/BenchSupport.h"
#include "common/EditSession.h"
#include "common/LaidOutSite.h"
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

namespace {

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The diagram of 100,000 strata of the edit session, built once for the long-relation figures.
CQuarnelDoc& LongRelationDiagram()
{
    static CQuarnelDoc* pDoc = [] {
        auto* p = new CQuarnelDoc;
        BuildSyntheticDiagram(*p, 100000, 1);
        return p;
    }();
    return *pDoc;
}

// The plain strata of a level (none when the level is empty).
std::vector<QNCStratum*> StrataOfLevel(CQuarnelDoc& doc, int nLevel)
{
    std::vector<QNCStratum*> strata;
    const QN_LevelRange& range = doc.m_aLevelIndex[nLevel];
    if (range.IsEmpty())
        return strata;
    for (QNNodePos it = *range.first;; ++it) {
        if (auto* s = DynamicDowncast<QNCStratum>(*it); s && !DynamicDowncast<QNCComposite>(s))
            strata.push_back(s);
        if (it == *range.last)
            break;
    }
    return strata;
}

int LastUsedLevel(const CQuarnelDoc& doc)
{
    int nLast = 0;
    for (int l = 0; l < doc.m_nLevels; ++l)
        if (!doc.m_aLevelIndex[l].IsEmpty())
            nLast = l;
    return nLast;
}

// Times one editing step into the samples (milliseconds); a step that fails marks the run.
template <class Step>
void TimeStep(benchmark::State& state, std::vector<double>& samples, Step step, const char* failure)
{
    const auto start = std::chrono::steady_clock::now();
    if (!step())
        state.SkipWithError(failure);
    samples.push_back(MillisecondsSince(start));
}

// A later-than relation from a stratum of level 0 to one of the last level, through a bend node
// on every level between (about 5,000), and its Undo.
void BM_CreateLongRelation(benchmark::State& state)
{
    CQuarnelDoc& doc = LongRelationDiagram();
    QNCStratum* pUpper = StrataOfLevel(doc, 0).front();
    QNCStratum* pLower = StrataOfLevel(doc, LastUsedLevel(doc)).back();
    std::vector<double> create, undo;
    for (auto _ : state) {
        TimeStep(state, create, [&] { return doc.CreateRelation(QN_REL_LATER, pUpper, pLower); }, "relation refused");
        TimeStep(state, undo, [&] { return doc.Undo(); }, "undo failed");
    }
    state.counters["create_ms"] = Median(create);
    state.counters["undo_ms"] = Median(undo);
    state.counters["bend_nodes"] = LastUsedLevel(doc) - 1;
}
BENCHMARK(BM_CreateLongRelation)->Unit(benchmark::kMillisecond)->Iterations(20);

// DeleteStratum of a stratum of level 0 with 400 later-than relations to strata of the lower
// half of the levels (about 1.5 million bend nodes), its Undo and its Redo.
void BM_DeleteStratumWithLongRelations(benchmark::State& state)
{
    CQuarnelDoc& doc = LongRelationDiagram();
    const int nLast = LastUsedLevel(doc);
    QNCStratum* pStratum = StrataOfLevel(doc, 0)[1];
    std::mt19937_64 random(7);
    {
        // Built with recording off and the tracks left for once at the end.
        doc.m_bRecordUndo = false;
        doc.m_bAutoRecalcTracks = false;
        while (pStratum->m_aOutRelations.size() < 400) {
            const int nLevel = nLast / 2 + static_cast<int>(random() % static_cast<uint64_t>(nLast / 2));
            std::vector<QNCStratum*> strata = StrataOfLevel(doc, nLevel);
            if (strata.empty())
                continue;
            QNCStratum* pLower = strata[random() % strata.size()];
            if (!doc.CreateRelation(QN_REL_LATER, pStratum, pLower))
                doc.DeleteError();
        }
        doc.m_bAutoRecalcTracks = true;
        doc.m_bRecordUndo = true;
        doc.RecalcLevelTracks(-1);
    }
    std::vector<double> del, undo, redo;
    for (auto _ : state) {
        TimeStep(state, del, [&] { return doc.DeleteStratum(pStratum, true); }, "delete failed");
        TimeStep(state, undo, [&] { return doc.Undo(); }, "undo failed");
        // Redo, and its Undo again, so that the next deletion starts from the same diagram (and
        // frees a redo list, as a deletion after an Undo does).
        TimeStep(state, redo, [&] { return doc.Redo(); }, "redo failed");
        if (!doc.Undo())
            state.SkipWithError("undo failed");
    }
    state.counters["delete_ms"] = Median(del);
    state.counters["undo_ms"] = Median(undo);
    state.counters["redo_ms"] = Median(redo);
    state.counters["relations"] = static_cast<double>(pStratum->m_aOutRelations.size());
}
BENCHMARK(BM_DeleteStratumWithLongRelations)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {

// Undo and Redo of a stratum moved within its level on the laid-out excavation of 40,000 strata
// (about 2 million bend nodes): what they cost besides the change itself (the level index,
// the extent, the stale gaps) must not grow with the diagram.
void BM_UndoRedoOnLaidOutExcavation(benchmark::State& state)
{
    static CQuarnelDoc* pDoc = [] {
        auto* p = new CQuarnelDoc;
        BuildLaidOutExcavation(*p, 40000);
        return p;
    }();
    CQuarnelDoc& doc = *pDoc;
    std::vector<QNCStratum*> strata;
    size_t nBendNodes = 0;
    for (QNCObject* p : doc.m_lstNodes) {
        if (auto* s = DynamicDowncast<QNCStratum>(p); s && !DynamicDowncast<QNCComposite>(s))
            strata.push_back(s);
        nBendNodes += DynamicDowncast<QNCDummy>(p) != nullptr;
    }
    std::mt19937_64 random(3);
    std::vector<double> undo, redo;
    for (auto _ : state) {
        state.PauseTiming();
        QNCStratum* s = strata[random() % strata.size()];
        const QN_LevelRange& range = doc.m_aLevelIndex[s->m_nLevel];
        const QNCObject* last = **range.last;
        const bool bMoved = doc.MoveStratum(s, {s->m_nLevel, last->m_nPosition + last->GetWidth() + 2}, true);
        state.ResumeTiming();
        if (!bMoved) {
            doc.DeleteError();
            continue;
        }
        TimeStep(state, undo, [&] { return doc.Undo(); }, "undo failed");
        TimeStep(state, redo, [&] { return doc.Redo(); }, "redo failed");
    }
    state.counters["undo_ms"] = Median(undo);
    state.counters["redo_ms"] = Median(redo);
    state.counters["bend_nodes"] = static_cast<double>(nBendNodes);
    state.counters["peak_MB"] = static_cast<double>(PeakMemoryBytes()) / 1e6;
}
BENCHMARK(BM_UndoRedoOnLaidOutExcavation)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
