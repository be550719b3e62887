// The page setup object: its "Page Setup" settings, the font text form, the page setup record
// of the diagram file, the header and footer field codes and the alignments used for drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/CArchive.h"
#include "model/CDocument.h"
#include "platform/LOGFONT.h"
#include "model/QN_FieldCodes.h"
#include "model/QN_Profile.h"
#include "model/CPrintPageInfo.h"

namespace {

// Installs a settings store as the program's for the lifetime of the object.
class ScopedProfile
{
public:
    // m_store is declared before m_previous, so it is already built when its address is handed
    // over here. QN_SetAppProfile returns the store it replaces, which is kept for the destructor.
    ScopedProfile() : m_previous(QN_SetAppProfile(&m_store)) {}
    // The body runs before the members are destroyed, so the program no longer points at m_store
    // by the time that store goes away.
    ~ScopedProfile() { QN_SetAppProfile(m_previous); }
    QN_MemoryProfile m_store;

private:
    QN_Profile* m_previous;
};

const std::string Section = "Page Setup";

// Serialize is not const because the same method also fills the object when the archive reads,
// hence the cast. An archive built on a vector pointer stores into it; one built on a data pointer
// and a size loads.
std::vector<uint8_t> Record(const CPrintPageInfo& info)
{
    std::vector<uint8_t> bytes;
    CArchive ar(&bytes);
    const_cast<CPrintPageInfo&>(info).Serialize(ar);
    return bytes;
}

// Lowest byte first, whatever the byte order of the machine: 0x03000589 is appended as 89 05 00
// 03.
void Append32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Starting from an all-zero LOGFONT leaves every field that is not passed at 0, which the memcmp
// of whole fonts below depends on.
LOGFONT Font(const char* face, int32_t height, int32_t weight, uint8_t italic)
{
    LOGFONT lf {};
    SetLogFontFaceName(lf, face);
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    return lf;
}

}  // namespace

// ----- settings -----

TEST(PageSetupSettings, AnEmptyStoreGivesTheDefaults)
{
    // This must come before the CPrintPageInfo, whose constructor already reads its settings from
    // the program's store. Declared later, it would leave the object with whatever store was
    // installed before.
    ScopedProfile profile;
    CPrintPageInfo info;
    // The defaults are rounded lengths: 2.5 cm is 1417.32 twips and gives 1417, 2 cm is 1133.86
    // and gives 1134, 1.5 cm is 850.39 and gives 850.
    EXPECT_EQ(info.m_dwTopMargin, MakeMeasure(1417, MEASURE_CM));
    EXPECT_EQ(info.m_dwBottomMargin, MakeMeasure(1417, MEASURE_CM));
    EXPECT_EQ(info.m_dwLeftMargin, MakeMeasure(1134, MEASURE_CM));
    EXPECT_EQ(info.m_dwRightMargin, MakeMeasure(1134, MEASURE_CM));
    EXPECT_EQ(info.m_dwHeaderIndent, MakeMeasure(850, MEASURE_CM));
    EXPECT_EQ(info.m_dwFooterIndent, MakeMeasure(850, MEASURE_CM));
    EXPECT_EQ(info.m_strHeader, "File &f");
    EXPECT_EQ(info.m_strFooter, "page &p");
    EXPECT_EQ(info.m_nHeaderAlign, 1);
    EXPECT_EQ(info.m_nFooterAlign, 1);
    EXPECT_EQ(info.m_nLayoutAlign, 0);
    const LOGFONT arial10 = Font("Arial", 10, 0, 0);
    EXPECT_EQ(std::memcmp(&info.m_lfHeader, &arial10, sizeof arial10), 0);
    EXPECT_EQ(std::memcmp(&info.m_lfFooter, &arial10, sizeof arial10), 0);
    EXPECT_EQ(info.m_aFieldCodes, (std::vector<std::string>{"&F", "&A", "&P", "&N", "&D", "&T"}));
    EXPECT_EQ(profile.m_store.ValueCount(), 0u);  // only read, never written
}

