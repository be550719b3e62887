// The diagram view's print commands: File > Print, the direct print and File > Print Preview run
// through the view's command map into a real job (printed to PDF here, in place of a printer).
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "framework/CCmdTarget.h"
#include "framework/CCmdUI.h"
#include "platform/CDC.h"
#include "framework/CDocumentHost.h"
#include "framework/CPrintSetupDialog.h"
#include "model/CQuarnelDoc.h"
#include "model/CPrintPageInfo.h"
#include "support/FakeTextMetrics.h"
#include "view/QN_PrintJob.h"
#include "resources/QN_ResourceIds.h"
#include "support/FakeUserInterface.h"
#include "view/CQuarnelView.h"

namespace {

// Sends the view's print commands through to finished PDF files and judges them by what reaches
// the disk: the number of pages, the paper size, or no file at all. The fixture builds a document,
// its host and a view on fake text metrics, and a printer choice hook takes the place of the print
// dialog and points the job at a file in a temporary folder. The tests then size the diagram with
// one long stratum, so that the page count follows from paper and margins. Where a real dialog
// opens, a timer armed beforehand answers it from inside its modal loop.
int PdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    // Anything without the PDF signature counts as -1, which no expected page count can match.
    if (!pdf.startsWith("%PDF"))
        return -1;
    int pages = 0;
    // Latin-1 maps each byte to one character, so binary streams in the file do no harm. The [^s]
    // leaves out the /Pages tree node, which would otherwise count as a page.
    auto it = QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")).globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        it.next();
        ++pages;
    }
    return pages;
}

// The host owns the document and doc is only a borrowed pointer into it, valid until the host
// goes. The view is owned separately.
struct PrintCommandFixture : ::testing::Test
{
    FakeTextMetrics metrics;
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
        // Set before the document and the view exist, so that everything they measure uses the
        // fake metrics and page counts do not depend on installed fonts.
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
        // The view goes before the host whose document it shows, and the default metrics are
        // restored only when neither is left to use them.
        view.reset();
        host.reset();
        CTextMetricsSource::SetDefault(previousMetrics);
    }
    // The job's printer becomes a PDF file (Letter unless another paper is given); accept false
    // cancels as the dialog would.
    void ChoosePdf(bool accept, QPageSize::PageSizeId paper = QPageSize::Letter)
    {
        // The hook outlives this call, so accept and paper are captured by value. It also counts
        // its calls and notes the direct flag for the tests to check.
        QN_SetPrinterChoice([this, accept, paper](QPrinter& printer, bool bDirect) {
            ++choices;
            lastDirect = bDirect;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setResolution(300);
            printer.setPageLayout(QPageLayout(QPageSize(paper), QPageLayout::Portrait,
                                              QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
            return accept;
        });
    }
    // A stratum on level 0 whose right end reaches about x logical units.
    void WideStratum(int32_t x)
    {
        // Takes one label character per cell and leaves five cells for the rest of the box. If a
        // cell were 10 units wide, 9000 units would be 900 cells and a label of 895 letters. The
        // label has at least one letter, however small x is.
        const int cells = x / view->GetCellWidth();
        std::string label(std::max(1, cells - 5), 'a');
        // A failure here returns from this helper only; the calling test goes on.
        ASSERT_NE(doc->CreateStratum(QN_Place{0, 1}, QN_TEXT_LABEL, label, std::string(), true), nullptr);
        // The new stratum has changed the document's width, and the view's bands have to follow
        // before anything is printed.
        view->RecalcBands(doc->m_nWidth, doc->m_nLevels);
    }
};

}  // namespace

TEST_F(PrintCommandFixture, PrintCommandsPrintTheDiagramIntoTheChosenPrinter)
{
    // 1000 units are one inch. Letter paper leaves 8.5 - 2 = 6.5 inches between the margins, so 9
    // inches need two columns.
    WideStratum(9000);  // wider than one page inside the margins: two pages
    for (unsigned id : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT}) {
        SCOPED_TRACE(id);
        // Without this the second command could pass on the file left by the first.
        QFile::remove(path);
        ChoosePdf(true);
        choices = 0;
        EXPECT_TRUE(view->OnCmdMsg(id, CN_COMMAND, nullptr));
        EXPECT_EQ(choices, 1);
        EXPECT_EQ(lastDirect, id == ID_FILE_PRINT_DIRECT);
        EXPECT_EQ(PdfPageCount(path), 2);
    }
}

