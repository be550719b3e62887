#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "EditFixture.h"
#include "model/QN_Testing.h"
#include "resources/QN_Strings.h"

namespace {

class RelationPaths : public ::testing::Test, public EditFixture
{
protected:
    void TearDown() override
    {
        // The import flag lives outside the fixture's document, so it would carry over into later
        // tests. Resetting it here also covers a test that a failed ASSERT ends early.
        QN_Defaults().m_bImport = false;
        EXPECT_EQ(CheckInvariants(doc), "");
        EXPECT_EQ(doc.m_nTransactionDepth, 0);
    }
    // Gives null when no relation results, so each test checks the result before reading the path.
    QNCRelation* Rel(QNCStratum* a, QNCStratum* b) { return DynamicDowncast<QNCRelation>(Later(a, b)); }

    // Everything that makes up a path, element by element and in order.
    struct PathState
    {
        std::vector<QNCDummy*> dummies;
        std::vector<QNCSubRelation*> segments;
        std::vector<std::vector<QNCSubRelation*>> dummySegments;
        std::vector<QNCObject*> nodeOrder;
        bool operator==(const PathState&) const = default;
    };
    PathState StateOf(const QNCRelation* r)
    {
        PathState s{r->m_aDummies, r->m_aSubRelations, {}, {doc.m_lstNodes.begin(), doc.m_lstNodes.end()}};
        for (const QNCDummy* d : r->m_aDummies)
            s.dummySegments.push_back(d->m_aSubRelations);
        return s;
    }
};

}  // namespace

TEST_F(RelationPaths, APathRunsDownThroughOneDummyPerLevelBelowTheLowerStratumsCentre)
{
    QNCStratum* u = S(2, 30, "U");
    QNCStratum* w = S(5, 10, "WWW");  // 7 wide: centre column 13
    // The later stratum is the lower one here: the path still runs from the top down.
    QNCRelation* r = Rel(w, u);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->m_aDummies.size(), 2u);
    ASSERT_EQ(r->m_aSubRelations.size(), 3u);
    QNCDummy* d3 = r->m_aDummies[0];
    QNCDummy* d4 = r->m_aDummies[1];
    EXPECT_EQ(d3->m_nLevel, 3);
    EXPECT_EQ(d4->m_nLevel, 4);
    // The column comes from the lower stratum: 10 + 7 / 2 = 13 in whole numbers. With both dummies
    // there, the sideways step from U happens in the gap below level 2.
    EXPECT_EQ(d3->m_nPosition, 13);
    EXPECT_EQ(d4->m_nPosition, 13);
    EXPECT_TRUE(IsSegment(r->m_aSubRelations[0], u, d3));
    EXPECT_TRUE(IsSegment(r->m_aSubRelations[1], d3, d4));
    EXPECT_TRUE(IsSegment(r->m_aSubRelations[2], d4, w));
    // A dummy lists the segment from above first, then the one leading down.
    EXPECT_EQ(d3->m_aSubRelations, (std::vector<QNCSubRelation*>{r->m_aSubRelations[0], r->m_aSubRelations[1]}));
    EXPECT_EQ(d4->m_aSubRelations, (std::vector<QNCSubRelation*>{r->m_aSubRelations[1], r->m_aSubRelations[2]}));
    EXPECT_EQ(doc.m_aTrackCount[2], 1u);
    EXPECT_EQ(StaleTracks(), "");
}