TEST(PageSetupSettings, StoredValuesAreReadUnderTheirNames)
{
    ScopedProfile profile;
    QN_MemoryProfile& s = profile.m_store;
    // Names are found regardless of case, which the differently written "left margin" and "FOOTER
    // INDENT" below rely on.
    s.WriteProfileString(Section, "Top margin", "1 in");
    s.WriteProfileString(Section, "Bottom margin", "30 mm");
    s.WriteProfileString(Section, "left margin", "2,5 cm");  // does not parse: field stays 0
    s.WriteProfileString(Section, "Right margin", "");        // 0 cm
    s.WriteProfileString(Section, "Header indent", "1");
    s.WriteProfileString(Section, "FOOTER INDENT", "0.5 in");
    // The header text is stored under the name "File &f", which is also its default text. The
    // footer's name is "page &p of &n", while its default text is the shorter "page &p".
    s.WriteProfileString(Section, "File &f", "Diagram &F");
    s.WriteProfileString(Section, "page &p of &n", "page &p of &n");
    s.WriteProfileInt(Section, "Header text alignment", 0x402);  // taken as read
    s.WriteProfileInt(Section, "Footer text alignment", -1);
    s.WriteProfileString(Section, "Header text font", "Liberation Sans,-12,0,0,0,700,1");
    // A stored empty text is not the same as a missing value: it yields an all-zero font without a
    // face name instead of Arial 10.
    s.WriteProfileString(Section, "Footer text font", "");
    s.WriteProfileInt(Section, "Layout alignment", 5);
    CPrintPageInfo info;
    EXPECT_EQ(info.m_dwTopMargin, MakeMeasure(1440, MEASURE_INCH));
    EXPECT_EQ(info.m_dwBottomMargin, MakeMeasure(1701, MEASURE_MM));
    // A plain 0 carries no unit, unlike the right margin below, whose empty text parses as 0 cm
    // and therefore has the centimetre unit set.
    EXPECT_EQ(info.m_dwLeftMargin, 0u);
    EXPECT_EQ(info.m_dwRightMargin, MakeMeasure(0, MEASURE_CM));
    EXPECT_EQ(info.m_dwHeaderIndent, MakeMeasure(567, MEASURE_CM));
    EXPECT_EQ(info.m_dwFooterIndent, MakeMeasure(720, MEASURE_INCH));
    EXPECT_EQ(info.m_strHeader, "Diagram &F");
    EXPECT_EQ(info.m_strFooter, "page &p of &n");
    EXPECT_EQ(info.m_nHeaderAlign, 0x402);
    EXPECT_EQ(info.m_nFooterAlign, -1);
    EXPECT_EQ(info.m_nLayoutAlign, 5);
    EXPECT_EQ(FormatLogFont(info.m_lfHeader), "Liberation Sans,-12,0,0,0,700,1,0,0,0,0,0,0,0");
    EXPECT_EQ(FormatLogFont(info.m_lfFooter), ",0,0,0,0,0,0,0,0,0,0,0,0,0");

    // A second load keeps a field whose new text does not parse.
    s.WriteProfileString(Section, "Top margin", "far");
    info.LoadFromRegistry(s, Section);
    EXPECT_EQ(info.m_dwTopMargin, MakeMeasure(1440, MEASURE_INCH));
}

