// Printing a diagram view: File > Print (with the print dialog), the direct print of the shell
// and the command line (no dialog, on the default printer or a named one) and File > Print
// Preview. The pages are counted on the printer the job uses, after the print dialog; the
// printer starts from the application's printer of File > Print Setup (paper and orientation).
// A job that cannot print says why in a message box; a job of more than a hundred pages asks
// first.
#pragma once

#include <functional>
#include <string>

class CQuarnelView;
class QPrinter;
class QWidget;
class CDC;
struct CPrintInfo;

// The print info of a new job: the range 1 to the page count on the measuring context (the
// default printer's, or an 8.5 x 11 inch page of the screen, when none is given). False when the
// margins leave no room on the page.
bool QN_PreparePrintInfo(CQuarnelView& view, CPrintInfo& info, CDC* pMeasureDC);
// Runs the job on the printer; the number of pages printed, -1 when the printer cannot start.
int QN_RunPrintJob(CQuarnelView& view, QPrinter& printer, CPrintInfo& info);

enum class QN_PrintResult
{
    Printed,
    Cancelled,  // the print dialog or the question about a long job was answered so
    Failed,     // nothing printed; a message said why
};
// File > Print; bDirect prints without the dialog, on the printer named (UTF-8, as the command
// line gives it; empty: the default one).
QN_PrintResult QN_FilePrint(CQuarnelView& view, bool bDirect, QWidget* pParent = nullptr,
                            const std::string& printerName = std::string());
void QN_FilePrintPreview(CQuarnelView& view, QWidget* pParent = nullptr);

// Jobs with more pages than this ask before they start.
inline constexpr unsigned QN_PRINT_ASK_PAGES = 100;

// The message that the margins (in centimetres) leave no printable width or height on the
// printer's paper, or an empty text when they leave room.
std::string QN_MarginsRoomMessage(const QPrinter& printer, double top, double left, double bottom, double right);
// The printer whose paper the page setup and the jobs start from: the application's.
QPrinter& QN_SetupPrinter();

// Stands in for the choice of printer (the default printer, and the print dialog unless direct)
// of QN_FilePrint: it sets the printer up, or returns false to cancel. Tests print to PDF with it;
// an empty function restores the normal choice.
void QN_SetPrinterChoice(std::function<bool(QPrinter&, bool bDirect)> choose);
