// The one pair of conversions between the core's text (Windows-1252 bytes) and Qt's Unicode
// strings. Qt has no Windows-1252 codec, and Latin-1 differs from it in 0x80-0x9F.
#pragma once

#include <QString>
#include <string>
#include <string_view>

// Every byte has a character; the five bytes Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control of the same value, so text always survives a
// round trip.
QString QN_FromCp1252(std::string_view text);
// Characters Windows-1252 cannot hold become '?'.
std::string QN_ToCp1252(const QString& text);
