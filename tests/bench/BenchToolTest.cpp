// quarnel-bench run as a program: its export through File > Export's code, and a command that
// runs out of memory in a limited address space reporting it with status 1.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/CQuarnelDoc.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

struct Result
{
    int code = -1;       // the exit status, or -1 when the tool did not exit (a signal)
    std::string output;  // standard output and error together
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class BenchTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char name[] = "/tmp/quarnel-bench-test-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        m_dir = name;
    }
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    // Runs the tool with the arguments; with nAddressSpace its address space is limited to that
    // many bytes.
    Result Run(const std::vector<std::string>& args, uint64_t nAddressSpace = 0)
    {
        const std::string log = m_dir + "/output.txt";
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            if (nAddressSpace) {
                rlimit limit{nAddressSpace, nAddressSpace};
                ::setrlimit(RLIMIT_AS, &limit);
            }
            std::vector<char*> argv{const_cast<char*>(QUARNEL_BENCH_TOOL)};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(QUARNEL_BENCH_TOOL, argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return Result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(log)};
    }
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    std::string m_dir;
};

}  // namespace

TEST_F(BenchTool, ExportWritesEachFormatAndAFailureExitsWithOne)
{
    ASSERT_EQ(Run({"synth", "--strata", "60", Path("site.qn")}).code, 0);
    const struct
    {
        const char* name;
        std::string start;  // the file's first bytes
    } formats[] = {
        {"site.emf", std::string("\x01\x00\x00\x00", 4)},
        {"site.wmf", std::string("\xD7\xCD\xC6\x9A", 4)},
        {"site.bmp", "BM"},
        {"site.lst", "               Stratigraphic Dataset"},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        const Result r = Run({"export", Path("site.qn"), Path(f.name)});
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(ReadFile(Path(f.name)).substr(0, f.start.size()), f.start);
    }

    // A diagram without nodes has no picture: the export's own message, status 1, no file.
    CQuarnelDoc empty;
    empty.InitNewDiagram();
    ASSERT_TRUE(empty.OnSaveDocument(Path("empty.qn")));
    const Result r = Run({"export", Path("empty.qn"), Path("empty.bmp")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find(QN_LoadString(IDS_EXPORT_EMPTY_DIAGRAM)), std::string::npos) << r.output;
    EXPECT_EQ(::access(Path("empty.bmp").c_str(), F_OK), -1);
    EXPECT_EQ(Run({"export", Path("site.qn"), Path("site.png")}).code, 2);
}

TEST_F(BenchTool, ACommandOutOfMemoryReportsItAndExitsWithOne)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: RLIMIT_AS cannot be used";
#else
    // 256 MB lay out 5,000 strata of an excavation; 40,000 need about 700 MB.
    const uint64_t limit = uint64_t(256) << 20;
    for (const char* n : {"5000", "40000"})
        ASSERT_EQ(Run({"synth", "--strata", n, "--shape", "excavation", Path(std::string("site") + n + ".lst")}).code, 0);
    const Result fits = Run({"generate", Path("site5000.lst")}, limit);
    EXPECT_EQ(fits.code, 0) << fits.output;
    const Result r = Run({"generate", Path("site40000.lst")}, limit);
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find(QN_LoadString(IDS_FAILED_MEMORY_ALLOC)), std::string::npos) << r.output;

    // 160 MB open a diagram of 200 strata, not one of 100,000 (19 MB, about 185 MB to hold).
    const uint64_t small = uint64_t(160) << 20;
    ASSERT_EQ(Run({"synth", "--strata", "200", Path("small.qn")}).code, 0);
    ASSERT_EQ(Run({"synth", "--strata", "100000", Path("large.qn")}).code, 0);
    const Result opens = Run({"open", Path("small.qn")}, small);
    EXPECT_EQ(opens.code, 0) << opens.output;
    const Result refused = Run({"open", Path("large.qn")}, small);
    EXPECT_EQ(refused.code, 1) << refused.output;
    EXPECT_NE(refused.output.find(QN_LoadString(IDS_FAILED_MEMORY_ALLOC)), std::string::npos) << refused.output;
#endif
}
