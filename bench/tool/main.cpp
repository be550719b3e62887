// quarnel-bench: loads, saves, generates and times diagrams from the command line.
#include <cstdio>
#include <cstring>

#include <new>

#include "BenchCommands.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

// One row of the command table: name must match the first argument exactly, and usage is the text
// printed after the program name.
struct Command
{
    const char* name;
    // Returning 2 means wrong arguments and makes main print this command's usage line.
    int (*run)(int argc, char** argv);
    const char* usage;
};

// Add a command here with its file in this folder.
const Command kCommands[] = {
    {"open", &OpenCommand, "open FILE"},
    {"save", &SaveCommand, "save IN OUT"},
    {"synth", &SynthCommand, "synth --strata N [--seed S] [--shape layers|excavation|flat] OUT (.qn, or .lst)"},
    {"generate", &GenerateCommand, "generate [--reduce] [--merge] IN [OUT]"},
    {"export-dot", &ExportDotCommand, "export-dot [--reduce] IN OUT.dot"},
    {"edit", &EditCommand, "edit FILE [--seed S]"},
    {"import", &ImportCommand, "import IN.lst [OUT.qn]"},
#ifdef QN_BENCH_EXPORT
    {"export", &ExportCommand, "export IN OUT (.emf, .wmf, .bmp or .lst)"},
#endif
};

int Usage()
{
    std::fprintf(stderr, "usage:\n");
    for (const Command& c : kCommands)
        std::fprintf(stderr, "  quarnel-bench %s\n", c.usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    for (const Command& c : kCommands) {
        if (std::strcmp(argv[1], c.name) == 0) {
            int code = 1;
            try {
                code = c.run(argc - 2, argv + 2);
            } catch (const std::bad_alloc&) {
                // Whatever the command held is freed by now; the message needs no more.
                std::fprintf(stderr, "quarnel-bench %s: %s\n", c.name, QN_LoadString(IDS_FAILED_MEMORY_ALLOC).c_str());
                return 1;
            }
            if (code == 2)
                std::fprintf(stderr, "usage: quarnel-bench %s\n", c.usage);
            return code;
        }
    }
    return Usage();
}
