// Blanks and trimming for the texts the program reads: text datasets, the settings store and
// the numbers typed into dialogs.
#pragma once

#include <string_view>

// Space, tab and the line and page breaks.
inline constexpr std::string_view QN_BLANKS = " \t\n\v\f\r";

inline bool QN_IsBlank(char c, std::string_view blanks = QN_BLANKS) { return blanks.find(c) != std::string_view::npos; }

// The text without the blanks at its start and end (an empty view at its end when it is all
// blanks).
inline std::string_view QN_Trim(std::string_view text, std::string_view blanks = QN_BLANKS)
{
    const size_t nBegin = text.find_first_not_of(blanks);
    if (nBegin == std::string_view::npos)
        return text.substr(text.size());
    return text.substr(nBegin, text.find_last_not_of(blanks) - nBegin + 1);
}
