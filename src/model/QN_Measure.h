// Lengths of the page setup ("measures"): a 32-bit value whose top 8 bits hold the unit the
// length was entered in and whose low 24 bits hold the length in twips (1/1440 inch). All
// arithmetic uses the twips; the unit only decides how the length is written back as text.
// Numbers are read and written with a decimal point, whatever the C library's locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum : int
{
    MEASURE_NONE = 0,  // a field that never received a valid length
    MEASURE_INCH = 1,
    MEASURE_MM = 2,
    MEASURE_CM = 3,
};

constexpr uint32_t MeasureTwips(uint32_t measure) { return measure & 0x00FFFFFF; }
constexpr int MeasureUnit(uint32_t measure) { return static_cast<int>(measure >> 24); }
// twips keeps its low 24 bits.
constexpr uint32_t MakeMeasure(uint32_t twips, int unit)
{
    return (static_cast<uint32_t>(unit) & 0xFF) << 24 | (twips & 0x00FFFFFF);
}

// A length in the unit (inch, mm, or cm for any other unit) as twips, before any rounding. The
// factors are applied in one fixed order everywhere, so that every path that turns an entered
// length into twips gets the same result: inches x 1440, millimetres x (1/25.4) x 1440,
// centimetres x 10 x (1/25.4) x 1440 (so 2.54 cm is just below 1440 and truncates to 1439).
double MeasureLengthToTwips(double length, int unit);

// Reads a length text: blanks, a number of digits and one decimal point, blanks, and a unit
// name "in", "cm" or "mm" (any case; none means centimetres). Refused (false, *pOut unchanged):
// texts of 50 characters or more, anything after the unit name, a comma, a sign or an exponent,
// blanks without a number, and lengths beyond 2,147,483,647 twips. The empty text and a bare
// unit name are 0. Twips are rounded half away from zero and keep their low 24 bits.
bool ParseMeasure(std::string_view text, uint32_t* pOut);

// The length in its own unit with three decimals, a blank and the unit name ("2.499 cm");
// an empty text for a measure without a known unit.
std::string FormatMeasure(uint32_t measure);

// The length in the unit asked for (1 inch, 2 mm, 3 cm), rounded to hundredths; false and 0
// for any other unit.
bool MeasureToUnits(uint32_t measure, double* pOut, int unit);
