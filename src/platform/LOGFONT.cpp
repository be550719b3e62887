/*
 * Converts a font description to and from one line of comma-separated text, with the face name
 * first and 13 numbers after it. Reading and writing walk the fields in the same fixed order, so
 * text from FormatLogFont parses back to the same numbers. Both go through the face name helpers,
 * which keep every access inside the fixed array.
 */
#include "platform/LOGFONT.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The leading decimal number of the text as the C library's atoi reads it (blanks, an
// optional sign, digits; 0 when there is none), without the C library: out-of-range values
// saturate instead of being undefined.
int64_t LeadingNumber(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    int64_t value = 0;
    // The limit is 2147483648, one above the int32_t maximum, so that -2147483648 survives; a
    // positive value is cut to 2147483647 after the loop. Clamping at each digit keeps value * 10
    // far from int64_t overflow, however long the number.
    const int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        if (value > limit)
            value = limit;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int32_t>::max())
        value = std::numeric_limits<int32_t>::max();
    return value;
}

}  // namespace

std::string LogFontFaceName(const LOGFONT& lf)
{
    return std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
}

void SetLogFontFaceName(LOGFONT& lf, std::string_view face)
{
    // The array is cleared first, so face must not be a view into it. Copying at most 31 bytes
    // leaves the last zero as terminator.
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::memcpy(lf.lfFaceName, face.data(), std::min<size_t>(face.size(), LF_FACESIZE - 1));
}

void ParseLogFont(LOGFONT* pOut, std::string_view text)
{
    if (!pOut)
        return;
    std::memset(pOut, 0, sizeof *pOut);

    size_t comma = text.find(',');
    SetLogFontFaceName(*pOut, text.substr(0, comma));
    if (comma == std::string_view::npos)
        return;

    // The order of these two tables is the text format; FormatLogFont must list the same fields in
    // the same order.
    int32_t* const ints[] = {&pOut->lfHeight, &pOut->lfWidth, &pOut->lfEscapement, &pOut->lfOrientation,
                             &pOut->lfWeight};
    uint8_t* const bytes[] = {&pOut->lfItalic,        &pOut->lfUnderline,     &pOut->lfStrikeOut,
                              &pOut->lfCharSet,       &pOut->lfOutPrecision,  &pOut->lfClipPrecision,
                              &pOut->lfQuality,       &pOut->lfPitchAndFamily};
    for (int field = 0; field < 13 && comma != std::string_view::npos; ++field) {
        std::string_view rest = text.substr(comma + 1);
        int64_t value = rest.empty() || rest.front() == ',' ? 0 : LeadingNumber(rest);
        if (field < 5)
            *ints[field] = static_cast<int32_t>(value);
        else
            *bytes[field - 5] = static_cast<uint8_t>(static_cast<uint64_t>(value) & 0xFF);
        comma = text.find(',', comma + 1);
    }
}

std::string FormatLogFont(const LOGFONT& lf)
{
    std::string out = LogFontFaceName(lf);
    for (int32_t v : {lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfOrientation, lf.lfWeight}) {
        out += ',';
        out += std::to_string(v);
    }
    for (uint8_t v : {lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision,
                      lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily}) {
        out += ',';
        out += std::to_string(unsigned(v));
    }
    return out;
}
