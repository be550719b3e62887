// Field codes: short codes beginning with an ampersand that stand for values in a text (the
// templates of a new stratum's label and comment, the printed header and footer). One expander
// serves every code table. Dates and times have fixed forms, whatever the C library's locale:
// month/day/two-digit year and hours:minutes:seconds on a 24-hour clock.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A local date and time.
struct QN_DateTime
{
    int year;    // e.g. 2026
    int month;   // 1-12
    int day;     // 1-31
    int hour;    // 0-23
    int minute;  // 0-59
    int second;  // 0-60
};

using QN_Clock = std::function<QN_DateTime()>;

// The current local date and time from the installed clock (the system's unless a test set one).
QN_DateTime QN_Now();
// Installs a clock (an empty one restores the system's); returns the previous one.
QN_Clock QN_SetClock(QN_Clock clock);

// "12/31/99": month and day with two digits, the year's last two digits.
std::string QN_FormatDate(const QN_DateTime& t);
// "23:59:07".
std::string QN_FormatTime(const QN_DateTime& t);

// Case folding of Windows-1252 text: letters compare equal to their capitals.
char QN_UpperCase1252(char c);
bool QN_EqualNoCase(std::string_view a, std::string_view b);

// Replaces the field codes in text. At each position the codes are tried in table order, each
// compared without regard to case with as many characters of the text as it has; the first
// that matches is replaced by the value of the same index (nothing when values is shorter) and
// skipped, otherwise one character is copied. There is no escape: "&&N" is "&" and the value
// of "&N". Empty codes never match. When pMatched is given, entry i is set to true when code i
// occurred (entries of codes that did not occur are left as they are).
std::string QN_ExpandFieldCodes(std::string_view text, const std::vector<std::string>& codes,
                                const std::vector<std::string>& values, std::vector<bool>* pMatched = nullptr);
