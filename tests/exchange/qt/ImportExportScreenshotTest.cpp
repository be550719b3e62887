// The import and export file dialog as the user sees it: every label readable (mnemonics
// underlined through a buddy, nothing cut off) at the normal and at a doubled font, and its
// pictures when QUARNEL_SCREENSHOT_DIR names a folder.
#include <QDir>
#include <QTemporaryDir>

#include "ExportFixture.h"
#include "exchange/qt/CImportExportDialog.h"
#include "support/WidgetLooks.h"

using namespace widget_looks;

namespace {

const std::vector<QN_FileFilter> kFilters = {{"Bonn program (*.lst)", "*.lst"}, {"All Files (*.*)", "*.*"}};

void CheckFileDialog(bool bImport, const QString& folder, const char* suffix, bool bPictures)
{
    CImportExportDialog d(bImport, ".lst", "", 0, kFilters);
    d.setDirectory(folder);  // the same empty folder every time, so the pictures compare
    d.OnInitDialog();
    const std::string name = std::string(bImport ? "import" : "export") + suffix;
    ExpectReadable(&d, name.c_str());
    if (bPictures)
        SaveScreenshot(&d, QString::fromStdString(name));
    d.hide();
}

}  // namespace

TEST(ImportExportScreenshots, FileDialogsAreReadable)
{
    TestApp();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (bool bImport : {true, false})
        CheckFileDialog(bImport, folder.path(), "", true);
    ScopedLargeFont large;
    for (bool bImport : {true, false})
        CheckFileDialog(bImport, folder.path(), " (large font)", false);
}
