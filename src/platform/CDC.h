// CDC: the device context every drawing routine of the program paints through: the screen
// views, the navigator, bitmaps, printers and the metafile writers. It holds what the
// platform's device context holds — the mapping from logical to device units, the selected
// pen, brush and font, text colour, background colour and mode, text alignment and the
// current position — and declares the drawing operations in logical units. Backends
// (framework/CPainterDC for QPainter, the metafile recorder of the exchange code) map to
// their own device units with LPtoDP and draw.
//
// Mapping modes: MM_TEXT (one unit a device pixel, y down), MM_HIENGLISH (0.001 inch, y up)
// and MM_ANISOTROPIC (window and viewport extents set freely; ScaleToFit sets them so that a
// logical size fills a device size). A logical coordinate maps as
//     device = viewport origin + MulDiv(logical - window origin, viewport extent, window extent)
// rounded half away from zero, as the platform does.
//
// This header is standard C++ only (no Qt; it needs nothing beyond the core): the exchange and printing
// code may include it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/CTextMetricsSource.h"
#include "platform/GdiObjects.h"
#include "platform/GdiTypes.h"

enum : int
{
    MM_TEXT = 1,
    MM_HIENGLISH = 5,
    MM_ANISOTROPIC = 8,
};

// Background modes.
enum : int
{
    TRANSPARENT = 1,
    OPAQUE = 2,
};

// Text alignment flags (horizontal | vertical).
enum : unsigned
{
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};

// ExtTextOut options.
enum : unsigned
{
    ETO_OPAQUE = 2,
    ETO_CLIPPED = 4,
};

// DrawText formats (single line only).
enum : unsigned
{
    DT_LEFT = 0x000,
    DT_CENTER = 0x001,
    DT_RIGHT = 0x002,
    DT_TOP = 0x000,
    DT_VCENTER = 0x004,
    DT_BOTTOM = 0x008,
    DT_SINGLELINE = 0x020,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
};

// GetDeviceCaps indices.
enum : int
{
    HORZSIZE = 4,   // width of the device in millimetres
    VERTSIZE = 6,
    HORZRES = 8,    // width in pixels (printable area for a printer)
    VERTRES = 10,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    PHYSICALWIDTH = 110,   // printers: the whole page in pixels
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112, // printers: the printable area's offset from the page corner
    PHYSICALOFFSETY = 113,
};

// Stock objects (the selections of a fresh context).
enum : int
{
    WHITE_BRUSH = 0,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    SYSTEM_FONT = 13,
};

// What a backend tells the context about its device.
struct CDeviceCaps
{
    int32_t dpiX = 96;
    int32_t dpiY = 96;
    int32_t horzRes = 0;
    int32_t vertRes = 0;
    int32_t horzSizeMm = 0;
    int32_t vertSizeMm = 0;
    int32_t physicalWidth = 0;
    int32_t physicalHeight = 0;
    int32_t physicalOffsetX = 0;
    int32_t physicalOffsetY = 0;
};

class CDC
{
public:
    explicit CDC(const CDeviceCaps& caps = CDeviceCaps()) : m_caps(caps) {}
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // ----- the device -----
    int GetDeviceCaps(int nIndex) const
    {
        switch (nIndex) {
        case HORZSIZE: return m_caps.horzSizeMm;
        case VERTSIZE: return m_caps.vertSizeMm;
        case HORZRES: return m_caps.horzRes;
        case VERTRES: return m_caps.vertRes;
        case LOGPIXELSX: return m_caps.dpiX;
        case LOGPIXELSY: return m_caps.dpiY;
        case PHYSICALWIDTH: return m_caps.physicalWidth;
        case PHYSICALHEIGHT: return m_caps.physicalHeight;
        case PHYSICALOFFSETX: return m_caps.physicalOffsetX;
        case PHYSICALOFFSETY: return m_caps.physicalOffsetY;
        default: return 0;
        }
    }
    const CDeviceCaps& GetCaps() const { return m_caps; }
    bool IsPrinting() const { return m_bPrinting; }
    void SetPrinting(bool bPrinting) { m_bPrinting = bPrinting; }