TEST(PageSetupSettings, SavingWritesTheThirteenValuesThatLoadBack)
{
    ScopedProfile profile;
    CPrintPageInfo info;
    info.m_dwTopMargin = MakeMeasure(1440, MEASURE_INCH);
    info.m_dwLeftMargin = MakeMeasure(1701, MEASURE_MM);
    info.m_strHeader = "Head [&F]\nsecond line";
    info.m_lfFooter = Font("Liberation Serif", 12, 700, 1);
    info.m_nFooterAlign = 2;
    info.m_nLayoutAlign = 9;
    // Saving goes to a second store, so the program's own store stays empty and the object built
    // further down starts from the defaults. Whatever differs from them there has to come out of
    // this store.
    QN_MemoryProfile store;
    info.SaveToRegistry(store, Section);
    // Six lengths, two texts, two fonts and three alignments.
    EXPECT_EQ(store.ValueCount(), 13u);
    EXPECT_EQ(store.GetProfileString(Section, "Top margin"), "1.000 in");
    EXPECT_EQ(store.GetProfileString(Section, "Left margin"), "30.004 mm");
    EXPECT_EQ(store.GetProfileString(Section, "Bottom margin"), "2.499 cm");
    EXPECT_EQ(store.GetProfileString(Section, "Footer Indent"), "1.499 cm");
    EXPECT_EQ(store.GetProfileString(Section, "File &f"), "Head [&F]\nsecond line");
    EXPECT_EQ(store.GetProfileString(Section, "page &p of &n"), "page &p");
    EXPECT_EQ(store.GetProfileString(Section, "Footer text font"), "Liberation Serif,12,0,0,0,700,1,0,0,0,0,0,0,0");
    EXPECT_EQ(store.GetProfileInt(Section, "Footer text alignment", 0), 2);
    EXPECT_EQ(store.GetProfileInt(Section, "Layout alignment", 0), 9);

    CPrintPageInfo back;
    // Three decimals are enough to get the twips back: 1701 twips are written as 30.004 mm, which
    // is 1701.01 twips and rounds to 1701 again.
    back.LoadFromRegistry(store, Section);
    EXPECT_EQ(Record(back), Record(info));
}

// ----- the font text form -----

