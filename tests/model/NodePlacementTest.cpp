#include <gtest/gtest.h>

#include <vector>

#include "support/DocFixture.h"
#include "support/DocumentChecks.h"
#include "model/QN_Bounds.h"

namespace {

// Lists the level's nodes in document order without sorting, so comparing the result also checks
// the order of m_lstNodes. A node that is not a stratum shows as "~".
std::vector<std::pair<std::string, int>> Row(const CQuarnelDoc& doc, int level)
{
    std::vector<std::pair<std::string, int>> row;
    for (const QNCObject* p : doc.m_lstNodes)
        if (p->m_nLevel == level) {
            const auto* s = DynamicDowncast<QNCStratum>(p);
            row.emplace_back(s ? s->GetLabel() : "~", p->m_nPosition);
        }
    return row;
}

using RowT = std::vector<std::pair<std::string, int>>;

class Placement : public ::testing::Test, public DocFixture
{
protected:
    void TearDown() override { EXPECT_EQ(CheckInvariants(doc), ""); }
};

}  // namespace

TEST_F(Placement, InsertionPushesRightNeighboursAndKeepsOneFreeCell)
{
    Stratum(3, 2, "AAAA");  // width 8, ends at 10
    Stratum(3, 20, "BBBB");
    // NNNN takes 12 to 20, where BBBB stood, so BBBB goes to 21.
    ASSERT_TRUE(Stratum(3, 12, "NNNN"));
    EXPECT_EQ(Row(doc, 3), (RowT{{"AAAA", 2}, {"NNNN", 12}, {"BBBB", 21}}));
    // At the left neighbour's end the node moves one cell right of it.
    ASSERT_TRUE(Stratum(3, 10, "X"));
    // X takes 11 to 16, so NNNN moves to 17 and ends at 25, and BBBB goes to 26.
    EXPECT_EQ(Row(doc, 3), (RowT{{"AAAA", 2}, {"X", 11}, {"NNNN", 17}, {"BBBB", 26}}));
}

TEST_F(Placement, InsertionAtZeroBecomesTheFirstNodeAtPositionOne)
{
    Stratum(1, 5, "B");
    ASSERT_TRUE(Stratum(1, 0, "AAAA"));
    // AAAA ends at 1 + 8 = 9, which sends B to 10.
    EXPECT_EQ(Row(doc, 1), (RowT{{"AAAA", 1}, {"B", 10}}));
    EXPECT_EQ(**doc.m_aLevelIndex[1].first, doc.m_lstNodes.front());
}

TEST_F(Placement, AnEmptyLevelFollowsTheNearestFilledLevelAbove)
{
    Stratum(0, 1, "a");
    Stratum(2, 1, "c");
    Stratum(2, 9, "d");
    Stratum(6, 1, "g");
    // Level 4 and both its neighbours are empty, so the place in the list comes from level 2:
    // after d, its last node, and before g.
    QNCStratum* e = Stratum(4, 7, "e");
    ASSERT_TRUE(e);
    std::vector<std::string> order;
    for (QNCObject* p : doc.m_lstNodes)
        order.push_back(static_cast<QNCStratum*>(p)->GetLabel());
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "d", "e", "g"}));
    EXPECT_EQ(e->m_nPosition, 7);
    EXPECT_EQ(*doc.m_aLevelIndex[4].first, *doc.m_aLevelIndex[4].last);
}

TEST_F(Placement, AChainedNeighbourRefusesWithASuggestedPlace)
{
    Stratum(2, 1, "A");
    QNCStratum* b = Stratum(2, 10, "B");
    QNCStratum* c = Stratum(2, 20, "C");
    QNCStratum* d = Stratum(2, 30, "D");
    b->m_nFlags |= QN_NODE_CHAINED;
    c->m_nFlags |= QN_NODE_CHAINED;
    (void)d;
    const size_t undoSteps = doc.m_lstUndo.size();
    // A ends at 6, so N would take 7 to 12 and need B at 13, but B is chained and may not be
    // pushed.
    EXPECT_EQ(Stratum(2, 6, "N"), nullptr);
    ASSERT_TRUE(doc.PeekError());
    EXPECT_EQ(doc.PeekError()->m_nKind, QN_ERR_PLACEMENT);
    EXPECT_EQ(doc.PeekError()->m_strMessage,
              "Cannot insert an object in diagram.\n The objects 'C' and  'B' are connected by a relation.");
    EXPECT_EQ(doc.PeekError()->m_nLevel, 2);
    EXPECT_EQ(doc.PeekError()->m_nPosition, 25);  // the end of the chained run B, C
    EXPECT_EQ(doc.m_lstUndo.size(), undoSteps);
    // A retry at the suggestion lands one cell right of the run (before D, which is pushed).
    QNCStratum* n = Stratum(2, 25, "N");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->m_nPosition, 26);
}

