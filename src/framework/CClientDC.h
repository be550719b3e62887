// CClientDC: a device context of a window that draws nothing: for measuring text and for
// converting between the window's pixels and a view's logical units outside painting (Qt
// paints widgets only in their paint events). Its device is the window: resolution and size.
#pragma once

#include "platform/CDC.h"

class QWidget;

class CClientDC : public CDC
{
public:
    explicit CClientDC(const QWidget* pWidget);

    bool Rectangle(const CRect&) override { return true; }
    bool RoundRect(const CRect&, CPoint) override { return true; }
    bool Polygon(const CPoint*, int) override { return true; }
    COLORREF SetPixel(int32_t, int32_t, COLORREF color) override { return color; }
    bool ExtTextOut(int32_t, int32_t, unsigned, const CRect*, std::string_view) override { return true; }
    void DrawFocusRect(const CRect&) override {}
    bool GetClipBox(CRect* pRect) const override;
    void IntersectClipRect(const CRect&) override {}

protected:
    void DrawLine(CPoint, CPoint) override {}
    void DoFillRect(const CRect&, COLORREF) override {}
};
