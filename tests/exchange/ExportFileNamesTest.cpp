// The export's file-name rules.
#include <gtest/gtest.h>
#include <string>

#include "exchange/QN_ExportFileNames.h"

namespace {

TEST(ExportFileNames, ProposedNameIsTheTitleCutBeforeItsFirstSeparator)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Site 12.qn", "Site"}, {"a#b", "a"}, {"x%y", "x"}, {"p;q", "p"}, {"dir/name", "dir"},
        {"dir\\name", "dir"},   {"plan.qn", "plan"}, {"plain", "plain"}, {"", ""}, {".hidden", ""},
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(QN_ProposeExportName(title), name) << title;
}

TEST(ExportFileNames, ProposedNameIsTheTitleInTheFileSystemsEncoding)
{
    // Titles are Windows-1252, file names UTF-8 (a title made from the file "Köln.qn" holds
    // the byte 0xF6 and proposes the file's own spelling again).
    const std::pair<const char*, const char*> cases[] = {
        {"K\xF6ln.qn", "K\xC3\xB6ln"},
        {"\x80uro fund", "\xE2\x82\xAC" "uro"},          // the euro sign, three bytes
        {"Stra\xDF" "e 5", "Stra\xC3\x9F" "e"},
        {"x\x81y", "x\xC2\x81y"},                       // an undefined byte keeps its C1 control
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(QN_ProposeExportName(title), name) << title;
}

TEST(ExportFileNames, LongTitlesAreCutBeforeAWholeLetter)
{
    // 258 ASCII letters and an o-umlaut: its two UTF-8 bytes no longer fit, so the name ends
    // before it instead of with half of it.
    const std::string title = std::string(QN_MAX_EXPORT_NAME - 1, 'a') + "\xF6z";
    const std::string name = QN_ProposeExportName(title);
    EXPECT_EQ(name, std::string(QN_MAX_EXPORT_NAME - 1, 'a'));
    EXPECT_EQ(QN_ProposeExportName(std::string(400, 'b')).size(), QN_MAX_EXPORT_NAME);
}

TEST(ExportFileNames, FilterIndexGivesTheFormatAndOthersCountAsTheTextDataset)
{
    EXPECT_EQ(QN_ExportFormatOf(1), QN_ExportFormat::TextDataset);
    EXPECT_EQ(QN_ExportFormatOf(2), QN_ExportFormat::EnhancedMetafile);
    EXPECT_EQ(QN_ExportFormatOf(3), QN_ExportFormat::WindowsMetafile);
    EXPECT_EQ(QN_ExportFormatOf(4), QN_ExportFormat::Bitmap);
    EXPECT_EQ(QN_ExportFormatOf(0), QN_ExportFormat::TextDataset);
    EXPECT_EQ(QN_ExportFormatOf(7), QN_ExportFormat::TextDataset);
    EXPECT_EQ(QN_ExportFormatOf(-1), QN_ExportFormat::TextDataset);
}

TEST(ExportFileNames, ExtensionIsAddedUnlessTheNameEndsWithItInAnyCase)
{
    using F = QN_ExportFormat;
    const struct
    {
        const char* name;
        F format;
        const char* result;
    } cases[] = {
        {"plan", F::EnhancedMetafile, "plan.emf"},
        {"plan.EMF", F::EnhancedMetafile, "plan.EMF"},
        {"plan.bmp", F::EnhancedMetafile, "plan.bmp.emf"},
        {"/tmp/site", F::TextDataset, "/tmp/site.lst"},
        {"site.Lst", F::TextDataset, "site.Lst"},
        {"a.wmf", F::WindowsMetafile, "a.wmf"},
        {"b", F::Bitmap, "b.bmp"},
        {"mf", F::WindowsMetafile, "mf.wmf"},
        {"", F::Bitmap, ".bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QN_AddExportExtension(c.name, c.format), c.result) << c.name;
}

}  // namespace
