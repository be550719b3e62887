// The settings store: the in-memory store's lookups and the INI file's round trip, its file
// handling and its tolerance of damaged files.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/QN_Profile.h"

namespace {

// Reads the bytes without newline translation. A file that cannot be opened gives the same empty
// string as an empty file.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Used to catch temporary files left beside the settings file. readdir promises no order, so a
// comparison with more than one name would need sorting first. A folder that cannot be opened
// gives an empty list.
std::vector<std::string> ListFolder(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// A temporary XDG_CONFIG_HOME (and HOME), restored and removed afterwards.
class ConfigHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/qn_profile_XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        m_dir = templ;
        // The old values must be saved before setenv replaces them. Neither config nor home is
        // created here, so a store that writes starts without its folder, and the two different
        // parents show which variable a path came from.
        Save("XDG_CONFIG_HOME", m_oldXdg, m_hadXdg);
        Save("HOME", m_oldHome, m_hadHome);
        setenv("XDG_CONFIG_HOME", (m_dir + "/config").c_str(), 1);
        setenv("HOME", (m_dir + "/home").c_str(), 1);
    }
    void TearDown() override
    {
        Restore("XDG_CONFIG_HOME", m_oldXdg, m_hadXdg);
        Restore("HOME", m_oldHome, m_hadHome);
        // Write permission comes back first, since rm cannot empty a folder that its user may not
        // write to.
        std::string cmd = "chmod -R u+w '" + m_dir + "' && rm -rf '" + m_dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    // The flag keeps an unset variable apart from an empty one, which Restore must put back
    // differently. The text is copied because a later setenv may invalidate the pointer from
    // getenv.
    static void Save(const char* name, std::string& value, bool& had)
    {
        const char* v = std::getenv(name);
        had = v != nullptr;
        value = v ? v : "";
    }
    static void Restore(const char* name, const std::string& value, bool had)
    {
        if (had)
            setenv(name, value.c_str(), 1);
        else
            unsetenv(name);
    }
    std::string ConfPath() const { return m_dir + "/config/Varnix/Varnix.conf"; }

    std::string m_dir, m_oldXdg, m_oldHome;
    bool m_hadXdg = false, m_hadHome = false;
};

}  // namespace

TEST(MemoryProfile, NamesAreLookedUpWithoutRegardToCase)
{
    QN_MemoryProfile p;
    EXPECT_TRUE(p.WriteProfileInt("Diagram settings", "min level height", 3));
    EXPECT_EQ(p.GetProfileInt("DIAGRAM SETTINGS", "Min Level Height", 0), 3);
    // A second write under another spelling replaces the value and keeps the first spelling.
    EXPECT_TRUE(p.WriteProfileInt("diagram Settings", "MIN level height", 4));
    EXPECT_EQ(p.ValueCount(), 1u);
    EXPECT_EQ(p.Sections()[0].name, "Diagram settings");
    EXPECT_EQ(p.Sections()[0].entries[0].name, "min level height");
    EXPECT_EQ(p.GetProfileString("Diagram settings", "min level height"), "4");
    // Windows-1252 letters fold too.
    p.WriteProfileString("Colors", "\xE9t\xE9", "x");  // "été"
    // 0xC9 and 0xE9 are the capital and small form of one letter in Windows-1252, which folding of
    // ASCII letters alone would miss.
    EXPECT_EQ(p.GetProfileString("colors", "\xC9T\xC9"), "x");
}

TEST(MemoryProfile, ValuesOfManySectionsAndNamesStayApart)
{
    // Written section after section and then back into the earlier ones, in other spellings.
    QN_MemoryProfile p;
    for (int s = 0; s < 50; ++s)
        for (int v = 0; v < 50; ++v)
            ASSERT_TRUE(p.WriteProfileInt("Sec" + std::to_string(s), "val" + std::to_string(v), s * 100 + v));
    // Touches sections 0, 7, 14 and so on up to 49, in each the value numbered like its section:
    // val7 of Sec7 turns from 707 into -7.
    for (int s = 0; s < 50; s += 7)
        p.WriteProfileInt("SEC" + std::to_string(s), "VAL" + std::to_string(s), -s);
    EXPECT_EQ(p.ValueCount(), 2500u);
    ASSERT_EQ(p.Sections().size(), 50u);
    EXPECT_EQ(p.Sections()[49].name, "Sec49");
    EXPECT_EQ(p.Sections()[49].entries[49].name, "val49");
    // The largest stored number is 49 * 100 + 49 = 4949, so a result of 9999 can only be the
    // default for a value that was not found.
    for (int s = 0; s < 50; ++s)
        for (int v = 0; v < 50; ++v)
            EXPECT_EQ(p.GetProfileInt("sec" + std::to_string(s), "Val" + std::to_string(v), 9999),
                      s % 7 == 0 && s == v ? -s : s * 100 + v);
    EXPECT_FALSE(p.HasValue("Sec1", "val50"));
    EXPECT_FALSE(p.HasValue("Sec50", "val1"));
}

