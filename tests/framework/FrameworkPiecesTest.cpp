// The framework's small pieces: text conversion, command maps, the recent-file list, the
// mirror file and the help file.
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/CCmdTarget.h"
#include "framework/CDocManager.h"
#include "framework/CFile.h"
#include "framework/CRecentFileList.h"
#include "framework/Cp1252.h"
#include "model/CArchive.h"
#include "model/QN_Profile.h"

// Checks each direction against fixed pairs and then a full round trip, because a wrong entry used
// the same way in both directions would survive the round trip alone.
TEST(Cp1252, ConvertsTheHighBytesThroughTheirOwnTable)
{
    struct Case
    {
        const char* bytes;
        char16_t unicode;
    };
    const Case cases[] = {
        {"\x80", 0x20AC},  // euro sign, not the C1 control of Latin-1
        {"\x8A", 0x0160},
        {"\x9F", 0x0178},
        {"\xE4", 0x00E4},
        {"\x81", 0x0081},  // undefined in Windows-1252: kept as the control, so it survives
        {"A", 'A'},
    };
    for (const Case& c : cases) {
        QString s = QN_FromCp1252(c.bytes);
        ASSERT_EQ(s.size(), 1) << c.bytes;
        // The cast to unsigned char makes a failure print 128 for "\x80" where char is signed,
        // instead of -128.
        EXPECT_EQ(s.at(0).unicode(), c.unicode) << int(static_cast<unsigned char>(c.bytes[0]));
        EXPECT_EQ(QN_ToCp1252(s), c.bytes);
    }
    std::string all;
    // Covers the bytes 1 to 255, so the round trip holds only if no two of them decode to the same
    // character. Byte 0 is left out.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(QN_ToCp1252(QN_FromCp1252(all)), all);
    // What Windows-1252 cannot hold becomes '?', one per character (a pair of surrogates too).
    EXPECT_EQ(QN_ToCp1252(QString::fromUtf8("a\u0416b\U0001F600c")), "a?b?c");
}

namespace {

// The handlers append to one log, which Derived inherits, so a single string shows which handler
// ran and in what order.
struct Base : CCmdTarget
{
    DECLARE_COMMAND_MAP()
    void OnOne() { log += "base-one "; }
    void OnUpdateOne(CCmdUI* ui) { ui->Enable(false); }
    void OnRange(unsigned id) { log += "range-" + std::to_string(id) + " "; }
    std::string log;
};

// OnOne is not virtual and only hides the one in Base. Which of the two runs is decided by the map
// entry that is found first, not by C++ overriding.
struct Derived : Base
{
    DECLARE_COMMAND_MAP()
    void OnOne() { log += "derived-one "; }
};

const CCommandMap& Base::GetThisCommandMap()
{
    // The first member leads to the parent's map, so a lookup that finds nothing here can go on
    // there. The static is built on the first call, and the returned reference stays valid
    // afterwards.
    static const CCommandMap map{&CCmdTarget::GetThisCommandMap(), "Base", {
        CommandHandler(1, &Base::OnOne),
        UpdateHandler(1, &Base::OnUpdateOne),
        CommandRangeHandler(10, 12, &Base::OnRange),
    }};
    return map;
}

const CCommandMap& Derived::GetThisCommandMap()
{
    // Only the command entry for id 1 is replaced. The update entry for 1 and the range 10 to 12
    // are still reached through Base's map.
    static const CCommandMap map{&Base::GetThisCommandMap(), "Derived", {
        CommandHandler(1, &Derived::OnOne),
    }};
    return map;
}

}  // namespace

