// Windows-1252 to Unicode for the core: the metafile writers store text as UTF-16. The GUI has
// its own pair of conversions to and from QString (framework/Cp1252.h), which needs Qt; this
// table is the same mapping without it.
#pragma once

#include <string>
#include <string_view>

// The Unicode character of a Windows-1252 byte. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the C1 control of the same value.
char16_t QN_Cp1252ToUnicode(unsigned char byte);
// The UTF-16 text of Windows-1252 bytes: one code unit per byte.
std::u16string QN_Cp1252ToUtf16(std::string_view text);
