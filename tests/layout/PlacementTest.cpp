// Horizontal placement and the push of ShiftObject.
#include <gtest/gtest.h>

#include "LayoutFixture.h"
#include "layout/Alg_Sugiyama.h"

namespace {

void Place(LayoutDoc& d, int effort)
{
    d.doc.m_bRecordUndo = false;
    d.doc.m_bAutoRecalcTracks = false;
    std::vector<QNCObject*> nodes(d.doc.m_lstNodes.begin(), d.doc.m_lstNodes.end());
    for (QNCObject* p : nodes)
        if (auto* s = DynamicDowncast<QNCStratum>(p))
            for (QNCRelation* r : s->m_aOutRelations)
                if (r->m_aSubRelations.empty()) {
                    ASSERT_TRUE(d.doc.FillRelation(r));
                }
    d.doc.m_Properties.m_nHorzPlacement = effort;
    Alg_Sugiyama(&d.doc).PlaceHorizontally();
    EXPECT_EQ(CheckInvariants(d.doc), "");
}

// A row on level 0 of strata of width 5 at the given positions, with priorities (scratch
// entry 1) 0; returns them in order.
std::vector<QNCStratum*> Row(LayoutDoc& d, std::initializer_list<int> positions)
{
    std::vector<QNCStratum*> row;
    int i = 0;
    for (int p : positions) {
        row.push_back(d.S(std::string(1, char('A' + i++)), 0, p));
        row.back()->m_aScratch.assign(3, 0);
    }
    return row;
}

std::string Positions(const std::vector<QNCStratum*>& row)
{
    std::string out;
    for (const QNCStratum* s : row)
        out += (out.empty() ? "" : " ") + std::to_string(s->m_nPosition);
    return out;
}

}  // namespace

TEST(PlaceHorizontally, NoEffortMovesNothing)
{
    for (const int effort : {0, -3}) {
        LayoutDoc d;
        d.S("T", 0, 30);
        d.S("X", 1, 1);
        d.Rels("T>X");
        Place(d, effort);
        EXPECT_EQ(d.place("T"), "0:30");
        EXPECT_EQ(d.place("X"), "1:1");
    }
}

TEST(PlaceHorizontally, StratumIsCentredUnderItsNeighbour)
{
    LayoutDoc d;
    d.S("TT", 0, 17);  // width 6, centre 20
    d.S("XX", 1, 1);   // width 6
    d.S("Y", 2, 1);    // no neighbour on level 1's other side
    d.Rels("TT>XX");
    Place(d, 1);
    EXPECT_EQ(d.place("XX"), "1:17");
    EXPECT_EQ(d.place("TT"), "0:17");
    EXPECT_EQ(d.place("Y"), "2:1");
}

// Two sweeps: downward over all levels, then only the top level, aligned to the level
// below, its strata in the order of their relation counts.
TEST(PlaceHorizontally, DefaultEffortAlignsTheTopLevelLast)
{
    LayoutDoc d;
    d.S("A", 0, 1);
    d.S("B", 0, 7);
    d.S("X", 1, 30);
    d.Rels("A>X B>X");
    Place(d, 1);
    // X under the mean of A's and B's centres (3 and 9): 6, position 4. Then A moves under
    // X (centre 6), pushing B from 7 to 10; B, wanting centre 6 too, is held by the fixed A.
    EXPECT_EQ(d.place("X"), "1:4");
    EXPECT_EQ(d.place("A"), "0:4");
    EXPECT_EQ(d.place("B"), "0:10");
}

TEST(PlaceHorizontally, TopLevelStrataWithMoreRelationsGoFirstInTheLastSweep)
{
    LayoutDoc d;
    d.S("A", 0, 1);
    d.S("B", 0, 7);
    d.S("X", 1, 30);
    d.S("Y", 1, 40);
    d.Rels("A>X B>X B>Y");
    Place(d, 1);
    // Downward: X (two neighbours) goes first to centre 6, position 4; Y under B (centre 9)
    // is held right of X: position 10. Last sweep: B (three relations) first, under X and Y
    // (centres 6 and 12): centre 9, where it is; A under X (centre 6) would have to push the
    // fixed B: A stays.
    EXPECT_EQ(d.place("X"), "1:4");
    EXPECT_EQ(d.place("Y"), "1:10");
    EXPECT_EQ(d.place("B"), "0:7");
    EXPECT_EQ(d.place("A"), "0:1");
}

