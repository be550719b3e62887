// Where a device context gets its text measurements from. The context hands over the selected
// font with its height already converted to device pixels, and converts the answers back to
// logical units. The program installs Qt's font metrics at start-up; tests install fixed
// numbers so that cell widths and row heights are the same everywhere. No Qt here.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/GdiTypes.h"
#include "platform/LOGFONT.h"

// Text measurements of a font, in device pixels (or logical units, as a context returns them).
struct TEXTMETRIC
{
    int32_t tmHeight = 0;          // ascent + descent
    int32_t tmAscent = 0;
    int32_t tmDescent = 0;
    int32_t tmInternalLeading = 0;
    int32_t tmExternalLeading = 0;
    int32_t tmAveCharWidth = 0;
    int32_t tmMaxCharWidth = 0;
};

class CTextMetricsSource
{
public:
    virtual ~CTextMetricsSource() = default;
    // Metrics of the font; lfHeight is in device pixels (negative: character height).
    virtual TEXTMETRIC GetTextMetrics(const LOGFONT& deviceFont) = 0;
    // Advance width and height of a text of Windows-1252 bytes in that font, in pixels.
    virtual CSize GetTextExtent(const LOGFONT& deviceFont, std::string_view text) = 0;

    // The source a context uses unless it is given its own (none until the program or a
    // test installs one). Returns the previous one.
    static CTextMetricsSource* SetDefault(CTextMetricsSource* pSource)
    {
        CTextMetricsSource* previous = s_pDefault;
        s_pDefault = pSource;
        return previous;
    }
    static CTextMetricsSource* GetDefault() { return s_pDefault; }

private:
    static inline CTextMetricsSource* s_pDefault = nullptr;
};
