// Diagram settings: the settings store values with their defaults and corrections, and the
// settings record of the diagram file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/CArchive.h"
#include "model/CDiagramProperties.h"
#include "model/QN_Profile.h"

namespace {

const std::string Section = "Diagram settings";

// Gives the bytes that Serialize stores, so comparing two results compares all stored settings at
// once. Serialize handles both directions and is therefore not const, hence the cast. An archive
// made from a vector's address stores.
std::vector<uint8_t> Record(const CDiagramProperties& props)
{
    std::vector<uint8_t> bytes;
    CArchive ar(&bytes);
    const_cast<CDiagramProperties&>(props).Serialize(ar);
    return bytes;
}

// An archive made from a pointer and a size loads. Bytes left over would mean that reading and
// writing disagree about the layout.
CDiagramProperties FromRecord(const std::vector<uint8_t>& bytes)
{
    CDiagramProperties props;
    CArchive ar(bytes.data(), bytes.size());
    props.Serialize(ar);
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
    return props;
}

int32_t Int32At(const std::vector<uint8_t>& b, size_t off)
{
    // The lowest byte comes first. The top byte is made unsigned before its shift, because from
    // 0x80 up the result would not fit a signed int. The bytes F4 FF FF FF give -12.
    return static_cast<int32_t>(b[off] | b[off + 1] << 8 | b[off + 2] << 16 | uint32_t(b[off + 3]) << 24);
}
int Word(const std::vector<uint8_t>& b, size_t off) { return b[off] | b[off + 1] << 8; }

// Settings with a different value in every field.
CDiagramProperties Distinct()
{
    CDiagramProperties p;
    p.m_bReduceRelations = true;
    for (int i = 0; i < CDiagramProperties::MaxPasses; ++i)
        p.m_nHeuristic[i] = 1 + i % 4;
    // Outside the range 1 to 4, so the two formats can be told apart: loading from the store turns
    // it into 1, while the diagram record keeps the 7.
    p.m_nHeuristic[49] = 7;
    p.m_nCrossingPasses = 80;
    p.m_nHorzPlacement = 3;
    p.m_bMergeRelations = true;
    p.m_nLevelIncrement = 2;
    p.m_nMinLevelHeight = 3;
    p.m_nMaxLevelHeight = 6;
    p.m_nMinStrataInLevel = 7;
    p.m_nMaxStrataInLevel = 90;
    p.m_nConcentrate = 2;
    p.m_bInsertLevel = false;
    p.m_nTopLevelCard = 4;
    p.m_nBottomLevelCard = 5;
    p.m_nConcentrateCard = 6;
    p.m_strNewLabel = "S&n";
    p.m_strNewComment = "made &d";
    p.m_nNewValue = -12;
    p.m_nNewValueStep = 10;
    return p;
}

}  // namespace

TEST(DiagramSettingsStore, AnEmptyStoreGivesTheDefaultsWithTheOtherLabelTemplate)
{
    QN_MemoryProfile empty;
    // Starts with other values than the defaults, so a field that loading skipped would show in
    // the comparison.
    CDiagramProperties loaded = Distinct();
    EXPECT_TRUE(loaded.LoadFromRegistry(empty, Section));
    CDiagramProperties expected;
    // Loading falls back to "&n" for the label, while a new object holds "&id"; the other settings
    // have the same defaults in both.
    expected.m_strNewLabel = "&n";
    EXPECT_EQ(Record(loaded), Record(expected));
    EXPECT_EQ(CDiagramProperties().m_strNewLabel, "&id");
}

