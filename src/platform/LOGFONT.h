// A font description as the program stores it: in the diagram file (60 bytes, the fields in
// this order, little-endian) and in the settings store as text. The drawing context and the
// GUI turn it into a real font; the core only keeps and copies it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum { LF_FACESIZE = 32 };

struct LOGFONT
{
    int32_t lfHeight;  // the program keeps the size in points here; the sign is ignored
    int32_t lfWidth;
    int32_t lfEscapement;
    int32_t lfOrientation;
    int32_t lfWeight;  // 0 default, 400 normal, 700 bold
    uint8_t lfItalic;
    uint8_t lfUnderline;
    uint8_t lfStrikeOut;
    uint8_t lfCharSet;
    uint8_t lfOutPrecision;
    uint8_t lfClipPrecision;
    uint8_t lfQuality;
    uint8_t lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];  // Windows-1252, NUL-terminated
};
static_assert(sizeof(LOGFONT) == 60, "LOGFONT must keep its stored size");

// The face name, read up to its terminator or the end of the array (whichever comes first).
std::string LogFontFaceName(const LOGFONT& lf);
// Sets the face name, cut to LF_FACESIZE - 1 bytes and terminated; the rest of the array is zeroed.
void SetLogFontFaceName(LOGFONT& lf, std::string_view face);

// The font text form of the settings store: the face name, then 13 comma-separated decimal
// fields (height, width, escapement, orientation, weight, then the eight byte fields from
// italic to pitch-and-family). Parsing starts from an all-zero font; missing or empty fields
// stay 0, byte fields keep the low 8 bits of their number, a face name is cut to 31 bytes.
void ParseLogFont(LOGFONT* pOut, std::string_view text);
std::string FormatLogFont(const LOGFONT& lf);
