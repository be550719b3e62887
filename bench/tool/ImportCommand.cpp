// quarnel-bench import IN.lst [OUT.qn]: reads a text dataset into a new document as File >
// Import does (the import flag up, the tracks left alone), without the layout, and prints the
// counts of `quarnel-bench open`, the lines of the import-error report and the time of the
// reading; with OUT the unlaid diagram is saved.
#include <chrono>
#include <cstdio>

#include "BenchCommands.h"
#include "common/BenchSupport.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_AppDefaults.h"

int ImportCommand(int argc, char** argv)
{
    if (argc < 1 || argc > 2 || argv[0][0] == '-' || (argc == 2 && argv[1][0] == '-'))
        return 2;
    const char* in = argv[0];
    const char* out = argc == 2 ? argv[1] : nullptr;

    ConsoleUserInterface ui;
    CQuarnelDoc doc;
    doc.InitNewDiagram();
    const bool bImportFlag = QN_Defaults().m_bImport;
    QN_Defaults().m_bImport = true;
    doc.m_bAutoRecalcTracks = false;
    const auto start = std::chrono::steady_clock::now();
    const bool bRead = doc.ImportFile(in);
    const double ms = MillisecondsSince(start);
    doc.m_bAutoRecalcTracks = true;
    QN_Defaults().m_bImport = bImportFlag;
    if (!bRead)
        return 1;

    int64_t nMessages = 0;
    if (const QN_Error* pError = doc.PeekError(); pError && pError->m_pMessages)
        nMessages = static_cast<int64_t>(pError->m_pMessages->size());
    doc.DeleteError();
    if (out) {
        doc.RecalcLevelTracks(-1);
        if (!doc.OnSaveDocument(out))
            return 1;
    }

    JsonLine json;
    AddDiagramCounts(json, doc);
    json.Add("import_messages", nMessages);
    json.Begin("ms").Add("import", ms).End();
    std::printf("%s\n", json.Text().c_str());
    return 0;
}