TEST_F(RelationPaths, UndoingAClearBringsThePathBackInItsOrder)
{
    QNCStratum* a = S(0, 1, "A");
    QNCStratum* b = S(4, 30, "B");
    QNCStratum* c = S(2, 60, "C");
    QNCRelation* r = Rel(a, b);
    ASSERT_TRUE(r);
    ASSERT_TRUE(Rel(c, b));
    const PathState before = StateOf(r);
    const std::string dump = Snapshot();

    ASSERT_TRUE(doc.DeleteRelation(r));
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(StateOf(r) == before);
    EXPECT_EQ(Snapshot(), dump);
    // A second round shows that redo leaves the step able to restore the same objects again.
    ASSERT_TRUE(doc.Redo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(StateOf(r) == before);

    // Moving a stratum to another level clears and refills its paths: undo restores the old
    // path in its order too.
    ASSERT_TRUE(doc.MoveStratum(a, {1, 1}, true));
    // From level 1 to level 4 only levels 2 and 3 lie between, so one of the three dummies is
    // gone.
    EXPECT_EQ(r->m_aDummies.size(), 2u);
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(StateOf(r) == before);
    EXPECT_EQ(Snapshot(), dump);

    // The helper ends with the operation applied, so the path is empty below while the relation
    // itself can still be read.
    ExpectUndoRedo([&] { return doc.ClearRelation(r); });
    EXPECT_TRUE(r->m_aDummies.empty() && r->m_aSubRelations.empty());
    EXPECT_EQ(doc.GetUndoName(), "Clear relation");
}

TEST_F(RelationPaths, ASharedSegmentStaysUntilItsLastRelationIsCleared)
{
    // Two relations that a merge made share the bend node and the segment down to B.
    QNCStratum* a = S(0, 1, "A");
    QNCStratum* c = S(0, 30, "C");
    QNCStratum* b = S(2, 10, "B");
    QNCRelation* r1 = Rel(a, b);
    QNCRelation* r2 = Rel(c, b);
    ASSERT_TRUE(r1 && r2);
    // Clearing r2 removes its own bend node, so it can be routed through the one belonging to r1.
    ASSERT_TRUE(doc.ClearRelation(r2));
    QNCDummy* d = r1->m_aDummies.at(0);
    QNCSubRelation* shared = r1->m_aSubRelations.at(1);
    auto* top = new QNCSubRelation(c, d);
    doc.SubRelationListAdd(top);
    // Each link has to be entered on both sides: segment to relation, dummy to segment, and
    // relation to both. The invariant check below confirms the result before the test goes on.
    top->m_aRelations = {r2};
    d->m_aSubRelations.push_back(top);
    shared->m_aRelations.push_back(r2);
    r2->m_aDummies = {d};
    r2->m_aSubRelations = {top, shared};
    // The links made by hand were not recorded, so earlier undo steps no longer fit this state.
    doc.ClearUndo();
    ASSERT_EQ(CheckInvariants(doc), "");
    const size_t nodes = doc.m_lstNodes.size();

    ExpectUndoRedo([&] { return doc.ClearRelation(r1); });
    EXPECT_EQ(doc.m_lstNodes.size(), nodes);  // the dummy stays
    // Of the three segments only the one from A goes; C's segment and the shared one still serve
    // r2.
    EXPECT_EQ(doc.m_lstSubRelations.size(), 2u);
    EXPECT_EQ(shared->m_aRelations, (std::vector<QNCRelation*>{r2}));
    EXPECT_EQ(d->m_aSubRelations.size(), 2u);

    ExpectUndoRedo([&] { return doc.ClearRelation(r2); });
    EXPECT_EQ(doc.m_lstNodes.size(), nodes - 1);
    EXPECT_TRUE(doc.m_lstSubRelations.empty());
}

TEST_F(RelationPaths, StrataOnOneLevelAreJoinedOnlyAsNeighbours)
{
    QNCStratum* a = S(3, 1, "A");
    QNCStratum* b = S(3, 10, "B");
    QNCRelation* r = Rel(b, a);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->m_aSubRelations.size(), 1u);
    // On one level the segment follows the order of the arguments, not the positions: B comes
    // first although A is further left.
    EXPECT_TRUE(IsSegment(r->m_aSubRelations[0], b, a));
    EXPECT_TRUE(r->m_aDummies.empty());
    EXPECT_EQ(a->m_nFlags, 0x0F);  // the pair is not chained

    QNCStratum* c = S(3, 30, "C");
    ASSERT_TRUE(doc.CreateDummy({3, 20}));
    doc.ClearUndo();
    // B and the dummy both stand between A and C, so the pair are not neighbours and no path is
    // made.
    ExpectRefusedUnchanged([&] { return Later(a, c) != nullptr; });
    ASSERT_TRUE(doc.PeekError());
    EXPECT_EQ(doc.PeekError()->m_nKind, QN_ERR_PLACEMENT);
    EXPECT_EQ(doc.PeekError()->m_strMessage, QN_FormatString(40025, {"A", "C"}));
}

