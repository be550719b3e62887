// The diagram settings sheet's pages and the crossing heuristics dialog as the user sees them:
// every label readable (mnemonics underlined, with a buddy, nothing cut off) at the normal and
// at a doubled font, and their pictures when QUARNEL_SCREENSHOT_DIR names a folder; the
// captions' mnemonics reach their controls.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "framework/CPropertyPage.h"
#include "framework/DialogControls.h"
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

// A caption's mnemonic works through its buddy: Alt and the underlined letter put the focus in
// the control the caption names.
TEST(SettingsScreenshots, MnemonicsPutTheFocusInTheBuddy)
{
    FakeUserInterface ui;
    CDiagramProperties settings;
    CDialog::SetModalRunner([](CDialog& d) -> int {
        auto* sheet = dynamic_cast<CDiagramPropertiesSetupSheet*>(&d);
        if (!sheet)
            return IDCANCEL;
        sheet->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
        const struct
        {
            int page;
            char letter;
            unsigned control;
        } cases[] = {{1, 'a', IDC_PP_MAX_HEIGHT}, {1, 'n', IDC_PP_MIN_STRATA}, {1, 'i', IDC_PP_LEVEL_INCREMENT},
                     {2, 'e', IDC_NP_STEP},       {2, 'l', IDC_NP_LABEL},      {0, 'c', IDC_RP_PASSES}};
        for (const auto& c : cases) {
            EXPECT_TRUE(sheet->SetActivePage(c.page));
            QTest::keyClick(sheet, c.letter, Qt::AltModifier);
            EXPECT_EQ(QApplication::focusWidget(), GetDlgItem(sheet->GetActivePage(), c.control)) << c.letter;
        }
        sheet->hide();
        return IDCANCEL;
    });
    CDiagramPropertiesSetupSheet sheet(IDS_DIAGRAM_SETTINGS_CAPTION, settings, nullptr, 0);
    sheet.DoModal();
    CDialog::SetModalRunner(nullptr);
}
