// The diagram view's print commands: File > Print, the direct print and File > Print Preview run
// through the view's command map into a real job (printed to PDF here, in place of a printer).
#include <QApplication>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "framework/CCmdTarget.h"
#include "framework/CCmdUI.h"
#include "framework/CDC.h"
#include "framework/CDocumentHost.h"
#include "model/CQuarnelDoc.h"
#include "printing/CPrintPageInfo.h"
#include "printing/qt/QN_PrintJob.h"
#include "resources/QN_ResourceIds.h"
#include "support/FakeUserInterface.h"
#include "view/CQuarnelView.h"

namespace {

class HeightMetrics : public CTextMetricsSource
{
public:
    TEXTMETRIC GetTextMetrics(const LOGFONT& lf) override
    {
        TEXTMETRIC tm;
        int h = std::max(1, std::abs(lf.lfHeight));
        tm.tmHeight = h * 115 / 100;
        tm.tmAscent = h;
        tm.tmDescent = tm.tmHeight - h;
        tm.tmAveCharWidth = std::max(1, h / 2);
        tm.tmMaxCharWidth = h;
        return tm;
    }
    CSize GetTextExtent(const LOGFONT& lf, std::string_view text) override
    {
        int h = std::max(1, std::abs(lf.lfHeight));
        return CSize(int32_t(text.size()) * std::max(1, h / 2), h * 115 / 100);
    }
};

int PdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    if (!pdf.startsWith("%PDF"))
        return -1;
    int pages = 0;
    auto it = QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")).globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        it.next();
        ++pages;
    }
    return pages;
}

struct PrintCommandFixture : ::testing::Test
{
    HeightMetrics metrics;
    CTextMetricsSource* previousMetrics = nullptr;
    FakeUserInterface ui;
    std::unique_ptr<CDocumentHost> host;
    CQuarnelDoc* doc = nullptr;
    std::unique_ptr<CQuarnelView> view;
    QTemporaryDir dir;
    QString path;
    int choices = 0;
    bool lastDirect = false;

    void SetUp() override
    {
        previousMetrics = CTextMetricsSource::SetDefault(&metrics);
        host = std::make_unique<CDocumentHost>(std::make_unique<CQuarnelDoc>(), nullptr);
        doc = static_cast<CQuarnelDoc*>(host->GetDocument());
        doc->InitNewDiagram();
        view = std::make_unique<CQuarnelView>();
        view->resize(400, 300);
        host->AddView(view.get());
        view->OnInitialUpdate();
        doc->m_PageInfo.SetMargins(1, 1, 1, 1, 0x0F, MEASURE_INCH);
        path = dir.filePath(QStringLiteral("diagram.pdf"));
    }
    void TearDown() override
    {
        QN_SetPrinterChoice({});
        view.reset();
        host.reset();
        CTextMetricsSource::SetDefault(previousMetrics);
    }
    // The job's printer becomes a Letter PDF file; accept false cancels as the dialog would.
    void ChoosePdf(bool accept)
    {
        QN_SetPrinterChoice([this, accept](QPrinter& printer, bool bDirect) {
            ++choices;
            lastDirect = bDirect;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setResolution(300);
            printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                              QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
            return accept;
        });
    }
    // A stratum on level 0 whose right end reaches about x logical units.
    void WideStratum(int32_t x)
    {
        const int cells = x / view->GetCellWidth();
        std::string label(std::max(1, cells - 5), 'a');
        ASSERT_NE(doc->CreateStratum(QN_Place{0, 1}, QN_TEXT_LABEL, label, std::string(), true), nullptr);
        view->RecalcBands(doc->m_nWidth, doc->m_nLevels);
    }
};

}  // namespace

TEST_F(PrintCommandFixture, PrintCommandsPrintTheDiagramIntoTheChosenPrinter)
{
    WideStratum(9000);  // wider than one page inside the margins: two pages
    for (unsigned id : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT}) {
        SCOPED_TRACE(id);
        QFile::remove(path);
        ChoosePdf(true);
        choices = 0;
        EXPECT_TRUE(view->OnCmdMsg(id, CN_COMMAND, nullptr));
        EXPECT_EQ(choices, 1);
        EXPECT_EQ(lastDirect, id == ID_FILE_PRINT_DIRECT);
        EXPECT_EQ(PdfPageCount(path), 2);
    }
}

TEST_F(PrintCommandFixture, CancelledPrintWritesNothing)
{
    WideStratum(2000);
    ChoosePdf(false);
    EXPECT_TRUE(view->OnCmdMsg(ID_FILE_PRINT, CN_COMMAND, nullptr));
    EXPECT_EQ(choices, 1);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PrintCommandFixture, PrintCommandsAreEnabledWithADocument)
{
    for (unsigned id : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW}) {
        CCmdUI cmd(id);
        EXPECT_TRUE(view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &cmd)) << id;
        EXPECT_TRUE(cmd.m_bEnableChanged && cmd.m_bEnabled) << id;
    }
}

TEST_F(PrintCommandFixture, PrintPreviewOpensThePreviewOfTheDiagram)
{
    WideStratum(2000);
    bool sawPreview = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
            sawPreview = true;
            preview->reject();
        } else if (modal) {
            modal->close();
        }
    });
    EXPECT_TRUE(view->OnCmdMsg(ID_FILE_PRINT_PREVIEW, CN_COMMAND, nullptr));
    EXPECT_TRUE(sawPreview);
}