TEST(DiagramSettingsStore, SavingWritesAll68ValuesUnderTheirNames)
{
    QN_MemoryProfile store;
    Distinct().SaveToRegistry(store, Section);
    ASSERT_EQ(store.Sections().size(), 1u);
    EXPECT_EQ(store.Sections()[0].name, Section);
    // These are 50 heuristics, one for each pass, and 18 other settings.
    EXPECT_EQ(store.ValueCount(), 68u);

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"reduction of relations", "1"},   {"crossings reduction passes", "80"},
        {"crossings reduction_0", "1"},    {"crossings reduction_1", "2"},
        {"crossings reduction_49", "7"},   {"horizontal placement", "3"},
        {"merge edges", "1"},              {"level increment value", "2"},
        {"min level height", "3"},         {"max level height", "6"},
        {"min vertices in level", "7"},    {"max vertices in level", "90"},
        {"concentrate", "2"},              {"insert level", "0"},
        {"top level cardinality", "4"},    {"bottom level cardinality", "5"},
        {"concentrate cardinality", "6"},  {"new stratum label text", "S&n"},
        {"new stratum comment text", "made &d"}, {"new stratum value", "-12"},
        {"new stratum value step", "10"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(store.GetProfileString(Section, name, "<missing>"), value) << name;
    // Written in the order of reading: the pass count before the heuristics.
    const auto& entries = store.Sections()[0].entries;
    EXPECT_EQ(entries[0].name, "reduction of relations");
    EXPECT_EQ(entries[1].name, "crossings reduction passes");
    EXPECT_EQ(entries[2].name, "crossings reduction_0");
    // Two settings stand before the 50 heuristics and 16 after them, so the last index is 2 + 50 +
    // 16 - 1 = 67.
    EXPECT_EQ(entries[67].name, "new stratum value step");

    CDiagramProperties back;
    back.LoadFromRegistry(store, Section);
    CDiagramProperties distinct = Distinct();
    distinct.m_nHeuristic[49] = 1;  // the store's correction
    EXPECT_EQ(Record(back), Record(distinct));
}

TEST(DiagramSettingsStore, ValuesAreCorrectedAfterReading)
{
    // The member pointer lets one loop check different settings. Some cases store two values
    // because a maximum is corrected against its minimum. A height maximum is raised to the
    // minimum, so a minimum of 5 lifts the default 4 to 5, whereas a strata maximum of 4 becomes
    // 100. Zero is a valid pass count and stays, but -1 gives 4.
    struct Case
    {
        std::vector<std::pair<std::string, int>> stored;
        int32_t CDiagramProperties::*field;
        int32_t expected;
    } cases[] = {
        {{{"crossings reduction passes", -1}}, &CDiagramProperties::m_nCrossingPasses, 4},
        {{{"crossings reduction passes", 0}}, &CDiagramProperties::m_nCrossingPasses, 0},
        {{{"crossings reduction passes", 80}}, &CDiagramProperties::m_nCrossingPasses, 80},
        {{{"horizontal placement", -1}}, &CDiagramProperties::m_nHorzPlacement, 1},
        {{{"horizontal placement", 0}}, &CDiagramProperties::m_nHorzPlacement, 0},
        {{{"level increment value", -3}}, &CDiagramProperties::m_nLevelIncrement, 0},
        {{{"level increment value", 9}}, &CDiagramProperties::m_nLevelIncrement, 9},
        {{{"min level height", 1}}, &CDiagramProperties::m_nMinLevelHeight, 2},
        {{{"min level height", 1}, {"max level height", 1}}, &CDiagramProperties::m_nMaxLevelHeight, 2},
        {{{"min level height", 5}}, &CDiagramProperties::m_nMaxLevelHeight, 5},  // default 4 < 5
        {{{"max level height", 3}}, &CDiagramProperties::m_nMaxLevelHeight, 3},
        {{{"min vertices in level", 0}}, &CDiagramProperties::m_nMinStrataInLevel, 5},
        {{{"min vertices in level", 1}}, &CDiagramProperties::m_nMinStrataInLevel, 1},
        {{{"min vertices in level", 120}, {"max vertices in level", 110}},
         &CDiagramProperties::m_nMaxStrataInLevel, 100},
        {{{"min vertices in level", 120}, {"max vertices in level", 110}},
         &CDiagramProperties::m_nMinStrataInLevel, 120},
        {{{"max vertices in level", 4}}, &CDiagramProperties::m_nMaxStrataInLevel, 100},
        {{{"concentrate", 3}}, &CDiagramProperties::m_nConcentrate, 1},
        {{{"concentrate", -1}}, &CDiagramProperties::m_nConcentrate, 1},
        {{{"concentrate", 0}}, &CDiagramProperties::m_nConcentrate, 0},
        {{{"top level cardinality", 1}}, &CDiagramProperties::m_nTopLevelCard, 2},
        {{{"bottom level cardinality", -5}}, &CDiagramProperties::m_nBottomLevelCard, 2},
        {{{"concentrate cardinality", 0}}, &CDiagramProperties::m_nConcentrateCard, 2},
        {{{"concentrate cardinality", 9}}, &CDiagramProperties::m_nConcentrateCard, 9},
        {{{"new stratum value", -4}}, &CDiagramProperties::m_nNewValue, -4},
        {{{"new stratum value step", 0}}, &CDiagramProperties::m_nNewValueStep, 0},
    };
    for (const Case& c : cases) {
        // A fresh store for each case keeps one case's values out of the next, and names that are
        // not stored load their defaults.
        QN_MemoryProfile store;
        for (const auto& [name, value] : c.stored)
            store.WriteProfileInt(Section, name, value);
        CDiagramProperties props;
        props.LoadFromRegistry(store, Section);
        EXPECT_EQ(props.*c.field, c.expected) << c.stored[0].first << " = " << c.stored[0].second;
    }
}

