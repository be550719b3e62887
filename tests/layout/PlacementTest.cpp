// Horizontal placement and the push of ShiftObject.
#include <gtest/gtest.h>

#include <set>

#include "LayoutFixture.h"
#include "LiteralLayout.h"
#include "RandomDiagram.h"
#include "layout/Alg_Sugiyama.h"
#include "layout/IndexSet.h"
#include "layout/PushRow.h"
#include "model/QN_Bounds.h"
#include "model/QN_NodeScratch.h"

namespace {

void Place(LayoutDoc& d, int effort)
{
    FillPaths(d);
    d.doc.m_Properties.m_nHorzPlacement = effort;
    Alg_Sugiyama(&d.doc).PlaceHorizontally();
    EXPECT_EQ(CheckInvariants(d.doc), "");
}

// A row on level 0 of strata of width 5 at the given positions; returns them in order.
std::vector<QNCStratum*> Row(LayoutDoc& d, std::initializer_list<int> positions)
{
    std::vector<QNCStratum*> row;
    int i = 0;
    for (int p : positions)
        row.push_back(d.S(std::string(1, char('A' + i++)), 0, p));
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
        // Priorities (entry 1): kFixed for the fixed node, 0 for the others.
        QN_NodeScratch priorities;
        if (c.fixed >= 0)
            priorities.At(row[c.fixed], 1) = Alg_Sugiyama::kFixed;
        row[1]->m_nFlags = c.flags1;
        Alg_Sugiyama layout(&d.doc);
        EXPECT_EQ(layout.ShiftObject(*row[c.mover]->m_posNode, c.shift, &priorities), c.result) << c.what;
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
    for (int i = 0; i < n; ++i)
        row.push_back(d.S("r", 0, 1 + 6 * i));
    Alg_Sugiyama layout(&d.doc);
    EXPECT_EQ(layout.ShiftObject(*row[0]->m_posNode, 1), 1);
    EXPECT_EQ(row[n - 1]->m_nPosition, 1 + 6 * (n - 1) + 1);
    EXPECT_EQ(CheckInvariants(d.doc), "");
}

// The index set against std::set: sizes of one, two and three layers of words, inserts,
// erases, next and previous members anywhere (also past the ends).
TEST(IndexSet, NextAndPreviousMembersMatchAnOrderedSet)
{
    for (const size_t n : {size_t(1), size_t(63), size_t(64), size_t(65), size_t(4096), size_t(4097), size_t(300000)}) {
        TestRandom rnd(n);
        QN_IndexSet set;
        set.Reset(n);
        std::set<size_t> reference;
        const int steps = n > 10000 ? 20000 : 3000;
        for (int step = 0; step < steps; ++step) {
            const size_t i = static_cast<size_t>(rnd.Next() % n);
            if (rnd.Chance(50)) {
                set.Insert(i);
                reference.insert(i);
            } else if (rnd.Chance(60)) {
                set.Erase(i);
                reference.erase(i);
            }
            const size_t q = static_cast<size_t>(rnd.Next() % (n + 2));
            const auto next = reference.lower_bound(q);
            ASSERT_EQ(set.Next(q), next == reference.end() ? QN_IndexSet::npos : *next) << n << " " << q;
            auto prev = reference.upper_bound(q);
            ASSERT_EQ(set.Prev(q), prev == reference.begin() ? QN_IndexSet::npos : *--prev) << n << " " << q;
            ASSERT_EQ(set.Contains(i), reference.count(i) == 1);
        }
    }
}

// The push worked out on runs of compressed places against the node-by-node walk: random
// well-formed rows (bend nodes of width 0, strata without one flag or both, tight and loose
// gaps), random shifts both ways and nodes fixed along the way; each row also moved to end a
// few cells before the bound of positions, which no push passes.
TEST(PushRow, RunsGiveTheNodeByNodePush)
{
    for (uint64_t round = 0; round < 800; ++round) {
        const uint64_t seed = round % 400 + 1;
        const bool bNearBound = round >= 400;
        TestRandom rnd(seed);
        const int n = seed % 50 == 0 ? rnd.Between(500, 2000) : rnd.Between(1, 40);
        std::vector<int32_t> positions, widths, flags;
        int32_t at = rnd.Between(1, 4);
        for (int i = 0; i < n; ++i) {
            widths.push_back(rnd.Chance(30) ? 0 : rnd.Between(4, 9));
            const int32_t odd[] = {0x04, 0x08, 0x00};
            flags.push_back(rnd.Chance(12) ? odd[rnd.Below(3)] : 0x0F);
            positions.push_back(at);
            at += widths.back() + 1 + (rnd.Chance(50) ? 0 : rnd.Below(5));
        }
        if (bNearBound) {
            const int32_t offset = static_cast<int32_t>(kQN_MaxNodeEnd) - rnd.Below(8) - (positions.back() + widths.back());
            for (int32_t& p : positions)
                p += offset;
        }
        QN_PushRow runs, walk;
        runs.Load(positions.data(), widths.data(), flags.data(), n);
        walk.Load(positions.data(), widths.data(), flags.data(), n, true);
        ASSERT_TRUE(runs.ByRuns());
        ASSERT_FALSE(walk.ByRuns());
        for (int step = 0; step < 3 * n; ++step) {
            const size_t i = static_cast<size_t>(rnd.Below(n));
            if (rnd.Chance(25)) {
                runs.Fix(i);
                walk.Fix(i);
                continue;
            }
            const int32_t d = rnd.Between(-40, 40);
            ASSERT_EQ(runs.Shift(i, d), walk.Shift(i, d)) << "seed " << seed << " step " << step;
            if (rnd.Chance(20) || step + 1 == 3 * n) {
                std::vector<int32_t> a(n), b(n);
                runs.Store(a.data());
                walk.Store(b.data());
                ASSERT_EQ(a, b) << "seed " << seed << " step " << step;
                for (int k = 0; k < n; ++k)
                    ASSERT_EQ(runs.Position(k), a[k]);
                ASSERT_LE(int64_t(a[n - 1]) + widths[n - 1], kQN_MaxNodeEnd) << "seed " << seed;
            }
        }
    }
}

// Rows a well-formed level never has (nodes overlapping, a negative width, a position below
// 1) take the node-by-node walk.
TEST(PushRow, RowsThatAreNotWellFormedTakeTheNodeByNodeWalk)
{
    const int32_t widths[] = {5, 5, 5};
    const int32_t flags[] = {0x0F, 0x0F, 0x0F};
    const int32_t overlapping[] = {1, 4, 20};
    const int32_t belowOne[] = {0, 7, 20};
    const int32_t fine[] = {1, 7, 20};
    const int32_t negative[] = {5, -2, 5};
    QN_PushRow row;
    row.Load(overlapping, widths, flags, 3);
    EXPECT_FALSE(row.ByRuns());
    // The second node needs two cells more than the shift asks of the first; the first
    // moves to stand against it, the others make room.
    EXPECT_EQ(row.Shift(0, 3), 3);
    EXPECT_EQ(row.Position(0), 4);
    EXPECT_EQ(row.Position(1), 10);
    row.Load(belowOne, widths, flags, 3);
    EXPECT_FALSE(row.ByRuns());
    row.Load(fine, negative, flags, 3);
    EXPECT_FALSE(row.ByRuns());
    row.Load(fine, widths, flags, 3);
    EXPECT_TRUE(row.ByRuns());
}

// The crossing reduction and the placement on the layered view against their literal form,
// on random layered diagrams with bend nodes, merged bundles, equal sets, groups and
// unpushable strata: narrow and deep, and wide levels with long push chains.
TEST(LayeredPasses, MatchTheirLiteralFormOnRandomLayeredDiagrams)
{
    for (const LayeredCase& c : RandomLayeredCases())
        for (uint64_t seed = c.firstSeed; seed < c.firstSeed + c.count; ++seed) {
            LayoutDoc fast, reference;
            BuildLayeredDiagram(fast, seed, c.options);
            BuildLayeredDiagram(reference, seed, c.options);
            ASSERT_EQ(SaveBytes(fast.doc), SaveBytes(reference.doc)) << c.name << " seed " << seed;

            Alg_Sugiyama(&fast.doc).ReduceCrossings();
            literal::ReduceCrossings(reference.doc);
            ASSERT_EQ(DumpDocument(fast.doc, false), DumpDocument(reference.doc, false)) << c.name << " seed " << seed;
            for (int level = 0; level < fast.doc.m_nLevels; ++level)
                ASSERT_EQ(fast.doc.CountCrossings(level), literal::CountCrossings(reference.doc, level))
                    << c.name << " seed " << seed << " level " << level;

            // More sweeps move nodes further.
            fast.doc.m_Properties.m_nHorzPlacement = static_cast<int32_t>(seed % 5) - 1;
            reference.doc.m_Properties.m_nHorzPlacement = fast.doc.m_Properties.m_nHorzPlacement;
            Alg_Sugiyama(&fast.doc).PlaceHorizontally();
            literal::PlaceHorizontally(reference.doc);
            ASSERT_EQ(CheckInvariants(fast.doc), "") << c.name << " seed " << seed;
            if (SaveBytes(fast.doc) != SaveBytes(reference.doc)) {
                EXPECT_EQ(DumpDocument(fast.doc, false), DumpDocument(reference.doc, false));
                FAIL() << "the saved files differ: " << c.name << " seed " << seed;
            }
        }
}
