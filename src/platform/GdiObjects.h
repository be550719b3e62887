// The drawing objects a device context selects: a pen (style, width in logical units, colour),
// a solid or hollow brush, and a font described by a LOGFONT whose height is in the logical
// units of the context it is drawn on. They are plain values: creating one allocates nothing
// and a context copies what it needs when the object is selected. No Qt here.
#pragma once

#include <cstring>

#include "platform/GdiTypes.h"
#include "platform/LOGFONT.h"

enum : int
{
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_NULL = 5,
};

enum : int
{
    BS_SOLID = 0,
    BS_NULL = 1,
    BS_HOLLOW = BS_NULL,
};

class CPen
{
public:
    CPen() = default;
    CPen(int nStyle, int nWidth, COLORREF color) { CreatePen(nStyle, nWidth, color); }
    bool CreatePen(int nStyle, int nWidth, COLORREF color)
    {
        m_nStyle = nStyle;
        m_nWidth = nWidth;
        m_color = color;
        m_bCreated = true;
        return true;
    }
    void DeleteObject() { *this = CPen(); }
    bool IsCreated() const { return m_bCreated; }

    int m_nStyle = PS_SOLID;
    int m_nWidth = 0;  // 0 and 1 draw one device pixel wide, whatever the mapping
    COLORREF m_color = RGB(0, 0, 0);

private:
    bool m_bCreated = false;
};

class CBrush
{
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    bool CreateSolidBrush(COLORREF color)
    {
        m_nStyle = BS_SOLID;
        m_color = color;
        m_bCreated = true;
        return true;
    }
    bool CreateHollowBrush()
    {
        m_nStyle = BS_NULL;
        m_bCreated = true;
        return true;
    }
    void DeleteObject() { *this = CBrush(); }
    bool IsCreated() const { return m_bCreated; }

    int m_nStyle = BS_SOLID;
    COLORREF m_color = RGB(255, 255, 255);

private:
    bool m_bCreated = false;
};

class CFont
{
public:
    CFont() { std::memset(&m_logFont, 0, sizeof m_logFont); }
    bool CreateFontIndirect(const LOGFONT* pLogFont)
    {
        if (!pLogFont)
            return false;
        m_logFont = *pLogFont;
        m_bCreated = true;
        return true;
    }
    bool GetLogFont(LOGFONT* pLogFont) const
    {
        if (!pLogFont || !m_bCreated)
            return false;
        *pLogFont = m_logFont;
        return true;
    }
    void DeleteObject() { *this = CFont(); }
    bool IsCreated() const { return m_bCreated; }

    // lfHeight in logical units: negative gives the character height, positive the cell
    // height (character height plus internal leading), 0 a default size.
    LOGFONT m_logFont;

private:
    bool m_bCreated = false;
};
