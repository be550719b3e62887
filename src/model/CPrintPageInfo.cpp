#include "model/CPrintPageInfo.h"

#include <cmath>
#include <cstring>

#include "model/CArchive.h"
#include "model/CDocument.h"
#include "model/QN_FieldCodes.h"
#include "model/QN_Profile.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

IMPLEMENT_SERIAL(CPrintPageInfo, CObject, 1)

namespace {

// The field codes, one per line of the string.
std::vector<std::string> LoadFieldCodes()
{
    std::vector<std::string> codes;
    std::string list = QN_LoadString(IDS_PAGE_FIELD_CODES);
    size_t start = 0;
    while (start <= list.size()) {
        size_t eol = list.find('\n', start);
        std::string code = list.substr(start, eol == std::string::npos ? std::string::npos : eol - start);
        if (!code.empty() && code.back() == '\r')
            code.pop_back();
        codes.push_back(code);
        if (eol == std::string::npos)
            break;
        start = eol + 1;
    }
    return codes;
}

// The 60 bytes of a font in the file: five int32, eight bytes, the 32-byte face name.
void WriteLogFont(CArchive& ar, const LOGFONT& lf)
{
    for (int32_t v : {lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfOrientation, lf.lfWeight})
        ar.WriteInt32(v);
    for (uint8_t b : {lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision,
                      lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily})
        ar.WriteByte(b);
    ar.Write(lf.lfFaceName, LF_FACESIZE);
}

void ReadLogFont(CArchive& ar, LOGFONT& lf)
{
    for (int32_t* p : {&lf.lfHeight, &lf.lfWidth, &lf.lfEscapement, &lf.lfOrientation, &lf.lfWeight})
        *p = ar.ReadInt32();
    for (uint8_t* p : {&lf.lfItalic, &lf.lfUnderline, &lf.lfStrikeOut, &lf.lfCharSet, &lf.lfOutPrecision,
                       &lf.lfClipPrecision, &lf.lfQuality, &lf.lfPitchAndFamily})
        *p = ar.ReadByte();
    ar.Read(lf.lfFaceName, LF_FACESIZE);
    // A name that fills all 32 bytes has no terminator: keep its first 31.
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
}

// Twips of a length for SetMargins and SetIndents: truncated toward zero, low 24 bits.
uint32_t LengthToMeasure(double length, int unit)
{
    if (unit != MEASURE_INCH && unit != MEASURE_MM)
        unit = MEASURE_CM;
    double twips = std::trunc(MeasureLengthToTwips(length, unit));
    // Lengths outside what 32 bits hold (only a caller's mistake gives them) are cut there.
    if (!(twips == twips))
        twips = 0;
    twips = std::fmax(-2147483648.0, std::fmin(2147483647.0, twips));
    return MakeMeasure(static_cast<uint32_t>(static_cast<int32_t>(twips)), unit);
}

}  // namespace

CPrintPageInfo::CPrintPageInfo()
    : m_dwTopMargin(0),
      m_dwBottomMargin(0),
      m_dwLeftMargin(0),
      m_dwRightMargin(0),
      m_dwHeaderIndent(0),
      m_dwFooterIndent(0),
      m_lfHeader(),
      m_lfFooter(),
      m_nHeaderAlign(0),
      m_nFooterAlign(0),
      m_nLayoutAlign(0)
{
    std::string section = QN_HasString(IDS_SECTION_PAGE_SETUP) ? QN_LoadString(IDS_SECTION_PAGE_SETUP) : "Page Setup";
    LoadFromRegistry(QN_AppProfile(), section);
    m_aFieldCodes = LoadFieldCodes();
}

bool CPrintPageInfo::DoPageSetup() { return QN_UI().EditPageSetup(*this); }

// ---------------------------------------------------------------------------------------------
// The page setup record of the diagram file

void CPrintPageInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        for (uint32_t m : {m_dwTopMargin, m_dwBottomMargin, m_dwLeftMargin, m_dwRightMargin, m_dwHeaderIndent,
                           m_dwFooterIndent})
            ar.WriteDWord(m);
        ar.WriteString(m_strHeader);
        ar.WriteString(m_strFooter);
        WriteLogFont(ar, m_lfHeader);
        WriteLogFont(ar, m_lfFooter);
        ar.WriteInt32(m_nHeaderAlign);
        ar.WriteInt32(m_nFooterAlign);
        ar.WriteInt32(m_nLayoutAlign);
        return;
    }

    for (uint32_t* p : {&m_dwTopMargin, &m_dwBottomMargin, &m_dwLeftMargin, &m_dwRightMargin, &m_dwHeaderIndent,
                        &m_dwFooterIndent})
        *p = ar.ReadDWord();
    m_strHeader = ar.ReadString();
    m_strFooter = ar.ReadString();
    m_lfHeader = LOGFONT();
    m_lfFooter = LOGFONT();
    ReadLogFont(ar, m_lfHeader);
    ReadLogFont(ar, m_lfFooter);
    m_nHeaderAlign = ar.ReadInt32();
    m_nFooterAlign = ar.ReadInt32();
    m_nLayoutAlign = ar.ReadInt32();
}

// ---------------------------------------------------------------------------------------------
// The settings store

namespace {

struct LengthValue
{
    unsigned nameId;
    const char* defaultText;
    uint32_t CPrintPageInfo::*field;
};

const LengthValue LengthValues[] = {
    {IDS_VALUE_TOP_MARGIN, "2.5 cm", &CPrintPageInfo::m_dwTopMargin},
    {IDS_VALUE_BOTTOM_MARGIN, "2.5 cm", &CPrintPageInfo::m_dwBottomMargin},
    {IDS_VALUE_LEFT_MARGIN, "2 cm", &CPrintPageInfo::m_dwLeftMargin},
    {IDS_VALUE_RIGHT_MARGIN, "2 cm", &CPrintPageInfo::m_dwRightMargin},
    {IDS_VALUE_HEADER_INDENT, "1.5 cm", &CPrintPageInfo::m_dwHeaderIndent},
    {IDS_VALUE_FOOTER_INDENT, "1.5 cm", &CPrintPageInfo::m_dwFooterIndent},
};

}  // namespace

void CPrintPageInfo::SaveToRegistry(QN_Profile& profile, const std::string& section) const
{
    for (const LengthValue& v : LengthValues)
        profile.WriteProfileString(section, QN_LoadString(v.nameId), FormatMeasure(this->*v.field));
    profile.WriteProfileString(section, QN_LoadString(IDS_VALUE_HEADER_TEXT), m_strHeader);
    profile.WriteProfileString(section, QN_LoadString(IDS_VALUE_FOOTER_TEXT), m_strFooter);
    profile.WriteProfileInt(section, QN_LoadString(IDS_VALUE_HEADER_ALIGN), m_nHeaderAlign);
    profile.WriteProfileInt(section, QN_LoadString(IDS_VALUE_FOOTER_ALIGN), m_nFooterAlign);
    profile.WriteProfileString(section, QN_LoadString(IDS_VALUE_HEADER_FONT), FormatLogFont(m_lfHeader));
    profile.WriteProfileString(section, QN_LoadString(IDS_VALUE_FOOTER_FONT), FormatLogFont(m_lfFooter));
    profile.WriteProfileInt(section, QN_LoadString(IDS_VALUE_LAYOUT_ALIGN), m_nLayoutAlign);
}

