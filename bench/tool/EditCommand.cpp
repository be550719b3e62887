// quarnel-bench edit FILE [--seed S]: opens a diagram and times, at random places, the editing
// operations with their Undo and Redo; prints the strata count and the median of each kind
// in milliseconds.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "BenchCommands.h"
#include "common/BenchSupport.h"
#include "common/EditSession.h"
#include "model/CQuarnelDoc.h"

namespace {

// Handed to the edit session as its number of rounds.
constexpr int kRounds = 25;

}  // namespace

int EditCommand(int argc, char** argv)
{
    const char* in = nullptr;
    uint64_t nSeed = 1;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            std::string_view s(argv[++i]);
            auto r = std::from_chars(s.data(), s.data() + s.size(), nSeed);
            // The whole text must be a number: "12x" stops early and "-1" is no unsigned value, so
            // both end in the usage error. A --seed without a value falls through to the last
            // branch and is refused too.
            if (r.ec != std::errc() || r.ptr != s.data() + s.size())
                return 2;
        } else if (!in && argv[i][0] != '-') {
            in = argv[i];
        } else {
            return 2;
        }
    }
    if (!in)
        return 2;

    ConsoleUserInterface ui;
    CQuarnelDoc doc;
    if (!doc.OnOpenDocument(in))
        return 1;
    // Counted before the session, because the edits create and delete strata. Equal sets count as
    // strata here, while bend nodes do not.
    int64_t nStrata = 0;
    for (const QNCObject* p : doc.m_lstNodes)
        if (p->IsKindOf(RUNTIME_CLASS(QNCStratum)))
            ++nStrata;
    const EditMedians m = RunEditSession(doc, nSeed, kRounds);
    // Failed operations are only reported on standard error. The JSON line still follows and the
    // exit code stays 0, so a script has to watch standard error to notice them.
    if (m.failures)
        std::fprintf(stderr, "quarnel-bench edit: %d operations found no place or failed to undo\n", m.failures);
    JsonLine json;
    // The strata count stands at the top level; all medians go between Begin and End, under "ms".
    json.Add("strata", nStrata)
        .Begin("ms")
        .Add("create_stratum", m.createStratum)
        .Add("create_relation", m.createRelation)
        .Add("delete_relation", m.deleteRelation)
        .Add("delete_stratum", m.deleteStratum)
        .Add("move_stratum", m.moveStratum)
        .Add("move_stratum_level", m.moveStratumLevel)
        .Add("modify_stratum", m.modifyStratum)
        .Add("undo", m.undo)
        .Add("redo", m.redo)
        .End();
    std::printf("%s\n", json.Text().c_str());
    return 0;
}
