/*
 * Checks the message formatter by feeding it templates with inserts and comparing whole results,
 * so one wrong character fails. A table covers the %1 to %9 codes through the pointer-and-count
 * form, then the initializer-list form and a null pointer with count 0 are tried. The last test
 * takes templates by string id, which ties the expected texts to the program's string table.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

// One row: a template, its inserts in %1, %2 order, and the exact result. The vector lets a row
// have no inserts at all.
struct FormatCase
{
    const char* templ;
    std::vector<std::string> inserts;
    const char* expected;
};

TEST(FormatMessage, Cases)
{
    const FormatCase cases[] = {
        {"%1 is later than %2", {"A", "B"}, "A is later than B"},
        {"%2 before %1", {"A", "B"}, "B before A"},
        {"%1%1", {"x"}, "xx"},
        {"%9", {"1", "2", "3", "4", "5", "6", "7", "8", "nine"}, "nine"},
        // A number without an insert becomes "?".
        {"%3", {"a", "b"}, "?"},
        {"'%1' and  '%2'", {}, "'?' and  '?'"},
        // Only %1 to %9 are codes: %0 and a lone % are copied, and %10 is %1 followed by 0.
        {"%0", {"a"}, "%0"},
        {"100%", {"a"}, "100%"},
        {"% 1", {"a"}, "% 1"},
        {"%%1", {"a"}, "%a"},
        {"%10", {"a"}, "a0"},
        {"%", {}, "%"},
        {"", {"a"}, ""},
        // Inserts are not expanded again, and line breaks pass unchanged.
        {"%1", {"%2", "B"}, "%2"},
        {"%1\r\n%2", {"A", "B"}, "A\r\nB"},
    };
    for (const FormatCase& c : cases) {
        // The count goes with the pointer because data() of an empty vector may be null and must
        // then not be read.
        EXPECT_EQ(QN_FormatMessage(c.templ, c.inserts.data(), static_cast<int>(c.inserts.size())), c.expected)
            << "template \"" << c.templ << "\"";
    }
}

TEST(FormatMessage, InitializerListAndNoInserts)
{
    EXPECT_EQ(QN_FormatMessage("%1-%2", {"a", "b"}), "a-b");
    EXPECT_EQ(QN_FormatMessage("%1-%2", {"a"}), "a-?");
    EXPECT_EQ(QN_FormatMessage("%1", nullptr, 0), "?");
}

TEST(FormatMessage, StringTableTemplates)
{
    EXPECT_EQ(QN_FormatString(IDS_ERR_RELATION_LATER_EXISTS, {"A", "B"}), "The strata relation 'A is later than B' exists");
    // Both inserts appear twice, the second time swapped: with %1 = B and %2 = A, the second
    // sentence reads 'A is later than B'.
    EXPECT_EQ(QN_FormatString(IDS_ERR_REVERSE_LATER_EXISTS, {"B", "A"}),
              "The strata relation 'B is later than A' exists\r\nThe strata relation 'A is later than B' cannot be created");
    EXPECT_EQ(QN_FormatString(IDS_ERR_INSERT_CHAINED, {"P", "Q"}),
              "Cannot insert an object in diagram.\n The objects 'P' and  'Q' are connected by a relation.");
    EXPECT_EQ(QN_FormatString(IDS_IMPORT_FAILED, {"/tmp/site.txt"}), "Failed to import from the diagram /tmp/site.txt.");
    // An id without text formats to an empty text.
    EXPECT_EQ(QN_FormatString(40010, {"A"}), "");
}

}  // namespace
