/*
 * Drives a view through its printing callbacks, for paper and preview alike. QN_PreparePrintInfo
 * has the view count its pages on a measuring device, and QN_RunPrintJob then paints them with one
 * QPainter held open for the whole job. A CPrintInfo carries range, current page and drawing area
 * between the two, so preparing must come first.
 */
#include "printing/qt/QN_PrintJob.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <memory>
#include <utility>

#include "printing/CPrintInfo.h"
#include "printing/qt/CPrinterDC.h"
#include "view/CQuarnelView.h"

void QN_PreparePrintInfo(CQuarnelView& view, CPrintInfo& info, CDC* pMeasureDC)
{
    // Declared at function scope so that the device pMeasureDC may point to lives through
    // OnPreparePrinting.
    std::unique_ptr<CMeasureDC> measure;
    std::unique_ptr<QPrinter> printer;
    if (!pMeasureDC) {
        QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (!defaultPrinter.isNull()) {
            printer = std::make_unique<QPrinter>(defaultPrinter, QPrinter::HighResolution);
            measure = std::make_unique<CMeasureDC>(CPrinterDC::CapsOf(*printer));
        } else {
            measure = std::make_unique<CMeasureDC>(CMeasureDC::ScreenLetterPage());
        }
        pMeasureDC = measure.get();
    }
    view.OnPreparePrinting(&info, pMeasureDC);
    info.m_nMinPage = 1;
    info.m_nFromPage = 1;
    // Read only now, after the view has had its chance to set the page count.
    info.m_nToPage = info.GetMaxPage();
}

int QN_RunPrintJob(CQuarnelView& view, QPrinter& printer, CPrintInfo& info)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return -1;
    {
        CPrinterDC dc(painter, printer);
        view.PreparePrinterDC(&dc);
        view.OnBeginPrinting(&dc, &info);
    }
    // OnBeginPrinting may have changed the page count, so the range is clamped after it: with 1 to
    // 5 asked for and 3 pages left, last is 3. If first exceeds last, no page prints and the
    // result is 0.
    const unsigned first = std::max(info.m_nFromPage, info.m_nMinPage);
    const unsigned last = std::min(info.m_nToPage, info.GetMaxPage());
    int printed = 0;
    for (unsigned page = first; page <= last; ++page) {
        // QPainter::begin has already opened the first page; a call there would leave a blank
        // sheet.
        if (page > first)
            printer.newPage();
        CPrinterDC dc(painter, printer);
        // Each page gets a new DC, so it is prepared again, and before DPtoLP, which converts
        // through the DC's mapping.
        view.PreparePrinterDC(&dc);
        info.m_nCurPage = page;
        CRect draw(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        dc.DPtoLP(&draw);
        info.m_rectDraw = draw;
        view.OnPrint(&dc, &info);
        ++printed;
    }
    {
        CPrinterDC dc(painter, printer);
        view.OnEndPrinting(&dc, &info);
    }
    painter.end();
    return printed;
}

namespace {
std::function<bool(QPrinter&, bool)>& PrinterChoice()
{
    static std::function<bool(QPrinter&, bool)> choice;
    return choice;
}
}  // namespace

void QN_SetPrinterChoice(std::function<bool(QPrinter&, bool bDirect)> choose) { PrinterChoice() = std::move(choose); }

bool QN_FilePrint(CQuarnelView& view, bool bDirect, QWidget* pParent)
{
    CPrintInfo info;
    QN_PreparePrintInfo(view, info, nullptr);
    if (PrinterChoice()) {
        QPrinter printer(QPrinter::HighResolution);
        if (!PrinterChoice()(printer, bDirect))
            return false;
        // Both -1 (no start) and 0 (no pages) become false.
        return QN_RunPrintJob(view, printer, info) > 0;
    }
    QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    QPrinter printer(QPrinter::HighResolution);
    if (!defaultPrinter.isNull())
        printer.setPrinterName(defaultPrinter.printerName());
    if (!bDirect) {
        QPrintDialog dialog(&printer, pParent);
        // All pages: no page numbers, no print to file, no selection.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    return QN_RunPrintJob(view, printer, info) > 0;
}

void QN_FilePrintPreview(CQuarnelView& view, QWidget* pParent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, pParent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&view](QPrinter* pPrinter) {
        // The dialog can ask for a repaint repeatedly, for instance after a paper change, so each
        // pass counts afresh. The view is captured by reference, which holds because exec blocks
        // until the dialog closes.
        CPrintInfo info;
        QN_PreparePrintInfo(view, info, nullptr);
        info.m_bPreview = true;
        QN_RunPrintJob(view, *pPrinter, info);
    });
    preview.exec();
}