    // ----- mapping -----
    // Returns the previous mode, 0 for a mode this context does not know (nothing changes).
    int SetMapMode(int nMode)
    {
        int previous = m_nMapMode;
        switch (nMode) {
        case MM_TEXT:
            m_winExt = CSize(1, 1);
            m_vpExt = CSize(1, 1);
            break;
        case MM_HIENGLISH:
            m_winExt = CSize(1000, 1000);
            m_vpExt = CSize(m_caps.dpiX, -m_caps.dpiY);
            break;
        case MM_ANISOTROPIC:
            break;  // keeps the extents of the previous mode until they are set
        default:
            return 0;
        }
        m_nMapMode = nMode;
        return previous;
    }
    int GetMapMode() const { return m_nMapMode; }

    // Extents change only in MM_ANISOTROPIC; a zero extent is refused.
    CSize SetWindowExt(int32_t cx, int32_t cy)
    {
        CSize previous = m_winExt;
        if (m_nMapMode == MM_ANISOTROPIC && cx != 0 && cy != 0)
            m_winExt = CSize(cx, cy);
        return previous;
    }
    CSize SetWindowExt(CSize size) { return SetWindowExt(size.cx, size.cy); }
    CSize SetViewportExt(int32_t cx, int32_t cy)
    {
        CSize previous = m_vpExt;
        if (m_nMapMode == MM_ANISOTROPIC && cx != 0 && cy != 0)
            m_vpExt = CSize(cx, cy);
        return previous;
    }
    CSize SetViewportExt(CSize size) { return SetViewportExt(size.cx, size.cy); }
    CSize GetWindowExt() const { return m_winExt; }
    CSize GetViewportExt() const { return m_vpExt; }

    CPoint SetWindowOrg(int32_t x, int32_t y) { CPoint p = m_winOrg; m_winOrg = CPoint(x, y); return p; }
    CPoint SetWindowOrg(CPoint p) { return SetWindowOrg(p.x, p.y); }
    CPoint OffsetWindowOrg(int32_t dx, int32_t dy) { return SetWindowOrg(m_winOrg.x + dx, m_winOrg.y + dy); }
    CPoint SetViewportOrg(int32_t x, int32_t y) { CPoint p = m_vpOrg; m_vpOrg = CPoint(x, y); return p; }
    CPoint SetViewportOrg(CPoint p) { return SetViewportOrg(p.x, p.y); }
    CPoint OffsetViewportOrg(int32_t dx, int32_t dy) { return SetViewportOrg(m_vpOrg.x + dx, m_vpOrg.y + dy); }
    CPoint GetWindowOrg() const { return m_winOrg; }
    CPoint GetViewportOrg() const { return m_vpOrg; }

    // Anisotropic mapping in which the logical size covers the device size, its top-left
    // corner at the device origin (the scroll view's scale-to-fit).
    void ScaleToFit(CSize logical, CSize device)
    {
        SetMapMode(MM_ANISOTROPIC);
        SetWindowOrg(0, 0);
        SetWindowExt(logical);
        SetViewportOrg(0, 0);
        SetViewportExt(device);
    }

