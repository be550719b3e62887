// The program's string table: every user-visible text, by its numeric id. Texts are 8-bit
// Windows-1252, as the core keeps all text.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The text of the id, or an empty text when the table has none.
std::string QN_LoadString(unsigned id);
// Whether the table holds the id.
bool QN_HasString(unsigned id);
// The text of the id, or the given fallback when the table has none.
std::string QN_LoadStringOr(unsigned id, std::string_view fallback);

// A command's string holds its status-bar prompt and its tool tip, separated by a line feed.
// The prompt is the text before the first line feed (all of it when there is none); the tip is the
// text after it (empty when there is none). Both are empty when the table has no entry.
std::string QN_CommandPrompt(unsigned commandId);
std::string QN_CommandTip(unsigned commandId);

// Replaces every %1 to %9 of the template by the insert of that number (counted from 1);
// a number without an insert becomes "?". Any other character, a lone % included, is copied.
std::string QN_FormatMessage(std::string_view templ, std::initializer_list<std::string_view> inserts);
std::string QN_FormatMessage(std::string_view templ, const std::string* inserts, int count);
// The same on the text of a string-table id.
std::string QN_FormatString(unsigned id, std::initializer_list<std::string_view> inserts);
