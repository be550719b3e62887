// The one Windows-1252 table, both ways: the core's text is Windows-1252 bytes; the metafile
// writers store it as UTF-16, the diagram file's 16-bit strings come back to it, and the GUI's
// QString conversions (framework/Cp1252.h) are built on it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The Unicode character of a Windows-1252 byte. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the C1 control of the same value.
char16_t QN_Cp1252ToUnicode(unsigned char byte);
// The UTF-16 text of Windows-1252 bytes: one code unit per byte.
std::u16string QN_Cp1252ToUtf16(std::string_view text);
// The Windows-1252 byte of a Unicode character, '?' for one the code page cannot hold (the
// C1 controls of the five undefined bytes give those bytes back).
char QN_Cp1252FromUnicode(char32_t u);
