// quarnel-bench generate [--reduce] [--merge] IN [OUT]: reads a diagram file (or a text
// dataset, by its .lst extension), runs Generate with the diagram's settings (--reduce and
// --merge switch relation reduction and merging on for the run) and prints the counts after
// the layout, the crossings of the chosen pass, the process's peak memory at the end of
// Generate (in all and per bend node) and the time of every stage; with OUT the result is
// saved (and the peak with the saving given too).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "BenchCommands.h"
#include "common/BenchSupport.h"
#include "layout/QN_StageTimes.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_AppDefaults.h"

namespace {

bool EndsWith(const std::string& s, const char* suffix)
{
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

int GenerateCommand(int argc, char** argv)
{
    bool bReduce = false, bMerge = false;
    const char* in = nullptr;
    const char* out = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--reduce") == 0)
            bReduce = true;
        else if (std::strcmp(argv[i], "--merge") == 0)
            bMerge = true;
        else if (argv[i][0] == '-')
            return 2;
        else if (!in)
            in = argv[i];
        else if (!out)
            out = argv[i];
        else
            return 2;
    }
    if (!in)
        return 2;

    ConsoleUserInterface ui;
    CQuarnelDoc doc;
    const bool bDataset = EndsWith(in, ".lst");
    int64_t nImportMessages = 0;  // the lines of the import's error report
    auto start = std::chrono::steady_clock::now();
    if (bDataset) {
        std::ifstream file(in, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "quarnel-bench generate: cannot open %s\n", in);
            return 1;
        }
        // Read as File > Import reads: into a new diagram, with the import flag up (relations
        // between strata of one level then run through a bend node below) and the tracks left
        // to Generate.
        doc.InitNewDiagram();
        doc.m_bAutoRecalcTracks = false;
        const bool bImportFlag = QN_Defaults().m_bImport;
        QN_Defaults().m_bImport = true;
        try {
            doc.ReadTextDataset(file);
        } catch (const std::exception& e) {
            QN_Defaults().m_bImport = bImportFlag;
            std::fprintf(stderr, "quarnel-bench generate: %s: %s\n", in, e.what());
            return 1;
        }
        QN_Defaults().m_bImport = bImportFlag;
        doc.m_bAutoRecalcTracks = true;
        if (const QN_Error* pError = doc.PeekError(); pError && pError->m_pMessages)
            nImportMessages = static_cast<int64_t>(pError->m_pMessages->size());
        doc.DeleteError();
    } else if (!doc.OnOpenDocument(in)) {
        return 1;
    }
    const double msRead = MillisecondsSince(start);

    if (bReduce)
        doc.m_Properties.m_bReduceRelations = true;
    if (bMerge)
        doc.m_Properties.m_bMergeRelations = true;
    // A dataset is laid out as File > Import does it: while the import flag is up.
    const bool bImport = QN_Defaults().m_bImport;
    QN_Defaults().m_bImport = bDataset;
    QN_StageTimes times;
    doc.Generate(&times);
    QN_Defaults().m_bImport = bImport;
    // The whole process's peak up to the end of Generate (reading included), and per bend node.
    const uint64_t nPeakGenerate = PeakMemoryBytes();
    const uint64_t nResident = ResidentMemoryBytes();

    uint64_t crossings = 0;
    for (int level = 0; level < doc.m_nLevels; ++level)
        crossings += doc.CountCrossings(level);

    double msSave = -1;
    if (out) {
        start = std::chrono::steady_clock::now();
        if (!doc.OnSaveDocument(out))
            return 1;
        msSave = MillisecondsSince(start);
    }

    JsonLine json;
    AddDiagramCounts(json, doc);
    if (bDataset)
        json.Add("import_messages", nImportMessages);
    json.Add("crossings", static_cast<int64_t>(crossings));
    json.Add("peak_MB", static_cast<double>(nPeakGenerate) / 1e6);
    size_t nBendNodes = 0;
    for (const QNCObject* p : doc.m_lstNodes)
        nBendNodes += dynamic_cast<const QNCDummy*>(p) != nullptr;
    if (nBendNodes > 0)
        json.Add("peak_B_per_bend_node", static_cast<double>(nPeakGenerate) / static_cast<double>(nBendNodes));
    json.Add("resident_MB", static_cast<double>(nResident) / 1e6);
    json.Add("map_slots_per_element", static_cast<double>(doc.GetElementMapCapacity()) / static_cast<double>(std::max<size_t>(doc.GetElementCount(), 1)));
    if (out)
        json.Add("peak_MB_with_save", static_cast<double>(PeakMemoryBytes()) / 1e6);
    json.Begin("ms");
    json.Add(bDataset ? "import" : "open", msRead);
    for (const auto& [stage, ms] : times.Stages())
        json.Add(stage.c_str(), ms);
    if (out)
        json.Add("save", msSave);
    json.End();
    std::printf("%s\n", json.Text().c_str());
    return 0;
}