    CPoint LPtoDP(CPoint p) const
    {
        return CPoint(m_vpOrg.x + MulDiv(p.x - m_winOrg.x, m_vpExt.cx, m_winExt.cx),
                      m_vpOrg.y + MulDiv(p.y - m_winOrg.y, m_vpExt.cy, m_winExt.cy));
    }
    CPoint DPtoLP(CPoint p) const
    {
        return CPoint(m_winOrg.x + MulDiv(p.x - m_vpOrg.x, m_winExt.cx, m_vpExt.cx),
                      m_winOrg.y + MulDiv(p.y - m_vpOrg.y, m_winExt.cy, m_vpExt.cy));
    }
    void LPtoDP(CPoint* pts, int nCount = 1) const
    {
        for (int i = 0; i < nCount; ++i)
            pts[i] = LPtoDP(pts[i]);
    }
    void DPtoLP(CPoint* pts, int nCount = 1) const
    {
        for (int i = 0; i < nCount; ++i)
            pts[i] = DPtoLP(pts[i]);
    }
    // Rectangles map corner by corner (not normalized: a y-up mapping swaps top and bottom).
    void LPtoDP(CRect* r) const
    {
        CPoint a = LPtoDP(r->TopLeft()), b = LPtoDP(r->BottomRight());
        *r = CRect(a.x, a.y, b.x, b.y);
    }
    void DPtoLP(CRect* r) const
    {
        CPoint a = DPtoLP(r->TopLeft()), b = DPtoLP(r->BottomRight());
        *r = CRect(a.x, a.y, b.x, b.y);
    }
    // Sizes map by the extents' magnitudes only, so they keep their sign.
    void LPtoDP(CSize* s) const
    {
        s->cx = MulDiv(s->cx, std::abs(m_vpExt.cx), std::abs(m_winExt.cx));
        s->cy = MulDiv(s->cy, std::abs(m_vpExt.cy), std::abs(m_winExt.cy));
    }
    void DPtoLP(CSize* s) const
    {
        s->cx = MulDiv(s->cx, std::abs(m_winExt.cx), std::abs(m_vpExt.cx));
        s->cy = MulDiv(s->cy, std::abs(m_winExt.cy), std::abs(m_vpExt.cy));
    }

    // ----- drawing objects -----
    // Selecting returns the object selected before, for putting it back. The context keeps a
    // copy of the object's values, so deleting a selected object does not disturb drawing.
    CPen* SelectObject(CPen* pPen)
    {
        CPen* previous = m_pPen;
        m_pPen = pPen ? pPen : StockPen(BLACK_PEN);
        m_pen = *m_pPen;
        return previous;
    }
    CBrush* SelectObject(CBrush* pBrush)
    {
        CBrush* previous = m_pBrush;
        m_pBrush = pBrush ? pBrush : StockBrush(WHITE_BRUSH);
        m_brush = *m_pBrush;
        return previous;
    }
    CFont* SelectObject(CFont* pFont)
    {
        CFont* previous = m_pFont;
        m_pFont = pFont ? pFont : StockFont();
        m_font = *m_pFont;
        return previous;
    }
    const CPen& GetCurrentPen() const { return m_pen; }
    const CBrush& GetCurrentBrush() const { return m_brush; }
    const CFont& GetCurrentFont() const { return m_font; }

    // The stock objects every context starts with.
    static CPen* StockPen(int nIndex)
    {
        static CPen black(PS_SOLID, 0, RGB(0, 0, 0)), white(PS_SOLID, 0, RGB(255, 255, 255)),
            none(PS_NULL, 0, RGB(0, 0, 0));
        return nIndex == NULL_PEN ? &none : nIndex == WHITE_PEN ? &white : &black;
    }
    static CBrush* StockBrush(int nIndex)
    {
        static CBrush white(RGB(255, 255, 255)), black(RGB(0, 0, 0)), none = [] {
            CBrush b;
            b.CreateHollowBrush();
            return b;
        }();
        return nIndex == NULL_BRUSH ? &none : nIndex == BLACK_BRUSH ? &black : &white;
    }
    // The stock font: Arial at the device's default size (height 0).
    static CFont* StockFont()
    {
        static CFont font = [] {
            LOGFONT lf{};
            lf.lfWeight = 400;
            SetLogFontFaceName(lf, "Arial");
            CFont f;
            f.CreateFontIndirect(&lf);
            return f;
        }();
        return &font;
    }

