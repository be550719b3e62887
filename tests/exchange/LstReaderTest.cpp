#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "LstTestDiagrams.h"
#include "RecordingProgress.h"
#include "support/DocumentChecks.h"

namespace {

std::vector<std::string> Messages(const CQuarnelDoc& doc)
{
    const QN_Error* pError = doc.PeekError();
    if (!pError)
        return {};
    EXPECT_EQ(pError->m_nKind, QN_ERR_IMPORT);
    EXPECT_EQ(pError->m_strMessage, "There were import errors");
    if (!pError->m_pMessages)
        return {};
    return {pError->m_pMessages->begin(), pError->m_pMessages->end()};
}

// Later-than relations as "upper>lower", by whole labels, sorted.
std::vector<std::string> Relations(const CQuarnelDoc& doc)
{
    std::vector<std::string> out;
    for (const QNCRelation* r : doc.m_lstRelations)
        out.push_back(r->m_pFrom->GetLabel(-1) + ">" + r->m_pTo->GetLabel(-1));
    std::sort(out.begin(), out.end());
    return out;
}

// Contemporary groups as sorted sets of whole labels.
std::set<std::set<std::string>> Groups(const CQuarnelDoc& doc)
{
    std::set<std::set<std::string>> out;
    for (const QNCConRelation* g : doc.m_lstConGroups) {
        std::set<std::string> members;
        for (const QNCStratum* s : g->m_lstMembers)
            members.insert(s->GetLabel(-1));
        out.insert(members);
    }
    return out;
}

std::vector<std::string> Labels(const CQuarnelDoc& doc)
{
    std::vector<std::string> out;
    for (QNCStratum* s : Strata(doc))
        out.push_back(s->GetLabel(-1));
    return out;
}

// The one fixture that gives every kind of message, in the order the reader meets them. The
// document holds, besides the file's strata, a node on level 1 that is chained to the node
// before it (so the first stratum line cannot be placed), and on level 2 a bend node with an
// immovable node right of it (so the bend node of the relation Z1 > Z2 cannot be placed, a
// refusal that leaves no message of its own).
TEST(LstReader, ReportsEveryKindOfProblemInOrder)
{
    CQuarnelDoc doc;
    doc.InitNewDiagram();
    auto* pWall = new QNCStratum(1, 8);
    pWall->SetLabel("W", 0);
    pWall->m_nFlags |= QN_NODE_CHAINED;
    ASSERT_TRUE(doc.InsertNode(pWall));
    auto* pBend = new QNCDummy(2, 92);
    ASSERT_TRUE(doc.InsertNode(pBend));
    auto* pFixed = new QNCDummy(2, 93);
    pFixed->m_nFlags = 0;
    ASSERT_TRUE(doc.InsertNode(pFixed));

    RecordingProgress progress;
    ReadFromString(doc, ReadDataFile("reader_messages.lst"), &progress);

    const std::vector<std::string> expected = {
        "Failed to create the stratum with label 'REFUSED' !",
        "Cannot insert relation between A and Missing strata;\n one or both objects not found.",
        "The strata relation 'A is later than B' exists\r\nThe strata relation 'B is later than A' cannot be created",
        // D > A closes A > C > D: the cycle names its strata, as the Info dialog does.
        "The following relations form a cycle\r\nStratum 'D' is later than stratum 'A'\r\n"
        "Stratum 'A' is later than stratum 'C'\r\nStratum 'C' is later than stratum 'D'",
        "The strata relation 'G is later than A' exists",
        // Z1 > Z2 is refused without a message of its own: nothing is repeated here.
        // A contemporary with B, while A > B.
        "The following relations form a cycle\r\nStratum 'A' is later than stratum 'B'\r\n"
        "Stratum 'B' is contemporary with stratum 'A'",
        "Reflexive relations are not allowed.",  // S contemporary with S
        "Reflexive relations are not allowed.",  // G equal to G
        "Cannot find the stratum with label 'Nowhere' in diagram",
        // J equal to K, while K > P > J.
        "The following relations form a cycle\r\nStratum 'K' is later than stratum 'P'\r\n"
        "Stratum 'P' is later than stratum 'J'\r\nStratum 'J' is equal with stratum 'K'",
    };
    EXPECT_EQ(Messages(doc), expected);

    EXPECT_EQ(doc.GetTitle(), "Messages");
    std::vector<std::string> labels = Labels(doc);
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"", "A", "B", "C", "D", "E", "G=H", "J", "K", "P", "S", "W", "Z1",
                                                "Z2"}));
    EXPECT_EQ(Relations(doc), (std::vector<std::string>{">D", "A>B", "A>C", "C>D", "G=H>A", "K>P", "P>J"}));
    EXPECT_EQ(Groups(doc), (std::set<std::set<std::string>>{{"E", "G=H"}}));
    EXPECT_EQ(FindByLabel(doc, "H"), nullptr);
    EXPECT_EQ(FindByLabel(doc, "E")->GetComment(0), "eastern");

    // The import leaves no undo history and gives the recording flag back.
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(doc.m_bRecordUndo);
    EXPECT_EQ(progress.Captions(), (std::vector<unsigned>{153, 154}));
    EXPECT_EQ(progress.EndCount(), 1);
    for (unsigned caption : {153u, 154u}) {
        std::vector<unsigned> positions = progress.PositionsAfter(caption);
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << caption;
        ASSERT_FALSE(positions.empty());
        EXPECT_LE(positions.back(), 50u);
    }
    // Lines count without their line ends: 651 of the file's 727 bytes.
    EXPECT_EQ(progress.PositionsAfter(153).back(), 50u * 651 / 727);
    // 12 relations and 12 group labels; the 5 labels that open a group are no step.
    EXPECT_EQ(progress.PositionsAfter(154).back(), 50u * 19 / 24);
}

}  // namespace