TEST_F(RelationPaths, WhileImportingNonNeighboursAreJoinedThroughADummyBelow)
{
    QNCStratum* a = S(1, 1, "A");
    S(1, 10, "M");
    QNCStratum* c = S(1, 30, "C");
    QN_Defaults().m_bImport = true;
    QNCRelation* r = Rel(c, a);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->m_aDummies.size(), 1u);
    QNCDummy* d = r->m_aDummies[0];
    EXPECT_EQ(d->m_nLevel, 2);
    // The dummy takes A's left edge, column 1, not the centre column as on a path between levels.
    EXPECT_EQ(d->m_nPosition, a->m_nPosition);
    ASSERT_EQ(r->m_aSubRelations.size(), 2u);
    EXPECT_TRUE(IsSegment(r->m_aSubRelations[0], c, d));
    EXPECT_TRUE(IsSegment(r->m_aSubRelations[1], d, a));
    // Filled on its own, the path's gap gets its tracks (the import recomputes all of them
    // when it has read the dataset).
    ASSERT_TRUE(doc.ClearRelation(r));
    ASSERT_TRUE(doc.FillRelation(r));
    EXPECT_EQ(doc.m_aTrackCount[1], 2u);
    EXPECT_EQ(StaleTracks(), "");
}

TEST_F(RelationPaths, AnImportOnTheLastLevelGrowsTheExtentForItsDummy)
{
    const int last = doc.m_nLevels - 1;
    QNCStratum* a = S(last, 1, "A");
    S(last, 10, "M");
    QNCStratum* c = S(last, 30, "C");
    QN_Defaults().m_bImport = true;
    QNCRelation* r = Rel(a, c);
    ASSERT_TRUE(r);
    // The dummy needs level last + 1, and levels count from 0, so the extent must hold last + 2 of
    // them. With 15 levels, last is 14, the dummy goes on 15 and the extent becomes 16.
    EXPECT_EQ(doc.m_nLevels, last + 2);
    EXPECT_EQ(r->m_aDummies.at(0)->m_nLevel, last + 1);
}

TEST_F(RelationPaths, AStratumOfWidthZeroIsNotTakenForADummy)
{
    // A damaged file can bring a stratum 0 wide.
    QNCStratum* x = S(1, 5, "X");
    QNCStratum* y = S(3, 20, "Y");
    x->m_nWidth = 0;
    QNCRelation* r = Rel(x, y);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->m_aDummies.size(), 1u);
    EXPECT_TRUE(IsSegment(r->m_aSubRelations.at(0), x, r->m_aDummies[0]));
    // X is now the upper end of two paths, so deleting it must take both away and undo must
    // restore both.
    QNCRelation* back = Rel(S(5, 5, "Z"), x);
    ASSERT_TRUE(back);
    ExpectUndoRedo([&] { return doc.DeleteStratum(x, false); });
    // The deleted stratum can still be read here because the undo step keeps it.
    EXPECT_EQ(x->GetLabel(), "X");
    EXPECT_EQ(x->m_nWidth, 0);
}

