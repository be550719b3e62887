#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "LstTestDiagrams.h"
#include "support/DocumentChecks.h"

namespace {

// What a text dataset carries of a diagram, independent of places and list order: every
// stratum (an equal set as the set of its members) with the comments of its members, the
// relations and the contemporary groups. Members are named by their export labels; a diagram
// read from a dataset has those as its labels.
struct Content
{
    std::map<std::string, std::string> comments;  // member name -> comment
    std::set<std::set<std::string>> strata;        // each stratum or equal set: its members
    std::set<std::pair<std::set<std::string>, std::set<std::string>>> relations;
    std::set<std::set<std::set<std::string>>> groups;
    bool operator==(const Content&) const = default;
};

std::set<std::string> Members(const QNCStratum* s, bool bExportLabels)
{
    std::set<std::string> out;
    const auto* pSet = DynamicDowncast<QNCComposite>(s);
    const int n = pSet ? pSet->GetMemberCount() : 1;
    for (int i = 0; i < n; ++i)
        out.insert(bExportLabels ? s->GetExportLabel(12, i) : s->GetLabel(i));
    return out;
}

// The comment as the dataset carries it: 40 characters, line breaks as blanks, trimmed.
std::string Carried(std::string comment)
{
    comment.resize(std::min<size_t>(comment.size(), 40));
    std::replace(comment.begin(), comment.end(), '\r', ' ');
    std::replace(comment.begin(), comment.end(), '\n', ' ');
    const size_t b = comment.find_first_not_of(" \t");
    if (b == std::string::npos)
        return "";
    return comment.substr(b, comment.find_last_not_of(" \t") - b + 1);
}

Content ContentOf(const CQuarnelDoc& doc, bool bExportLabels)
{
    Content c;
    for (QNCStratum* s : Strata(doc)) {
        c.strata.insert(Members(s, bExportLabels));
        const auto* pSet = DynamicDowncast<QNCComposite>(s);
        const int n = pSet ? pSet->GetMemberCount() : 1;
        for (int i = 0; i < n; ++i)
            c.comments[bExportLabels ? s->GetExportLabel(12, i) : s->GetLabel(i)] =
                bExportLabels ? Carried(s->GetComment(i)) : s->GetComment(i);
    }
    for (const QNCRelation* r : doc.m_lstRelations)
        c.relations.insert({Members(r->m_pFrom, bExportLabels), Members(r->m_pTo, bExportLabels)});
    for (const QNCConRelation* g : doc.m_lstConGroups) {
        std::set<std::set<std::string>> members;
        for (const QNCStratum* s : g->m_lstMembers)
            members.insert(Members(s, bExportLabels));
        c.groups.insert(members);
    }
    return c;
}

TEST(LstRoundTrip, ReadingWhatWasWrittenGivesTheSameDiagramContent)
{
    CQuarnelDoc original;
    BuildWriterDiagram(original);
    const std::string bytes = WriteToString(original);  // leaves the duplicate numbers
    const Content written = ContentOf(original, true);
    ASSERT_EQ(written.strata.size(), 9u);
    ASSERT_EQ(written.relations.size(), 4u);
    ASSERT_EQ(written.groups.size(), 1u);

    CQuarnelDoc read;
    read.InitNewDiagram();
    ReadFromString(read, bytes);
    EXPECT_EQ(read.PeekError(), nullptr);
    EXPECT_EQ(read.GetTitle(), "Site 7");
    const Content back = ContentOf(read, false);
    EXPECT_EQ(back.strata, written.strata);
    EXPECT_EQ(back.comments, written.comments);
    EXPECT_EQ(back.relations, written.relations);
    EXPECT_EQ(back.groups, written.groups);
    EXPECT_EQ(CheckInvariants(read), "");

    // Written and read once more, the diagram keeps its content.
    CQuarnelDoc again;
    again.InitNewDiagram();
    ReadFromString(again, WriteToString(read));
    EXPECT_EQ(again.PeekError(), nullptr);
    EXPECT_EQ(ContentOf(again, false), back);

    // Generate lays the read diagram out as the import command does.
    read.Generate();
    EXPECT_EQ(ContentOf(read, false).relations, written.relations);
    EXPECT_EQ(CheckInvariants(read), "");
}

TEST(LstRoundTrip, NumberedLookalikesAndEmptyEntriesResolveAsTheFormatDoes)
{
    // The second A is written as A_1, like the stratum that is labelled A_1; the entry of a
    // stratum without label and comment is an empty line, so its list lines belong to the
    // entry before it when read.
    CQuarnelDoc doc;
    doc.InitNewDiagram();
    auto stratum = [&doc](int level, int position, const char* label) {
        QNCStratum* p = doc.CreateStratum({level, position}, QN_TEXT_LABEL | QN_TEXT_COMMENT, label, "", false);
        EXPECT_NE(p, nullptr);
        return p;
    };
    stratum(0, 2, "A");
    QNCStratum* secondA = stratum(0, 10, "A");
    stratum(0, 20, "A_1");
    QNCStratum* empty = stratum(0, 30, "");
    QNCStratum* low = stratum(1, 2, "L");
    ASSERT_NE(doc.CreateRelation(QN_REL_LATER, secondA, low), nullptr);
    ASSERT_NE(doc.CreateRelation(QN_REL_LATER, empty, low), nullptr);

    const std::string text = WriteToString(doc);
    const std::string P = "            ";
    const std::string tail = "A_1\r\n" + P + "above: \r\n" + P + "contemporary with: \r\n" + P + "equal to: \r\n" + P +
                             "below: L\r\n" + "A_1\r\n" + P + "above: \r\n" + P + "contemporary with: \r\n" + P +
                             "equal to: \r\n" + P + "below: \r\n" + "\r\n" + P + "above: \r\n" + P +
                             "contemporary with: \r\n" + P + "equal to: \r\n" + P + "below: L\r\n" + "L\r\n" + P +
                             "above: A_1, \r\n";
    EXPECT_NE(text.find(tail), std::string::npos) << text;

    CQuarnelDoc read;
    read.InitNewDiagram();
    ReadFromString(read, text);
    std::vector<std::string> labels;
    for (QNCStratum* s : Strata(read))
        labels.push_back(s->GetLabel(-1));
    EXPECT_EQ(labels, (std::vector<std::string>{"A", "A_1", "A_1", "L"}));
    // Both below lists name the later A_1: the second one repeats the relation.
    ASSERT_EQ(read.m_lstRelations.size(), 1u);
    EXPECT_EQ(read.m_lstRelations.front()->m_pFrom, Strata(read)[2]);
    ASSERT_NE(read.PeekError(), nullptr);
    ASSERT_TRUE(read.PeekError()->m_pMessages);
    EXPECT_EQ(*read.PeekError()->m_pMessages,
              (std::list<std::string>{"The strata relation 'A_1 is later than L' exists"}));
}

}  // namespace
