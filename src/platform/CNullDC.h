// A device context that draws nothing: the base of the contexts that only measure (text,
// pages, a window's units) and answer for a device. The clip box stays for each of them to
// say.
#pragma once

#include "platform/CDC.h"

class CNullDC : public CDC
{
public:
    using CDC::CDC;

    bool Rectangle(const CRect&) override { return true; }
    bool RoundRect(const CRect&, CPoint) override { return true; }
    bool Polygon(const CPoint*, int) override { return true; }
    COLORREF SetPixel(int32_t, int32_t, COLORREF color) override { return color; }
    bool ExtTextOut(int32_t, int32_t, unsigned, const CRect*, std::string_view) override { return true; }
    void DrawFocusRect(const CRect&) override {}
    void IntersectClipRect(const CRect&) override {}

protected:
    void DrawLine(CPoint, CPoint) override {}
    void DoFillRect(const CRect&, COLORREF) override {}
};