TEST(CommandMap, DerivedEntriesComeFirstAndRangesPassTheId)
{
    Derived d;
    EXPECT_TRUE(d.OnCmdMsg(1, CN_COMMAND, nullptr));
    EXPECT_TRUE(d.OnCmdMsg(11, CN_COMMAND, nullptr));
    // The range includes both ends, 10 and 12, so 13 is the first id without a handler.
    EXPECT_FALSE(d.OnCmdMsg(13, CN_COMMAND, nullptr));
    EXPECT_EQ(d.log, "derived-one range-11 ");

    // The update entry of the base still answers for the derived class's command.
    CCmdUI ui(1);
    EXPECT_TRUE(d.OnCmdMsg(1, CN_UPDATE_COMMAND_UI, &ui));
    EXPECT_TRUE(ui.m_bEnableChanged);
    EXPECT_FALSE(ui.m_bEnabled);
    // Id 10 has a command handler through the range but no update entry, and the one kind does not
    // answer for the other.
    CCmdUI none(10);
    EXPECT_FALSE(d.OnCmdMsg(10, CN_UPDATE_COMMAND_UI, &none));
    // A probe runs nothing.
    EXPECT_TRUE(d.OnCmdMsg(12, CN_COMMAND_PROBE, nullptr));
    EXPECT_EQ(d.log, "derived-one range-11 ");
}

// With four slots, the first three adds give c, b, a. Adding a again moves it to the front (a, c,
// b), d makes it d, a, c, b, and e pushes out b, the oldest.
TEST(RecentFileList, NewestFirstWithoutDuplicatesAndWrittenInEverySlot)
{
    CRecentFileList list(57616, "Recent File List", "File%d", 4);
    for (const char* p : {"/a.qn", "/b.qn", "/c.qn", "/a.qn", "/d.qn", "/e.qn"})
        list.Add(p);
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list[0], "/e.qn");
    EXPECT_EQ(list[1], "/d.qn");
    EXPECT_EQ(list[2], "/a.qn");
    EXPECT_EQ(list[3], "/c.qn");
    EXPECT_EQ(list.GetCommandId(3), 57619u);

    CRecentFileList amp(57616, "Recent File List", "File%d", 4);
    amp.Add("/x & y.qn");
    // In menu text a single ampersand marks the shortcut character, here the 1, so one that
    // belongs to the path is doubled to show as itself.
    EXPECT_EQ(amp.GetMenuText(0), "&1 /x && y.qn");

    QN_MemoryProfile profile;
    // Index 1 is /d.qn, which leaves e, a, c. The profile names count from 1, so /c.qn at index 2
    // is written as File3.
    list.Remove(1);
    list.WriteList(profile);
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File1"), "/e.qn");
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File3"), "/c.qn");
    EXPECT_TRUE(profile.HasValue("Recent File List", "File4"));
    // The default "x" tells a slot stored as empty from one that is absent. Writing the unused
    // slot also overwrites a path left there by an earlier, longer list.
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File4", "x"), "");
    CRecentFileList back(57616, "Recent File List", "File%d", 4);
    back.ReadList(profile);
    EXPECT_EQ(back.GetList(), list.GetList());
}

namespace {

// A file that cannot be opened gives a marker text, so a comparison cannot mistake it for an empty
// file.
std::string ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll().toStdString();
}

// ASSERT_TRUE needs a function returning void, and its failure leaves only this helper, not the
// calling test. The file is closed on return, so the text is on disk for the next step.
void WriteAll(const QString& path, const char* text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

}  // namespace

TEST(MirrorFile, ReplacesTheTargetOnlyWhenClosed)
{
    QTemporaryDir dir;
    QString target = dir.filePath("picture.bmp");
    WriteAll(target, "old");
    ::chmod(target.toUtf8().constData(), 0640);

    CMirrorFile file;
    CFileException error(CFileException::none, 0, "");
    ASSERT_TRUE(file.Open(target.toStdString(), CFile::modeCreate | CFile::modeWrite, &error));
    file.Write("new", 3);
    EXPECT_EQ(ReadAll(target), "old");  // untouched while writing
    file.Close();
    EXPECT_EQ(ReadAll(target), "new");
    struct stat st{};
    ::stat(target.toUtf8().constData(), &st);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file keeps its permissions
    // Hidden files are counted too, so a leftover temporary with a leading dot would make this 2.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    CMirrorFile aborted;
    ASSERT_TRUE(aborted.Open(target.toStdString(), CFile::modeCreate | CFile::modeWrite, &error));
    aborted.Write("half", 4);
    // Ends the write without Close, so the four bytes already written must not reach the target.
    aborted.Abort();
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left
}

