// The page setup sheet's two pages as the user sees them: every label readable (mnemonics
// underlined, with a buddy, nothing cut off) at the normal and at a doubled font, and their
// pictures when QUARNEL_SCREENSHOT_DIR names a folder.
#include <QApplication>
#include <gtest/gtest.h>

#include "printing/CPrintPageInfo.h"
#include "printing/qt/CPrintPageInfoSetupSheet.h"
#include "resources/QN_ResourceIds.h"
#include "support/FakeUserInterface.h"
#include "support/WidgetLooks.h"

using namespace widget_looks;

namespace {

void CheckPageSetupSheet(const char* suffix, bool bPictures)
{
    CPrintPageInfo info;
    info.m_strHeader = "&f";
    info.m_strFooter = "Page &p of &P";
    CPrintPageInfoSetupSheet sheet(IDS_SECTION_PAGE_SETUP, &info, nullptr, 0);
    EXPECT_EQ(CheckSheetPages(sheet, {"page-setup-margins", "page-setup-header-footer"}, suffix, bPictures), 2);
}

}  // namespace

TEST(PageSetupScreenshots, SheetPagesAreReadable)
{
    FakeUserInterface ui;
    CheckPageSetupSheet("", true);
    ScopedLargeFont large;
    CheckPageSetupSheet(" (large font)", false);
}