TEST(MemoryProfile, IntegersParseOnlyWhenTheWholeValueIsANumber)
{
    // Blanks around the number and one sign are accepted; other leftover characters, a number
    // outside int or an empty value give the caller's default. No case stores 77, so that result
    // shows the default was used. The smallest int is written as a subtraction because 2147483648
    // alone does not fit an int.
    struct Case
    {
        const char* stored;
        int expected;  // the default is 77
    } cases[] = {
        {"12", 12},     {" -12 ", -12},  {"+5", 5},      {"0", 0},         {"", 77},
        {"12x", 77},    {"x", 77},       {"1 2", 77},    {"++5", 77},      {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1}, {"2147483648", 77}, {"99999999999999999999", 77}, {"0x10", 77},
    };
    for (const Case& c : cases) {
        QN_MemoryProfile p;
        p.WriteProfileString("S", "v", c.stored);
        EXPECT_EQ(p.GetProfileInt("S", "v", 77), c.expected) << '"' << c.stored << '"';
    }
    QN_MemoryProfile p;
    EXPECT_EQ(p.GetProfileInt("S", "missing", 77), 77);
    EXPECT_EQ(p.GetProfileString("S", "missing", "dflt"), "dflt");
}

TEST(MemoryProfile, NamesTheFileCannotHoldAreRefused)
{
    // Names stand unescaped in the file, so they must survive as they are: an equals sign would
    // end the name early, a line break would split the line, outer blanks are trimmed on reading,
    // and a leading bracket, semicolon or hash would change what kind of line it is.
    QN_MemoryProfile p;
    for (const char* bad : {"", "a=b", "line\nbreak", "cr\r", " lead", "trail ", "[x", ";x", "#x"})
        EXPECT_FALSE(p.WriteProfileInt("S", bad, 1)) << '"' << bad << '"';
    EXPECT_FALSE(p.WriteProfileInt("two\nlines", "v", 1));
    EXPECT_EQ(p.ValueCount(), 0u);
    // Inner blanks, ampersands and brackets are ordinary characters of a name.
    EXPECT_TRUE(p.WriteProfileString("Page Setup", "page &p of &n", "page &p"));
    EXPECT_TRUE(p.WriteProfileString("odd [section]", "a]b[c", "v"));
}

TEST(AppProfile, AStandInServesUntilAStoreIsInstalled)
{
    QN_Profile& standIn = QN_AppProfile();
    QN_MemoryProfile mine;
    EXPECT_EQ(QN_SetAppProfile(&mine), nullptr);
    EXPECT_EQ(&QN_AppProfile(), &mine);
    // Uninstalled before mine goes out of scope, as the application profile would otherwise refer
    // to a destroyed object.
    EXPECT_EQ(QN_SetAppProfile(nullptr), &mine);
    EXPECT_EQ(&QN_AppProfile(), &standIn);
}

TEST_F(ConfigHome, DefaultPathFollowsXdgConfigHome)
{
    EXPECT_EQ(QN_IniProfile::DefaultPath(), ConfPath());
    setenv("XDG_CONFIG_HOME", (m_dir + "/config/").c_str(), 1);
    EXPECT_EQ(QN_IniProfile::DefaultPath(), ConfPath());
    // A relative or empty XDG_CONFIG_HOME is ignored, as the convention says.
    for (const char* ignored : {"relative/dir", ""}) {
        setenv("XDG_CONFIG_HOME", ignored, 1);
        EXPECT_EQ(QN_IniProfile::DefaultPath(), m_dir + "/home/.config/Varnix/Varnix.conf");
    }
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(QN_IniProfile::DefaultPath(), m_dir + "/home/.config/Varnix/Varnix.conf");
}

