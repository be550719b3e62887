// What a metafile drawing context records: one entry per drawing call, in the logical units
// of the call, with the drawing state it was made in (pen, brush, font, colours, text
// alignment, mapping). The enhanced and Windows metafile writers turn the entries into their
// formats' records, emitting state records only where the state changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/GdiObjects.h"
#include "platform/GdiTypes.h"
#include "platform/LOGFONT.h"

// The state a drawing call is made in.
struct QN_MetaState
{
    int m_nPenStyle = PS_SOLID;
    int32_t m_nPenWidth = 0;
    COLORREF m_penColor = RGB(0, 0, 0);
    int m_nBrushStyle = BS_SOLID;
    COLORREF m_brushColor = RGB(255, 255, 255);
    LOGFONT m_font{};  // height in logical units
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_nBkMode = 2;  // OPAQUE
    unsigned m_nTextAlign = 0;
    int m_nMapMode = 1;  // MM_TEXT
    CPoint m_winOrg;
    CPoint m_vpOrg;
    CSize m_winExt{1, 1};
    CSize m_vpExt{1, 1};

    bool SamePen(const QN_MetaState& o) const
    {
        return m_nPenStyle == o.m_nPenStyle && m_nPenWidth == o.m_nPenWidth && m_penColor == o.m_penColor;
    }
    bool SameBrush(const QN_MetaState& o) const
    {
        return m_nBrushStyle == o.m_nBrushStyle && (m_nBrushStyle != BS_SOLID || m_brushColor == o.m_brushColor);
    }
    bool SameFont(const QN_MetaState& o) const;
    bool SameMapping(const QN_MetaState& o) const
    {
        return m_nMapMode == o.m_nMapMode && m_winOrg == o.m_winOrg && m_vpOrg == o.m_vpOrg &&
               m_winExt == o.m_winExt && m_vpExt == o.m_vpExt;
    }
    bool operator==(const QN_MetaState& o) const
    {
        return SamePen(o) && SameBrush(o) && SameFont(o) && m_textColor == o.m_textColor &&
               m_bkColor == o.m_bkColor && m_nBkMode == o.m_nBkMode && m_nTextAlign == o.m_nTextAlign &&
               SameMapping(o);
    }
};

enum class QN_MetaOp : uint8_t
{
    Polyline,       // m_points: lines with the pen (a MoveTo followed by LineTo calls)
    FillRect,       // m_rect filled with m_color, no pen
    Rectangle,      // m_rect: pen outline, brush inside
    RoundRect,      // m_rect with corner ellipse m_corner
    Polygon,        // m_points, closed
    SetPixel,       // m_points[0] in m_color
    Text,           // m_text at m_points[0]; m_nOptions, m_rect when m_bRect; m_dx advances
    IntersectClip,  // m_rect
};

struct QN_MetaRecord
{
    QN_MetaOp m_op = QN_MetaOp::Polyline;
    uint32_t m_nState = 0;  // index into the recording's states
    std::vector<CPoint> m_points;
    CRect m_rect;
    CPoint m_corner;
    COLORREF m_color = 0;
    unsigned m_nOptions = 0;
    bool m_bRect = false;
    std::string m_text;          // Windows-1252
    std::vector<int32_t> m_dx;   // advance of each character, logical units
    bool m_bHasBounds = false;
    CRect m_bounds;              // what the call covers, reference device pixels, inclusive
};
