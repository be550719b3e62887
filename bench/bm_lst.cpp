// Reading and writing text datasets (.lst): 10,000 strata with 15,000 later-than relations,
// read into a new document as File > Import does (import flag up, automatic track
// recomputation off), and the written form of the diagram read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "common/BenchSupport.h"
#include "common/LaidOutSite.h"
#include "generators/SiteShapes.h"
#include "model/CQuarnelDoc.h"

namespace {

void AppendLabel(std::string& out, int n)
{
    out += 'S';
    out += std::to_string(n);
}

// A dataset of nStrata strata S0 ... and nRelations relations, each from a stratum to one of
// the 40 strata after it in the file (so there is no cycle); with nGroups, that many
// contemporary pairs and as many equal pairs among strata without relations between them.
// bBottomUp writes the strata from the lowest up, so that every relation made leads into a
// part of the diagram that is already built and the cycle search of each relation walks it.
// nContemporaryChain (nEqualChain) first strata each name the next as contemporary (equal):
// one contemporary list (one equal set) of that many strata, joined one by one.
std::string MakeDataset(int nStrata, int nRelations, int nGroups = 0, bool bBottomUp = false,
                        int nContemporaryChain = 0, int nEqualChain = 0)
{
    std::mt19937 random(12345);
    std::vector<std::vector<int>> below(nStrata);
    std::set<std::pair<int, int>> pairs;
    while (static_cast<int>(pairs.size()) < nRelations) {
        const int upper = static_cast<int>(random() % static_cast<unsigned>(nStrata - 1));
        const int lower = std::min(nStrata - 1, upper + 1 + static_cast<int>(random() % 40));
        if (pairs.insert({upper, lower}).second)
            below[upper].push_back(lower);
    }
    std::vector<int> contemporary(nStrata, -1), equal(nStrata, -1);
    for (int g = 0; g < nGroups; ++g) {
        // Strata far apart in the file, whose relations only go to the strata right after them.
        const int a = static_cast<int>(random() % static_cast<unsigned>(nStrata / 2));
        const int b = a + nStrata / 2;
        if (g % 2 == 0 && contemporary[a] < 0)
            contemporary[a] = b;
        else if (equal[a] < 0 && contemporary[a] < 0)
            equal[a] = b;
    }
    for (int i = 0; i + 1 < nContemporaryChain && i + 1 < nStrata; ++i)
        contemporary[i] = i + 1;
    for (int i = 0; i + 1 < nEqualChain && i + 1 < nStrata; ++i)
        equal[i] = i + 1;

    std::string out = "               Stratigraphic Dataset Bench\r\n\r\n  Name\r\n";
    char buffer[64];
    for (int n = 0; n < nStrata; ++n) {
        const int i = bBottomUp ? nStrata - 1 - n : n;
        std::snprintf(buffer, sizeof buffer, "S%-11d layer %d of the section\r\n", i, i);
        out += buffer;
        out += "            above: \r\n            contemporary with: ";
        if (contemporary[i] >= 0)
            AppendLabel(out, contemporary[i]);
        out += "\r\n            equal to: ";
        if (equal[i] >= 0)
            AppendLabel(out, equal[i]);
        out += "\r\n            below: ";
        for (size_t k = 0; k < below[i].size(); ++k) {
            if (k)
                out += ", ";
            AppendLabel(out, below[i][k]);
        }
        out += "\r\n";
    }
    return out;
}

void ReadInto(CQuarnelDoc& doc, const std::string& bytes) { ReadDatasetAsImport(doc, bytes); }

void BM_ReadTextDataset(benchmark::State& state)
{
    const std::string bytes = MakeDataset(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                          static_cast<int>(state.range(2)), state.range(3) != 0,
                                          static_cast<int>(state.range(4)), static_cast<int>(state.range(5)));
    size_t nRelations = 0;
    bool bErrors = false;
    for (auto _ : state) {
        auto* pDoc = new CQuarnelDoc;
        ReadInto(*pDoc, bytes);
        nRelations = pDoc->m_lstRelations.size();
        bErrors = pDoc->PeekError() != nullptr;
        state.PauseTiming();
        pDoc->DeleteContents();
        delete pDoc;
        state.ResumeTiming();
    }
    state.counters["relations"] = static_cast<double>(nRelations);
    state.counters["import_errors"] = bErrors ? 1 : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
// Arguments: strata, relations, group pairs, bottom-up order, contemporary chain, equal chain.
BENCHMARK(BM_ReadTextDataset)
    ->Args({10000, 15000, 0, 0, 0, 0})
    ->Args({10000, 15000, 0, 1, 0, 0})
    ->Args({10000, 15000, 100, 0, 0, 0})
    ->Args({2500, 3750, 0, 0, 0, 0})
    ->Args({100000, 150000, 0, 0, 0, 0})
    ->Args({100000, 150000, 0, 1, 0, 0})
    ->Args({20000, 0, 0, 0, 20000, 0})
    ->Args({100000, 0, 0, 0, 100000, 0})
    ->Args({50000, 0, 0, 0, 0, 50000})
    ->Unit(benchmark::kMillisecond);

// The excavation site of the bench tool's synth command written as a text dataset: every
// stratum on one level, each relation's bend node somewhere in the middle of the level below.
void BM_ReadExcavationDataset(benchmark::State& state)
{
    const std::string bytes = ExcavationDataset(static_cast<int>(state.range(0)));
    size_t nDummies = 0;
    for (auto _ : state) {
        auto* pDoc = new CQuarnelDoc;
        ReadInto(*pDoc, bytes);
        nDummies = pDoc->m_lstNodes.size();
        state.PauseTiming();
        pDoc->DeleteContents();
        delete pDoc;
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nDummies);
    state.counters["peak_MB"] = static_cast<double>(PeakMemoryBytes()) / 1e6;
}
BENCHMARK(BM_ReadExcavationDataset)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadExcavationDataset)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WriteTextDataset(benchmark::State& state)
{
    CQuarnelDoc doc;
    ReadInto(doc, MakeDataset(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    size_t nBytes = 0;
    for (auto _ : state) {
        std::ostringstream out(std::ios::binary);
        doc.WriteTextDataset(out);
        nBytes = out.str().size();
        benchmark::DoNotOptimize(nBytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nBytes));
    doc.DeleteContents();
}
BENCHMARK(BM_WriteTextDataset)->Args({10000, 15000})->Unit(benchmark::kMillisecond);

}  // namespace
