// CQuarnelApp: the application settings, read at start-up and written at exit.
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "app/CQuarnelApp.h"
#include "model/QN_Profile.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

// The value names of the colours, in the order of m_aColors. The background is stored under
// the category name "Diagram", not under its item name.
constexpr unsigned kColorNames[CQuarnelApp::ColorCount] = {
    IDS_COLOR_STRATUM_RECT, IDS_COLOR_SEL_STRATUM_RECT, IDS_COLOR_LABEL_TEXT, IDS_COLOR_SEL_LABEL_TEXT,
    IDS_COLOR_RELATION,     IDS_COLOR_SEL_RELATION,     IDS_COLOR_CON_LABEL,  IDS_COLOR_SEL_CON_LABEL,
    IDS_COLOR_GRID,         IDS_COLOR_CAT_DIAGRAM,      IDS_COLOR_STRATUM_BACK, IDS_COLOR_SEL_STRATUM_BACK,
};

// Parallel to kColorNames: entry i is the fallback for m_aColors[i], so the two tables must be
// reordered together. Entry 9 counts only while no QGuiApplication exists; DefaultColor asks the
// palette otherwise.
constexpr COLORREF kColorDefaults[CQuarnelApp::ColorCount] = {
    RGB(0, 0, 0),       RGB(0, 0, 0),     RGB(0, 0, 0),       RGB(0, 255, 255),
    RGB(0, 0, 0),       RGB(255, 0, 0),   RGB(0, 0, 255),     RGB(0, 0, 255),
    RGB(128, 128, 128), RGB(255, 255, 255) /* the window colour, below */, RGB(192, 192, 192), RGB(255, 0, 255),
};

// The leading decimal number as atoi reads it (blanks, sign, digits; 0 for none), without
// undefined behaviour for numbers beyond the int range (they saturate).
long long LeadingNumber(const std::string& s, size_t pos)
{
    // The range from '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage
    // return.
    while (pos < s.size() && (s[pos] == ' ' || (s[pos] >= '\t' && s[pos] <= '\r')))
        ++pos;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
        negative = s[pos++] == '-';
    long long value = 0;
    // The cap is applied after each digit, so value * 10 + 9 stays far inside long long however
    // many digits follow; once at 2^32 the value remains there.
    for (; pos < s.size() && s[pos] >= '0' && s[pos] <= '9'; ++pos)
        value = std::min<long long>(value * 10 + (s[pos] - '0'), 1LL << 32);
    return negative ? -value : value;
}

std::string S(unsigned id) { return QN_LoadString(id); }

}  // namespace

std::string CQuarnelApp::ColorValueName(int nIndex)
{
    return nIndex >= 0 && nIndex < ColorCount ? S(kColorNames[nIndex]) : std::string();
}

// Index 9, the background, follows the window colour of the current palette, so its default can
// differ between desktops. An index outside the table gives 0, which is black.
COLORREF CQuarnelApp::DefaultColor(int nIndex)
{
    if (nIndex == 9 && QGuiApplication::instance()) {
        QColor window = QGuiApplication::palette().color(QPalette::Base);
        return RGB(window.red(), window.green(), window.blue());
    }
    return nIndex >= 0 && nIndex < ColorCount ? kColorDefaults[nIndex] : 0;
}

// Writes the decimal form that ParseColor reads back, for example "RGB(192,192,192)"; the two must
// change together or stored colours are lost.
std::string CQuarnelApp::FormatColor(COLORREF color)
{
    return "RGB(" + std::to_string(GetRValue(color)) + "," + std::to_string(GetGValue(color)) + "," +
           std::to_string(GetBValue(color)) + ")";
}

// Looks just for an opening bracket and two commas after it; the word before the bracket and the
// closing bracket are not checked. If one of the three is missing the result is crDefault.
COLORREF CQuarnelApp::ParseColor(const std::string& text, COLORREF crDefault)
{
    size_t open = text.find('(');
    if (open == std::string::npos)
        return crDefault;
    size_t comma1 = text.find(',', open + 1);
    if (comma1 == std::string::npos)
        return crDefault;
    size_t comma2 = text.find(',', comma1 + 1);
    if (comma2 == std::string::npos)
        return crDefault;
    // Keeps the low eight bits of the number: in "RGB(12, 300,-1)" the parts become 12, 44 (300 -
    // 256) and 255. A part without digits counts as 0.
    auto byte = [&](size_t pos) { return static_cast<unsigned>(static_cast<unsigned long long>(LeadingNumber(text, pos)) & 0xFF); };
    return RGB(byte(open + 1), byte(comma1 + 1), byte(comma2 + 1));
}