namespace {

// A laid-out diagram whose paths run long, share merged segments and bend nodes, and end at
// equal sets: three upper strata over a chain of ten, the lower strata below the chain, long
// relations past the chain merged by the layout.
void BuildLongPaths(CQuarnelDoc& d)
{
    std::map<std::string, QNCStratum*> at;
    auto stratum = [&](const std::string& label) {
        at[label] = d.CreateStratum({0, 1 + 12 * static_cast<int>(at.size() % 6)}, QN_TEXT_LABEL, label, "", false);
        ASSERT_TRUE(at[label]);
    };
    auto later = [&](const std::string& a, const std::string& b, int type = QN_REL_LATER) {
        ASSERT_TRUE(d.CreateRelation(type, at.at(a), at.at(b))) << a << " " << b;
    };
    for (const char* label : {"T0", "T1", "T2"})
        stratum(label);
    for (int i = 0; i < 10; ++i) {
        // The chain, and beside it strata with no relations for the paths to pass.
        at["C" + std::to_string(i)] = d.CreateStratum({2 + i, 1}, QN_TEXT_LABEL, "C" + std::to_string(i), "", false);
        d.CreateStratum({2 + i, 30}, QN_TEXT_LABEL, "K" + std::to_string(i), "", false);
    }
    for (int i = 0; i < 5; ++i)
        at["B" + std::to_string(i)] = d.CreateStratum({13, 1 + 12 * i}, QN_TEXT_LABEL, "B" + std::to_string(i), "", false);
    for (int i = 0; i + 1 < 10; ++i)
        later("C" + std::to_string(i), "C" + std::to_string(i + 1));
    for (const char* t : {"T0", "T1", "T2"})
        later(t, "C0");
    for (const char* b : {"B0", "B1", "B2", "B3", "B4"})
        later("C9", b);
    for (auto [a, b] : {std::pair{"T0", "B0"}, {"T0", "B1"}, {"T1", "B1"}, {"T1", "B2"}, {"T2", "B3"}, {"T2", "B4"},
                        {"T0", "C5"}, {"T1", "C6"}, {"T2", "C7"}, {"C2", "B0"}, {"C2", "B2"}})
        later(a, b);
    // Two equal sets: one at the lower ends of long relations, one inside the chain.
    later("B3", "B4", QN_REL_EQUAL);
    at["X"] = d.CreateStratum({7, 60}, QN_TEXT_LABEL, "X", "", false);
    later("C4", "X", QN_REL_EQUAL);
    d.m_Properties.m_bMergeRelations = true;
    ASSERT_TRUE(d.Generate());
    d.ClearUndo();
    d.FitExtent();
}

QNCStratum* StratumLabelled(CQuarnelDoc& d, const std::string& label)
{
    for (QNCObject* p : d.m_lstNodes)
        if (auto* s = DynamicDowncast<QNCStratum>(p); s && s->GetLabel(-1).find(label) != std::string::npos)
            return s;
    return nullptr;
}

// The order of the node and segment lists and of every path, element by element: what Undo and
// Redo restore exactly (the dump sorts the segment list; the bytes also hold array orders that
// an undone relation or a segment re-linked at the end of a merged bend node's array changes).
std::vector<const void*> ListOrders(const CQuarnelDoc& d)
{
    std::vector<const void*> out(d.m_lstNodes.begin(), d.m_lstNodes.end());
    out.push_back(nullptr);
    out.insert(out.end(), d.m_lstSubRelations.begin(), d.m_lstSubRelations.end());
    // The relation list itself gets an undone relation back at its end.
    std::vector<const QNCRelation*> relations(d.m_lstRelations.begin(), d.m_lstRelations.end());
    std::sort(relations.begin(), relations.end());
    for (const QNCRelation* r : relations) {
        out.push_back(r);
        out.insert(out.end(), r->m_aDummies.begin(), r->m_aDummies.end());
        out.insert(out.end(), r->m_aSubRelations.begin(), r->m_aSubRelations.end());
    }
    return out;
}

}  // namespace

