// quarnel-bench open FILE: reads a diagram file and prints its counts, extent and the time
// the opening took; a refused file prints the message and exits with 1.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "BenchCommands.h"
#include "common/BenchSupport.h"
#include "model/CQuarnelDoc.h"

int OpenCommand(int argc, char** argv)
{
    if (argc != 1)
        return 2;
    ConsoleUserInterface ui;
    CQuarnelDoc doc;
    auto start = std::chrono::steady_clock::now();
    if (!doc.OnOpenDocument(argv[0]))
        return 1;
    double ms = MillisecondsSince(start);
    JsonLine json;
    AddDiagramCounts(json, doc);
    json.Add("map_slots_per_element", static_cast<double>(doc.GetElementMapCapacity()) / static_cast<double>(std::max<size_t>(doc.GetElementCount(), 1)));
    json.Begin("ms").Add("open", ms).End();
    std::printf("%s\n", json.Text().c_str());
    return 0;
}
