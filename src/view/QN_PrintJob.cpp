/*
 * Drives a diagram view's printing handlers over a QPainter, for paper, PDF and preview.
 * QN_FilePrint settles on a printer and hands it to Run, where Prepare counts the pages and may
 * ask the user before QN_RunPrintJob paints them. The preview prepares once before its dialog
 * opens and again at each repaint, since the paper can change meanwhile. The CPrintInfo filled
 * while counting must be the one given to QN_RunPrintJob, as it carries the page range.
 */
#include "view/QN_PrintJob.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "framework/CWinApp.h"
#include "framework/Cp1252.h"
#include "model/QN_UserInterface.h"
#include "printing/CPrintInfo.h"
#include "framework/CPrinterDC.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"
#include "view/CQuarnelView.h"

namespace {

// Returned by reference, so that QN_SetPrinterChoice replaces the same object QN_FilePrint tests
// and calls. As a local static it is constructed at the first call.
std::function<bool(QPrinter&, bool)>& PrinterChoice()
{
    static std::function<bool(QPrinter&, bool)> choice;
    return choice;
}

void Report(unsigned nID, std::initializer_list<std::string_view> inserts, unsigned nStyle = MB_OK | MB_ICONEXCLAMATION)
{
    QN_UI().MessageBox(QN_FormatString(nID, inserts), nStyle, nID);
}

// Takes millimetres and keeps one decimal: 297 gives "29.7", 215.9 gives "21.6".
std::string Centimetres(double mm)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", mm / 10.0);
    return text;
}

// What a message calls the printer of a job: its name, or the file it writes.
std::string PrinterText(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return QN_ToCp1252(printer.outputFileName());
    return QN_ToCp1252(printer.printerName());
}

// The paper, orientation and printer chosen with File > Print Setup.
void StartFromSetup(QPrinter& printer)
{
    const QPrinter& setup = QN_SetupPrinter();
    // A setup printer the system no longer knows is passed over; its page layout is still taken
    // below.
    if (!setup.printerName().isEmpty() && !QPrinterInfo::printerInfo(setup.printerName()).isNull())
        printer.setPrinterName(setup.printerName());
    printer.setPageLayout(setup.pageLayout());
}

// Counts the pages on the job's printer and asks before a long job.
QN_PrintResult Prepare(CQuarnelView& view, QPrinter& printer, CPrintInfo& info)
{
    // Counting needs the printer's capabilities and no painter, so no job has started if the user
    // declines.
    CMeasureDC measure(CPrinterDC::CapsOf(printer));
    if (!QN_PreparePrintInfo(view, info, &measure)) {
        const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter);
        Report(IDS_PRINT_NO_ROOM, {QN_ToCp1252(printer.pageLayout().pageSize().name()),
                                   Centimetres(paper.width()), Centimetres(paper.height())});
        return QN_PrintResult::Failed;
    }
    // Exactly 100 pages go through unasked, 101 ask; an answer other than Yes cancels.
    if (info.GetMaxPage() > QN_PRINT_ASK_PAGES &&
        QN_UI().MessageBox(QN_FormatString(IDS_PRINT_MANY_PAGES, {std::to_string(info.GetMaxPage())}),
                           MB_YESNO | MB_ICONQUESTION, IDS_PRINT_MANY_PAGES) != IDYES)
        return QN_PrintResult::Cancelled;
    // Here Printed means "go on": Run compares against it before it starts the job.
    return QN_PrintResult::Printed;
}

QN_PrintResult Run(CQuarnelView& view, QPrinter& printer)
{
    CPrintInfo info;
    if (QN_PrintResult prepared = Prepare(view, printer, info); prepared != QN_PrintResult::Printed)
        return prepared;
    // Prepare has already reported its own failures, so this message covers just a printer that
    // would not start.
    if (QN_RunPrintJob(view, printer, info) < 0) {
        Report(IDS_PRINT_FAILED, {PrinterText(printer)});
        return QN_PrintResult::Failed;
    }
    return QN_PrintResult::Printed;
}

}  // namespace

bool QN_PreparePrintInfo(CQuarnelView& view, CPrintInfo& info, CDC* pMeasureDC)
{
    // Owns the fallback context until the function returns, because pMeasureDC may point into it.
    std::unique_ptr<CMeasureDC> measure;
    if (!pMeasureDC) {
        QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (!defaultPrinter.isNull())
            measure = std::make_unique<CMeasureDC>(CPrinterDC::CapsOf(QPrinter(defaultPrinter, QPrinter::HighResolution)));
        else
            measure = std::make_unique<CMeasureDC>(CMeasureDC::ScreenLetterPage());
        pMeasureDC = measure.get();
    }
    const bool bRoom = view.OnPreparePrinting(&info, pMeasureDC);
    // The range is filled in after the view has counted, and also when there is no room, so
    // callers must test the result before using it.
    info.m_nMinPage = 1;
    info.m_nFromPage = 1;
    info.m_nToPage = info.GetMaxPage();
    return bRoom;
}