TEST(DiagramSettingsStore, HeuristicsOutsideOneToFourAndBooleans)
{
    // Heuristics 7 and 0 fall back to 1, while 4, the upper bound, is kept. Pass 48 is not stored
    // and gets the default 1.
    QN_MemoryProfile store;
    store.WriteProfileInt(Section, "crossings reduction_0", 7);
    store.WriteProfileInt(Section, "crossings reduction_1", 0);
    store.WriteProfileInt(Section, "crossings reduction_2", 4);
    store.WriteProfileInt(Section, "crossings reduction_49", 2);
    store.WriteProfileInt(Section, "crossings reduction_50", 3);  // no such pass
    // A stored number other than 0 makes a boolean true, here 5 and -1.
    store.WriteProfileInt(Section, "reduction of relations", 5);
    store.WriteProfileInt(Section, "merge edges", -1);
    store.WriteProfileInt(Section, "insert level", 0);
    store.WriteProfileString(Section, "new stratum label text", "");
    CDiagramProperties props;
    props.LoadFromRegistry(store, Section);
    EXPECT_EQ(props.m_nHeuristic[0], 1);
    EXPECT_EQ(props.m_nHeuristic[1], 1);
    EXPECT_EQ(props.m_nHeuristic[2], 4);
    EXPECT_EQ(props.m_nHeuristic[48], 1);
    EXPECT_EQ(props.m_nHeuristic[49], 2);
    EXPECT_TRUE(props.m_bReduceRelations);
    EXPECT_TRUE(props.m_bMergeRelations);
    EXPECT_FALSE(props.m_bInsertLevel);
    EXPECT_EQ(props.m_strNewLabel, "");  // a stored empty template is not the default
}

TEST(DiagramSettingsRecord, BytesStandAtTheirOffsets)
{
    const std::vector<uint8_t> b = Record(Distinct());
    ASSERT_EQ(b.size(), 258u + 1 + 3 + 1 + 7);  // 258 fixed bytes and two texts, each after its length byte
    EXPECT_EQ(Word(b, 0), 1);
    EXPECT_EQ(Int32At(b, 2), 1);
    EXPECT_EQ(Int32At(b, 6), 2);
    // The 50 heuristics take four bytes each from offset 2, so the last starts at 198 and the pass
    // count follows at 202.
    EXPECT_EQ(Int32At(b, 2 + 4 * 49), 7);
    EXPECT_EQ(Int32At(b, 202), 80);
    EXPECT_EQ(Int32At(b, 206), 3);
    // A boolean takes two bytes, so the next integer starts at 212.
    EXPECT_EQ(Word(b, 210), 1);
    EXPECT_EQ(Int32At(b, 212), 2);
    EXPECT_EQ(Int32At(b, 216), 3);
    EXPECT_EQ(Int32At(b, 220), 6);
    EXPECT_EQ(Int32At(b, 224), 7);
    EXPECT_EQ(Int32At(b, 228), 90);
    EXPECT_EQ(Int32At(b, 232), 2);
    EXPECT_EQ(Word(b, 236), 0);
    EXPECT_EQ(Int32At(b, 238), 4);
    EXPECT_EQ(Int32At(b, 242), 5);
    EXPECT_EQ(Int32At(b, 246), 6);
    // From here the offsets depend on the texts: a length byte of 3 and its characters fill 250 to
    // 253, a length byte of 7 and its characters fill 254 to 261, so the last two integers start
    // at 262 and 266. Texts of other lengths would move them.
    EXPECT_EQ(b[250], 3);
    EXPECT_EQ(std::string(b.begin() + 251, b.begin() + 254), "S&n");
    EXPECT_EQ(b[254], 7);
    EXPECT_EQ(std::string(b.begin() + 255, b.begin() + 262), "made &d");
    EXPECT_EQ(Int32At(b, 262), -12);
    EXPECT_EQ(Int32At(b, 266), 10);
}