TEST(MirrorFile, KeepsALinkAndRefusesATargetThatMayNotBeWritten)
{
    QTemporaryDir dir;
    QString real = dir.filePath("real.lst");
    QString link = dir.filePath("link.lst");
    WriteAll(real, "old");
    ASSERT_EQ(::symlink(real.toUtf8().constData(), link.toUtf8().constData()), 0);
    CMirrorFile viaLink;
    ASSERT_TRUE(viaLink.Open(link.toStdString(), CFile::modeCreate | CFile::modeWrite));
    viaLink.Write("x", 1);
    viaLink.Close();
    // Renaming a new file over the link's own path would turn the link into a plain file and leave
    // real.lst with "old". This check and the next one rule that out together.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(real), "x");

    // A link to a file not there yet makes it; a link to itself is refused and stays.
    QString dangling = dir.filePath("dangling.lst");
    // The link text is relative and counts from the folder of the link, not from the working
    // directory, so made.lst has to appear in the temporary folder.
    ASSERT_EQ(::symlink("made.lst", dangling.toUtf8().constData()), 0);
    CMirrorFile viaDangling;
    ASSERT_TRUE(viaDangling.Open(dangling.toStdString(), CFile::modeCreate | CFile::modeWrite));
    viaDangling.Write("y", 1);
    viaDangling.Close();
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_EQ(ReadAll(dir.filePath("made.lst")), "y");
    QString loop = dir.filePath("loop.lst");
    ASSERT_EQ(::symlink("loop.lst", loop.toUtf8().constData()), 0);
    CMirrorFile viaLoop;
    CFileException loopError(CFileException::none, 0, "");
    // Following this link never reaches a file, so Open has to give up with an error rather than
    // go on resolving.
    EXPECT_FALSE(viaLoop.Open(loop.toStdString(), CFile::modeCreate | CFile::modeWrite, &loopError));
    EXPECT_EQ(loopError.m_cause, CFileException::accessDenied);
    EXPECT_TRUE(QFileInfo(loop).isSymLink());

    // Read-only for everybody: refused even for the administrator.
    QString readOnly = dir.filePath("locked.lst");
    WriteAll(readOnly, "keep");
    ::chmod(readOnly.toUtf8().constData(), 0444);
    CMirrorFile refused;
    CFileException error(CFileException::none, 0, "");
    // The folder itself is writable, so replacing the file by a rename would succeed despite mode
    // 0444, and root may write to it anyway. The refusal therefore has to come from looking at the
    // target's permissions.
    EXPECT_FALSE(refused.Open(readOnly.toStdString(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_EQ(ReadAll(readOnly), "keep");
}

// The sample paths need not exist: the cleaning works on the text, dropping "." and doubled
// slashes and letting ".." remove the part before it, but never above the root.
TEST(DocManager, FullPathsAreCleanedAsBytes)
{
    char buffer[4096];
    ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
    const std::string cwd = buffer;
    // The relative case depends on where the test runs. In the root folder, joining cwd and
    // "/x.qn" would give "//x.qn", hence the separate choice there.
    const struct
    {
        std::string path, full;
    } cases[] = {
        {"/a/b/c.qn", "/a/b/c.qn"},
        {"/a//b/./c.qn", "/a/b/c.qn"},
        {"/a/b/../c.qn", "/a/c.qn"},
        {"/../a.qn", "/a.qn"},
        {"/a/b/", "/a/b"},
        {"/", "/"},
        {"x.qn", cwd == "/" ? "/x.qn" : cwd + "/x.qn"},
        {"/tmp/caf\xe9.qn", "/tmp/caf\xe9.qn"},  // no UTF-8: the bytes stay
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDocManager::FullPath(c.path), c.full) << c.path;
}