TEST(LogFontText, ParseTable)
{
    // Items are taken by position, so an empty one still counts: in ",,12" the 12 is the width,
    // not the height. Missing items are 0 and those after the fourteenth are dropped. A number
    // ends at the first character that does not fit, so "12pt" is 12 and "x" is 0. Values beyond
    // 32 bits stop at the limits, while the byte fields wrap: 300 becomes 44 and -1 becomes 255.
    struct Case
    {
        std::string text;
        const char* formatted;
    } cases[] = {
        {"Arial, 10", "Arial,10,0,0,0,0,0,0,0,0,0,0,0,0"},
        {"Arial,-10", "Arial,-10,0,0,0,0,0,0,0,0,0,0,0,0"},
        {"Arial,-10,0,0,0,400,0,0,0,0,0,0,0,0", "Arial,-10,0,0,0,400,0,0,0,0,0,0,0,0"},
        {",,12", ",0,12,0,0,0,0,0,0,0,0,0,0,0"},
        {"Arial", "Arial,0,0,0,0,0,0,0,0,0,0,0,0,0"},
        {"", ",0,0,0,0,0,0,0,0,0,0,0,0,0"},
        {"A,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15", "A,1,2,3,4,5,6,7,8,9,10,11,12,13"},
        {"A,,,,,700,300,-1,256", "A,0,0,0,0,700,44,255,0,0,0,0,0,0"},  // bytes keep their low 8 bits
        {"A,12pt,x,+3,\t-4", "A,12,0,3,-4,0,0,0,0,0,0,0,0,0"},
        {"A,99999999999,-99999999999", "A,2147483647,-2147483648,0,0,0,0,0,0,0,0,0,0,0"},
        {std::string(40, 'F') + ",10", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF,10,0,0,0,0,0,0,0,0,0,0,0,0"},
        {std::string(40, 'F'), "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF,0,0,0,0,0,0,0,0,0,0,0,0,0"},
        {"Caf\xE9 Sans,9", "Caf\xE9 Sans,9,0,0,0,0,0,0,0,0,0,0,0,0"},
    };
    for (const Case& c : cases) {
        LOGFONT lf;
        std::memset(&lf, 0x5A, sizeof lf);  // parsing starts from an all-zero font
        ParseLogFont(&lf, c.text);
        EXPECT_EQ(FormatLogFont(lf), c.formatted) << c.text;
        EXPECT_EQ(lf.lfFaceName[LF_FACESIZE - 1], '\0');
    }
    // Empty items overwrite too: the height of 1 and the face name set here must not survive the
    // parse.
    LOGFONT lf = Font("Arial", 1, 2, 3);
    ParseLogFont(&lf, ",,12");
    EXPECT_EQ(lf.lfHeight, 0);
    EXPECT_EQ(lf.lfWidth, 12);
    EXPECT_EQ(LogFontFaceName(lf), "");
}

// ----- the record -----

TEST(PageSetupRecord, BytesAreExact)
{
    ScopedProfile profile;
    CPrintPageInfo info;
    info.m_dwTopMargin = MakeMeasure(1417, MEASURE_CM);
    info.m_dwBottomMargin = MakeMeasure(1440, MEASURE_INCH);
    info.m_dwLeftMargin = MakeMeasure(1134, MEASURE_MM);
    info.m_dwRightMargin = 0;
    info.m_dwHeaderIndent = 0xFFFFFFFF;
    info.m_dwFooterIndent = MakeMeasure(850, MEASURE_CM);
    info.m_strHeader = "H";
    info.m_strFooter = "";
    info.m_lfHeader = Font("Arial", 10, 400, 1);
    info.m_lfHeader.lfWidth = -2;
    info.m_lfHeader.lfPitchAndFamily = 0x22;
    info.m_lfFooter = LOGFONT {};
    info.m_nHeaderAlign = 2;
    info.m_nFooterAlign = -1;
    info.m_nLayoutAlign = 5;

    std::vector<uint8_t> expected;
    // The order is top, bottom, left, right, header indent, footer indent. The unit sits in the
    // top byte and the twips in the low 24 bits: 0x03000589 is unit 3, centimetres, with 0x589 =
    // 1417 twips.
    for (uint32_t m : {0x03000589u, 0x010005A0u, 0x0200046Eu, 0u, 0xFFFFFFFFu, 0x03000352u})
        Append32(expected, m);
    // A text is a length byte followed by its characters, without a terminator, so the empty
    // footer is a single 0.
    expected.insert(expected.end(), {1, 'H', 0});
    // A font takes 60 bytes: five 32-bit numbers (height, width, escapement, orientation, weight),
    // eight single bytes from italic to pitch and family, and a face name of 32 bytes, here 5
    // letters and 27 zeros.
    for (uint32_t v : {10u, uint32_t(-2), 0u, 0u, 400u})
        Append32(expected, v);
    expected.insert(expected.end(), {1, 0, 0, 0, 0, 0, 0, 0x22, 'A', 'r', 'i', 'a', 'l'});
    expected.insert(expected.end(), 27, 0);
    expected.insert(expected.end(), 60, 0);
    for (uint32_t v : {2u, 0xFFFFFFFFu, 5u})
        Append32(expected, v);
    ASSERT_EQ(expected.size(), 24u + 3 + 120 + 12);
    EXPECT_EQ(Record(info), expected);

    // Reading gives every value back as stored, without range or unit checks.
    CPrintPageInfo back;
    CArchive ar(expected.data(), expected.size());
    back.Serialize(ar);
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
    EXPECT_EQ(back.m_dwHeaderIndent, 0xFFFFFFFFu);
    EXPECT_EQ(back.m_nFooterAlign, -1);
    EXPECT_EQ(back.m_strFooter, "");
    EXPECT_EQ(Record(back), expected);
    // Codes and values are not part of the record.
    EXPECT_EQ(back.m_aFieldCodes.size(), 6u);
}

TEST(PageSetupRecord, AFaceNameWithoutTerminatorIsCutTo31Bytes)
{
    ScopedProfile profile;
    CPrintPageInfo info;
    std::vector<uint8_t> bytes = Record(info);
    // Six lengths, two texts of 7 characters with their length bytes, then the numbers and single
    // bytes of the header font: 68. This holds only while the default texts keep their length, so
    // the assertion below checks the offset before anything is overwritten.
    const size_t headerFace = 24 + 1 + 7 + 1 + 7 + 20 + 8;  // "File &f", "page &p"
    const size_t footerFace = headerFace + 60;
    ASSERT_EQ(std::string(bytes.begin() + headerFace, bytes.begin() + headerFace + 5), "Arial");
    // All 32 bytes are filled, leaving no zero in the field; the terminator checked below has to
    // be set by the reading side, at the cost of the last character.
    std::memset(bytes.data() + headerFace, 'X', 32);
    std::memset(bytes.data() + footerFace, 'Y', 32);
    CPrintPageInfo back;
    CArchive ar(bytes.data(), bytes.size());
    back.Serialize(ar);
    EXPECT_EQ(LogFontFaceName(back.m_lfHeader), std::string(31, 'X'));
    EXPECT_EQ(LogFontFaceName(back.m_lfFooter), std::string(31, 'Y'));
    EXPECT_EQ(back.m_lfHeader.lfFaceName[31], '\0');
    EXPECT_EQ(FormatLogFont(back.m_lfFooter), std::string(31, 'Y') + ",10,0,0,0,0,0,0,0,0,0,0,0,0");
}

TEST(PageSetupRecord, ARecordCutShortIsAnEndOfFile)
{
    ScopedProfile profile;
    const std::vector<uint8_t> bytes = Record(CPrintPageInfo());
    // Runs through each proper prefix, from no bytes to one short of the full record, so that a
    // cut inside any field is covered. The full length is left out because it reads without error.
    for (size_t n = 0; n < bytes.size(); ++n) {
        CPrintPageInfo info;
        CArchive ar(bytes.data(), n);
        try {
            info.Serialize(ar);
            ADD_FAILURE() << "read " << n << " bytes without error";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << n;
        }
    }
}

// ----- field codes -----

TEST(PageSetupFieldCodes, HeaderAndFooterExpand)
{
    ScopedProfile profile;
    // A fixed clock makes the date and time codes predictable. The previous one is put back by
    // hand at the end, which a failed EXPECT does not prevent, since it lets the test go on; an
    // ASSERT in between would return early and skip that.
    QN_Clock previous = QN_SetClock([] { return QN_DateTime{2026, 12, 24, 18, 30, 0}; });
    CDocument doc;
    doc.SetTitle("Site A.qn");
    CPrintPageInfo info;
    info.SetFieldValues(&doc, 3, 7);
    struct Case
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Page &p of &N", "Page 3 of 7"},
        {"&&P", "&3"},
        {"&x &", "&x &"},
        {"&f by &a", "Site A.qn by Varnix"},
        {"&D &t", "12/24/26 18:30:00"},
        {"&ID", "&ID"},  // no &ID among the header codes
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(info.ExpandFieldCodes(c.text), c.expected) << c.text;
    // Values have the same index as their codes in m_aFieldCodes, so 2 is "&P". An index outside
    // the six codes gives an empty text.
    EXPECT_EQ(info.GetFieldValue(2), "3");
    EXPECT_EQ(info.GetFieldValue(6), "");
    EXPECT_EQ(info.GetFieldValue(-1), "");

    // Outside a print job: no title, page and count 0.
    info.m_strHeader = "&F|&P|&N|&D";
    info.m_strFooter = "page &p";
    std::string text;
    // The page 3 of 7 set above does not show up in this result. With false the text comes back
    // with its codes unexpanded.
    info.GetHeaderText(text, true);
    EXPECT_EQ(text, "|0|0|12/24/26");
    info.GetFooterText(text, true);
    EXPECT_EQ(text, "page 0");
    info.GetHeaderText(text, false);
    EXPECT_EQ(text, "&F|&P|&N|&D");

    // Before any values are set the codes expand to nothing.
    CPrintPageInfo fresh;
    // The code is removed even though its value is empty, and a letter directly after it does not
    // stop the match: "&p" goes, "q" stays.
    EXPECT_EQ(fresh.ExpandFieldCodes("p&pq"), "pq");
    QN_SetClock(std::move(previous));
}

TEST(PageSetupAlignment, OnlyTheThreeKnownAlignmentsReachTheDrawing)
{
    // The results follow the low two bits of the stored number: 0x402 leaves 2, right; 0x20 leaves
    // 0, left; -1 leaves 3, which counts as centred like 1. Settings and record keep the number
    // unchanged, so any value can arrive here.
    struct Case
    {
        int32_t stored;
        int32_t used;
    } cases[] = {
        {0, CPrintPageInfo::AlignLeft},      {1, CPrintPageInfo::AlignCenter},
        {2, CPrintPageInfo::AlignRight},     {3, CPrintPageInfo::AlignCenter},
        {0x400, CPrintPageInfo::AlignLeft},  {0x402, CPrintPageInfo::AlignRight},
        {0x20, CPrintPageInfo::AlignLeft},   {-1, CPrintPageInfo::AlignCenter},
        {-2, CPrintPageInfo::AlignRight},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPrintPageInfo::EffectiveAlignment(c.stored), c.used) << c.stored;
}