// The printer is already set to the file when the choice is refused, so a missing file shows that
// the job did not start before the answer.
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
        // Both flags are needed: the first tells that a handler really set the state, the second
        // that it set it to enabled.
        EXPECT_TRUE(cmd.m_bEnableChanged && cmd.m_bEnabled) << id;
    }
}

TEST_F(PrintCommandFixture, PrintPreviewOpensThePreviewOfTheDiagram)
{
    WideStratum(2000);
    bool sawPreview = false;
    // The command blocks until the preview closes, so the timer has to be armed first; it fires
    // inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
            sawPreview = true;
            preview->reject();
        } else if (modal) {
            // Closes any other modal window, so that the test fails on sawPreview instead of
            // hanging.
            modal->close();
        }
    });
    EXPECT_TRUE(view->OnCmdMsg(ID_FILE_PRINT_PREVIEW, CN_COMMAND, nullptr));
    EXPECT_TRUE(sawPreview);
}

// ----- a machine without a printer, long jobs, margins without room, the job's own paper -----

TEST_F(PrintCommandFixture, PagesAreCountedOnThePaperTheJobPrintsOn)
{
    // 12.8 inches wide: two columns of 6.5 inches on the screen's Letter page counted before the
    // dialog, three of 6.27 inches on the A4 paper the job prints on.
    WideStratum(12800);
    ChoosePdf(true, QPageSize::A4);
    EXPECT_EQ(QN_FilePrint(*view, false), QN_PrintResult::Printed);
    // 12.8 / 6.5 = 1.97 makes two columns and 12.8 / 6.27 = 2.04 makes three, so a count taken on
    // the wrong paper shows up as 2.
    EXPECT_EQ(PdfPageCount(path), 3);
    EXPECT_TRUE(ui.m_boxes.empty());
}

TEST_F(PrintCommandFixture, AJobOfMoreThanAHundredPagesAsksFirst)
{
    // Margins that leave 0.06 inch of the Letter page's width: 9 inches of diagram make 150
    // columns.
    doc->m_PageInfo.SetMargins(1, 4.22, 1, 4.22, 0x0F, MEASURE_INCH);
    WideStratum(9000);
    ChoosePdf(true);
    ui.m_nBoxResult = IDNO;
    ui.m_boxes.clear();
    // The question comes on the direct print too, and No counts as a cancel, not as a failure.
    EXPECT_EQ(QN_FilePrint(*view, true), QN_PrintResult::Cancelled);
    ASSERT_EQ(ui.m_boxes.size(), 1u);
    EXPECT_NE(ui.m_boxes[0].text.find("pages. Do you want to print all of them?"), std::string::npos) << ui.m_boxes[0].text;
    EXPECT_FALSE(QFile::exists(path));
    // Answered Yes, the job prints every page.
    ui.m_nBoxResult = IDYES;
    EXPECT_EQ(QN_FilePrint(*view, true), QN_PrintResult::Printed);
    // Takes the number that follows "on " in the question. The stratum's width is only
    // approximate, so the test compares the PDF with the count the user was told, not with a fixed
    // 150.
    const int count = std::stoi(ui.m_boxes.back().text.substr(ui.m_boxes.back().text.find("on ") + 3));
    EXPECT_GT(count, int(QN_PRINT_ASK_PAGES));
    EXPECT_EQ(PdfPageCount(path), count);
}

