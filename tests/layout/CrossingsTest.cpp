// Crossing reduction: the node weights, the crossing count and the passes.
#include <gtest/gtest.h>

#include "LayoutFixture.h"
#include "LiteralLayout.h"
#include "RandomDiagram.h"
#include "layout/Alg_MergeRelations.h"
#include "layout/Alg_Sugiyama.h"
#include "layout/NodeWeights.h"

namespace {

// Strata T1..T6 on level 0 with order numbers 1..6 and X on level 1 below the given ones.
uint64_t WeightOf(std::initializer_list<int> tops, int code, uint32_t n = 6)
{
    LayoutDoc d;
    QN_NodeScratch scratch;
    std::vector<QNCStratum*> t;
    for (int i = 1; i <= 6; ++i) {
        t.push_back(d.S("T" + std::to_string(i), 0, 1 + 7 * (i - 1)));
        scratch.At(t.back(), 1) = static_cast<uint32_t>(i);
    }
    QNCStratum* x = d.S("X", 1, 1);
    for (int i : tops)
        d.R(t[i - 1], x);
    x->ComputeWeight(&d.doc, QN_HeuristicFlag(code) | QN_WEIGHT_ABOVE, n, scratch);
    return QN_WeightKey(scratch, x);
}

}  // namespace

TEST(ComputeWeight, KeysOfTheFourHeuristics)
{
    struct Case
    {
        std::initializer_list<int> tops;
        int code;
        uint32_t n;
        uint64_t key;
    };
    const Case cases[] = {
        {{1, 2}, 1, 6, 1500},
        {{2, 5}, 2, 6, 3500},
        {{1, 4, 6}, 2, 6, 4000},
        {{6, 1, 4}, 2, 6, 4000},            // the median sorts the order numbers
        {{1, 4}, 3, 4, 12500},              // (4 x 2.5 + 2.5) x 1000
        {{1, 4, 4}, 4, 3, 15000},           // (3 x 4 + 3) x 1000
        {{1, 2}, 7, 6, 1500},               // other codes act as barycenter
        {{}, 1, 6, 0},
        {{}, 3, 6, 0},
        {{1, 1, 2}, 1, 6, 1333},            // a neighbour met twice counts twice; truncated
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeightOf(c.tops, c.code, c.n), c.key) << "code " << c.code;
}

// Wide levels give keys beyond 32 bits; they keep their order.
TEST(ComputeWeight, KeysBeyond32BitsAreKept)
{
    LayoutDoc d;
    QN_NodeScratch scratch;
    QNCStratum* t = d.S("T", 0, 1);
    scratch.At(t, 1) = 5000000;
    QNCStratum* x = d.S("X", 1, 1);
    d.R(t, x);
    x->ComputeWeight(&d.doc, QN_WEIGHT_BARYMEDIAN | QN_WEIGHT_ABOVE, 5000000, scratch);
    EXPECT_EQ(QN_WeightKey(scratch, x), 25000005000000000ull);
}

// The count on hand-made paths: a shared end is no crossing, a swapped pair is one, and a
// bundle that shares its first bend node counts once per relation from the stratum's side
// but once from the bend node's side.
TEST(CountCrossings, SegmentsAreCountedFromTheirFirstVisitedEnd)
{
    {
        LayoutDoc d;
        d.S("A", 0, 1);
        d.S("B", 0, 7);
        d.S("X", 1, 1);
        d.S("Y", 1, 7);
        d.Rels("A>X A>Y B>Y");
        FillPaths(d);
        EXPECT_EQ(d.doc.CountCrossings(0), 0u);
    }
    {
        LayoutDoc d;
        d.S("A", 0, 1);
        d.S("B", 0, 7);
        d.S("X", 1, 1);
        d.S("Y", 1, 7);
        d.Rels("A>Y B>X");
        FillPaths(d);
        EXPECT_EQ(d.doc.CountCrossings(0), 1u);
        EXPECT_EQ(d.doc.CountCrossings(1), 0u);
        EXPECT_EQ(d.doc.CountCrossings(-1), 0u);
        EXPECT_EQ(d.doc.CountCrossings(d.doc.m_nLevels - 1), 0u);
    }
    for (const bool strataFirst : {false, true}) {
        // S's two relations share their bend node on level 1; A > B crosses that bundle.
        LayoutDoc d;
        QNCStratum *S, *A, *B;
        if (strataFirst) {
            S = d.S("S", 0, 1);
            A = d.S("A", 0, 7);
        } else {
            A = d.S("A", 0, 1);
            S = d.S("S", 0, 7);
        }
        d.S("X1", 2, 1);
        d.S("X2", 2, 10);
        d.R(S, d.at("X1"));
        d.R(S, d.at("X2"));
        FillPaths(d);
        d.doc.m_bRecordUndo = true;
        Alg_MergeRelations::MergeLater(&d.doc, S);
        ASSERT_EQ(d.LevelText(1), "-");
        // B on level 1 at the side that makes A > B cross the bundle.
        B = d.S("B", 1, strataFirst ? 1 : 30);
        d.R(A, B);
        FillPaths(d);
        ASSERT_EQ(d.LevelText(1), strataFirst ? "B -" : "- B");
        // Visited first: S (counts both relations) when it leads level 0, else the bend node.
        EXPECT_EQ(d.doc.CountCrossings(0), strataFirst ? 2u : 1u);
        EXPECT_EQ(d.doc.CountCrossings(0), literal::CountCrossings(d.doc, 0));
        EXPECT_EQ(CheckInvariants(d.doc), "");
    }
}

