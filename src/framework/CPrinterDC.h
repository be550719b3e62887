// CPrinterDC: the drawing context of one printed page of a QPrinter, with what a printer
// driver tells about its paper: the whole sheet in pixels and where the printable area starts.
// CMeasureDC: a context that only answers for a device (a printer before a job, or a page of
// the screen), for measuring pages without drawing.
#pragma once

#include "framework/CPainterDC.h"
#include "platform/CNullDC.h"

class QPrinter;

class CPrinterDC : public CPainterDC
{
public:
    CPrinterDC(QPainter& painter, const QPrinter& printer);
    static CDeviceCaps CapsOf(const QPrinter& printer);
};

class CMeasureDC : public CNullDC
{
public:
    explicit CMeasureDC(const CDeviceCaps& caps) : CNullDC(caps) {}
    // The screen's stand-in for a missing printer: an 8.5 x 11 inch page at the screen's resolution.
    static CDeviceCaps ScreenLetterPage();

    bool GetClipBox(CRect* pRect) const override;
};
