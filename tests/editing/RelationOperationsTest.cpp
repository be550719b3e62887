/*
 * Tests how a document creates, refuses, merges and deletes relations between strata, and whether
 * undo and redo restore the diagram exactly. Strata and requests are written as short strings,
 * which RelationBuilder turns into calls on the document and looks up by label. A table drives the
 * refusals: each row builds a diagram, makes one request that must fail, and compares the pending
 * error. The other tests follow single operations through groups, equal sets and deletions, mostly
 * by way of ExpectUndoRedo, which leaves the document in the state after the operation. The last
 * test links strata by hand to search a very long chain.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <ostream>
#include <vector>

#include "EditFixture.h"
#include "resources/QN_Strings.h"

namespace {

// Does not derive from a gtest class, because it is combined with Test in one fixture and with
// TestWithParam in the other; a Test base here would give those fixtures two.
class RelationBuilder : public EditFixture
{
public:
    // Strata as "A@level,position".
    void Strata(const std::vector<std::string>& places)
    {
        for (const std::string& place : places) {
            // "D@4,10" has its @ at index 1 and its comma at 3, which gives the label D, level 4
            // and position 10. A failed assertion leaves only this helper, not the test that
            // called it.
            const size_t at = place.find('@'), comma = place.find(',');
            ASSERT_TRUE(S(std::stoi(place.substr(at + 1, comma - at - 1)), std::stoi(place.substr(comma + 1)),
                          place.substr(0, at)))
                << place;
        }
    }
    // A request as "A>B" (A later than B), "A<B" (earlier), "A~B" (contemporary), "A=B" (equal).
    CObject* Request(const std::string& text)
    {
        // The first operator character splits the text, so a label used here must not contain one.
        // A set labelled "A=B" has to be entered in names under another key, such as "AB", before
        // a request can mention it. The lookup throws for a label that is not in names.
        const size_t op = text.find_first_of("><~=");
        const char c = text[op];
        const int type = c == '>' ? QN_REL_LATER : c == '<' ? QN_REL_EARLIER : c == '~' ? QN_REL_CONTEMPORARY : QN_REL_EQUAL;
        return doc.CreateRelation(type, (*this)[text.substr(0, op)], (*this)[text.substr(op + 1)]);
    }
    static std::vector<QNCStratum*> Members(const QNCConRelation* g)
    {
        return {g->m_lstMembers.begin(), g->m_lstMembers.end()};
    }
};

class RelationOps : public ::testing::Test, public RelationBuilder
{
protected:
    // Runs after each test of this fixture, also when a fatal assertion ended it early, so a
    // transaction left open or a broken invariant shows up even where the test itself does not
    // look.
    void TearDown() override
    {
        EXPECT_EQ(CheckInvariants(doc), "");
        EXPECT_EQ(doc.m_nTransactionDepth, 0);
    }
};

// One refused request: the diagram it meets, and the error it must leave. The inserts are the
// texts put into the message, in order, and the report is "(none)" for an error without cycle
// lists.
struct CheckCase
{
    const char* name;
    std::vector<std::string> strata;
    std::vector<std::string> before;  // requests made first, all granted
    std::string request;
    int32_t kind;
    unsigned messageId;
    std::vector<std::string> inserts;
    std::string report;  // labels and link kinds of a cycle report
};

// gtest finds this function by its name and prints the case's name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// "A<B" asks for B later than A, so after "B>A" it is a relation that exists, and after "A>B" it
// is the reverse of one. A cycle report starts and ends with the same stratum: with A>B and B>C
// present, C>A gives "C l A l B l C", four labels joined by three links. The letters l, c and e
// stand for later, contemporary and equal links.
const CheckCase kCheckCases[] = {
    {"later exists", {"A@0,1", "B@3,1"}, {"A>B"}, "A>B", QN_ERR_RELATION_EXISTS, 40000, {"A", "B"}, "(none)"},
    {"reverse of later", {"A@0,1", "B@3,1"}, {"B>A"}, "A>B", QN_ERR_REVERSE_EXISTS, 40004, {"B", "A"}, "(none)"},
    {"earlier exists", {"A@0,1", "B@3,1"}, {"B>A"}, "A<B", QN_ERR_RELATION_EXISTS, 40002, {"A", "B"}, "(none)"},
    {"reverse of earlier", {"A@0,1", "B@3,1"}, {"A>B"}, "A<B", QN_ERR_REVERSE_EXISTS, 40005, {"B", "A"}, "(none)"},
    {"later than itself", {"A@0,1"}, {}, "A>A", QN_ERR_CYCLE, 40016, {}, "A ? A l A"},
    {"earlier than itself", {"A@0,1"}, {}, "A<A", QN_ERR_CYCLE, 40016, {}, "A ? A l A"},
    {"closing a chain", {"A@0,1", "B@2,1", "C@4,1"}, {"A>B", "B>C"}, "C>A", QN_ERR_CYCLE, 40016, {}, "C l A l B l C"},
    {"later within a group", {"A@0,1", "B@2,1"}, {"A~B"}, "B>A", QN_ERR_CYCLE, 40016, {}, "B ? B l A c B"},
    {"through a group", {"R@0,1", "A@2,1", "C@4,1"}, {"R>A", "A~C"}, "C>R", QN_ERR_CYCLE, 40016, {}, "C l R l A c C"},
    {"contemporary of related strata", {"A@0,1", "B@3,1"}, {"A>B"}, "A~B", QN_ERR_CYCLE, 40016, {}, "A ? A l B c A"},
    {"contemporary with itself", {"A@0,1"}, {}, "A~A", QN_ERR_CONTEMPORARY, 40001, {}, "(none)"},
    {"equal with itself", {"A@0,1"}, {}, "A=A", QN_ERR_CONTEMPORARY, 40001, {}, "(none)"},
    {"grouped, contemporary with itself", {"A@0,1", "B@3,1"}, {"A~B"}, "A~A", QN_ERR_CONTEMPORARY, 40003, {}, "(none)"},
    {"already contemporary", {"A@0,1", "B@3,1", "C@5,1"}, {"A~B", "C~B"}, "C~A", QN_ERR_CONTEMPORARY, 40003, {}, "(none)"},
    // The equal merge's own conflicts.
    {"equal: Y later than a stratum later than X", {"C@0,1", "A@2,1", "B@4,1"}, {"C>A", "B>C"}, "A=B", QN_ERR_CYCLE,
     40016, {}, "B l C l A e B"},
    {"equal: X later than a stratum later than Y", {"A@0,1", "C@2,1", "B@4,1"}, {"A>C", "C>B"}, "A=B", QN_ERR_CYCLE,
     40016, {}, "A l C l B e A"},
    {"equal: X contemporary with a stratum later than Y", {"A@0,1", "S@2,1", "B@4,1"}, {"A~S", "S>B"}, "A=B",
     QN_ERR_CYCLE, 40016, {}, "A c S l B e A"},
    // Cycles found by the nested requests name the new set, which the refusal deletes again.
    {"equal: a longer cycle through the new set", {"A@0,1", "C@2,1", "D@4,1", "B@6,1"}, {"A>C", "C>D", "D>B"}, "A=B",
     QN_ERR_CYCLE, 40016, {}, "D l A=B l C l D"},
    {"equal: X later than a member of Y's group", {"A@0,1", "R@2,1", "B@4,1"}, {"A>R", "B~R"}, "A=B", QN_ERR_CYCLE,
     40016, {}, "R c A=B l R"},
    // A path that cannot be built.
    {"later on one level, not neighbours", {"A@1,1", "B@1,10", "C@1,20"}, {}, "A>C", QN_ERR_PLACEMENT, 40025,
     {"A", "C"}, "(none)"},
};

}  // namespace

class RelationChecks : public ::testing::TestWithParam<CheckCase>, public RelationBuilder
{
};

TEST_P(RelationChecks, RefusalsLeaveTheirErrorAndChangeNothing)
{
    const CheckCase& c = GetParam();
    Strata(c.strata);
    for (const std::string& step : c.before)
        ASSERT_TRUE(Request(step)) << step;
    // An undone step, which the refusal leaves to be redone.
    ASSERT_TRUE(S(9, 1, "Z"));
    ASSERT_TRUE(doc.Undo());
    // Clears whatever the preparation left pending, so the error examined below comes from the
    // refused request.
    doc.DeleteError();
    ExpectRefusedUnchanged([&] { return Request(c.request) != nullptr; });
    // The step undone above must still work when redone. The error is read only afterwards, so
    // redo must not disturb it either.
    EXPECT_TRUE(doc.Redo());
    QN_Error* e = doc.PeekError();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->m_nKind, c.kind);
    const std::string* inserts = c.inserts.empty() ? nullptr : c.inserts.data();
    // The expected text is built from the same string resource, so the test fixes the message
    // number and its inserts but not the wording.
    EXPECT_EQ(e->m_strMessage, QN_FormatMessage(QN_LoadString(c.messageId), inserts, static_cast<int>(c.inserts.size())));
    EXPECT_EQ(CycleReport(), c.report);
}

INSTANTIATE_TEST_SUITE_P(Table, RelationChecks, ::testing::ValuesIn(kCheckCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) {
                             // A test name may hold only letters, digits and underscores, so
                             // "closing a chain" becomes "closing_a_chain". The cast is needed
                             // because isalnum is undefined for negative char values. Two case
                             // names must not become equal this way.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST_F(RelationOps, ALaterRelationGetsItsPathAndItsGapsRecomputed)
{
    Strata({"A@1,1", "B@4,30"});
    // B earlier than A is stored as A later than B, so the relation runs from A to B. Its path
    // from level 1 to level 4 crosses levels 2 and 3, with one dummy on each.
    auto* r = DynamicDowncast<QNCRelation>(doc.CreateRelation(QN_REL_EARLIER, (*this)["B"], (*this)["A"]));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->m_pFrom, (*this)["A"]);
    EXPECT_EQ(r->m_pTo, (*this)["B"]);
    EXPECT_EQ(r->m_aDummies.size(), 2u);
    EXPECT_EQ(doc.GetUndoName(), "Create relation");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(StaleTracks(), "");
    EXPECT_EQ(doc.m_aTrackCount[1], 1u);
    doc.Undo();
    // The relation was undone just before, so here redo itself is the operation under test; it too
    // must add exactly one undo step.
    ExpectUndoRedo([&] { return doc.Redo(); });
}

TEST_F(RelationOps, ARefusedRelationLeavesNothingBehind)
{
    Strata({"A@0,1", "B@2,1", "C@4,1"});
    ASSERT_TRUE(Request("A>B"));
    ASSERT_TRUE(Request("B>C"));
    // Dummies count as nodes, so these two totals would also reveal pieces of a half-built path.
    const size_t nNodes = doc.m_lstNodes.size(), nSubs = doc.m_lstSubRelations.size();
    EXPECT_FALSE(Request("C>A"));
    EXPECT_EQ(doc.m_lstRelations.size(), 2u);
    EXPECT_EQ(doc.m_lstNodes.size(), nNodes);
    EXPECT_EQ(doc.m_lstSubRelations.size(), nSubs);
    EXPECT_TRUE((*this)["C"]->m_aOutRelations.empty());
}

TEST_F(RelationOps, TwoGroupsMadeContemporaryMergeAndARefusalRestoresBoth)
{
    Strata({"A@0,1", "B@0,10", "C@4,1", "D@4,10", "X@2,1", "E@6,1", "F@6,10"});
    auto* g1 = DynamicDowncast<QNCConRelation>(Request("A~B"));
    auto* g2 = DynamicDowncast<QNCConRelation>(Request("C~D"));
    ASSERT_TRUE(g1 && g2);
    EXPECT_EQ(g1->m_strLabel, "1");
    EXPECT_EQ(g2->m_strLabel, "2");
    ASSERT_TRUE(Request("A>X"));
    ASSERT_TRUE(Request("X>C"));
    ASSERT_TRUE(Request("E~F"));

    // A through X later than C: one group would be a cycle.
    ExpectRefusedUnchanged([&] { return Request("B~D") != nullptr; });
    EXPECT_EQ(Members(g1), (std::vector<QNCStratum*>{(*this)["A"], (*this)["B"]}));
    EXPECT_EQ(Members(g2), (std::vector<QNCStratum*>{(*this)["C"], (*this)["D"]}));
    EXPECT_EQ(doc.m_lstConGroups.back(), g2);  // back at the end of the group list
    EXPECT_EQ((*this)["D"]->m_pConGroup, g2);

    // Without the cycle the second group's members join the first, the last member first.
    ExpectUndoRedo([&] { return Request("F~B") != nullptr; });
    auto* g3 = (*this)["E"]->m_pConGroup;
    ASSERT_TRUE(g3);
    EXPECT_EQ(Members(g3), (std::vector<QNCStratum*>{(*this)["E"], (*this)["F"], (*this)["B"], (*this)["A"]}));
    EXPECT_EQ(doc.m_lstConGroups.size(), 2u);
}

TEST_F(RelationOps, UndoAndAbortPutAMemberBackAtItsPlaceInTheGroup)
{
    Strata({"A@0,1", "B@0,10", "C@0,20", "D@0,30"});
    ASSERT_TRUE(Request("A~B"));
    ASSERT_TRUE(Request("A~C"));
    auto* g = DynamicDowncast<QNCConRelation>(Request("A~D"));
    ASSERT_TRUE(g);
    const std::vector<QNCStratum*> order = Members(g);
    // B and C both leave, one by leaving the group and one by being deleted. An undo that only
    // appended them would give A, D, C, B, which the comparison with the saved order catches.
    ASSERT_TRUE(doc.RemoveFromConGroup((*this)["B"]));
    ASSERT_TRUE(doc.DeleteStratum((*this)["C"], false));
    EXPECT_EQ(Members(g), (std::vector<QNCStratum*>{(*this)["A"], (*this)["D"]}));
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Members(g), order);
    // Repeats the removal of B through redo and takes it back once more, because the place has to
    // be remembered on this path too.
    ASSERT_TRUE(doc.Redo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Members(g), order);

    // An aborted transaction, as when the Equal Strata dialog is cancelled.
    doc.BeginTransaction("test");
    ASSERT_TRUE(doc.RemoveFromConGroup((*this)["C"]));
    doc.AbortTransaction();
    EXPECT_EQ(Members(g), order);
}

TEST_F(RelationOps, LeavingAGroupOfTwoDissolvesItAndItsNumberIsNotGivenAgain)
{
    Strata({"A@0,1", "B@2,1", "C@4,1"});
    ASSERT_TRUE(Request("A~B"));
    // With A gone only B would be left, so the group is dissolved and B must no longer point to
    // it. The next group is then numbered 2, although no group 1 exists any more.
    ExpectUndoRedo([&] { return doc.RemoveFromConGroup((*this)["A"]); });
    EXPECT_TRUE(doc.m_lstConGroups.empty());
    EXPECT_EQ((*this)["B"]->m_pConGroup, nullptr);
    auto* g = DynamicDowncast<QNCConRelation>(Request("B~C"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->m_strLabel, "2");
    EXPECT_TRUE(doc.RemoveFromConGroup((*this)["A"]));  // no group: nothing to do

    ASSERT_TRUE(Request("A~C"));
    ExpectUndoRedo([&] { return doc.DeleteConGroup(g); });
    // ExpectUndoRedo ends with the group deleted, so one more undo brings it back. A joined last,
    // through C, and must come last again.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Members(g), (std::vector<QNCStratum*>{(*this)["B"], (*this)["C"], (*this)["A"]}));
}

TEST_F(RelationOps, EqualStrataBecomeOneSetWithTheirRelations)
{
    Strata({"AA@1,1", "B@1,20", "D@5,1", "E@0,40"});
    // AA and B are both later than D, so the merge would give the set two relations to D. They
    // become one, while E's relation to B passes to the set: three relations end as two.
    ASSERT_TRUE(Request("AA>D"));
    ASSERT_TRUE(Request("B>D"));
    ASSERT_TRUE(Request("E>B"));
    const int width = (*this)["AA"]->GetWidth();
    QNCComposite* set = nullptr;
    ExpectUndoRedo([&] { return (set = DynamicDowncast<QNCComposite>(Request("AA=B"))) != nullptr; });
    // Redo has put the same set back.
    ASSERT_TRUE(set && doc.IsInDiagram(QN_ElementRef(set)));
    EXPECT_EQ(set->GetLabel(-1), "AA=B");
    EXPECT_EQ(set->GetComment(-1), "c-AA=c-B");
    // Joining the one-letter B, with its separator, widens the set by three.
    EXPECT_EQ(set->GetWidth(), width + 1 + 2);
    ASSERT_EQ(set->m_aOutRelations.size(), 1u);
    EXPECT_EQ(set->m_aOutRelations[0]->m_pTo->GetLabel(), "D");
    ASSERT_EQ(set->m_aInRelations.size(), 1u);
    EXPECT_EQ(set->m_aInRelations[0]->m_pFrom->GetLabel(), "E");
    EXPECT_EQ(doc.m_lstRelations.size(), 2u);
    // The node list can also hold dummies, so only strata are collected, and they are sorted to
    // make the comparison independent of the list's order.
    std::vector<std::string> strata;
    for (QNCObject* p : doc.m_lstNodes)
        if (auto* s = DynamicDowncast<QNCStratum>(p))
            strata.push_back(s->GetLabel(-1));
    std::sort(strata.begin(), strata.end());
    EXPECT_EQ(strata, (std::vector<std::string>{"AA=B", "D", "E"}));
    EXPECT_EQ(StaleTracks(), "");
}

TEST_F(RelationOps, AStratumJoinsAnEqualSetAsItsLastMember)
{
    Strata({"A@1,1", "B@1,10", "C@1,30", "D@4,1", "E@4,20"});
    auto* set = DynamicDowncast<QNCComposite>(Request("A=B"));
    ASSERT_TRUE(set);
    // Sets made by a request are not entered in names, and their own label contains an operator
    // character, so the set gets a key of its own.
    names["AB"] = set;
    ASSERT_TRUE(Request("C>D"));
    ASSERT_TRUE(Request("AB>E"));
    const int width = set->GetWidth();
    // The stratum first: the set is kept all the same.
    ExpectUndoRedo([&] { return Request("C=AB") == set; });
    EXPECT_EQ(set->GetLabel(-1), "A=B=C");
    EXPECT_EQ(set->GetWidth(), width + 3);
    EXPECT_EQ(set->m_aOutRelations.size(), 2u);
    EXPECT_EQ(StaleTracks(), "");
}

TEST_F(RelationOps, TheRelationBetweenEqualStrataIsDropped)
{
    Strata({"A@1,1", "B@3,1"});
    ASSERT_TRUE(Request("A>B"));
    // Any earlier error is cleared so that the null check below proves the merge itself reported
    // nothing. The relation from A to B would run from the set to itself, and is dropped rather
    // than refused as a cycle.
    doc.DeleteError();
    auto* set = DynamicDowncast<QNCComposite>(Request("A=B"));
    ASSERT_TRUE(set);
    EXPECT_EQ(doc.PeekError(), nullptr);
    EXPECT_TRUE(doc.m_lstRelations.empty());
    EXPECT_TRUE(set->m_aInRelations.empty() && set->m_aOutRelations.empty());
    EXPECT_EQ(StaleTracks(), "");
}

TEST_F(RelationOps, EqualStrataOfTwoGroupsJoinBothGroups)
{
    Strata({"A@1,1", "B@3,1", "G@1,20", "H@3,20", "K@3,40"});
    ASSERT_TRUE(Request("A~G"));
    ASSERT_TRUE(Request("B~H"));
    ASSERT_TRUE(Request("H~K"));
    QNCComposite* set = nullptr;
    ExpectUndoRedo([&] { return (set = DynamicDowncast<QNCComposite>(Request("A=B"))) != nullptr; });
    ASSERT_TRUE(set && doc.IsInDiagram(QN_ElementRef(set)));
    ASSERT_TRUE(set->m_pConGroup);
    EXPECT_EQ(doc.m_lstConGroups.size(), 1u);
    // The groups A, G and B, H, K hold five members together; A and B become one, which leaves
    // four.
    EXPECT_EQ(set->m_pConGroup->m_lstMembers.size(), 4u);  // G, H, K and the set
    EXPECT_EQ((*this)["G"]->m_pConGroup, set->m_pConGroup);
    EXPECT_EQ((*this)["K"]->m_pConGroup, set->m_pConGroup);
}

TEST_F(RelationOps, MergingIntoAnEqualSetRecomputesTheGapsDownToIt)
{
    // The set stands below everything; the stratum joining it brings P's relation, which
    // becomes one slanted segment in the gap right above the set.
    Strata({"P@7,1", "Y@2,40", "M@8,60", "N@8,80"});
    auto* set = DynamicDowncast<QNCComposite>(Request("M=N"));
    ASSERT_TRUE(set);
    names["MN"] = set;
    ASSERT_TRUE(Request("P>Y"));
    ASSERT_TRUE(Request("MN=Y"));
    // Gap 7 lies between levels 7 and 8, directly above the set. A count of zero would mean that
    // the recompute stopped short of it.
    EXPECT_NE(doc.m_aTrackCount[7], 0u);
    EXPECT_EQ(StaleTracks(), "");
}

TEST_F(RelationOps, DeletingRelationsRestoresThemOnUndo)
{
    Strata({"A@0,1", "B@3,20", "C@3,40", "D@6,1"});
    auto* r = DynamicDowncast<QNCRelation>(Request("A>B"));
    ASSERT_TRUE(r);
    ASSERT_TRUE(Request("C>B"));
    ASSERT_TRUE(Request("B>D"));
    ASSERT_TRUE(Request("B~C") == nullptr);  // C is later than B
    auto segments = [&] { return std::vector<QNCSubRelation*>(doc.m_lstSubRelations.begin(), doc.m_lstSubRelations.end()); };
    // The list is kept as pointers, so undo must bring back the same segment objects in the same
    // order, not equal ones. The refused request above comes first and has no part in it.
    const std::vector<QNCSubRelation*> order = segments();
    ExpectUndoRedo([&] { return doc.DeleteRelation(r); });
    EXPECT_EQ(doc.m_lstRelations.size(), 2u);
    // Undo puts the segments back at their places in the list (A>B's stand first).
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(segments(), order);
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(StaleTracks(), "");
    // The relation from A is already gone, so this removes the remaining two, one entering B and
    // one leaving it, as a single undo step. Four nodes then remain, the strata alone, so the
    // dummies of all paths must have gone too.
    ExpectUndoRedo([&] { return doc.DeleteAllRelations((*this)["B"]); });
    EXPECT_TRUE(doc.m_lstRelations.empty());
    EXPECT_TRUE(doc.m_lstSubRelations.empty());
    EXPECT_EQ(doc.m_lstNodes.size(), 4u);
    EXPECT_EQ(StaleTracks(), "");
}

TEST_F(RelationOps, ARefusedCycleWithRecordingOffLeavesNothingLinked)
{
    Strata({"A@0,1", "B@3,20", "C@5,1"});
    ASSERT_TRUE(Request("A>B"));
    ASSERT_TRUE(Request("B>C"));
    // The undo list is emptied before recording stops, so the refusals meet a document with no
    // recorded steps at all. The flag is set again before the checks.
    doc.ClearUndo();
    doc.m_bRecordUndo = false;
    const std::string before = Snapshot(true);
    // A later than A is a cycle of one step, C later than A one of three.
    EXPECT_FALSE(doc.CreateRelation(QN_REL_LATER, (*this)["A"], (*this)["A"]));
    EXPECT_FALSE(doc.CreateRelation(QN_REL_LATER, (*this)["C"], (*this)["A"]));
    doc.m_bRecordUndo = true;
    EXPECT_EQ(Snapshot(true), before);
    EXPECT_EQ(doc.m_lstRelations.size(), 2u);
    EXPECT_EQ(CheckInvariants(doc), "");
}

TEST_F(RelationOps, DeletingWithRecordingOffFreesTheRelationOnce)
{
    Strata({"A@0,1", "B@3,20"});
    auto* r = DynamicDowncast<QNCRelation>(Request("A>B"));
    ASSERT_TRUE(r);
    // With no undo step to keep the deleted relation, r is dangling once DeleteRelation returns,
    // so the checks look only at the lists.
    doc.ClearUndo();
    doc.m_bRecordUndo = false;
    EXPECT_TRUE(doc.DeleteRelation(r));  // the sanitizer build catches a read after the free
    doc.m_bRecordUndo = true;
    EXPECT_TRUE(doc.m_lstRelations.empty());
    EXPECT_EQ(doc.m_lstNodes.size(), 2u);
    EXPECT_EQ(StaleTracks(), "");
}

TEST(CycleSearch, AChainOfAHundredThousandStrataIsSearchedWithoutDeepRecursion)
{
    CQuarnelDoc doc;
    doc.InitNewDiagram();
    const int n = 100000;
    // The strata and relations belong to these vectors and are not entered in the document's
    // lists. The relations are declared last and so destroyed first, before the strata they point
    // to.
    std::vector<std::unique_ptr<QNCStratum>> strata;
    std::vector<std::unique_ptr<QNCRelation>> relations;
    // Links both ends by hand, since the search follows these arrays. No path is built and no
    // cycle check runs while the chain grows.
    auto link = [&](QNCStratum* from, QNCStratum* to) {
        relations.push_back(std::make_unique<QNCRelation>(from, to));
        from->m_aOutRelations.push_back(relations.back().get());
        to->m_aInRelations.push_back(relations.back().get());
    };
    for (int i = 0; i < n; ++i) {
        strata.push_back(std::make_unique<QNCStratum>(0, i));
        strata.back()->SetLabel("s" + std::to_string(i));
        if (i > 0)
            link(strata[i - 1].get(), strata[i].get());
    }
    EXPECT_TRUE(doc.CheckCycles(strata[0].get()));
    link(strata[n - 1].get(), strata[0].get());
    // Starts in the middle of the closed ring: from s50000 up to s99999, on to s0 and back to
    // s50000. That is 100000 links and 100001 labels, with the starting stratum at both ends.
    EXPECT_FALSE(doc.CheckCycles(strata[n / 2].get()));
    QN_Error* e = doc.PeekError();
    ASSERT_TRUE(e && e->m_pCycleLabels && e->m_pLinkKinds);
    ASSERT_EQ(e->m_pCycleLabels->size(), size_t(n) + 1);
    EXPECT_EQ(e->m_pCycleLabels->front(), "s" + std::to_string(n / 2));
    EXPECT_EQ(e->m_pCycleLabels->back(), "s" + std::to_string(n / 2));
    EXPECT_EQ(*std::next(e->m_pCycleLabels->begin()), "s" + std::to_string(n / 2 + 1));
    EXPECT_EQ(std::count(e->m_pLinkKinds->begin(), e->m_pLinkKinds->end(), 'l'), n);
}