// Random two- and three-level diagrams with merged bundles: the Fenwick count gives the
// number of the literal sweep over two lists of open segments.
TEST(CountCrossings, MatchesTheLiteralSweepOnRandomMergedDiagrams)
{
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        TestRandom rnd(seed);
        LayoutDoc d;
        std::vector<QNCStratum*> s;
        const int n = rnd.Between(2, 12);
        for (int i = 0; i < n; ++i) {
            const int level = rnd.Between(0, 3);
            s.push_back(d.S("s" + std::to_string(i), level, 1 + 9 * i));
        }
        for (int k = rnd.Between(1, 3 * n); k > 0; --k) {
            QNCStratum* a = s[rnd.Below(n)];
            QNCStratum* b = s[rnd.Below(n)];
            if (a->m_nLevel < b->m_nLevel)
                d.R(a, b);
        }
        FillPaths(d);
        d.doc.m_bRecordUndo = true;
        for (QNCStratum* x : s) {
            if (rnd.Chance(50))
                Alg_MergeRelations::MergeLater(&d.doc, x);
            if (rnd.Chance(50))
                Alg_MergeRelations::MergeEarlier(&d.doc, x);
        }
        ASSERT_EQ(CheckInvariants(d.doc), "") << seed;
        for (int level = 0; level < 4; ++level)
            ASSERT_EQ(d.doc.CountCrossings(level), literal::CountCrossings(d.doc, level)) << seed << " " << level;
    }
}

// More than 2^32 crossings between two levels: every relation crosses every other.
TEST(CountCrossings, CountsBeyond32Bits)
{
    LayoutDoc d;
    const uint64_t n = 93000;
    std::vector<QNCStratum*> top, bottom;
    for (uint64_t i = 0; i < n; ++i)
        top.push_back(d.S("t", 0, static_cast<int>(1 + 6 * i)));
    for (uint64_t i = 0; i < n; ++i)
        bottom.push_back(d.S("b", 1, static_cast<int>(1 + 6 * i)));
    for (uint64_t i = 0; i < n; ++i)
        d.R(top[i], bottom[n - 1 - i]);
    FillPaths(d);
    EXPECT_EQ(d.doc.CountCrossings(0), n * (n - 1) / 2);
    EXPECT_GT(n * (n - 1) / 2, uint64_t(0xFFFFFFFF));
}

namespace {

// Level 0: a0 a1 (not compact); level 1: b0 b1 b2; level 2: c0; a0 > b0, a0 > b2, a1 > b1,
// b0 > c0. The downward pass orders level 1 b0 b2 b1 (no crossing); the upward pass orders
// it b2 b1 b0 by level 2 and crosses a0 > b0 with a1 > b1; a third, downward pass orders
// level 1 b2 b0 b1, again without crossings.
void ThreeLevels(LayoutDoc& d, int passes)
{
    d.S("a0", 0, 5);
    d.S("a1", 0, 20);
    d.S("b0", 1, 1);
    d.S("b1", 1, 8);
    d.S("b2", 1, 15);
    d.S("c0", 2, 1);
    d.Rels("a0>b0 a0>b2 a1>b1 b0>c0");
    FillPaths(d);
    d.doc.m_Properties.m_nCrossingPasses = passes;
    Alg_Sugiyama(&d.doc).ReduceCrossings();
    EXPECT_EQ(CheckInvariants(d.doc), "");
}

}  // namespace

TEST(ReduceCrossings, PassesKeepTheBestArrangement)
{
    {
        LayoutDoc d;
        ThreeLevels(d, 0);
        EXPECT_EQ(d.LevelText(1), "b0 b1 b2");
        EXPECT_EQ(d.place("a0"), "0:5");
    }
    {
        // One pass: its result stays; the first level of a downward sweep keeps its places.
        LayoutDoc d;
        ThreeLevels(d, 1);
        EXPECT_EQ(d.LevelText(1), "b0 b2 b1");
        EXPECT_EQ(d.place("b2"), "1:8");
        EXPECT_EQ(d.place("a0"), "0:5");
        EXPECT_EQ(d.place("a1"), "0:20");
    }
    {
        // The second pass is worse: the first is restored, compact from 1 on every level.
        LayoutDoc d;
        ThreeLevels(d, 2);
        EXPECT_EQ(d.LevelText(0), "a0 a1");
        EXPECT_EQ(d.LevelText(1), "b0 b2 b1");
        EXPECT_EQ(d.place("a0"), "0:1");
        EXPECT_EQ(d.place("a1"), "0:8");
        EXPECT_EQ(d.place("b1"), "1:15");
    }
    {
        // The last pass is as good as the best: it stays.
        LayoutDoc d;
        ThreeLevels(d, 3);
        EXPECT_EQ(d.LevelText(1), "b2 b0 b1");
    }
}