    // ----- text and background attributes -----
    COLORREF SetTextColor(COLORREF c) { COLORREF p = m_textColor; m_textColor = c; return p; }
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF SetBkColor(COLORREF c) { COLORREF p = m_bkColor; m_bkColor = c; return p; }
    COLORREF GetBkColor() const { return m_bkColor; }
    int SetBkMode(int nMode) { int p = m_nBkMode; m_nBkMode = nMode; return p; }
    int GetBkMode() const { return m_nBkMode; }
    unsigned SetTextAlign(unsigned nFlags) { unsigned p = m_nTextAlign; m_nTextAlign = nFlags; return p; }
    unsigned GetTextAlign() const { return m_nTextAlign; }
    CPoint SetBrushOrg(int32_t x, int32_t y) { CPoint p = m_brushOrg; m_brushOrg = CPoint(x, y); return p; }
    CPoint GetBrushOrg() const { return m_brushOrg; }

    // ----- text metrics (logical units) -----
    void SetTextMetricsSource(CTextMetricsSource* pSource) { m_pMetrics = pSource; }
    CTextMetricsSource* GetTextMetricsSource() const
    {
        return m_pMetrics ? m_pMetrics : CTextMetricsSource::GetDefault();
    }
    // The selected font with its height and width in device pixels.
    LOGFONT GetDeviceFont() const
    {
        LOGFONT lf = m_font.m_logFont;
        lf.lfHeight = ToDeviceY(lf.lfHeight);
        lf.lfWidth = ToDeviceX(lf.lfWidth);
        return lf;
    }
    bool GetTextMetrics(TEXTMETRIC* pMetrics) const
    {
        CTextMetricsSource* source = GetTextMetricsSource();
        if (!source || !pMetrics)
            return false;
        TEXTMETRIC tm = source->GetTextMetrics(GetDeviceFont());
        pMetrics->tmHeight = ToLogicalY(tm.tmHeight);
        pMetrics->tmAscent = ToLogicalY(tm.tmAscent);
        pMetrics->tmDescent = ToLogicalY(tm.tmDescent);
        pMetrics->tmInternalLeading = ToLogicalY(tm.tmInternalLeading);
        pMetrics->tmExternalLeading = ToLogicalY(tm.tmExternalLeading);
        pMetrics->tmAveCharWidth = ToLogicalX(tm.tmAveCharWidth);
        pMetrics->tmMaxCharWidth = ToLogicalX(tm.tmMaxCharWidth);
        return true;
    }
    CSize GetTextExtent(std::string_view text) const
    {
        CTextMetricsSource* source = GetTextMetricsSource();
        if (!source)
            return CSize();
        CSize s = source->GetTextExtent(GetDeviceFont(), text);
        return CSize(ToLogicalX(s.cx), ToLogicalY(s.cy));
    }

    // ----- drawing (logical units) -----
    CPoint MoveTo(int32_t x, int32_t y) { CPoint p = m_ptCurrent; m_ptCurrent = CPoint(x, y); return p; }
    CPoint MoveTo(CPoint p) { return MoveTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_ptCurrent; }
    // A line from the current position with the pen; its last point is not drawn.
    bool LineTo(int32_t x, int32_t y)
    {
        CPoint from = m_ptCurrent;
        m_ptCurrent = CPoint(x, y);
        DrawLine(from, m_ptCurrent);
        return true;
    }
    bool LineTo(CPoint p) { return LineTo(p.x, p.y); }

