// Printing a diagram view: File > Print (with the print dialog), the shell's direct print (on
// the default printer, no dialog) and File > Print Preview. The first page count is taken on
// the default printer (or an 8.5 x 11 inch page of the screen) before any dialog; the job then
// recounts on its own printer and prints the pages of the range that still exist.
#pragma once

#include <functional>

class CQuarnelView;
class QPrinter;
class QWidget;
class CDC;
struct CPrintInfo;

// The print info of a new job: the range 1 to the first page count.
void QN_PreparePrintInfo(CQuarnelView& view, CPrintInfo& info, CDC* pMeasureDC);
// Runs the job on the printer; the number of pages printed, -1 when the printer cannot start.
int QN_RunPrintJob(CQuarnelView& view, QPrinter& printer, CPrintInfo& info);
// File > Print; bDirect prints on the default printer without the dialog. False when nothing
// was printed (cancelled, or no printer could start).
bool QN_FilePrint(CQuarnelView& view, bool bDirect, QWidget* pParent = nullptr);
void QN_FilePrintPreview(CQuarnelView& view, QWidget* pParent = nullptr);

// Stands in for the choice of printer (the default printer, and the print dialog unless direct)
// of QN_FilePrint: it sets the printer up, or returns false to cancel. Tests print to PDF with it;
// an empty function restores the normal choice.
void QN_SetPrinterChoice(std::function<bool(QPrinter&, bool bDirect)> choose);
