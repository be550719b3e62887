// File > Import, the document's part: the prompt, the extension test, reading, failures, and
// the new document's import sequence (prompt, read, report, lay out, modified).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <new>

#include "exchange/QN_ImportExportUI.h"
#include "model/CArchive.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_AppDefaults.h"
#include "support/FakeImportExportUI.h"
#include "support/FakeUserInterface.h"

namespace {

// Drives a document's import against fake user interfaces and real files in a temporary directory,
// first through PromptImportFileName and ImportFile, then through OnNewDocument, which runs both.
// The fakes supply the dialog's answer and record message boxes and failure reports, so a test
// sets them up, imports, then reads the records. This dataset states one relation from both sides,
// A below: B and B above: A, and yields two strata and a single relation.
const char kDataset[] =
    "               Stratigraphic Dataset Trench 4\r\n"
    "\r\n"
    "  Name\r\n"
    "A           topsoil\r\n"
    "            above: \r\n"
    "            contemporary with: \r\n"
    "            equal to: \r\n"
    "            below: B\r\n"
    "B\r\n"
    "            above: A\r\n"
    "            contemporary with: \r\n"
    "            equal to: \r\n"
    "            below: \r\n";

// The document is declared after the two fakes, so it is built last and destroyed first, while
// both still exist.
struct ImportFileTest : ::testing::Test
{
    FakeUserInterface ui;
    FakeImportExportUI files;
    std::string dir;
    CQuarnelDoc doc;

    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so the template has to be a
        // writable array and not a literal.
        char name[] = "/tmp/quarnel-import-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
        doc.InitNewDiagram();
    }
    void TearDown() override
    {
        // The defaults are shared by the whole process. A flag left true would make OnNewDocument
        // in a later test ask for an import file.
        QN_Defaults().m_bImport = false;
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    std::string File(const std::string& name, const std::string& content)
    {
        std::string path = dir + "/" + name;
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the path is returned. Directories in the name must already exist.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    int Strata() const { return static_cast<int>(doc.m_lstNodes.size()); }
};

TEST_F(ImportFileTest, PromptShowsTheImportDialogWithTheDatasetAndAllFilesFilters)
{
    files.m_strPath = "/data/site.lst";
    std::string path;
    ASSERT_TRUE(doc.PromptImportFileName(path));
    EXPECT_EQ(path, "/data/site.lst");
    ASSERT_EQ(files.m_dialogs.size(), 1u);
    const FakeImportExportUI::Dialog& d = files.m_dialogs[0];
    EXPECT_TRUE(d.bImport);
    EXPECT_EQ(d.nFlags, 6u);
    ASSERT_EQ(d.filters.size(), 2u);
    EXPECT_EQ(d.filters[0].m_strText, "Bonn program (*.lst)");
    EXPECT_EQ(d.filters[0].m_strPattern, "*.lst");
    EXPECT_EQ(d.filters[1].m_strText, "All Files (*.*)");
    EXPECT_EQ(d.filters[1].m_strPattern, "*.*");

    files.m_bOk = false;
    // The marker value shows that a cancelled dialog leaves the caller's string alone instead of
    // clearing it.
    path = "unchanged";
    EXPECT_FALSE(doc.PromptImportFileName(path));
    EXPECT_EQ(path, "unchanged");
}

TEST_F(ImportFileTest, ReadsADatasetAndKeepsTheModifiedFlag)
{
    const std::string path = File("site.lst", kDataset);
    // Cleared first, so that the check below proves ImportFile does not set it. Marking the
    // document as modified belongs to OnNewDocument.
    doc.SetModifiedFlag(false);
    ASSERT_TRUE(doc.ImportFile(path));
    EXPECT_EQ(Strata(), 2);
    EXPECT_EQ(doc.GetTitle(), "Trench 4");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(ui.m_boxes.empty());
    EXPECT_TRUE(files.m_reports.empty());
    // The count shows that a wait was started, the depth of zero that it was also ended.
    EXPECT_EQ(ui.m_nWaitDepth, 0);
    EXPECT_GE(ui.m_nWaitCount, 1);
}

TEST_F(ImportFileTest, OnlyAPathWithTheExtensionInItsOwnCaseAfterTheFirstCharacterIsRead)
{
    ASSERT_EQ(::mkdir((dir + "/x.lst").c_str(), 0777), 0);
    // The search is case-sensitive and covers the entire path, not just its end: site.LST has no
    // match, while site.lst.bak matches in the middle and x.lst/notes.txt matches in its
    // directory.
    const struct
    {
        std::string name;
        bool bRead;
    } cases[] = {
        {"site.LST", false},
        {"notes.txt", false},
        {"x.lst/notes.txt", true},  // ".lst" anywhere after the first character
        {"site.lst.bak", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document per case keeps the strata from adding up. The records of the shared
        // fakes are cleared for the same reason.
        CQuarnelDoc d;
        d.InitNewDiagram();
        ui.m_boxes.clear();
        files.m_reports.clear();
        const std::string path = File(c.name, kDataset);
        EXPECT_EQ(d.ImportFile(path), c.bRead);
        EXPECT_EQ(d.m_lstNodes.size(), c.bRead ? 2u : 0u);
        if (c.bRead) {
            EXPECT_TRUE(ui.m_boxes.empty());
            continue;
        }
        ASSERT_EQ(ui.m_boxes.size(), 1u);
        EXPECT_EQ(ui.m_boxes[0].text, "Failed to import from the diagram " + path + ".\nUnidentified file format.");
        EXPECT_EQ(ui.m_boxes[0].style, unsigned(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_EQ(ui.m_boxes[0].helpId, 1900u);
        // Left by the user exception, which reports nothing more.
        ASSERT_EQ(files.m_reports.size(), 1u);
        EXPECT_EQ(files.m_reports[0].type, "user");
    }
}

TEST_F(ImportFileTest, TheExtensionAtTheVeryStartOfThePathDoesNotCount)
{
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // File gives absolute paths, where the extension could never stand at index 0. Only a relative
    // path from inside the directory puts it there.
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    File(".lst", kDataset);
    const bool ok = doc.ImportFile(".lst");
    // The working directory belongs to the process, so it is restored before the checks, where a
    // failing ASSERT would leave the test early, and before TearDown deletes the directory.
    ASSERT_EQ(::chdir(cwd), 0);
    EXPECT_FALSE(ok);
    ASSERT_EQ(ui.m_boxes.size(), 1u);
    EXPECT_EQ(ui.m_boxes[0].text, "Failed to import from the diagram .lst.\nUnidentified file format.");
}

TEST_F(ImportFileTest, AnEmptyFileIsAnEmptyDiagramWhateverItsName)
{
    // With content, a .txt name is refused as an unidentified format. Success here means that
    // emptiness is decided before the extension is looked at.
    EXPECT_TRUE(doc.ImportFile(File("empty.txt", "")));
    EXPECT_EQ(Strata(), 0);
    EXPECT_TRUE(ui.m_boxes.empty());
    EXPECT_TRUE(files.m_reports.empty());
}

TEST_F(ImportFileTest, FilesThatCannotBeOpenedAreReportedForLoading)
{
    const std::string missing = dir + "/missing.lst";
    EXPECT_FALSE(doc.ImportFile(missing));
    ASSERT_EQ(files.m_reports.size(), 1u);
    EXPECT_EQ(files.m_reports[0].path, missing);
    EXPECT_EQ(files.m_reports[0].type, "file");
    EXPECT_EQ(files.m_reports[0].cause, CFileException::fileNotFound);
    EXPECT_FALSE(files.m_reports[0].bSaving);
    EXPECT_EQ(files.m_reports[0].nIDPrompt, 1900u);

    // A folder is no dataset, not even an empty one.
    ASSERT_EQ(::mkdir((dir + "/folder.lst").c_str(), 0777), 0);
    // POSIX lets a directory be opened for reading, so a successful open alone does not prove a
    // file. The name carries the extension, which rules that out as the cause of the refusal.
    EXPECT_FALSE(doc.ImportFile(dir + "/folder.lst"));
    ASSERT_EQ(files.m_reports.size(), 2u);
    EXPECT_EQ(files.m_reports[1].type, "file");
}

TEST_F(ImportFileTest, AnUnreadableFileIsReportedAsAccessDenied)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file: the unreadable case needs another user";
    const std::string locked = File("locked.lst", kDataset);
    // The mode is removed only after the content is written. TearDown can still delete the file,
    // because that takes write permission on the directory, not on the file.
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    EXPECT_FALSE(doc.ImportFile(locked));
    ASSERT_EQ(files.m_reports.size(), 1u);
    EXPECT_EQ(files.m_reports[0].cause, CFileException::accessDenied);
}

TEST_F(ImportFileTest, WithoutAnInstalledInterfaceTheDialogIsCancelledAndFailuresShowAPlainBox)
{
    // The setter returns the previous interface, which is put back before the ASSERT below can end
    // the test. Message boxes go through the other fake, so the fallback box is still recorded.
    QN_ImportExportUI* installed = QN_SetImportExportUI(nullptr);
    std::string path;
    EXPECT_FALSE(doc.PromptImportFileName(path));
    EXPECT_FALSE(doc.ImportFile(dir + "/missing.lst"));
    QN_SetImportExportUI(installed);
    ASSERT_EQ(ui.m_boxes.size(), 1u);
    EXPECT_EQ(ui.m_boxes[0].text, "Failed to import from the diagram " + dir + "/missing.lst.\n" + dir +
                                      "/missing.lst was not found.");
    EXPECT_EQ(ui.m_boxes[0].helpId, 1900u);
}

// ----- the new document's import sequence -----

TEST_F(ImportFileTest, NewDocumentImportsLaysOutAndIsModifiedWithAnEmptyUndoList)
{
    files.m_strPath = File("site.lst", kDataset);
    QN_Defaults().m_bImport = true;
    CQuarnelDoc imported;
    ASSERT_TRUE(imported.OnNewDocument());
    EXPECT_EQ(imported.m_lstNodes.size(), 2u);
    EXPECT_EQ(imported.m_lstRelations.size(), 1u);
    EXPECT_TRUE(imported.IsModified());
    EXPECT_FALSE(imported.CanUndo());
    EXPECT_TRUE(imported.m_bAutoRecalcTracks);
    // Laid out: the topsoil A above B.
    int levelA = -1, levelB = -1;
    // The reader puts all strata on level 1, so different levels show that the layout has run.
    // Levels count downwards, so the upper stratum has the smaller number.
    for (QNCObject* node : imported.m_lstNodes)
        if (auto* s = DynamicDowncast<QNCStratum>(node))
            (s->GetLabel(-1) == "A" ? levelA : levelB) = s->m_nLevel;
    EXPECT_LT(levelA, levelB);
    EXPECT_TRUE(ui.m_infoMessages.empty());
}

TEST_F(ImportFileTest, NewDocumentShowsImportErrorsBeforeTheLayout)
{
    // C is listed below itself, which is a cycle, and Missing is no stratum in the file. These two
    // problems lead to one message, and the document is still accepted with C as its third
    // stratum.
    files.m_strPath = File("bad.lst", std::string(kDataset) + "C\r\n            below: C, Missing\r\n");
    QN_Defaults().m_bImport = true;
    CQuarnelDoc imported;
    ASSERT_TRUE(imported.OnNewDocument());
    ASSERT_EQ(ui.m_infoMessages.size(), 1u);
    EXPECT_EQ(ui.m_infoMessages[0], "There were import errors");
    EXPECT_EQ(imported.PeekError(), nullptr) << "shown and deleted";
    EXPECT_EQ(imported.m_lstNodes.size(), 3u);
}

TEST_F(ImportFileTest, NewDocumentIsRefusedOnCancelAndOnFailure)
{
    QN_Defaults().m_bImport = true;
    files.m_bOk = false;
    {
        CQuarnelDoc d;
        EXPECT_FALSE(d.OnNewDocument());
        EXPECT_TRUE(d.m_bAutoRecalcTracks);
    }
    // Cancelling is not an error and shows nothing, so the single box counted at the end comes
    // from the refused .txt file.
    EXPECT_TRUE(ui.m_boxes.empty());
    files.m_bOk = true;
    files.m_strPath = File("site.txt", kDataset);
    {
        CQuarnelDoc d;
        EXPECT_FALSE(d.OnNewDocument());
        EXPECT_TRUE(d.m_lstNodes.empty());
        EXPECT_TRUE(d.m_bAutoRecalcTracks);
    }
    EXPECT_EQ(ui.m_boxes.size(), 1u);
}

TEST_F(ImportFileTest, NewDocumentGivesTrackUpkeepBackWhenTheImportThrows)
{
    // OnNewDocument calls ImportFile virtually, so this override replaces the reading step and
    // lets an exception escape from the middle of the sequence.
    struct ThrowingDoc : CQuarnelDoc
    {
        bool ImportFile(const std::string&) override { throw std::bad_alloc(); }
    };
    files.m_strPath = File("site.lst", kDataset);
    QN_Defaults().m_bImport = true;
    ThrowingDoc d;
    EXPECT_THROW(d.OnNewDocument(), std::bad_alloc);
    // The flag must be true again on this exit too, as it is after success, cancel and failure.
    // Otherwise the document would stay without automatic track upkeep.
    EXPECT_TRUE(d.m_bAutoRecalcTracks);
}

}  // namespace