COLORREF CQuarnelApp::GetProfileColor(const std::string& section, const std::string& entry, COLORREF crDefault)
{
    return ParseColor(GetProfileString(section, entry), crDefault);
}

bool CQuarnelApp::WriteProfileColor(const std::string& section, const std::string& entry, COLORREF color)
{
    return WriteProfileString(section, entry, FormatColor(color));
}

// Fills the members from the profile, with a default for each entry; SaveSettings writes the same
// sections and value names, so a name changed in one must be changed in the other.
void CQuarnelApp::LoadSettings()
{
    const std::string colors = S(IDS_SECTION_COLORS);
    // A stored text that ParseColor cannot split leaves the colour at DefaultColor(i), so one
    // damaged entry does not affect the others.
    for (int i = 0; i < ColorCount; ++i)
        m_aColors[static_cast<size_t>(i)] = GetProfileColor(colors, ColorValueName(i), DefaultColor(i));

    const std::string layout = S(IDS_SECTION_LAYOUT);
    m_nDefaultPositions = GetProfileInt(layout, S(IDS_VALUE_POSITIONS), 50);
    m_nDefaultLevels = GetProfileInt(layout, S(IDS_VALUE_LEVELS), 15);
    // Stored numbers may be out of range, so they are pulled to the nearest bound: 3 positions
    // become 10, and 1 level becomes 2.
    m_nDefaultPositions = std::clamp(m_nDefaultPositions, 10, int(MaxDefaultPositions));
    m_nDefaultLevels = std::clamp(m_nDefaultLevels, 2, int(MaxDefaultLevels));
    m_bGrid = GetProfileInt(layout, S(IDS_VALUE_GRID), 1);
    m_bRelationDirection = GetProfileInt(layout, S(IDS_VALUE_RELATION_DIRECTION), 1);
    m_b3dLook = GetProfileInt(layout, S(IDS_VALUE_3DLOOK), 1);

    ParseLogFont(&m_lfFont, GetProfileString(layout, S(IDS_VALUE_FONT), "Arial,-10"));
    // A height or weight of zero would leave the choice to the font system; the replacements are
    // the height of the default text "Arial,-10" and the normal weight, 400.
    if (m_lfFont.lfHeight == 0)
        m_lfFont.lfHeight = -10;
    if (m_lfFont.lfWeight == 0)
        m_lfFont.lfWeight = 400;

    m_defaultProperties.LoadFromRegistry(GetProfile(), S(IDS_SECTION_DIAGRAM_SETTINGS));
}

// Writes the current members, including numbers that LoadSettings clamped and fonts it completed,
// so a corrected value replaces the stored one at the next save.
void CQuarnelApp::SaveSettings()
{
    const std::string colors = S(IDS_SECTION_COLORS);
    for (int i = 0; i < ColorCount; ++i)
        WriteProfileColor(colors, ColorValueName(i), m_aColors[static_cast<size_t>(i)]);

    const std::string layout = S(IDS_SECTION_LAYOUT);
    WriteProfileInt(layout, S(IDS_VALUE_POSITIONS), m_nDefaultPositions);
    WriteProfileInt(layout, S(IDS_VALUE_LEVELS), m_nDefaultLevels);
    WriteProfileInt(layout, S(IDS_VALUE_GRID), m_bGrid);
    WriteProfileInt(layout, S(IDS_VALUE_RELATION_DIRECTION), m_bRelationDirection);
    WriteProfileInt(layout, S(IDS_VALUE_3DLOOK), m_b3dLook);
    WriteProfileString(layout, S(IDS_VALUE_FONT), FormatLogFont(m_lfFont));

    m_defaultProperties.SaveToRegistry(GetProfile(), S(IDS_SECTION_DIAGRAM_SETTINGS));
}
