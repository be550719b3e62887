/*
 * Maps between Windows-1252 bytes and Unicode through one 32-entry table, searched backwards for
 * the reverse direction, so the two directions cannot disagree.
 */
#include "platform/QN_Cp1252Table.h"

#include <array>

namespace {

// Unicode of the bytes 0x80-0x9F; every other byte is its own code point.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

char16_t QN_Cp1252ToUnicode(unsigned char byte)
{
    // For example, 0x85 reads entry 5 and gives 0x2026.
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char16_t(byte);
}

char QN_Cp1252FromUnicode(char32_t u)
{
    // 0x80-0x9F is left out here because only the table decides which of those code points have a
    // byte.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == u)
            return static_cast<char>(0x80 + i);
    return '?';
}

std::u16string QN_Cp1252ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (unsigned char b : text)
        out += QN_Cp1252ToUnicode(b);
    return out;
}
