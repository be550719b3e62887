/*
 * Checks the string table from two sides: the raw QN_StringTable array, and the functions that
 * look a text up by id. The first two tests walk the array itself and check the order of its ids
 * and the bytes of its texts. The next three go through the lookups and cover exact texts, missing
 * ids, fallbacks, and the split into command prompt and tip. The last one compares the table with
 * the constants read from the resource header, in both directions, so a new string needs both a
 * name and a text.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "HeaderConstants.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_StringTable.h"
#include "resources/QN_Strings.h"

namespace {

TEST(StringTable, IdsAreStrictlyIncreasingAndTextsPresent)
{
    // With no entries the loop would run zero times and the test would pass without checking
    // anything.
    ASSERT_GT(QN_StringTableSize, 0u);
    for (size_t i = 0; i < QN_StringTableSize; ++i) {
        ASSERT_NE(QN_StringTable[i].text, nullptr) << "id " << QN_StringTable[i].id;
        if (i > 0) {
            // Strictly less, so two entries with the same id fail as well as a swapped pair.
            EXPECT_LT(QN_StringTable[i - 1].id, QN_StringTable[i].id)
                << "entry " << i << " (id " << QN_StringTable[i].id << ") is out of order or repeated";
        }
    }
}

TEST(StringTable, TextsAreDefinedWindows1252Bytes)
{
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in Windows-1252.
    for (size_t i = 0; i < QN_StringTableSize; ++i)
        for (const char* p = QN_StringTable[i].text; *p; ++p) {
            // Where plain char is signed, byte 0x81 reads as -127 and would never equal 0x81, so
            // the check would pass for every byte.
            const unsigned char c = static_cast<unsigned char>(*p);
            EXPECT_FALSE(c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
                << "id " << QN_StringTable[i].id;
        }
}

// Texts whose exact bytes matter: line breaks (LF and CR LF), double blanks, quotes, a backslash,
// leading blanks and the program's own spellings.
TEST(StringTable, ExactTexts)
{
    struct Case { unsigned id; const char* text; };
    const Case cases[] = {
        {129, "\nQuarn\nQuarn\nQuarn Files (*.qn)\n.QN\nQuarnel.Document\nQuarn Document"},
        {148, "Find \"From\" what:"},
        {152, "Level : %lu  Position : %lu"},
        {158, "stratum"},
        {516, "MDIFrameIsMaximazed"},
        {2006, "Convertion from device-dependent bitmap to the device-independent failed."},
        {2106, "Cannot find the file.\nPlease verify that the correct path and file name are given."},
        {2219, "Delete con.relation"},
        {5001, "&F\n&A\n&P\n&N\n&D\n&T"},
        {5012, "Footer Indent"},
        {32829, "Merge 'later than\\earlier than' relations of all strata\nMerge relations"},
        {35014, "Unselected Stratum Background colour"},
        {40004, "The strata relation '%1 is later than %2' exists\r\n"
                "The strata relation '%2 is later than %1' cannot be created"},
        {40005, "The strata relation '%1 is earlier than %2' exists\r\n"
                "The strata relation '%2 is earlier than %1' cannot be created"},
        {40012, "Cannot insert relation between %1 and %2 strata;\n one or both objects not found."},
        {40024, "Cannot insert an object in diagram.\n The objects '%1' and  '%2' are connected by a relation."},
        {40025, "Cannot insert the relation in diagram.\nThe strata '%1' and  '%2' are placed in same level and "
                "are not neighbours.\nPlace one of them at other level or make them neighbours and then try "
                "create the relation again."},
        {45005, "Failed to create the stratum with label '%1' !"},
        {57344, "Varnix"},
        {61865, "Seek failed on %1"},
    };
    for (const Case& c : cases) {
        // A missing id also loads as empty text; this check tells a lost entry from one with the
        // wrong text.
        EXPECT_TRUE(QN_HasString(c.id)) << "id " << c.id;
        EXPECT_EQ(QN_LoadString(c.id), c.text) << "id " << c.id;
    }
}

TEST(StringTable, MissingIdsGiveEmptyTextOrTheFallback)
{
    // 157 lies directly below 158, which ExactTexts finds, so a lookup that settles on a
    // neighbouring entry shows up here.
    for (unsigned id : {0u, 1u, 157u, 2400u, 40010u, 65535u}) {
        EXPECT_FALSE(QN_HasString(id)) << id;
        EXPECT_EQ(QN_LoadString(id), "") << id;
        EXPECT_EQ(QN_LoadStringOr(id, "Page Setup"), "Page Setup") << id;
    }
    // This id has a text of its own, so the fallback "!" must not be used.
    EXPECT_EQ(QN_LoadStringOr(34006, "!"), "...");
    // The first and the last entry are found too (the search's ends).
    EXPECT_EQ(QN_LoadString(QN_StringTable[0].id), QN_StringTable[0].text);
    EXPECT_EQ(QN_LoadString(QN_StringTable[QN_StringTableSize - 1].id), QN_StringTable[QN_StringTableSize - 1].text);
}

TEST(StringTable, CommandPromptAndTipSplitAtTheLineFeed)
{
    EXPECT_EQ(QN_CommandPrompt(ID_LAYOUT_UNDO), "Undo the last action");
    EXPECT_EQ(QN_CommandTip(ID_LAYOUT_UNDO), "Undo");
    // The text splits at its line feed: "Merge 'later than\\earlier than' relations of all
    // strata\nMerge relations" gives the part before it as the prompt and the part after it as the
    // tip.
    EXPECT_EQ(QN_CommandPrompt(ID_LAYOUT_MERGE_RELATIONS), "Merge 'later than\\earlier than' relations of all strata");
    EXPECT_EQ(QN_CommandTip(ID_RELATION_LATER), "Add 'later than' relation");
    EXPECT_EQ(QN_CommandTip(ID_FILE_NEW), "New");
    // A text without a line feed is all prompt; an id without text gives neither.
    EXPECT_EQ(QN_CommandPrompt(IDS_UNDO_CREATE_STRATUM), "Create stratum");
    EXPECT_EQ(QN_CommandTip(IDS_UNDO_CREATE_STRATUM), "");
    EXPECT_EQ(QN_CommandPrompt(ID_MERGE_LATER), "");
    EXPECT_EQ(QN_CommandTip(ID_MERGE_LATER), "");
}

// Every IDS_ name has its text in the table, and every entry of the table is named: either by an IDS_
// constant or, for a command's prompt, by the command's ID_ constant.
TEST(StringTable, EveryNamedStringExistsAndEveryEntryIsNamed)
{
    const auto constants = test_resources::ResourceIdConstants();
    // A set, because several names may carry the same number.
    std::set<uint32_t> named;
    for (const auto& [name, value] : constants) {
        // No name matches both prefixes, since "IDS_" has an S where "ID_" has its underscore.
        // Only IDS_ names must have a text; an ID_ command such as ID_MERGE_LATER may go without
        // one.
        if (test_resources::StartsWith(name, "IDS_")) {
            EXPECT_TRUE(QN_HasString(value)) << name << " = " << value << " has no text";
            named.insert(value);
        } else if (test_resources::StartsWith(name, "ID_")) {
            named.insert(value);
        }
    }
    for (size_t i = 0; i < QN_StringTableSize; ++i)
        EXPECT_TRUE(named.count(QN_StringTable[i].id)) << "string " << QN_StringTable[i].id << " has no name";
}

}  // namespace