namespace {

std::string Crlf(std::initializer_list<std::string> lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

const std::string P = "            ";

TEST(LstReader, PlacesStrataSideBySideOnLevelOne)
{
    CQuarnelDoc doc;
    doc.InitNewDiagram();
    ReadFromString(doc, Crlf({"S1          first", "  ", "abcdefghijklmnop   the comment  ", "\t x \t"}));
    EXPECT_EQ(doc.PeekError(), nullptr);
    std::vector<QNCStratum*> strata = Strata(doc);
    ASSERT_EQ(strata.size(), 4u);
    struct Expect
    {
        std::string label, comment;
        int position, width;
    };
    // S1 takes 2 to 7, the next starts at 9; a line of blanks is a stratum without label;
    // only the first 12 characters are the label.
    const Expect expected[] = {{"S1", "first", 2, 6},
                               {"", "", 9, 4},
                               {"abcdefghijkl", "mnop   the comment", 14, 16},
                               {"x", "", 31, 5}};
    for (size_t i = 0; i < strata.size(); ++i) {
        EXPECT_EQ(strata[i]->m_nLevel, 1) << i;
        EXPECT_EQ(strata[i]->GetLabel(0), expected[i].label) << i;
        EXPECT_EQ(strata[i]->GetComment(0), expected[i].comment) << i;
        EXPECT_EQ(strata[i]->m_nPosition, expected[i].position) << i;
        EXPECT_EQ(strata[i]->GetWidth(), expected[i].width) << i;
        EXPECT_EQ(strata[i]->m_nFlags, QN_NODE_FLAGS_AT_PLACE) << i;
    }
    EXPECT_EQ(CheckInvariants(doc), "");
}

TEST(LstReader, ClassifiesLinesByTheFirstKeywordAnywhere)
{
    CQuarnelDoc doc;
    doc.InitNewDiagram();
    doc.SetTitle("Quarn1");
    ReadFromString(doc, Crlf({
                            P + "below: X",  // before any stratum: ignored
                            "X",
                            "Y           Name",         // skipped: the lists below belong to X
                            P + "below: Z, , ,W,",    // X > Z, X > W
                            "Z           above: ignored",  // skipped too
                            "Zabove:",
                            "W",
                            "Q below: W",              // a list line of W: W > W is a cycle
                            "V           equal to:",   // an empty equal list of W
                            "U",
                            P + "contemporary with: W",
                            "T",
                            "Stratigraphic Dataset",  // a title line without title keeps the title
                        }));
    EXPECT_EQ(doc.GetTitle(), "Quarn1");
    EXPECT_EQ(Labels(doc), (std::vector<std::string>{"X", "W", "U", "T"}));
    EXPECT_EQ(Relations(doc), (std::vector<std::string>{"X>W"}));
    EXPECT_EQ(Messages(doc), (std::vector<std::string>{
                                 "Cannot insert relation between X and Z strata;\n one or both objects not found.",
                                 "The following relations form a cycle\r\nStratum 'W' is later than stratum 'W'"}));
    EXPECT_EQ(Groups(doc), (std::set<std::set<std::string>>{{"U", "W"}}));
}

TEST(LstReader, GroupsTakeEachLabelOnce)
{
    // B is in A's group when C's line is read, so C is not added to it: {A, B} and {C, D}.
    CQuarnelDoc doc;
    doc.InitNewDiagram();
    ReadFromString(doc, Crlf({"A", P + "contemporary with: B", "B", "C", P + "contemporary with: B, D", "D"}));
    EXPECT_EQ(doc.PeekError(), nullptr);
    EXPECT_EQ(Groups(doc), (std::set<std::set<std::string>>{{"A", "B"}, {"C", "D"}}));
}

TEST(LstReader, EqualListsMergeIntoOneSetPerGroup)
{
    // M1 = M2 = M3 under U, and two strata later than the set's members.
    CQuarnelDoc doc;
    doc.InitNewDiagram();
    ReadFromString(doc, Crlf({"U", P + "below: M1, M2, M3", "M1", P + "equal to: M2, M3", "M2", P + "equal to: M1, M3",
                              "M3", P + "equal to: M1", P + "below: L", "L", P + "equal to: N", "N"}));
    EXPECT_EQ(doc.PeekError(), nullptr);
    EXPECT_EQ(Labels(doc), (std::vector<std::string>{"U", "M1=M2=M3", "L=N"}));
    EXPECT_EQ(Relations(doc), (std::vector<std::string>{"M1=M2=M3>L=N", "U>M1=M2=M3"}));
    EXPECT_EQ(CheckInvariants(doc), "");
}

TEST(LstReader, EmptyDatasetGivesAnEmptyDiagramWithItsTitle)
{
    CQuarnelDoc doc;
    doc.InitNewDiagram();
    doc.SetError(new QN_Error(QN_ERR_PLACEMENT, "an earlier error"));
    ReadFromString(doc, "               Stratigraphic Dataset Old pit\r\n\r\n  Name\r\n");
    EXPECT_EQ(doc.GetTitle(), "Old pit");
    EXPECT_TRUE(doc.m_lstNodes.empty());
    EXPECT_EQ(doc.PeekError(), nullptr);  // no problems: no pending error

    CQuarnelDoc none;
    none.InitNewDiagram();
    RecordingProgress progress;
    ReadFromString(none, "", &progress);
    EXPECT_TRUE(none.m_lstNodes.empty());
    EXPECT_EQ(progress.Captions(), (std::vector<unsigned>{153, 154}));
    EXPECT_EQ(progress.EndCount(), 1);
}

TEST(LstReader, LeavesTheRecordingFlagAsItWas)
{
    CQuarnelDoc doc;
    doc.InitNewDiagram();
    doc.m_bRecordUndo = false;
    ReadFromString(doc, Crlf({"A", P + "below: B", "B"}));
    EXPECT_FALSE(doc.m_bRecordUndo);
    EXPECT_EQ(Relations(doc), (std::vector<std::string>{"A>B"}));
    EXPECT_FALSE(doc.CanUndo());
}

TEST(LstReader, MakesTheLevelBelowWhenTheDiagramHasOnlyTwo)
{
    // Relations between strata of level 1 that are not neighbours run through level 2.
    QN_AppDefaults& defaults = QN_Defaults();
    const int nLevels = defaults.m_nDefaultLevels;
    defaults.m_nDefaultLevels = 2;
    CQuarnelDoc doc;
    doc.InitNewDiagram();
    defaults.m_nDefaultLevels = nLevels;
    ASSERT_EQ(doc.m_nLevels, 2);
    ReadFromString(doc, Crlf({"A", P + "below: C", "B", "C"}));
    EXPECT_EQ(doc.PeekError(), nullptr);
    EXPECT_EQ(Relations(doc), (std::vector<std::string>{"A>C"}));
    EXPECT_GE(doc.m_nLevels, 3);
    EXPECT_EQ(CheckInvariants(doc), "");
}

// A stream of a given size whose content repeats one line: a large file without the memory.
class RepeatingBuffer : public std::streambuf
{
public:
    RepeatingBuffer(std::string line, uint64_t nSize) : m_line(std::move(line)), m_nSize(nSize) {}

protected:
    int_type underflow() override
    {
        if (m_nPos >= m_nSize)
            return traits_type::eof();
        const size_t nOffset = static_cast<size_t>(m_nPos % m_line.size());
        const size_t n = static_cast<size_t>(std::min<uint64_t>(m_line.size() - nOffset, m_nSize - m_nPos));
        char* p = m_line.data() + nOffset;
        setg(p, p, p + n);
        m_nPos += n;
        return traits_type::to_int_type(*p);
    }
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override
    {
        const uint64_t nHere = m_nPos - static_cast<uint64_t>(egptr() - gptr());
        const uint64_t nBase = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? nHere : m_nSize;
        return seekpos(static_cast<pos_type>(static_cast<off_type>(nBase) + off), std::ios_base::in);
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode) override
    {
        m_nPos = static_cast<uint64_t>(static_cast<off_type>(pos));
        setg(nullptr, nullptr, nullptr);
        return pos;
    }

private:
    std::string m_line;
    uint64_t m_nSize;
    uint64_t m_nPos = 0;
};

TEST(LstReader, ProgressOfAFileOver85MegabytesDoesNotWrap)
{
    // 92 MB of skipped lines: 50 x the count passes 32 bits after 85.9 MB.
    std::string line = "  Name" + std::string(1 << 20, ' ') + "\r\n";
    RepeatingBuffer buffer(line, uint64_t(88) * line.size());
    std::istream in(&buffer);
    CQuarnelDoc doc;
    doc.InitNewDiagram();
    RecordingProgress progress;
    doc.ReadTextDataset(in, &progress);
    EXPECT_TRUE(doc.m_lstNodes.empty());
    const std::vector<unsigned> positions = progress.PositionsAfter(153);
    ASSERT_FALSE(positions.empty());
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(positions.back(), 49u);  // all but the line ends: 99.9998 % of the bytes
}

}  // namespace