int QN_RunPrintJob(CQuarnelView& view, QPrinter& printer, CPrintInfo& info)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return -1;
    {
        // The context lives for this step alone; each page below gets a new one and must have its
        // mapping prepared again.
        CPrinterDC dc(painter, printer);
        view.PreparePrinterDC(&dc);
        view.OnBeginPrinting(&dc, &info);
    }
    // The requested range is cut to the pages that exist: from 3 to 8 with 5 pages prints 3, 4 and
    // 5 and returns 3. An empty range returns 0, with the begin and end handlers still called.
    const unsigned first = std::max(info.m_nFromPage, info.m_nMinPage);
    const unsigned last = std::min(info.m_nToPage, info.GetMaxPage());
    int printed = 0;
    for (unsigned page = first; page <= last; ++page) {
        // Starting the painter already opened the first page; a call before it would put out a
        // blank sheet.
        if (page > first)
            printer.newPage();
        CPrinterDC dc(painter, printer);
        view.PreparePrinterDC(&dc);
        info.m_nCurPage = page;
        // The printable area in device pixels, turned into logical units; this relies on the
        // mapping PreparePrinterDC has just set.
        CRect draw(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        dc.DPtoLP(&draw);
        info.m_rectDraw = draw;
        view.OnPrint(&dc, &info);
        ++printed;
    }
    {
        // The end handler runs while the painter is still active; painter.end() then closes the
        // job.
        CPrinterDC dc(painter, printer);
        view.OnEndPrinting(&dc, &info);
    }
    painter.end();
    return printed;
}

void QN_SetPrinterChoice(std::function<bool(QPrinter&, bool bDirect)> choose) { PrinterChoice() = std::move(choose); }

QPrinter& QN_SetupPrinter()
{
    if (CWinApp* app = AfxGetApp())
        return *app->GetPrinter();
    // Without an application object all callers share this one printer, so settings made on it
    // last as long as the process.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

std::string QN_MarginsRoomMessage(const QPrinter& printer, double top, double left, double bottom, double right)
{
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    // Margins are in centimetres, the paper in millimetres. The sums must be strictly smaller: on
    // paper 210 mm wide, left plus right of 20.9 leaves room and 21.0 does not.
    if (left + right < paper.width() / 10.0 && top + bottom < paper.height() / 10.0)
        return std::string();
    return QN_FormatString(IDS_PRINT_NO_ROOM, {QN_ToCp1252(printer.pageLayout().pageSize().name()),
                                               Centimetres(paper.width()), Centimetres(paper.height())});
}

QN_PrintResult QN_FilePrint(CQuarnelView& view, bool bDirect, QWidget* pParent, const std::string& printerName)
{
    QPrinter printer(QPrinter::HighResolution);
    // An installed choice replaces the setup printer, the name and the dialog, but Run still
    // counts the pages and asks about a long job.
    if (PrinterChoice()) {
        if (!PrinterChoice()(printer, bDirect))
            return QN_PrintResult::Cancelled;
        return Run(view, printer);
    }
    StartFromSetup(printer);
    if (!printerName.empty()) {
        // The name comes from the command line or the shell: the system's text, UTF-8.
        const QString name = QString::fromStdString(printerName);
        // An unknown name fails instead of falling back to the default, so the pages do not come
        // out on a printer nobody asked for.
        if (QPrinterInfo::printerInfo(name).isNull()) {
            Report(IDS_PRINT_UNKNOWN_PRINTER, {QN_ToCp1252(name)});
            return QN_PrintResult::Failed;
        }
        printer.setPrinterName(name);
    } else if (printer.printerName().isEmpty() || QPrinterInfo::printerInfo(printer.printerName()).isNull()) {
        // If there is no default either, the decision waits until after the dialog, where the user
        // can still pick a printer or a PDF file.
        const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (!defaultPrinter.isNull())
            printer.setPrinterName(defaultPrinter.printerName());
    }
    if (!bDirect) {
        QPrintDialog dialog(&printer, pParent);
        // All pages, no selection; printing into a PDF file is offered, and is the only choice
        // on a machine without a printer.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        if (dialog.exec() != QDialog::Accepted)
            return QN_PrintResult::Cancelled;
    }
    // Qt may select PDF output by itself when no printer is installed, so the format alone proves
    // nothing; a file name must be set too.
    const bool bFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    if (!bFile && (printer.printerName().isEmpty() || QPrinterInfo::printerInfo(printer.printerName()).isNull())) {
        // Printers may be installed with none of them the default one.
        // Without a dialog (-p, the shell's print request) the print dialog's PDF output is no way out.
        const unsigned none = bDirect ? IDS_PRINT_NO_PRINTER_DIRECT : IDS_PRINT_NO_PRINTER;
        Report(QPrinterInfo::availablePrinterNames().isEmpty() ? none : IDS_PRINT_NO_DEFAULT_PRINTER, {});
        return QN_PrintResult::Failed;
    }
    return Run(view, printer);
}

void QN_FilePrintPreview(CQuarnelView& view, QWidget* pParent)
{
    QPrinter printer(QPrinter::HighResolution);
    StartFromSetup(printer);
    {
        // Lack of room and the long-job question are settled before the window opens. This info is
        // then dropped, as the repaint handler makes its own.
        CPrintInfo info;
        if (Prepare(view, printer, info) != QN_PrintResult::Printed)
            return;
    }
    QPrintPreviewDialog preview(&printer, pParent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&view](QPrinter* pPrinter) {
        // The pages of the paper the preview shows now; none when its margins leave no room.
        CPrintInfo info;
        CMeasureDC measure(CPrinterDC::CapsOf(*pPrinter));
        // Calls the counting step directly rather than Prepare, so that a repaint raises no
        // message box or question.
        if (!QN_PreparePrintInfo(view, info, &measure))
            return;
        // Set before the job runs, so that the view's handlers can tell a preview from real
        // printing.
        info.m_bPreview = true;
        QN_RunPrintJob(view, *pPrinter, info);
    });
    preview.exec();
}
