// The import and export file dialog: titles, texts, flags, the type index, and a run through
// the program's file dialog service.
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <fstream>

#include "ExportFixture.h"
#include "exchange/qt/CImportExportDialog.h"
#include "app/CQtImportExportUI.h"

namespace {

// Three tests build the dialog directly and read its state without running it. The other two go
// through the service's RunFileDialog, which does not return until the dialog closes, so
// RunService queues the user's actions beforehand and they run inside the open dialog. Path and
// type index are passed by reference: they set what the dialog first shows and bring back what was
// chosen. The order of this shared list fixes the type numbers: 1 for *.lst, 2 for *.emf, 3 for
// all files.
const std::vector<QN_FileFilter> kFilters = {
    {"Bonn program (*.lst)", "*.lst"}, {"Enhanced Metafile (*.emf)", "*.emf"}, {"All Files (*.*)", "*.*"}};

struct ImportExportDialogTest : ::testing::Test
{
    void SetUp() override { TestApp(); }
};

TEST_F(ImportExportDialogTest, ImportAndExportTitlesAndTexts)
{
    struct Case
    {
        bool bImport;
        const char *title, *ok;
    } cases[] = {{true, "Import", "&Import"}, {false, "Export", "&Export"}};
    for (const Case& c : cases) {
        CImportExportDialog d(c.bImport, "", "", 6, kFilters);
        d.OnInitDialog();
        EXPECT_EQ(d.windowTitle(), c.title);
        EXPECT_EQ(d.labelText(QFileDialog::Accept), c.ok);
        EXPECT_EQ(d.labelText(QFileDialog::Reject), "Cancel");
        EXPECT_EQ(d.labelText(QFileDialog::LookIn), "Look &in:");
        EXPECT_EQ(d.labelText(QFileDialog::FileName), "File &name:");
        EXPECT_EQ(d.labelText(QFileDialog::FileType), "Files of &type:");
        EXPECT_TRUE(d.testOption(QFileDialog::DontUseNativeDialog));
    }
}

TEST_F(ImportExportDialogTest, FlagsMakeAnOpenOrASaveDialog)
{
    CImportExportDialog import(true, "", "", 6, kFilters);
    // Only the low 16 bits are compared. The 6 passed to the constructor must survive with 0x1000
    // added, giving 0x1006; the export dialog below gets 0x0800 instead, giving 0x0806.
    EXPECT_EQ(import.GetFlags() & 0xFFFF, 0x1006u);
    EXPECT_EQ(import.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(import.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_TRUE(import.testOption(QFileDialog::DontConfirmOverwrite));

    CImportExportDialog exp(false, "", "Site", 6, kFilters);
    EXPECT_EQ(exp.GetFlags() & 0xFFFF, 0x0806u);
    EXPECT_EQ(exp.fileMode(), QFileDialog::AnyFile);
    EXPECT_EQ(exp.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(exp.testOption(QFileDialog::DontConfirmOverwrite)) << "it asks before replacing a file";
}

TEST_F(ImportExportDialogTest, FilterIndexIsOneBasedAndAllFilesShowsEveryFile)
{
    CImportExportDialog d(true, "", "", 6, kFilters);
    EXPECT_EQ(d.GetFilterIndex(), 1);
    // Counting down ends on type 1, which is the choice the out-of-range 9 below must leave in
    // place.
    for (int i : {3, 2, 1}) {
        d.SetFilterIndex(i);
        EXPECT_EQ(d.GetFilterIndex(), i);
    }
    d.SetFilterIndex(9);  // no such type: the choice stays
    EXPECT_EQ(d.GetFilterIndex(), 1);
    // Qt's list counts from 0, so value(2) is the entry the dialog numbers 3.
    EXPECT_EQ(d.nameFilters().value(2), "All Files (*)") << "Qt's pattern for every file";
}

// Runs the service's dialog, doing something with it once it is shown.
template <class Act>
bool RunService(bool bImport, std::string& path, int& index, Act act)
{
    // Has to be queued before RunFileDialog is called: the timer can fire only once the dialog's
    // own event loop is running, and by then the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<CImportExportDialog*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no dialog";
            return;
        }
        act(*d);
    });
    CQtImportExportUI service;
    return service.RunFileDialog(bImport, kFilters, 6, path, index);
}

TEST_F(ImportExportDialogTest, TheServiceGivesThePathAndTypeChosen)
{
    // A writable array, because mkdtemp replaces the X's in place.
    char name[] = "/tmp/quarnel-dialog-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const std::string dir = name;
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // import dialog, which takes existing files only, is asked to accept it.
    std::ofstream(dir + "/site.lst") << "x";

    std::string path;
    int index = 1;
    EXPECT_TRUE(RunService(true, path, index, [&](CImportExportDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Import");
        d.selectFile(QString::fromStdString(dir + "/site.lst"));
        d.accept();
    }));
    EXPECT_EQ(path, dir + "/site.lst");
    EXPECT_EQ(index, 1);

    path = "Site";
    index = 2;
    EXPECT_TRUE(RunService(false, path, index, [&](CImportExportDialog& d) {
        EXPECT_EQ(d.GetFilterIndex(), 2) << "the type given is shown first";
        EXPECT_TRUE(d.selectedFiles().value(0).endsWith("/Site"));
        d.setDirectory(QString::fromStdString(dir));
        // The name has no extension and type 3 is chosen, so the path must come back exactly as
        // typed, with nothing appended.
        d.selectFile(QString::fromStdString(dir + "/plan"));
        d.SetFilterIndex(3);
        d.accept();
    }));
    EXPECT_EQ(path, dir + "/plan");
    EXPECT_EQ(index, 3);

    EXPECT_FALSE(RunService(false, path, index, [](CImportExportDialog& d) { d.reject(); }));
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST_F(ImportExportDialogTest, TheExportDialogRefusesAFolderThatDoesNotExist)
{
    std::string path = "x";
    int index = 1;
    bool warned = false, stillOpen = false;
    const bool ok = RunService(false, path, index, [&](CImportExportDialog& d) {
        d.selectFile(QStringLiteral("/nonexistent-quarnel-folder/plan.emf"));
        // Queued before accept(), which stays inside the warning box until someone closes it; this
        // closes it and lets accept() return.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                warned = box->text().contains(QStringLiteral("Directory not found"));
                box->done(QMessageBox::Ok);
            }
        });
        d.accept();
        // Read before reject(), which hides the dialog and would make this false.
        stillOpen = d.isVisible() && d.result() != QDialog::Accepted;
        // The refused dialog is still running, so without this RunFileDialog would never return.
        d.reject();
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(warned);
    EXPECT_TRUE(stillOpen);
}

}  // namespace
