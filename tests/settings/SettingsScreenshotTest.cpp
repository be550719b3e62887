// The diagram settings sheet's pages and the crossing heuristics dialog as the user sees them:
// every label readable (mnemonics underlined, with a buddy, nothing cut off) at the normal and
// at a doubled font, and their pictures when QUARNEL_SCREENSHOT_DIR names a folder.
#include <QApplication>
#include <gtest/gtest.h>

#include "model/CDiagramProperties.h"
#include "resources/QN_ResourceIds.h"
#include "settings/CDiagramPropertiesSetupSheet.h"
#include "settings/CHeuristicsDialog.h"
#include "support/FakeUserInterface.h"
#include "support/WidgetLooks.h"

using namespace widget_looks;

namespace {

void CheckSettingsSheet(const char* suffix, bool bPictures)
{
    CDiagramProperties settings;
    CDiagramPropertiesSetupSheet sheet(IDS_DIAGRAM_SETTINGS_CAPTION, settings, nullptr, 0);
    EXPECT_EQ(CheckSheetPages(sheet, {"settings-relations", "settings-placement", "settings-numbering"}, suffix, bPictures), 3);
}

void CheckHeuristics(const char* suffix, bool bPictures)
{
    CHeuristicsDialog dlg;
    dlg.EnsureInitialized();
    const std::string name = std::string("settings-heuristics") + suffix;
    ExpectReadable(&dlg, name.c_str());
    if (bPictures)
        SaveScreenshot(&dlg, QString::fromStdString(name));
}

}  // namespace

TEST(SettingsScreenshots, SheetPagesAreReadable)
{
    FakeUserInterface ui;
    CheckSettingsSheet("", true);
    ScopedLargeFont large;
    CheckSettingsSheet(" (large font)", false);
}

TEST(SettingsScreenshots, HeuristicsDialogIsReadable)
{
    FakeUserInterface ui;
    CheckHeuristics("", true);
    ScopedLargeFont large;
    CheckHeuristics(" (large font)", false);
}
