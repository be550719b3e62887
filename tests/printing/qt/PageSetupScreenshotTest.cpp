// The page setup sheet's two pages and the print preview window as the user sees them: every
// label readable (mnemonics underlined, with a buddy, nothing cut off) at the normal and at a
// doubled font, and their pictures when QUARNEL_SCREENSHOT_DIR names a folder.
#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <gtest/gtest.h>
#include <memory>

#include "framework/CDocumentHost.h"
#include "framework/CPrintSetupDialog.h"
#include "framework/CQtTextMetrics.h"
#include "model/CQuarnelDoc.h"
#include "model/CPrintPageInfo.h"
#include "printing/qt/CPrintPageInfoSetupSheet.h"
#include "view/QN_PrintJob.h"
#include "resources/QN_ResourceIds.h"
#include "support/FakeUserInterface.h"
#include "support/WidgetLooks.h"
#include "view/CQuarnelView.h"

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

// A small diagram with a header and a footer in a view, measured with the real fonts.
struct PrintScreenshots : ::testing::Test
{
    FakeUserInterface ui;
    CQtTextMetrics metrics;
    CTextMetricsSource* previous = CTextMetricsSource::SetDefault(&metrics);
    CDocumentHost host{std::make_unique<CQuarnelDoc>(), nullptr};
    CQuarnelView view;

    void SetUp() override
    {
        auto* doc = static_cast<CQuarnelDoc*>(host.GetDocument());
        doc->InitNewDiagram();
        doc->m_PageInfo.m_strHeader = "&f";
        doc->m_PageInfo.m_strFooter = "Page &p of &P";
        QNCStratum* upper = doc->CreateStratum(QN_Place{0, 1}, QN_TEXT_LABEL, "Context 101", std::string(), true);
        QNCStratum* lower = doc->CreateStratum(QN_Place{2, 1}, QN_TEXT_LABEL, "Context 102", std::string(), true);
        ASSERT_TRUE(upper && lower);
        ASSERT_TRUE(doc->CreateRelation(QN_REL_LATER, upper, lower));
        view.resize(400, 300);
        host.AddView(&view);
        view.OnInitialUpdate();
    }
    void TearDown() override
    {
        host.RemoveView(&view);
        CTextMetricsSource::SetDefault(previous);
    }
    // Checks and pictures the next modal window, which must be of class W.
    template <class W>
    void LookAtNextModal(const char* name, bool* pSeen)
    {
        OnNextModalWindow([name, pSeen](QWidget* w) {
            *pSeen = qobject_cast<W*>(w) != nullptr;
            ExpectReadable(w, name);
            SaveScreenshot(w, QString::fromLatin1(name));
        });
    }
};

// File > Print Preview and File > Print's dialog (closed without printing).
TEST_F(PrintScreenshots, PreviewAndPrintDialogAreReadable)
{
    bool seen = false;
    LookAtNextModal<QPrintPreviewDialog>("print-preview", &seen);
    QN_FilePrintPreview(view);
    EXPECT_TRUE(seen);
    seen = false;
    LookAtNextModal<QPrintDialog>("print", &seen);
    EXPECT_EQ(QN_FilePrint(view, false), QN_PrintResult::Cancelled);
    EXPECT_TRUE(seen);
}

// File > Print Setup where the toolkit's page setup cannot open (no printer): the program's own
// paper dialog.
TEST(PrintSetupScreenshots, PaperDialogIsReadable)
{
    {
        CPrintSetupDialog setup(QN_SetupPrinter());
        ExpectReadable(&setup, "print-setup");
        SaveScreenshot(&setup, QStringLiteral("print-setup"));
    }
    ScopedLargeFont large;
    CPrintSetupDialog setup(QN_SetupPrinter());
    ExpectReadable(&setup, "print-setup (large font)");
}
