/*
 * Checks how a byte stream is cut into lines, by reading small inputs to their end through one
 * helper and comparing the resulting lists.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "exchange/LstLineReader.h"

namespace {

std::vector<std::string> ReadAll(const std::string& bytes)
{
    std::istringstream in(bytes);
    LstLineReader reader(in);
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line))
        lines.push_back(line);
    // The failed read that ends the loop must also clear the string, so no caller sees the last
    // line twice.
    EXPECT_TRUE(line.empty());
    EXPECT_FALSE(reader.ReadLine(line));  // the end stays the end
    return lines;
}

struct LineCase
{
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(LstLineReader, SplitsLinesByTheCrRule)
{
    // LF ends a line and is dropped. CR ends it too, but first takes one more byte, which is kept
    // unless it is LF: "ab\rcd\n" gives "abc" and "d".
    const std::vector<LineCase> cases = {
        {"CR LF", "a\r\nb", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"empty line kept", "a\n\nb", {"a", "", "b"}},
        {"last line without end", "a", {"a"}},
        {"nothing", "", {}},
        {"lone LF", "\n", {""}},
        {"CR keeps the next byte", "ab\rcd\n", {"abc", "d"}},
        {"CR then byte then LF", "a\rb\n", {"ab", ""}},
        {"CR at the end", "\r", {""}},
        {"CR CR", "a\r\rb\n", {"a\r", "b"}},
        {"LF CR", "a\n\rb", {"a", "b"}},
        {"blanks are a line", "   \r\n", {"   "}},
        {"NUL byte kept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        {"8-bit bytes", "\xe4\xfc\x80\r\n", {"\xe4\xfc\x80"}},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(ReadAll(c.bytes), c.lines) << c.name;
}

TEST(LstLineReader, ReadsALongLineWhole)
{
    // 1,048,576 characters, so a fixed line buffer of ordinary size would split it.
    const std::string longLine(1 << 20, 'x');
    EXPECT_EQ(ReadAll(longLine + "\r\nend"), (std::vector<std::string>{longLine, "end"}));
}

}  // namespace