TEST(ReduceCrossings, EqualCountsKeepTheLaterPass)
{
    for (const int passes : {1, 2}) {
        LayoutDoc d;
        d.S("C", 0, 1);
        d.S("A", 0, 7);
        d.S("B", 0, 13);
        d.S("X", 1, 1);
        d.Rels("C>X");
        FillPaths(d);
        d.doc.m_Properties.m_nCrossingPasses = passes;
        Alg_Sugiyama(&d.doc).ReduceCrossings();
        // The upward pass sorts level 0 by the level below: A and B have no neighbour there
        // (key 0) and move left of C, keeping their order.
        EXPECT_EQ(d.LevelText(0), passes == 1 ? "C A B" : "A B C");
        if (passes == 2) {
            EXPECT_EQ(d.place("C"), "0:13");
        }
    }
}

TEST(ReduceCrossings, LevelAfterAnEmptyLevelKeepsItsOrderAndPlaces)
{
    LayoutDoc d;
    d.S("A", 0, 1);
    d.S("Y", 2, 5);
    d.S("X", 2, 20);
    d.S("Z", 3, 10);
    d.Rels("X>Z");
    FillPaths(d);
    d.doc.m_Properties.m_nCrossingPasses = 1;
    Alg_Sugiyama(&d.doc).ReduceCrossings();
    EXPECT_EQ(d.LevelText(2), "Y X");
    EXPECT_EQ(d.place("Y"), "2:5");
    EXPECT_EQ(d.place("X"), "2:20");
    // Level 3 follows level 2 and is reordered: compact from 1.
    EXPECT_EQ(d.place("Z"), "3:1");
}

TEST(ReduceCrossings, LevelWithoutNeighboursKeepsItsOrderButGetsCompactPlaces)
{
    LayoutDoc d;
    d.S("A", 0, 1);
    d.S("Y", 1, 5);
    d.S("X", 1, 20);
    d.doc.m_Properties.m_nCrossingPasses = 1;
    Alg_Sugiyama(&d.doc).ReduceCrossings();
    EXPECT_EQ(d.LevelText(1), "Y X");
    EXPECT_EQ(d.place("Y"), "1:1");
    EXPECT_EQ(d.place("X"), "1:7");
}

// Crossing passes and placement effort from a file or the settings store beyond the settings
// page's maximum run as the maximum (they used to run 2^31 - 1 passes or sweeps, for hours);
// the stored value stays, and every value the page can set keeps its meaning.
TEST(LayoutEffort, ValuesBeyondTheSettingsMaximumRunAsTheMaximum)
{
    struct Case
    {
        const char* name;
        int32_t CDiagramProperties::*value;
        int32_t maximum;
        void (Alg_Sugiyama::*pass)();
        int32_t (*effective)(const CDiagramProperties&);
    };
    const Case cases[] = {
        {"crossing passes", &CDiagramProperties::m_nCrossingPasses, Alg_Sugiyama::kMaxCrossingPasses,
         &Alg_Sugiyama::ReduceCrossings, &Alg_Sugiyama::EffectiveCrossingPasses},
        {"placement effort", &CDiagramProperties::m_nHorzPlacement, Alg_Sugiyama::kMaxHorzPlacement,
         &Alg_Sugiyama::PlaceHorizontally, &Alg_Sugiyama::EffectiveHorzPlacement},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.maximum, 50) << c.name;
        LayoutDoc bounded, maximum;
        BuildLayeredDiagram(bounded, 7, {5, 30, false});
        BuildLayeredDiagram(maximum, 7, {5, 30, false});
        bounded.doc.m_Properties.*c.value = INT32_MAX;
        maximum.doc.m_Properties.*c.value = c.maximum;
        Alg_Sugiyama fast(&bounded.doc), reference(&maximum.doc);
        (fast.*c.pass)();
        (reference.*c.pass)();
        EXPECT_EQ(bounded.doc.m_Properties.*c.value, INT32_MAX) << c.name;
        bounded.doc.m_Properties.*c.value = c.maximum;
        EXPECT_EQ(SaveBytes(bounded.doc), SaveBytes(maximum.doc)) << c.name;

        CDiagramProperties props;
        for (const int32_t v : {-5, 0, 1, 4, 50}) {
            props.*c.value = v;
            EXPECT_EQ(c.effective(props), v) << c.name;
        }
    }
}