TEST_F(ConfigHome, ValuesRoundTripThroughTheFile)
{
    // The values hold characters that could upset the format. The control value passes its length,
    // 9, because its embedded NUL would end a plain C string after three characters.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"plain", "Arial,-10,0,0,0,400,0,0,0,0,0,0,0,0"},
        {"empty", ""},
        {"blanks", "  two leading and trailing  "},
        {"injection", "x\n[Other]\nplain=hacked"},
        {"brackets", "[not a section]"},
        {"crlf", "line 1\r\nline 2"},
        {"backslashes", "C:\\dir\\n\\x41\\"},
        {"equals", "a=b=c"},
        {"control", std::string("nul\0tab\t\x7F", 9)},
        {"cp1252", "\x80 caf\xE9 \xFF"},
        {"comment", ";not a comment"},
    };
    {
        // This store is destroyed before the next one opens the file, so the values compared below
        // come from disk.
        QN_IniProfile p;
        EXPECT_EQ(p.GetPath(), ConfPath());
        for (const auto& [name, value] : values)
            ASSERT_TRUE(p.WriteProfileString("Page Setup", name, value));
        p.WriteProfileInt("Diagram settings", "crossings reduction_0", 3);
        EXPECT_TRUE(p.Flush());
    }
    QN_IniProfile again;
    for (const auto& [name, value] : values)
        EXPECT_EQ(again.GetProfileString("page setup", name, "<missing>"), value) << name;
    EXPECT_EQ(again.GetProfileInt("DIAGRAM SETTINGS", "Crossings Reduction_0", 0), 3);
    EXPECT_EQ(again.ValueCount(), values.size() + 1);
    // Had the newline in the injection value been written raw, the next line would have opened a
    // section Other with a value plain.
    EXPECT_FALSE(again.HasValue("Other", "plain"));

    // Names are written as they are; values are escaped onto one line each.
    const std::string text = ReadFile(ConfPath());
    EXPECT_NE(text.find("[Page Setup]\nplain=Arial,-10,0,0,0,400,0,0,0,0,0,0,0,0\n"), std::string::npos);
    EXPECT_NE(text.find("\n[Diagram settings]\ncrossings reduction_0=3\n"), std::string::npos);
    EXPECT_NE(text.find("injection=x\\n[Other]\\nplain=hacked\n"), std::string::npos);
    // Doubling the backslash keeps a backslash followed by n apart from the escape for a newline.
    EXPECT_NE(text.find("backslashes=C:\\\\dir\\\\n\\\\x41\\\\\n"), std::string::npos);
    EXPECT_NE(text.find("cp1252=\\x80 caf\\xE9 \\xFF\n"), std::string::npos);
    // The temporary file is gone; only the settings file remains.
    EXPECT_EQ(ListFolder(m_dir + "/config/Varnix"), std::vector<std::string>{"Varnix.conf"});
}

TEST_F(ConfigHome, NothingIsWrittenUntilAValueChanges)
{
    {
        // The block ends the store's life before the check, so a write by its destructor would be
        // noticed too.
        QN_IniProfile p;
        EXPECT_EQ(p.GetProfileInt("Layout", "Levels", 15), 15);
    }
    struct stat st {};
    EXPECT_NE(stat(ConfPath().c_str(), &st), 0);  // reading alone creates no file
}

