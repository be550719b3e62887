/*
 * Converts text between single bytes and UTF-16 with one 32-entry table for 0x80-0x9F; elsewhere
 * byte and code point are equal. Decoding indexes the table, encoding searches it.
 */
#include "framework/Cp1252.h"

#include <array>

namespace {

// Unicode of the bytes 0x80-0x9F; the rest equal their byte value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char FromUnicode(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // The position found gives the byte: U+2122 is entry 25, so it becomes 0x80 + 25 = 0x99.
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

QString QN_FromCp1252(std::string_view text)
{
    QString out;
    out.resize(static_cast<qsizetype>(text.size()));
    QChar* p = out.data();
    // The loop variable is unsigned, since a signed char would make bytes from 0x80 up negative
    // and miss the table.
    for (unsigned char b : text)
        *p++ = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    return out;
}

std::string QN_ToCp1252(const QString& text)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;  // one character outside the BMP becomes one '?'
        // A surrogate without its partner also becomes one '?'.
        out += c.isSurrogate() ? '?' : FromUnicode(c.unicode());
    }
    return out;
}