TEST_F(PrintCommandFixture, MarginsWithoutRoomAreRefusedBeforeAnyPage)
{
    WideStratum(2000);
    // The values are top, left, bottom and right in inches. The first set takes 4.5 + 4.5 = 9 of
    // 8.5 inches across, the second 6 + 5.5 = 11.5 of 11 down.
    for (auto [top, left, bottom, right] : {std::array<double, 4>{1, 4.5, 1, 4.5}, std::array<double, 4>{6, 1, 5.5, 1}}) {
        doc->m_PageInfo.SetMargins(top, left, bottom, right, 0x0F, MEASURE_INCH);
        ChoosePdf(true);
        ui.m_boxes.clear();
        EXPECT_EQ(QN_FilePrint(*view, true), QN_PrintResult::Failed);
        ASSERT_EQ(ui.m_boxes.size(), 1u);
        // rfind with position 0 looks only at the start of the text, so a result of 0 means the
        // message begins this way.
        EXPECT_EQ(ui.m_boxes[0].text.rfind("The page margins leave no room for the diagram on the Letter", 0), 0u)
            << ui.m_boxes[0].text;
        EXPECT_NE(ui.m_boxes[0].text.find("paper (21.6 x 27.9 cm)"), std::string::npos);
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST_F(PrintCommandFixture, WithoutAPrinterTheDirectPrintAndAnUnknownPrinterFailWithAMessage)
{
    WideStratum(2000);
    // No printer choice is installed in this test, so the job has to look for the named printer
    // itself.
    EXPECT_EQ(QN_FilePrint(*view, true, nullptr, "No Such Printer"), QN_PrintResult::Failed);
    ASSERT_EQ(ui.m_boxes.size(), 1u);
    EXPECT_EQ(ui.m_boxes[0].text, "There is no printer named No Such Printer.");
    // The command line's UTF-8 name, shown in the message's own code page.
    EXPECT_EQ(QN_FilePrint(*view, true, nullptr, "Drucker K\xC3\xBC" "che"), QN_PrintResult::Failed);
    // The two UTF-8 bytes C3 BC become the single byte FC. The literal is split because the c of
    // "che" would otherwise be read as part of the hex number.
    EXPECT_EQ(ui.m_boxes.back().text, "There is no printer named Drucker K\xFC" "che.");
    // Leaves one box in the list, so that the next failure becomes the second.
    ui.m_boxes.pop_back();
    // With a printer installed, the direct print below would put the diagram on real paper.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    EXPECT_EQ(QN_FilePrint(*view, true), QN_PrintResult::Failed);
    ASSERT_EQ(ui.m_boxes.size(), 2u);
    // The direct print shows no dialog: the message does not send the user to one.
    EXPECT_EQ(ui.m_boxes[1].text.rfind("No printer is installed", 0), 0u) << ui.m_boxes[1].text;
    EXPECT_EQ(ui.m_boxes[1].text.find("in the print dialog"), std::string::npos) << ui.m_boxes[1].text;
}

TEST_F(PrintCommandFixture, ThePrintDialogOffersAPdfFileOnThePaperOfPrintSetup)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    // Print Setup without a printer: the paper of PDF output.
    CPrintSetupDialog setup(QN_SetupPrinter());
    const int a5 = setup.PaperList()->findData(int(QPageSize::A5));
    ASSERT_GE(a5, 0);
    setup.PaperList()->setCurrentIndex(a5);
    setup.Landscape()->setChecked(true);
    // Accepting writes the paper and the orientation into the shared setup printer, from which the
    // later print job takes its page.
    setup.accept();
    EXPECT_EQ(QN_SetupPrinter().pageLayout().pageSize().id(), QPageSize::A5);

    WideStratum(2000);
    bool sawPdfEntry = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Qt's own print dialog gives these children fixed object names. If either is not found,
        // sawPdfEntry stays false and the check after the print fails.
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (printers && file) {
            const int pdf = printers->findText(QStringLiteral("PDF"), Qt::MatchContains);
            sawPdfEntry = pdf >= 0;
            printers->setCurrentIndex(pdf);
            file->setText(path);
            if (QString shots = qEnvironmentVariable("QUARNEL_SCREENSHOT_DIR"); !shots.isEmpty())
                dialog->grab().save(QDir(shots).filePath(QStringLiteral("print-dialog-without-printer.png")));
        }
        dialog->accept();
    });
    EXPECT_EQ(QN_FilePrint(*view, false), QN_PrintResult::Printed);
    EXPECT_TRUE(sawPdfEntry);
    EXPECT_EQ(PdfPageCount(path), 1);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A5 landscape: 595 x 420 points.
    const QByteArray bytes = pdf.readAll();
    const qsizetype box = bytes.indexOf("/MediaBox");
    ASSERT_GE(box, 0);
    // A5 is 148 x 210 mm, or about 420 x 595 points at 72 to the inch; landscape puts the longer
    // side first.
    EXPECT_TRUE(bytes.mid(box, 40).startsWith("/MediaBox [0 0 595.000000 420.000000]")) << bytes.mid(box, 40).toStdString();
    // The setup printer is shared by the whole program, so A5 landscape would otherwise carry over
    // into later tests.
    QN_SetupPrinter().setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
}
