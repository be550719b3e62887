// The device context over a QPainter: the screen views, the navigator, bitmaps (QImage) and
// printers draw through it. It maps every logical coordinate to device pixels itself, with
// the context's integer rounding, and draws with the painter's transform left alone: a y-up
// transform on the painter would turn text upside down and thin out one-unit pens.
//
// The painter's coordinates count as device pixels. The drawable area starts as the device
// (or the given paint-event rectangle) and only narrows with IntersectClipRect.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

#include "platform/CDC.h"

class QPainter;
class QPaintDevice;

class CPainterDC : public CDC
{
public:
    // pDeviceClip: the area to be painted (a paint event's rectangle), none for the whole device.
    explicit CPainterDC(QPainter& painter, const QRect* pDeviceClip = nullptr);
    ~CPainterDC() override;

    // The capabilities of a paint device (resolution, size in pixels and millimetres).
    static CDeviceCaps CapsOf(const QPaintDevice* pDevice);
    static QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

    QPainter& GetPainter() { return m_painter; }

    bool Rectangle(const CRect& r) override;
    bool RoundRect(const CRect& r, CPoint ellipse) override;
    bool Polygon(const CPoint* pts, int nCount) override;
    COLORREF SetPixel(int32_t x, int32_t y, COLORREF color) override;
    bool ExtTextOut(int32_t x, int32_t y, unsigned nOptions, const CRect* pRect, std::string_view text) override;
    void DrawFocusRect(const CRect& r) override;
    bool GetClipBox(CRect* pRect) const override;
    void IntersectClipRect(const CRect& r) override;

protected:
    void DrawLine(CPoint from, CPoint to) override;
    void DoFillRect(const CRect& r, COLORREF color) override;

private:
    QRect ToDevice(const CRect& r) const;  // normalized, right and bottom exclusive
    void ApplyPen();
    void ApplyBrush();
    const QFont& CurrentQFont();

    QPainter& m_painter;
    QRect m_clip;  // the drawable area in device pixels
    LOGFONT m_cachedLogFont{};
    QFont m_cachedFont;
    bool m_bFontCached = false;
};
