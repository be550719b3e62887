// The page setup sheet's two pages and the print preview window as the user sees them: every
// label readable (mnemonics underlined, with a buddy, nothing cut off) at the normal and at a
// doubled font, and their pictures when QUARNEL_SCREENSHOT_DIR names a folder.
#include <QApplication>
#include <QPrintPreviewDialog>
#include <gtest/gtest.h>
#include <memory>

#include "framework/CDocumentHost.h"
#include "framework/CQtTextMetrics.h"
#include "model/CQuarnelDoc.h"
#include "printing/CPrintPageInfo.h"
#include "printing/qt/CPrintPageInfoSetupSheet.h"
#include "printing/qt/QN_PrintJob.h"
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

// File > Print Preview on a small diagram, with its header and footer.
TEST(PageSetupScreenshots, PrintPreviewIsReadable)
{
    FakeUserInterface ui;
    CQtTextMetrics metrics;
    CTextMetricsSource* previous = CTextMetricsSource::SetDefault(&metrics);
    {
        CDocumentHost host(std::make_unique<CQuarnelDoc>(), nullptr);
        auto* doc = static_cast<CQuarnelDoc*>(host.GetDocument());
        doc->InitNewDiagram();
        doc->m_PageInfo.m_strHeader = "&f";
        doc->m_PageInfo.m_strFooter = "Page &p of &P";
        QNCStratum* upper = doc->CreateStratum(QN_Place{0, 1}, QN_TEXT_LABEL, "Context 101", std::string(), true);
        QNCStratum* lower = doc->CreateStratum(QN_Place{2, 1}, QN_TEXT_LABEL, "Context 102", std::string(), true);
        ASSERT_TRUE(upper && lower);
        ASSERT_TRUE(doc->CreateRelation(QN_REL_LATER, upper, lower));
        CQuarnelView view;
        view.resize(400, 300);
        host.AddView(&view);
        view.OnInitialUpdate();
        bool seen = false;
        OnNextModalWindow([&](QWidget* preview) {
            seen = qobject_cast<QPrintPreviewDialog*>(preview) != nullptr;
            preview->resize(900, 700);
            ExpectReadable(preview, "print-preview");
            SaveScreenshot(preview, QStringLiteral("print-preview"));
        });
        QN_FilePrintPreview(view);
        EXPECT_TRUE(seen);
    }
    CTextMetricsSource::SetDefault(previous);
}
