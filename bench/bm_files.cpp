// Saving and opening diagram files of synthetic diagrams of 1,000, 10,000 and 100,000 strata
// (with relation paths through bend nodes, and without), through the same open and save
// paths as the editor: the whole file read and checked, the saved file written beside the
// target, flushed to the disk and renamed. The in-memory variants leave the disk out.
// Counters: bytes_per_second is the file's size over the time; peak_MB the process's peak
// resident memory so far (it includes the benchmark's own diagrams); doc_heap_MB the heap an
// opened diagram holds.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/BenchSupport.h"
#include "common/LaidOutSite.h"
#include "generators/SyntheticDiagram.h"
#include "model/CArchive.h"
#include "model/CQuarnelDoc.h"

namespace {

struct Fixture
{
    std::unique_ptr<CQuarnelDoc> doc;
    std::string path;
    size_t bytes = 0;
};

// The folder of the benchmark's files, removed with what it holds when the program ends (the
// files of the large diagrams take hundreds of megabytes).
std::string TempFolder()
{
    struct Folder
    {
        std::string path;
        bool bOwn = false;
        ~Folder()
        {
            std::error_code ignored;
            if (bOwn)
                std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder = [] {
        char pattern[] = "/tmp/quarnel-bm-files-XXXXXX";
        const char* made = mkdtemp(pattern);
        return made ? Folder{made, true} : Folder{"/tmp", false};
    }();
    return folder.path;
}

// The diagram of n strata, built once, with its file saved once.
Fixture& DiagramOf(int n, bool bPaths)
{
    static std::map<std::pair<int, bool>, Fixture> cache;
    Fixture& f = cache[{n, bPaths}];
    if (!f.doc) {
        f.doc = std::make_unique<CQuarnelDoc>();
        BuildSyntheticDiagram(*f.doc, n, 20240601, bPaths);
        f.path = TempFolder() + "/synth-" + std::to_string(n) + (bPaths ? "" : "-np") + ".qn";
        f.doc->OnSaveDocument(f.path);
        f.bytes = std::filesystem::file_size(f.path);
    }
    return f;
}

void Report(benchmark::State& state, size_t bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(PeakMemoryBytes()) / 1e6;
}

void BM_SaveDiagram(benchmark::State& state)
{
    Fixture& f = DiagramOf(static_cast<int>(state.range(0)), state.range(1) != 0);
    const std::string target = TempFolder() + "/saved.qn";
    for (auto _ : state)
        if (!f.doc->OnSaveDocument(target))
            state.SkipWithError("save failed");
    Report(state, f.bytes);
}

void BM_OpenDiagram(benchmark::State& state)
{
    Fixture& f = DiagramOf(static_cast<int>(state.range(0)), state.range(1) != 0);
    double heap = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        auto doc = std::make_unique<CQuarnelDoc>();
        if (!doc->OnOpenDocument(f.path))
            state.SkipWithError("open failed");
        state.PauseTiming();
        heap = static_cast<double>(mallinfo2().uordblks - before) / 1e6;
        doc.reset();
        state.ResumeTiming();
    }
    Report(state, f.bytes);
    state.counters["doc_heap_MB"] = heap;
}

void BM_StoreInMemory(benchmark::State& state)
{
    Fixture& f = DiagramOf(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        std::vector<uint8_t> out;
        out.reserve(f.bytes);
        CArchive ar(&out, f.doc.get());
        f.doc->Serialize(ar);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, f.bytes);
}

void BM_ReadInMemory(benchmark::State& state)
{
    Fixture& f = DiagramOf(static_cast<int>(state.range(0)), state.range(1) != 0);
    std::vector<uint8_t> bytes;
    {
        CArchive ar(&bytes, f.doc.get());
        f.doc->Serialize(ar);
    }
    for (auto _ : state) {
        auto doc = std::make_unique<CQuarnelDoc>();
        {
            CArchive ar(bytes.data(), bytes.size(), doc.get());
            doc->Serialize(ar);
        }
        doc->AfterRead();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    Report(state, bytes.size());
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int paths : {1, 0})
        for (int n : {1000, 10000, 100000})
            b->Args({n, paths});
    b->ArgNames({"strata", "paths"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The laid-out excavation of 40,000 strata (about 2 million bend nodes, a file of 144 MB). It is
// made and saved by a child process, so that this one opens it as the editor does, on a heap
// that the making did not leave in pieces; the diagram saved below is the one opened.
Fixture& LaidOutExcavation()
{
    static Fixture f;
    if (!f.doc) {
        f.path = TempFolder() + "/excavation-40000.qn";
        const pid_t child = fork();
        if (child == 0) {
            CQuarnelDoc doc;
            BuildLaidOutExcavation(doc, 40000);
            _exit(doc.OnSaveDocument(f.path) ? 0 : 1);
        }
        int status = 0;
        if (child > 0)
            waitpid(child, &status, 0);
        f.doc = std::make_unique<CQuarnelDoc>();
        if (child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && f.doc->OnOpenDocument(f.path))
            f.bytes = std::filesystem::file_size(f.path);
    }
    return f;
}

void BM_OpenLaidOutExcavation(benchmark::State& state)
{
    Fixture& f = LaidOutExcavation();
    if (f.bytes == 0)
        return state.SkipWithError("the diagram could not be made");
    for (auto _ : state) {
        auto doc = std::make_unique<CQuarnelDoc>();
        if (!doc->OnOpenDocument(f.path))
            state.SkipWithError("open failed");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    Report(state, f.bytes);
}

void BM_SaveLaidOutExcavation(benchmark::State& state)
{
    Fixture& f = LaidOutExcavation();
    if (f.bytes == 0)
        return state.SkipWithError("the diagram could not be made");
    const std::string target = TempFolder() + "/saved-excavation.qn";
    for (auto _ : state)
        if (!f.doc->OnSaveDocument(target))
            state.SkipWithError("save failed");
    Report(state, f.bytes);
}

BENCHMARK(BM_OpenLaidOutExcavation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SaveLaidOutExcavation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK(BM_SaveDiagram)->Apply(Sizes);
BENCHMARK(BM_OpenDiagram)->Apply(Sizes);
BENCHMARK(BM_StoreInMemory)->Apply(Sizes);
BENCHMARK(BM_ReadInMemory)->Apply(Sizes);

}  // namespace