TEST_F(Placement, ChainedDummyNeighbourIsNamedWithoutALabel)
{
    Stratum(2, 1, "A");
    QNCDummy* d = Dummy(2, 10);
    d->m_nFlags |= QN_NODE_CHAINED;
    EXPECT_EQ(Stratum(2, 6, "N"), nullptr);
    ASSERT_TRUE(doc.PeekError());
    EXPECT_EQ(doc.PeekError()->m_strMessage,
              "Cannot insert an object in diagram.\n The objects '' and  '' are connected by a relation.");
}

TEST_F(Placement, ShiftIsAllOrNothing)
{
    QNCStratum* a = Stratum(1, 3, "A");   // 3..8
    QNCStratum* b = Stratum(1, 10, "B");  // 10..15
    QNCStratum* c = Stratum(1, 17, "C");  // 17..22
    doc.BeginTransaction("shift");
    // Left: never past position 1; the refusal says how far it could go.
    EXPECT_EQ(doc.ShiftNode(*a->m_posNode, -5), 2);
    EXPECT_EQ(a->m_nPosition, 3);
    EXPECT_EQ(doc.ShiftNode(*a->m_posNode, -2), -2);
    EXPECT_EQ(a->m_nPosition, 1);
    // Right: pushes the run; a node at the end without the right-push flag stops everything.
    c->m_nFlags &= ~QN_NODE_PUSH_RIGHT;
    int r = doc.ShiftNode(*a->m_posNode, 6);
    EXPECT_NE(r, 6);
    EXPECT_EQ(Row(doc, 1), (RowT{{"A", 1}, {"B", 10}, {"C", 17}}));
    c->m_nFlags |= QN_NODE_PUSH_RIGHT;
    EXPECT_EQ(doc.ShiftNode(*a->m_posNode, 6), 6);
    EXPECT_EQ(Row(doc, 1), (RowT{{"A", 7}, {"B", 13}, {"C", 19}}));
    doc.EndTransaction();
    EXPECT_EQ(CheckInvariants(doc), "");
    // The node moved alone has its own record, the pushed run of three one record for all.
    int nAlone = 0, nRuns = 0;
    for (const Cmd_BaseCommand* p : doc.m_lstUndo.front()->Children()) {
        nAlone += p->IsKindOf(RUNTIME_CLASS(Cmd_ModifyStratum));
        if (const auto* run = DynamicDowncast<Cmd_ShiftNodes>(p)) {
            ++nRuns;
            EXPECT_EQ(run->m_aNodes.size(), 3u);
        }
    }
    EXPECT_EQ(nAlone, 1);
    EXPECT_EQ(nRuns, 1);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Row(doc, 1), (RowT{{"A", 3}, {"B", 10}, {"C", 17}}));
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(Row(doc, 1), (RowT{{"A", 7}, {"B", 13}, {"C", 19}}));
    (void)b;
}

TEST_F(Placement, NoNodeIsPlacedOrPushedBeyondTheBoundOfPositions)
{
    const int32_t nEnd = static_cast<int32_t>(kQN_MaxNodeEnd);
    // Inserting: on an empty level, after a node that ends at the bound, or pushing it on.
    EXPECT_TRUE(Stratum(1, nEnd - 5, "A"));  // 5 wide: ends at the bound
    EXPECT_FALSE(Stratum(2, nEnd - 4, "B"));
    EXPECT_FALSE(Stratum(1, nEnd - 2, "C"));
    EXPECT_FALSE(Stratum(1, nEnd - 8, "D"));
    EXPECT_TRUE(Dummy(1, nEnd - 7));
    EXPECT_EQ(Row(doc, 1), (RowT{{"~", nEnd - 7}, {"A", nEnd - 5}}));
    EXPECT_TRUE(doc.m_aLevelIndex[2].IsEmpty());

    // Shifting: the refusal says how far the run could go, never the distance asked.
    QNCStratum* e = Stratum(3, nEnd - 20, "E");
    Stratum(3, nEnd - 10, "F");  // 5 cells from the bound
    doc.BeginTransaction("shift");
    EXPECT_EQ(doc.ShiftNode(*e->m_posNode, 12), 9);
    EXPECT_EQ(Row(doc, 3), (RowT{{"E", nEnd - 20}, {"F", nEnd - 10}}));
    EXPECT_EQ(doc.ShiftNode(*e->m_posNode, 9), 9);
    doc.EndTransaction();
    EXPECT_EQ(Row(doc, 3), (RowT{{"E", nEnd - 11}, {"F", nEnd - 5}}));
}

TEST_F(Placement, ARefusedLeftShiftAtPositionZeroNeverReadsAsSuccess)
{
    // Position 0 comes only from files, or from an insertion into an empty level.
    QNCStratum* a = Stratum(5, 0, "A");
    QNCStratum* b = Stratum(5, 6, "B");
    doc.BeginTransaction("shift");
    // Counting the room as position minus 1, which fits the 2 reported from position 3, gives -1
    // here, the very value that means success.
    EXPECT_NE(doc.ShiftNode(*a->m_posNode, -1), -1);
    // Pushing b left by 1 would need a to go to -1.
    EXPECT_NE(doc.ShiftNode(*b->m_posNode, -1), -1);
    doc.EndTransaction();
    EXPECT_EQ(Row(doc, 5), (RowT{{"A", 0}, {"B", 6}}));
}

