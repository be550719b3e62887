// quarnel-bench save IN OUT: reads a diagram file and saves it under another name; prints the
// counts and both times. A refused file or a failed save prints the message and exits with 1.
#include <chrono>
#include <cstdio>

#include "BenchCommands.h"
#include "common/BenchSupport.h"
#include "model/CQuarnelDoc.h"

int SaveCommand(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    ConsoleUserInterface ui;
    CQuarnelDoc doc;
    auto start = std::chrono::steady_clock::now();
    if (!doc.OnOpenDocument(argv[0]))
        return 1;
    double msOpen = MillisecondsSince(start);
    start = std::chrono::steady_clock::now();
    if (!doc.OnSaveDocument(argv[1]))
        return 1;
    double msSave = MillisecondsSince(start);
    JsonLine json;
    AddDiagramCounts(json, doc);
    json.Begin("ms").Add("open", msOpen).Add("save", msSave).End();
    std::printf("%s\n", json.Text().c_str());
    return 0;
}