bool CPrintPageInfo::LoadFromRegistry(QN_Profile& profile, const std::string& section)
{
    for (const LengthValue& v : LengthValues) {
        uint32_t measure;
        if (ParseMeasure(profile.GetProfileString(section, QN_LoadString(v.nameId), v.defaultText), &measure))
            this->*v.field = measure;
    }
    // The texts are stored under names that look like texts themselves; the footer's default
    // is shorter than its name.
    m_strHeader = profile.GetProfileString(section, QN_LoadString(IDS_VALUE_HEADER_TEXT), "File &f");
    m_strFooter = profile.GetProfileString(section, QN_LoadString(IDS_VALUE_FOOTER_TEXT), "page &p");
    m_nHeaderAlign = profile.GetProfileInt(section, QN_LoadString(IDS_VALUE_HEADER_ALIGN), 1);
    m_nFooterAlign = profile.GetProfileInt(section, QN_LoadString(IDS_VALUE_FOOTER_ALIGN), 1);
    ParseLogFont(&m_lfHeader, profile.GetProfileString(section, QN_LoadString(IDS_VALUE_HEADER_FONT), "Arial, 10"));
    ParseLogFont(&m_lfFooter, profile.GetProfileString(section, QN_LoadString(IDS_VALUE_FOOTER_FONT), "Arial, 10"));
    m_nLayoutAlign = profile.GetProfileInt(section, QN_LoadString(IDS_VALUE_LAYOUT_ALIGN), 0);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Field codes

std::string CPrintPageInfo::ExpandFieldCodes(const std::string& text) const
{
    std::vector<std::string> values;
    values.reserve(m_aFieldCodes.size());
    for (size_t i = 0; i < m_aFieldCodes.size(); ++i)
        values.push_back(GetFieldValue(static_cast<int>(i)));
    return QN_ExpandFieldCodes(text, m_aFieldCodes, values);
}

std::string CPrintPageInfo::GetFieldValue(int nIndex) const
{
    return nIndex >= 0 && static_cast<size_t>(nIndex) < m_aFieldValues.size() ? m_aFieldValues[nIndex]
                                                                               : std::string();
}

void CPrintPageInfo::SetFieldValues(const CDocument* pDoc, int nCurPage, int nMaxPage)
{
    const QN_DateTime now = QN_Now();
    m_aFieldValues.assign(FieldCount, std::string());
    m_aFieldValues[FieldTitle] = pDoc ? pDoc->GetTitle() : std::string();
    m_aFieldValues[FieldAppName] = QN_LoadString(IDS_APP_TITLE);
    m_aFieldValues[FieldPage] = std::to_string(nCurPage);
    m_aFieldValues[FieldPageCount] = std::to_string(nMaxPage);
    m_aFieldValues[FieldDate] = QN_FormatDate(now);
    m_aFieldValues[FieldTime] = QN_FormatTime(now);
}

void CPrintPageInfo::GetHeaderText(std::string& strText, bool bExpand)
{
    if (!bExpand) {
        strText = m_strHeader;
        return;
    }
    SetFieldValues();
    strText = ExpandFieldCodes(m_strHeader);
}

void CPrintPageInfo::GetFooterText(std::string& strText, bool bExpand)
{
    if (!bExpand) {
        strText = m_strFooter;
        return;
    }
    SetFieldValues();
    strText = ExpandFieldCodes(m_strFooter);
}

// ---------------------------------------------------------------------------------------------
// Lengths

void CPrintPageInfo::GetMargins(int& nTop, int& nLeft, int& nBottom, int& nRight) const
{
    nTop = static_cast<int>(MeasureTwips(m_dwTopMargin));
    nLeft = static_cast<int>(MeasureTwips(m_dwLeftMargin));
    nBottom = static_cast<int>(MeasureTwips(m_dwBottomMargin));
    nRight = static_cast<int>(MeasureTwips(m_dwRightMargin));
}

void CPrintPageInfo::GetIndents(int& nHeader, int& nFooter) const
{
    nHeader = static_cast<int>(MeasureTwips(m_dwHeaderIndent));
    nFooter = static_cast<int>(MeasureTwips(m_dwFooterIndent));
}

void CPrintPageInfo::SetMargins(double top, double left, double bottom, double right, int nMask, int nUnit)
{
    if (nMask & MaskTop)
        m_dwTopMargin = LengthToMeasure(top, nUnit);
    if (nMask & MaskLeft)
        m_dwLeftMargin = LengthToMeasure(left, nUnit);
    if (nMask & MaskBottom)
        m_dwBottomMargin = LengthToMeasure(bottom, nUnit);
    if (nMask & MaskRight)
        m_dwRightMargin = LengthToMeasure(right, nUnit);
}

void CPrintPageInfo::SetIndents(double header, double footer, int nMask, int nUnit)
{
    if (nMask & MaskHeader)
        m_dwHeaderIndent = LengthToMeasure(header, nUnit);
    if (nMask & MaskFooter)
        m_dwFooterIndent = LengthToMeasure(footer, nUnit);
}

int32_t CPrintPageInfo::EffectiveAlignment(int32_t nAlign)
{
    if (nAlign & AlignCenter)
        return AlignCenter;
    if (nAlign & AlignRight)
        return AlignRight;
    return AlignLeft;
}
