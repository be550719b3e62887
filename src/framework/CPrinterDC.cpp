/*
 * Gives printing and measuring contexts their page metrics, from a printer's page layout or from a
 * letter-size page at screen resolution.
 */
#include "framework/CPrinterDC.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>

CDeviceCaps CPrinterDC::CapsOf(const QPrinter& printer)
{
    CDeviceCaps caps = CPainterDC::CapsOf(&printer);
    const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Offsets run from the paper's corner to the printable area: paper left 0 and page left 100
    // give physicalOffsetX 100.
    caps.physicalWidth = paper.width();
    caps.physicalHeight = paper.height();
    caps.physicalOffsetX = page.left() - paper.left();
    caps.physicalOffsetY = page.top() - paper.top();
    caps.horzRes = page.width();
    caps.vertRes = page.height();
    return caps;
}

CPrinterDC::CPrinterDC(QPainter& painter, const QPrinter& printer) : CPainterDC(painter)
{
    m_caps = CapsOf(printer);
    SetPrinting(true);
}

CDeviceCaps CMeasureDC::ScreenLetterPage()
{
    CDeviceCaps caps;
    // With no primary screen, the default dpi of CDeviceCaps stays in use.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        caps.dpiX = static_cast<int32_t>(screen->logicalDotsPerInchX());
        caps.dpiY = static_cast<int32_t>(screen->logicalDotsPerInchY());
    }
    // At 96 dpi the page is 816 by 1056 pixels; fractions are cut off.
    caps.horzRes = static_cast<int32_t>(caps.dpiX * 8.5);
    caps.vertRes = static_cast<int32_t>(caps.dpiY * 11.0);
    return caps;
}

bool CMeasureDC::GetClipBox(CRect* pRect) const
{
    CRect r(0, 0, m_caps.horzRes, m_caps.vertRes);
    DPtoLP(&r);
    // A y-up mapping leaves top and bottom swapped after DPtoLP.
    r.NormalizeRect();
    *pRect = r;
    return true;
}
