// quarnel-bench synth --strata N [--seed S] [--shape layers|excavation|flat] OUT: writes a
// synthetic diagram of N strata of the shape (common/SiteShapes.h; the same N, S and shape always
// give the same file), as a diagram file, or as a text dataset when OUT ends in .lst, and prints
// its counts and times.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "BenchCommands.h"
#include "common/BenchSupport.h"
#include "generators/SiteShapes.h"
#include "model/CQuarnelDoc.h"

namespace {

// Succeeds only if from_chars uses up the whole text, so "12x", "+5", " 5" and the empty text are
// refused. A minus sign is accepted only for signed types: "-5" parses for the stratum count but
// not for the seed. On overflow the call fails and the value stays as it was.
template <class T>
bool ParseNumber(const char* text, T& value)
{
    std::string_view s(text);
    auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    return result.ec == std::errc() && result.ptr == s.data() + s.size();
}

}  // namespace

int SynthCommand(int argc, char** argv)
{
    // -1 stands for "not given", so that an explicit --strata 0 passes the check after the loop
    // and builds an empty diagram.
    int nStrata = -1;
    uint64_t nSeed = 1;
    SiteShape shape = SiteShape::Layers;
    const char* out = nullptr;
    for (int i = 0; i < argc; ++i) {
        // An option that comes last, without its value, fails the i + 1 < argc test, drops through
        // to the final else and returns 2.
        if (std::strcmp(argv[i], "--strata") == 0 && i + 1 < argc) {
            if (!ParseNumber(argv[++i], nStrata) || nStrata < 0 || nStrata > 10000000) {
                std::fprintf(stderr, "quarnel-bench synth: --strata takes 0 to 10000000\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            if (!ParseNumber(argv[++i], nSeed)) {
                std::fprintf(stderr, "quarnel-bench synth: --seed takes an unsigned number\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--shape") == 0 && i + 1 < argc) {
            if (!ParseSiteShape(argv[++i], shape)) {
                std::fprintf(stderr, "quarnel-bench synth: --shape takes layers, excavation or flat\n");
                return 2;
            }
        } else if (!out && argv[i][0] != '-') {
            out = argv[i];
        } else {
            return 2;
        }
    }
    if (nStrata < 0 || !out)
        return 2;

    ConsoleUserInterface ui;
    CQuarnelDoc doc;
    auto start = std::chrono::steady_clock::now();
    BuildShapedDiagram(doc, shape, nStrata, nSeed);
    double msSynth = MillisecondsSince(start);
    start = std::chrono::steady_clock::now();
    const std::string strOut(out);
    // The length test comes first because size() - 4 would wrap around for a shorter name and
    // compare would then throw.
    if (strOut.size() >= 4 && strOut.compare(strOut.size() - 4, 4, ".lst") == 0) {
        std::ofstream file(strOut, std::ios::binary | std::ios::trunc);
        if (file)
            doc.WriteTextDataset(file);
        // The flush belongs to the check: the stream buffers, so a full disk may show only when
        // the buffer is written out. It also puts that write inside the measured save time.
        if (!file || !file.flush()) {
            std::fprintf(stderr, "quarnel-bench synth: cannot write %s\n", out);
            return 1;
        }
    } else if (!doc.OnSaveDocument(out)) {
        return 1;
    }
    double msSave = MillisecondsSince(start);
    JsonLine json;
    json.Add("shape", std::string(SiteShapeName(shape)));
    AddDiagramCounts(json, doc);
    json.Begin("ms").Add("synth", msSynth).Add("save", msSave).End();
    std::printf("%s\n", json.Text().c_str());
    return 0;
}