TEST_F(Placement, RemovalUpdatesTheIndexAndRecordsTheKind)
{
    QNCStratum* a = Stratum(2, 1, "A");
    QNCStratum* b = Stratum(2, 8, "B");
    QNCStratum* c = Stratum(3, 1, "C");
    // The newest transaction stands at the front of m_lstUndo; -1 means it holds no level order
    // command.
    auto lastKind = [&] {
        auto& children = doc.m_lstUndo.front()->Children();
        for (Cmd_BaseCommand* p : children)
            if (auto* lo = DynamicDowncast<Cmd_ModifyLevelOrder>(p))
                return lo->m_nCmdFlags;
        return -1;
    };
    Remove(b);
    // B was the last node of a level that still has A.
    EXPECT_EQ(lastKind(), 2);
    EXPECT_EQ(*doc.m_aLevelIndex[2].last, *a->m_posNode);
    Remove(c);
    // C was alone on its level, so the range becomes empty and the recorded kind differs.
    EXPECT_EQ(lastKind(), 10);
    EXPECT_TRUE(doc.m_aLevelIndex[3].IsEmpty());
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Row(doc, 2), (RowT{{"A", 1}, {"B", 8}}));
    EXPECT_EQ(Row(doc, 3), (RowT{{"C", 1}}));
}

TEST_F(Placement, RebuildingTheIndexOfAnEmptyListWritesNothing)
{
    doc.RebuildLevelIndex();
    for (const QN_LevelRange& r : doc.m_aLevelIndex)
        EXPECT_TRUE(r.IsEmpty());
}

TEST_F(Placement, RebuildingTheTouchedLevelsGivesTheFullRebuild)
{
    // Levels 1, 2 and 4 hold nodes; the entries of the touched levels 2, 3 and 4 are set off in
    // the ways a change can leave them: a first and a last that stop short of the level's ends,
    // and an empty entry for a level that holds nodes. Level 0's entry, not touched, is set off
    // too: it stays as it is, so only the touched levels were looked at.
    QNCStratum* a = Stratum(1, 1, "A");
    QNCStratum* b = Stratum(2, 1, "B");
    QNCStratum* c = Stratum(2, 8, "C");
    QNCStratum* d = Stratum(2, 15, "D");
    QNCStratum* e = Stratum(4, 1, "E");
    Stratum(4, 8, "F");
    const std::vector<QN_LevelRange> full = doc.m_aLevelIndex;
    doc.m_aLevelIndex[0] = {a->m_posNode, a->m_posNode};
    doc.m_aLevelIndex[2] = {c->m_posNode, c->m_posNode};
    doc.m_aLevelIndex[4] = {};
    doc.RebuildLevelIndex({4, 2, 3, 2});
    for (int l = 1; l < doc.m_nLevels; ++l) {
        EXPECT_EQ(doc.m_aLevelIndex[l].first, full[l].first) << "level " << l;
        EXPECT_EQ(doc.m_aLevelIndex[l].last, full[l].last) << "level " << l;
    }
    EXPECT_EQ(*doc.m_aLevelIndex[2].first, *b->m_posNode);
    EXPECT_EQ(*doc.m_aLevelIndex[2].last, *d->m_posNode);
    EXPECT_EQ(*doc.m_aLevelIndex[4].first, *e->m_posNode);
    ASSERT_TRUE(doc.m_aLevelIndex[0].first);
    EXPECT_EQ(*doc.m_aLevelIndex[0].first, *a->m_posNode);
    // An entry naming a node of another level is no place to start from: the whole index is
    // rebuilt.
    doc.m_aLevelIndex[1] = {b->m_posNode, b->m_posNode};
    doc.RebuildLevelIndex({1});
    EXPECT_TRUE(doc.m_aLevelIndex[0].IsEmpty());
    EXPECT_EQ(*doc.m_aLevelIndex[1].first, *a->m_posNode);
    EXPECT_EQ(*doc.m_aLevelIndex[1].last, *a->m_posNode);
}

TEST_F(Placement, PushingALongPackedRowNeedsNoDeepRecursion)
{
    // 100,000 bend nodes packed side by side: a push from the left moves them all.
    doc.m_bRecordUndo = false;
    doc.SetExtent(300000, doc.m_nLevels);
    doc.BeginTransaction("row");
    for (int i = 0; i < 100000; ++i)
        ASSERT_TRUE(doc.InsertNode(new QNCDummy(4, 1 + i)));
    // One nested call per pushed neighbour would go 100,000 deep here.
    EXPECT_EQ(doc.ShiftNode(*doc.m_aLevelIndex[4].first, 3), 3);
    doc.EndTransaction();
    EXPECT_EQ((**doc.m_aLevelIndex[4].last)->m_nPosition, 100000 + 3);
}
