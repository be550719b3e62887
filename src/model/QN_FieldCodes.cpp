/*
 * Reads the time through one replaceable clock, writes dates and times digit by digit, and expands
 * codes in single-byte text. QN_Now asks the installed clock and falls back to the system's.
 * QN_ExpandFieldCodes goes through the text once from left to right, comparing through
 * QN_EqualNoCase; inserted values are not scanned again.
 */
#include "model/QN_FieldCodes.h"

#include <ctime>

namespace {

QN_DateTime SystemNow()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    if (!localtime_r(&now, &local))
        return QN_DateTime{1970, 1, 1, 0, 0, 0};
    // std::tm counts years from 1900 and months from 0: 126 and 0 become 2026 and 1.
    return QN_DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
}

QN_Clock& InstalledClock()
{
    // Made at the first call, so a clock can be installed even while other static objects are
    // being built.
    static QN_Clock clock;
    return clock;
}

// Two decimal digits of a number in 0..99 (other numbers are taken modulo 100).
void AppendTwoDigits(std::string& out, int n)
{
    n %= 100;
    // The remainder keeps the sign of n: -1 stays -1 here and becomes 99.
    if (n < 0)
        n += 100;
    out += static_cast<char>('0' + n / 10);
    out += static_cast<char>('0' + n % 10);
}

}  // namespace

QN_DateTime QN_Now()
{
    const QN_Clock& clock = InstalledClock();
    // An empty std::function tests false; calling it would throw.
    return clock ? clock() : SystemNow();
}

QN_Clock QN_SetClock(QN_Clock clock)
{
    QN_Clock previous = std::move(InstalledClock());
    InstalledClock() = std::move(clock);
    return previous;
}

std::string QN_FormatDate(const QN_DateTime& t)
{
    std::string out;
    AppendTwoDigits(out, t.month);
    out += '/';
    AppendTwoDigits(out, t.day);
    out += '/';
    AppendTwoDigits(out, t.year);
    return out;
}

std::string QN_FormatTime(const QN_DateTime& t)
{
    std::string out;
    AppendTwoDigits(out, t.hour);
    out += ':';
    AppendTwoDigits(out, t.minute);
    out += ':';
    AppendTwoDigits(out, t.second);
    return out;
}

char QN_UpperCase1252(char ch)
{
    // Where char is signed, letters from 0x80 up are negative and would miss the ranges below.
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)  // à-þ to À-Þ, not the division sign
        return static_cast<char>(c - 0x20);
    switch (c) {
    case 0x9A: return static_cast<char>(0x8A);  // š Š
    case 0x9C: return static_cast<char>(0x8C);  // œ Œ
    case 0x9E: return static_cast<char>(0x8E);  // ž Ž
    // Kept out of the range above, since subtracting 0x20 would give 0xDF, which is ß.
    case 0xFF: return static_cast<char>(0x9F);  // ÿ Ÿ
    default: return ch;
    }
}

bool QN_EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (QN_UpperCase1252(a[i]) != QN_UpperCase1252(b[i]))
            return false;
    return true;
}

std::string QN_ExpandFieldCodes(std::string_view text, const std::vector<std::string>& codes,
                                const std::vector<std::string>& values, std::vector<bool>* pMatched)
{
    // Only grows the vector, so marks from earlier texts stay and one vector can collect over
    // several calls.
    if (pMatched && pMatched->size() < codes.size())
        pMatched->resize(codes.size(), false);
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        std::string_view rest = text.substr(pos);
        size_t matched = codes.size();
        for (size_t i = 0; i < codes.size(); ++i) {
            const std::string& code = codes[i];
            if (!code.empty() && code.size() <= rest.size() && QN_EqualNoCase(rest.substr(0, code.size()), code)) {
                matched = i;
                // The first match wins, not the longest: a table with "&N" before "&NN" does not
                // reach the second.
                break;
            }
        }
        if (matched == codes.size()) {
            out += text[pos++];
            continue;
        }
        if (matched < values.size())
            out += values[matched];
        if (pMatched)
            (*pMatched)[matched] = true;
        // A matched code is not empty, so the loop moves on even when its value is.
        pos += codes[matched].size();
    }
    return out;
}