// Strata with long, merged paths deleted one after the other, then everything undone and
// redone, twice: each undo gives back the diagram of its point, the redo of the last deletion
// gives back its saved bytes (an undone relation comes back at the end of its strata's arrays,
// so the earlier points of the history keep their diagram, not their bytes), the second round
// saves exactly the bytes of the first at every step, and a twin document that rebuilds every
// kept structure in full (level index, tracks) saves the same bytes throughout.
TEST(DeletingLongPaths, UndoAndRedoGiveBackTheSavedBytes)
{
    CQuarnelDoc doc, full;
    doc.InitNewDiagram();
    full.InitNewDiagram();
    QN_Testing::SetKeepLevelIndex(full, false);
    QN_Testing::SetSkipFreshTracks(full, false);
    BuildLongPaths(doc);
    BuildLongPaths(full);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(CheckInvariants(doc), "");
    ASSERT_EQ(SavedBytes(doc), SavedBytes(full));
    // The layout merged paths: segments that carry two relations, bend nodes shared.
    size_t nShared = 0, nDummies = 0;
    for (const QNCSubRelation* s : doc.m_lstSubRelations)
        nShared += s->m_aRelations.size() > 1;
    for (const QNCObject* p : doc.m_lstNodes)
        nDummies += DynamicDowncast<QNCDummy>(p) != nullptr;
    ASSERT_GT(nShared, 5u);
    ASSERT_GT(nDummies, 30u);
    ASSERT_TRUE(DynamicDowncast<QNCComposite>(StratumLabelled(doc, "B3")));

    auto same = [&](const std::string& step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(CheckInvariants(doc), "");
        const std::vector<uint8_t> bytes = SavedBytes(doc);
        ASSERT_EQ(bytes, SavedBytes(full));
        // The kept tracks are what recomputing every gap gives.
        doc.RecalcLevelTracks(-1);
        ASSERT_EQ(SavedBytes(doc), bytes);
    };
    std::vector<std::string> dumps{DumpDocument(doc)};
    std::vector<std::vector<const void*>> lists{ListOrders(doc)};
    std::vector<uint8_t> last;
    // The upper end of long merged paths, an equal set at their lower ends, a stratum inside
    // the chain that long paths pass, another upper end.
    for (const char* label : {"T1", "B3", "C5", "T0", "C2"}) {
        QNCStratum* s = StratumLabelled(doc, label);
        QNCStratum* f = StratumLabelled(full, label);
        ASSERT_TRUE(s && f) << label;
        ASSERT_TRUE(doc.DeleteStratum(s, true));
        ASSERT_TRUE(full.DeleteStratum(f, true));
        same(std::string("delete ") + label);
        dumps.push_back(DumpDocument(doc));
        lists.push_back(ListOrders(doc));
        last = SavedBytes(doc);
    }
    const size_t n = dumps.size() - 1;
    std::vector<std::vector<uint8_t>> undone(n + 1), redone(n + 1);
    for (int round = 0; round < 2; ++round) {
        for (size_t k = n; k-- > 0;) {
            ASSERT_TRUE(doc.Undo());
            ASSERT_TRUE(full.Undo());
            same("undo to " + std::to_string(k));
            EXPECT_EQ(DumpDocument(doc), dumps[k]) << "undo to " << k;
            EXPECT_TRUE(ListOrders(doc) == lists[k]) << "undo to " << k;
            if (round == 0)
                undone[k] = SavedBytes(doc);
            else
                EXPECT_EQ(SavedBytes(doc), undone[k]) << "undo to " << k << " again";
        }
        for (size_t k = 1; k <= n; ++k) {
            ASSERT_TRUE(doc.Redo());
            ASSERT_TRUE(full.Redo());
            same("redo to " + std::to_string(k));
            EXPECT_EQ(DumpDocument(doc), dumps[k]) << "redo to " << k;
            if (round == 0)
                redone[k] = SavedBytes(doc);
            else
                EXPECT_EQ(SavedBytes(doc), redone[k]) << "redo to " << k << " again";
        }
        EXPECT_EQ(SavedBytes(doc), last);
    }
}