    // Fills with the colour, without the pen; like the platform it leaves the colour as the
    // background colour.
    void FillSolidRect(const CRect& r, COLORREF color)
    {
        m_bkColor = color;
        DoFillRect(r, color);
    }
    void FillSolidRect(int32_t x, int32_t y, int32_t cx, int32_t cy, COLORREF color)
    {
        FillSolidRect(CRect(x, y, x + cx, y + cy), color);
    }
    // Outline with the pen, inside filled with the brush.
    virtual bool Rectangle(const CRect& r) = 0;
    // The same with rounded corners; ellipse is the corners' full ellipse width and height.
    virtual bool RoundRect(const CRect& r, CPoint ellipse) = 0;
    virtual bool Polygon(const CPoint* pts, int nCount) = 0;
    virtual COLORREF SetPixel(int32_t x, int32_t y, COLORREF color) = 0;
    // Text of Windows-1252 bytes at the reference point, aligned by the text alignment, in the
    // text colour; ETO_CLIPPED clips it to *pRect, ETO_OPAQUE fills *pRect with the background
    // colour first; in OPAQUE background mode the text's own box is filled.
    virtual bool ExtTextOut(int32_t x, int32_t y, unsigned nOptions, const CRect* pRect, std::string_view text) = 0;
    bool TextOut(int32_t x, int32_t y, std::string_view text) { return ExtTextOut(x, y, 0, nullptr, text); }
    // One line of text placed in the rectangle by the DT_ format; DT_CALCRECT only measures
    // (the rectangle's right and bottom are set). Returns the text height.
    int DrawText(std::string_view text, CRect* pRect, unsigned nFormat)
    {
        CSize ext = GetTextExtent(text);
        CRect& r = *pRect;
        int32_t ySign = r.bottom >= r.top ? 1 : -1;  // y-up mappings have bottom < top
        if (nFormat & DT_CALCRECT) {
            r.right = r.left + ext.cx;
            r.bottom = r.top + ySign * ext.cy;
            return ext.cy;
        }
        int32_t x = r.left;
        if (nFormat & DT_CENTER)
            x = r.left + (r.Width() - ext.cx) / 2;
        else if (nFormat & DT_RIGHT)
            x = r.right - ext.cx;
        int32_t y = r.top;
        if (nFormat & DT_VCENTER)
            y = r.top + (r.Height() - ySign * ext.cy) / 2;
        else if (nFormat & DT_BOTTOM)
            y = r.bottom - ySign * ext.cy;
        unsigned oldAlign = SetTextAlign(TA_LEFT | TA_TOP);
        ExtTextOut(x, y, (nFormat & DT_NOCLIP) ? 0u : unsigned(ETO_CLIPPED), &r, text);
        SetTextAlign(oldAlign);
        return ext.cy;
    }
    // The dotted focus frame (drawn by inverting on screens).
    virtual void DrawFocusRect(const CRect& r) = 0;

    // ----- clipping (logical units) -----
    // The bounding box of the drawable area; returns false when there is none.
    virtual bool GetClipBox(CRect* pRect) const = 0;
    // Narrows the drawable area to the rectangle.
    virtual void IntersectClipRect(const CRect& r) = 0;

protected:
    virtual void DrawLine(CPoint from, CPoint to) = 0;
    virtual void DoFillRect(const CRect& r, COLORREF color) = 0;

    // Lengths (signed) between logical and device units.
    int32_t ToDeviceX(int32_t v) const { return MulDiv(v, std::abs(m_vpExt.cx), std::abs(m_winExt.cx)); }
    int32_t ToDeviceY(int32_t v) const { return MulDiv(v, std::abs(m_vpExt.cy), std::abs(m_winExt.cy)); }
    int32_t ToLogicalX(int32_t v) const { return MulDiv(v, std::abs(m_winExt.cx), std::abs(m_vpExt.cx)); }
    int32_t ToLogicalY(int32_t v) const { return MulDiv(v, std::abs(m_winExt.cy), std::abs(m_vpExt.cy)); }

    CDeviceCaps m_caps;
    bool m_bPrinting = false;

    int m_nMapMode = MM_TEXT;
    CPoint m_winOrg;
    CPoint m_vpOrg;
    CSize m_winExt{1, 1};
    CSize m_vpExt{1, 1};

    CPen* m_pPen = StockPen(BLACK_PEN);
    CBrush* m_pBrush = StockBrush(WHITE_BRUSH);
    CFont* m_pFont = StockFont();
    CPen m_pen = *StockPen(BLACK_PEN);
    CBrush m_brush = *StockBrush(WHITE_BRUSH);
    CFont m_font = *StockFont();

    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_nBkMode = OPAQUE;
    unsigned m_nTextAlign = TA_LEFT | TA_TOP;
    CPoint m_brushOrg;
    CPoint m_ptCurrent;
    CTextMetricsSource* m_pMetrics = nullptr;
};
