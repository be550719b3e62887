/*
 * Converts lengths between typed text, a packed measure and plain numbers. A measure holds whole
 * twips, 1440 to the inch, together with the unit the length was given in, so parsed text is
 * formatted again in its own unit. Parsing and formatting look unit names up through the same
 * helper, so they agree on the spelling.
 */
#include "model/QN_Measure.h"

#include <charconv>
#include <cmath>

#include "model/QN_FieldCodes.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string UnitName(int unit)
{
    switch (unit) {
    case MEASURE_INCH: return QN_LoadString(IDS_UNIT_INCH);
    case MEASURE_MM: return QN_LoadString(IDS_UNIT_MILLIMETRE);
    case MEASURE_CM: return QN_LoadString(IDS_UNIT_CENTIMETRE);
    default: return std::string();
    }
}

}  // namespace

double MeasureLengthToTwips(double length, int unit)
{
    // Any unit but inches and millimetres is taken as centimetres; the result is not rounded yet.
    switch (unit) {
    case MEASURE_INCH: return length * 1440;
    case MEASURE_MM: return length * (1 / 25.4) * 1440;
    default: return length * 10 * (1 / 25.4) * 1440;
    }
}

// On failure *pOut keeps its old value.
bool ParseMeasure(std::string_view text, uint32_t* pOut)
{
    if (text.size() >= 50)
        return false;

    size_t pos = 0;
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
    const bool skippedBlanks = pos > 0;
    const size_t numberStart = pos;
    while (pos < text.size() && ((text[pos] >= '0' && text[pos] <= '9') || text[pos] == '.' || text[pos] == ','))
        ++pos;
    const std::string_view number = text.substr(numberStart, pos - numberStart);
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
    const std::string_view rest = text.substr(pos);

    // A bare number is in centimetres. The unit must end the text: "2 cm " fails, because the
    // trailing blank stays in rest.
    int unit;
    if (rest.empty())
        unit = MEASURE_CM;
    else if (QN_EqualNoCase(rest, UnitName(MEASURE_INCH)))
        unit = MEASURE_INCH;
    else if (QN_EqualNoCase(rest, UnitName(MEASURE_CM)))
        unit = MEASURE_CM;
    else if (QN_EqualNoCase(rest, UnitName(MEASURE_MM)))
        unit = MEASURE_MM;
    else
        return false;

    double length = 0;
    if (number.empty()) {
        // Only the empty text and a text that starts with the unit name have no number.
        if (skippedBlanks)
            return false;
    } else {
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), length,
                                         std::chars_format::fixed);
        // The whole run must be one number, so "1.2.3" fails rather than being read as 1.2.
        if (ec != std::errc() || end != number.data() + number.size())
            return false;
    }

    double twips = MeasureLengthToTwips(length, unit);
    // The cast below truncates, so half a twip is added first: 1 cm is 566.93 twips and becomes
    // 567.
    twips = twips < 0 ? twips - 0.5 : twips + 0.5;
    // Converting a double outside the int32_t range is undefined, so such lengths are refused
    // before the cast.
    if (!(std::fabs(twips) < 2147483648.0))
        return false;
    const int32_t rounded = static_cast<int32_t>(twips);
    *pOut = MakeMeasure(static_cast<uint32_t>(rounded), unit);
    return true;
}

std::string FormatMeasure(uint32_t measure)
{
    const double twips = MeasureTwips(measure);
    double length;
    switch (MeasureUnit(measure)) {
    case MEASURE_INCH: length = twips / 1440; break;
    case MEASURE_MM: length = twips / 1440 * 25.4; break;
    case MEASURE_CM: length = twips / 1440 * 2.54; break;
    default: return std::string();
    }
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, length, std::chars_format::fixed, 3);
    if (ec != std::errc())
        return std::string();
    // to_chars writes no terminating zero, so the string is bounded by end.
    return std::string(buffer, end) + " " + UnitName(MeasureUnit(measure));
}

bool MeasureToUnits(uint32_t measure, double* pOut, int unit)
{
    const double twips = MeasureTwips(measure);
    double x;
    switch (unit) {
    case MEASURE_INCH: x = twips * (1.0 / 1440); break;
    case MEASURE_MM: x = twips * 0.017638888888888888; break;
    case MEASURE_CM: x = twips * 0.001763888888888889; break;
    default: *pOut = 0; return false;
    }
    // Cuts to thousandths, then rounds to hundredths in integers: 100 twips are 0.1763 cm, n is
    // 176, and 181 / 10 gives 18, so 0.18.
    const int64_t n = static_cast<int64_t>(x * 1000);
    *pOut = static_cast<double>((n + 5) / 10) * 0.01;
    return true;
}