TEST(DiagramSettingsRecord, ReadingKeepsStoredValues)
{
    const std::vector<uint8_t> bytes = Record(Distinct());
    CDiagramProperties back = FromRecord(bytes);
    EXPECT_EQ(back.m_nHeuristic[49], 7);  // no store correction for a file's heuristic
    EXPECT_EQ(back.m_strNewComment, "made &d");
    // Storing what was loaded gives the same bytes, so loading loses nothing.
    EXPECT_EQ(Record(back), bytes);

    // Any non-zero 16-bit boolean is true; a count of passes beyond the store's range stays.
    std::vector<uint8_t> odd = bytes;
    // Makes the word 0x8000, whose low byte is 0; a reader that tested only the low byte would
    // take it for false.
    odd[0] = 0x00;
    odd[1] = 0x80;
    // FF FF FF 7F, lowest byte first, is 0x7FFFFFFF = 2147483647, the largest int32_t.
    odd[202] = 0xFF;
    odd[203] = 0xFF;
    odd[204] = 0xFF;
    odd[205] = 0x7F;
    back = FromRecord(odd);
    EXPECT_TRUE(back.m_bReduceRelations);
    EXPECT_EQ(back.m_nCrossingPasses, 2147483647);
}

TEST(DiagramSettingsRecord, ValuesThatWouldStallTheLayoutAreCorrected)
{
    // No writer produces these; a damaged or hostile file gets the store's lower bounds.
    CDiagramProperties bad = Distinct();
    // The heights are corrected together: the minimum goes from -2 to 2, and the maximum of 1, now
    // below it, follows to 2. The strata maximum of 90 stays, being above the corrected minimum of
    // 5.
    bad.m_nMinStrataInLevel = 0;
    bad.m_nLevelIncrement = -1;
    bad.m_nMinLevelHeight = -2;
    bad.m_nMaxLevelHeight = 1;
    CDiagramProperties back = FromRecord(Record(bad));
    EXPECT_EQ(back.m_nMinStrataInLevel, 5);
    EXPECT_EQ(back.m_nLevelIncrement, 0);
    EXPECT_EQ(back.m_nMinLevelHeight, 2);
    EXPECT_EQ(back.m_nMaxLevelHeight, 2);
    EXPECT_EQ(back.m_nMaxStrataInLevel, 90);
}

TEST(DiagramSettingsRecord, ARecordCutShortIsAnEndOfFile)
{
    const std::vector<uint8_t> bytes = Record(Distinct());
    // Tries each length from 0 to one byte short of the whole record, so the cuts fall between
    // fields, inside integers and inside texts.
    for (size_t n = 0; n < bytes.size(); ++n) {
        CDiagramProperties props;
        // The archive is told of only n bytes although the vector holds more, so its own limit has
        // to stop the read.
        CArchive ar(bytes.data(), n);
        try {
            props.Serialize(ar);
            // Reached only when Serialize accepts a shortened record; an exception of another type
            // would escape the catch below and fail the test.
            ADD_FAILURE() << "read " << n << " bytes without error";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << n;
        }
    }
}
