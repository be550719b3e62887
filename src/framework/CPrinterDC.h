// CPrinterDC: the drawing context of one printed page of a QPrinter, with what a printer
// driver tells about its paper: the whole sheet in pixels and where the printable area starts.
// CMeasureDC: a context that only answers for a device (a printer before a job, or a page of
// the screen), for measuring pages without drawing.
#pragma once

#include "framework/CPainterDC.h"

class QPrinter;

class CPrinterDC : public CPainterDC
{
public:
    CPrinterDC(QPainter& painter, const QPrinter& printer);
    static CDeviceCaps CapsOf(const QPrinter& printer);
};

class CMeasureDC : public CDC
{
public:
    explicit CMeasureDC(const CDeviceCaps& caps) : CDC(caps) {}
    // The screen's stand-in for a missing printer: an 8.5 x 11 inch page at the screen's resolution.
    static CDeviceCaps ScreenLetterPage();

    bool Rectangle(const CRect&) override { return true; }
    bool RoundRect(const CRect&, CPoint) override { return true; }
    bool Polygon(const CPoint*, int) override { return true; }
    COLORREF SetPixel(int32_t, int32_t, COLORREF c) override { return c; }
    bool ExtTextOut(int32_t, int32_t, unsigned, const CRect*, std::string_view) override { return true; }
    void DrawFocusRect(const CRect&) override {}
    bool GetClipBox(CRect* pRect) const override;
    void IntersectClipRect(const CRect&) override {}

protected:
    void DrawLine(CPoint, CPoint) override {}
    void DoFillRect(const CRect&, COLORREF) override {}
};