TEST(ShiftObject, PushesAlongTheLevelAsFarAsAllowed)
{
    struct Case
    {
        const char* what;
        std::initializer_list<int> positions;
        int fixed;           // index of a fixed node, -1 none
        int32_t flags1;      // flags of the second node
        int mover;
        int shift;
        int result;
        const char* after;
    };
    const Case cases[] = {
        {"push through", {1, 7, 13}, -1, 0x0F, 0, 3, 3, "4 10 16"},
        {"room ahead", {1, 10}, -1, 0x0F, 0, 3, 3, "4 10"},
        {"stops at a fixed node", {1, 7, 15}, 2, 0x0F, 0, 3, 2, "3 9 15"},
        {"fixed neighbour gives nothing", {1, 7}, 1, 0x0F, 0, 3, 0, "1 7"},
        {"never left of 1", {3, 9}, -1, 0x0F, 1, -10, -2, "1 7"},
        {"not pushed right without 0x08", {1, 7}, -1, 0x04, 0, 3, 0, "1 7"},
        {"the pusher moves by the room left", {1, 9}, -1, 0x04, 0, 3, 2, "3 9"},
        {"nothing right without 0x08", {1, 30}, -1, 0x04, 1, 3, 0, "1 30"},
        {"nothing left without 0x04", {1, 30}, -1, 0x08, 1, -3, 0, "1 30"},
        {"no shift", {1, 7}, -1, 0x0F, 0, 0, 0, "1 7"},
    };
    for (const Case& c : cases) {
        LayoutDoc d;
        std::vector<QNCStratum*> row = Row(d, c.positions);
        if (c.fixed >= 0)
            row[c.fixed]->m_aScratch[1] = Alg_Sugiyama::kFixed;
        row[1]->m_nFlags = c.flags1;
        Alg_Sugiyama layout(&d.doc);
        EXPECT_EQ(layout.ShiftObject(*row[c.mover]->m_posNode, c.shift), c.result) << c.what;
        EXPECT_EQ(Positions(row), c.after) << c.what;
    }
}

// Overlapping nodes (only a damaged file has them) need more room than the shift asked; the
// node must then stay, not move the other way.
TEST(ShiftObject, PartialPushNeverMovesAgainstTheFlags)
{
    LayoutDoc d;
    std::vector<QNCStratum*> row = Row(d, {10, 30});
    row[1]->m_nPosition = 12;   // overlaps A (10..15)
    row[1]->m_nFlags = 0x04;    // cannot be pushed right
    row[0]->m_nFlags = 0x08;    // may move right only
    Alg_Sugiyama layout(&d.doc);
    EXPECT_EQ(layout.ShiftObject(*row[0]->m_posNode, 2), 0);
    EXPECT_EQ(Positions(row), "10 12");
    // B asked one cell left needs four cells of room from A, which cannot move left.
    row[1]->m_nPosition = 13;
    row[1]->m_nFlags = 0x04;    // may move left only
    row[0]->m_nFlags = 0x08;
    EXPECT_EQ(layout.ShiftObject(*row[1]->m_posNode, -1), 0);
    EXPECT_EQ(Positions(row), "10 13");
}

TEST(ShiftObject, LongPushChainDoesNotGrowTheCallStack)
{
    LayoutDoc d;
    const int n = 100000;
    std::vector<QNCStratum*> row;
    for (int i = 0; i < n; ++i) {
        row.push_back(d.S("r", 0, 1 + 6 * i));
        row.back()->m_aScratch.assign(3, 0);
    }
    Alg_Sugiyama layout(&d.doc);
    EXPECT_EQ(layout.ShiftObject(*row[0]->m_posNode, 1), 1);
    EXPECT_EQ(row[n - 1]->m_nPosition, 1 + 6 * (n - 1) + 1);
    EXPECT_EQ(CheckInvariants(d.doc), "");
}