TEST_F(ConfigHome, DamagedFilesGiveDefaultsAndKeepWhatCanBeRead)
{
    ASSERT_EQ(mkdir((m_dir + "/config").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((m_dir + "/config/Varnix").c_str(), 0700), 0);
    // The garbage holds NULs, so its length of 12 is passed along. A value counts only under a
    // complete header: Levels=3 before [Layout] is dropped, and Levels=5 after the unclosed
    // [Broken does not replace the 4. The CR LF case also opens with the UTF-8 byte order mark.
    struct Case
    {
        const char* what;
        std::string text;
        int expectedLevels;  // "Levels" in "Layout", default 15
    } cases[] = {
        {"empty file", "", 15},
        {"binary garbage", std::string("\0\xFF\x01[\n=\n\xFE]]=", 12), 15},
        {"value before any section", "Levels=3\n[Layout]\n", 15},
        {"header without bracket", "[Layout]\nLevels=4\n[Broken\nLevels=5\n", 4},
        {"line without equals", "[Layout]\nLevels\nLevels=6\n", 6},
        {"CR LF and blanks", "\xEF\xBB\xBF  [Layout]  \r\n  Levels  =7\r\n", 7},
        {"bad escapes", "[Layout]\nLevels=8\nText=\\q\\x4\\xZZ\\\n", 8},
        {"not a number", "[Layout]\nLevels=many\n", 15},
        {"no newline at end", "[Layout]\nLevels=9", 9},
    };
    for (const Case& c : cases) {
        WriteFile(ConfPath(), c.text);
        QN_IniProfile p;
        EXPECT_EQ(p.GetProfileInt("Layout", "Levels", 15), c.expectedLevels) << c.what;
    }
    WriteFile(ConfPath(), "[Layout]\nText=\\q\\x4\\xZZ\\\n");
    // Escapes that are unknown or incomplete stay as their literal characters, including the lone
    // backslash at the end.
    EXPECT_EQ(QN_IniProfile().GetProfileString("Layout", "Text"), "\\q\\x4\\xZZ\\");

    // An oversized file is no settings file of ours.
    WriteFile(ConfPath(), "[Layout]\nLevels=3\n" + std::string(5 * 1024 * 1024, '#'));
    EXPECT_EQ(QN_IniProfile().GetProfileInt("Layout", "Levels", 15), 15);
}

TEST_F(ConfigHome, AFailedWriteLeavesTheOldFileAndReportsIt)
{
    {
        QN_IniProfile p;
        p.WriteProfileInt("Layout", "Levels", 3);
        ASSERT_TRUE(p.Flush());
    }
    const std::string before = ReadFile(ConfPath());
    {
        QN_IniProfile p;
        p.WriteProfileString("Layout", "Text", std::string(4096, 'x'));
        // A file size limit makes the write of the new file fail part way (as a full disk would).
        struct rlimit old {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit small = old;
        // Only the soft limit drops. An unprivileged process may raise it again up to the hard
        // limit, but could not bring back a lowered hard limit.
        small.rlim_cur = 1024;
        // By default SIGXFSZ ends the process; when it is ignored, the write fails with EFBIG
        // instead.
        void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool flushed = p.Flush();
        // errno is saved at once, since the calls that restore the limit and the handler may
        // change it.
        const int error = errno;
        // Restored before the checks, because the limit applies to whatever file the process
        // writes, a log of the test results included.
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(flushed);
        EXPECT_EQ(error, EFBIG);
        EXPECT_EQ(p.GetProfileString("Layout", "Text").size(), 4096u);  // kept in memory
        EXPECT_EQ(ReadFile(ConfPath()), before);
        EXPECT_EQ(ListFolder(m_dir + "/config/Varnix"), std::vector<std::string>{"Varnix.conf"});
        // Once the file can be written again, the next Flush writes it.
        EXPECT_TRUE(p.Flush());
    }
    EXPECT_EQ(QN_IniProfile().GetProfileString("Layout", "Text").size(), 4096u);
}

TEST_F(ConfigHome, APathThatIsAFolderGivesDefaultsAndCannotBeWritten)
{
    std::string cmd = "mkdir -p '" + ConfPath() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    QN_IniProfile p;
    EXPECT_EQ(p.GetProfileInt("Layout", "Levels", 15), 15);
    p.WriteProfileInt("Layout", "Levels", 3);
    EXPECT_FALSE(p.Flush());
    EXPECT_EQ(ListFolder(m_dir + "/config/Varnix"), std::vector<std::string>{"Varnix.conf"});
}

TEST_F(ConfigHome, AFileThatCouldNotBeReadIsNeverWrittenOver)
{
    ASSERT_EQ(std::system(("mkdir -p '" + m_dir + "/config/Varnix'").c_str()), 0);
    // Levels=3 stands right at the start, so the 15 expected below shows that the file is refused
    // as a whole rather than read in part.
    const std::string large = "[Layout]\nLevels=3\n" + std::string(5 * 1024 * 1024, '#');
    struct Case
    {
        const char* what;
        std::function<void()> make;
        std::function<void()> check;
    } cases[] = {
        {"too large", [&] { WriteFile(ConfPath(), large); }, [&] { EXPECT_EQ(ReadFile(ConfPath()), large); }},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(ConfPath().c_str(), 0600), 0); },
         [&] {
             // lstat does not open the FIFO. Opening one for reading normally blocks until a
             // writer comes, so a store that did so would hang this test.
             struct stat st {};
             ASSERT_EQ(lstat(ConfPath().c_str(), &st), 0);
             EXPECT_TRUE(S_ISFIFO(st.st_mode));
         }},
        {"unreadable",
         [&] {
             WriteFile(ConfPath(), "[Layout]\nLevels=4\n");
             // Mode 0200 still permits writing, so the refusal to write has to come from the
             // failed read and not from the permissions.
             chmod(ConfPath().c_str(), 0200);
         },
         [&] {
             chmod(ConfPath().c_str(), 0600);
             EXPECT_EQ(ReadFile(ConfPath()), "[Layout]\nLevels=4\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unlink(ConfPath().c_str());
        c.make();
        if (std::string(c.what) == "unreadable" && access(ConfPath().c_str(), R_OK) == 0)
            continue;  // the superuser reads it all the same
        {
            // The changed value is still pending when the store is destroyed, so the check below
            // runs after both the explicit Flush and the destructor had their chance to write.
            QN_IniProfile p;
            EXPECT_EQ(p.GetProfileInt("Layout", "Levels", 15), 15);
            p.WriteProfileInt("Layout", "Levels", 5);
            EXPECT_EQ(p.GetProfileInt("Layout", "Levels", 15), 5);  // the run keeps its values
            EXPECT_FALSE(p.Flush());
        }  // nor at the end
        c.check();
        EXPECT_EQ(ListFolder(m_dir + "/config/Varnix"), std::vector<std::string>{"Varnix.conf"});
    }
}

TEST_F(ConfigHome, ASettingsFileThatIsALinkStaysALink)
{
    ASSERT_EQ(std::system(("mkdir -p '" + m_dir + "/config/Varnix' '" + m_dir + "/dotfiles'").c_str()), 0);
    struct Case
    {
        const char* what;
        // A relative link counts from the folder that holds it: config/Varnix/../../dotfiles is
        // the dotfiles folder beside config. In the dangling case even the folder new is missing,
        // so Flush has to create it before the file.
        std::string link;    // where the settings file's link points
        std::string target;  // the file it reaches
        bool exists;
    } cases[] = {
        {"relative", "../../dotfiles/varnix.conf", m_dir + "/dotfiles/varnix.conf", true},
        {"absolute, through a second link", m_dir + "/dotfiles/second", m_dir + "/dotfiles/varnix.conf", true},
        {"dangling", "../../dotfiles/new/varnix.conf", m_dir + "/dotfiles/new/varnix.conf", false},
    };
    unlink((m_dir + "/dotfiles/second").c_str());
    ASSERT_EQ(symlink("varnix.conf", (m_dir + "/dotfiles/second").c_str()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unlink(ConfPath().c_str());
        ASSERT_EQ(symlink(c.link.c_str(), ConfPath().c_str()), 0);
        // Sets the target to 4 again, since the previous case left 6 in it.
        if (c.exists)
            WriteFile(c.target, "[Layout]\nLevels=4\n");
        {
            QN_IniProfile p;
            EXPECT_EQ(p.GetProfileInt("Layout", "Levels", 15), c.exists ? 4 : 15);
            p.WriteProfileInt("Layout", "Levels", 6);
            EXPECT_TRUE(p.Flush());
        }
        struct stat st {};
        // lstat looks at the link itself, where stat would follow it. Renaming a new file over
        // ConfPath would leave a regular file here and the target unchanged.
        ASSERT_EQ(lstat(ConfPath().c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(ReadFile(c.target), "[Layout]\nLevels=6\n");
        EXPECT_EQ(QN_IniProfile().GetProfileInt("Layout", "Levels", 15), 6);
    }
    EXPECT_EQ(ListFolder(m_dir + "/config/Varnix"), std::vector<std::string>{"Varnix.conf"});
}

TEST(IniFormat, WhatIsReadIsWrittenBackUnchanged)
{
    // Texts of the characters that matter to the format, in every mix: whatever a file holds,
    // writing what was read and reading it again gives the same values.
    const char alphabet[] = {'[', ']', '=', '\\', '\n', '\r', ' ', ';', 'x', 'n', '\0', '\xE9', 'A', '#'};
    // The fixed seed makes each run the same, so a reported round can be repeated. The unsigned
    // product wraps by definition, and the upper 16 bits are taken because the low bits of such a
    // generator repeat in short cycles.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const size_t length = next() % 40;
        for (size_t i = 0; i < length; ++i)
            text += alphabet[next() % sizeof alphabet];
        // The two parses are compared, not the texts, because Parse drops what it cannot use and
        // Format need not give back the same text.
        const auto once = QN_IniProfile::Parse(text);
        const auto twice = QN_IniProfile::Parse(QN_IniProfile::Format(once));
        // The sizes are asserted, not merely expected, since the loops index twice by the size of
        // once.
        ASSERT_EQ(once.size(), twice.size()) << round;
        for (size_t s = 0; s < once.size(); ++s) {
            EXPECT_EQ(once[s].name, twice[s].name);
            ASSERT_EQ(once[s].entries.size(), twice[s].entries.size()) << round;
            for (size_t e = 0; e < once[s].entries.size(); ++e) {
                EXPECT_EQ(once[s].entries[e].name, twice[s].entries[e].name) << round;
                EXPECT_EQ(once[s].entries[e].value, twice[s].entries[e].value) << round;
            }
        }
    }
}
