// Chain heights and the level assignment.
#include <gtest/gtest.h>

#include "LayoutFixture.h"
#include "layout/Alg_Sugiyama.h"

namespace {

void AssignLevels(LayoutDoc& d, bool bCheck = true)
{
    d.doc.m_bRecordUndo = false;
    Alg_Sugiyama(&d.doc).AssignLevels();
    if (bCheck) {
        EXPECT_EQ(CheckInvariants(d.doc), "");
    }
}

}  // namespace

TEST(ComputeHeights, HeightIsTheLongestChainBelowAndOneForAWholeGroup)
{
    LayoutDoc d;
    d.Rels("A>B B>C A>C D>C E>F F>G");
    d.G({d.at("D"), d.at("E")});
    Alg_Sugiyama(&d.doc).ComputeHeights();
    auto h = [&](const char* s) { return d.at(s)->m_aScratch[0]; };
    EXPECT_EQ(h("C"), 0u);
    EXPECT_EQ(h("G"), 0u);
    EXPECT_EQ(h("B"), 1u);
    EXPECT_EQ(h("F"), 1u);
    EXPECT_EQ(h("A"), 2u);
    // D alone would have height 1; the group gets the wave after its last member was ready.
    EXPECT_EQ(h("D"), 2u);
    EXPECT_EQ(h("E"), 2u);
}

TEST(ComputeHeights, StrataOnOrAboveACycleGetHeightZero)
{
    LayoutDoc d;
    d.Rels("A>B B>C C>B D>E");
    for (QNCObject* p : d.doc.m_lstNodes)
        static_cast<QNCStratum*>(p)->m_aScratch.assign(2, 77);
    Alg_Sugiyama(&d.doc).ComputeHeights();
    EXPECT_EQ(d.at("A")->m_aScratch[0], 0u);
    EXPECT_EQ(d.at("B")->m_aScratch[0], 0u);
    EXPECT_EQ(d.at("D")->m_aScratch[0], 1u);
}

TEST(AssignLevels, ChainTakesOneLevelPerStratumAtPositionOne)
{
    DefaultsGuard defaults;
    LayoutDoc d;
    d.Rels("A>B B>C");
    AssignLevels(d);
    EXPECT_EQ(d.place("A"), "0:1");
    EXPECT_EQ(d.place("B"), "1:1");
    EXPECT_EQ(d.place("C"), "2:1");
}

TEST(AssignLevels, UnrelatedStrataFillLevelsUpToTheWidthBudget)
{
    DefaultsGuard defaults;
    LayoutDoc d;
    for (int i = 0; i < 205; ++i)
        d.S(std::string(1, char('a' + i % 26)) + "", 1, 1 + 6 * i);  // one-character labels: width 5
    AssignLevels(d);
    std::vector<int> perLevel(3, 0);
    int expectedPos[3] = {1, 1, 1};
    for (const QNCObject* p : d.doc.m_lstNodes) {
        ASSERT_LT(p->m_nLevel, 3);
        EXPECT_EQ(p->m_nPosition, expectedPos[p->m_nLevel]);
        expectedPos[p->m_nLevel] += 6;
        ++perLevel[p->m_nLevel];
    }
    EXPECT_EQ(perLevel, (std::vector<int>{100, 100, 5}));
}

TEST(AssignLevels, LevelIncrementLeavesEmptyLevelsAndIsNeverCutAbove)
{
    DefaultsGuard defaults;
    struct Case
    {
        int increment;
        const char* b;
        const char* c;
    };
    const Case cases[] = {{1, "2:1", "4:1"}, {-2, "1:1", "2:1"}, {-1, "1:1", "2:1"}, {60, "61:1", "122:1"}, {1000, "1001:1", "2002:1"}};
    for (const Case& c : cases) {
        LayoutDoc d;
        d.Rels("A>B B>C");
        d.doc.m_Properties.m_nLevelIncrement = c.increment;
        AssignLevels(d);
        EXPECT_EQ(d.place("A"), "0:1") << c.increment;
        EXPECT_EQ(d.place("B"), c.b) << c.increment;
        EXPECT_EQ(d.place("C"), c.c) << c.increment;
        EXPECT_EQ(d.doc.m_Properties.m_nLevelIncrement, c.increment) << "the setting itself is not changed";
    }
}

TEST(AssignLevels, LevelIncrementIsLoweredOnlyWhereTheLevelsWouldPassTheirBound)
{
    // A file or the settings store may bring an increment near 2^31; the levels asked for
    // (and allocated) must stay within the bound, evenly spaced. The increment that exactly
    // reaches the bound on a chain of three is kept.
    DefaultsGuard defaults;
    const int32_t nKept = (Alg_Sugiyama::kMaxLevelCount - 5) / 3 - 1;
    struct Case
    {
        int32_t increment;
        int32_t step;
    };
    const Case cases[] = {{nKept, nKept + 1}, {nKept + 1, nKept + 1}, {INT32_MAX, nKept + 1}};
    for (const Case& c : cases) {
        LayoutDoc d;
        d.Rels("A>B B>C");
        d.doc.m_Properties.m_nLevelIncrement = c.increment;
        AssignLevels(d, false);
        EXPECT_EQ(d.at("A")->m_nLevel, 0) << c.increment;
        EXPECT_EQ(d.at("B")->m_nLevel, c.step) << c.increment;
        EXPECT_EQ(d.at("C")->m_nLevel, 2 * c.step) << c.increment;
        EXPECT_LE(d.doc.m_nLevels, Alg_Sugiyama::kMaxLevelCount) << c.increment;
        EXPECT_EQ(d.doc.m_Properties.m_nLevelIncrement, c.increment) << "the setting itself is not changed";
    }
}

TEST(AssignLevels, GroupIsPlacedAsAWholeOnceEveryMemberIsReady)
{
    DefaultsGuard defaults;
    LayoutDoc d;
    d.Rels("X>C");
    d.S("D");
    d.S("E");
    d.G({d.at("C"), d.at("D")});  // C waits for X, so the group goes below X
    AssignLevels(d);
    EXPECT_EQ(d.place("X"), "0:1");
    EXPECT_EQ(d.place("E"), "0:7");
    EXPECT_EQ(d.place("C"), "1:1");
    EXPECT_EQ(d.place("D"), "1:7");
}

TEST(AssignLevels, ExtentGrowsFiveLevelsBeyondTheLastFilledLevel)
{
    DefaultsGuard defaults;
    LayoutDoc d;
    std::string chain;
    for (int i = 0; i < 15; ++i)
        chain += "s" + std::to_string(i) + ">s" + std::to_string(i + 1) + " ";
    d.Rels(chain);
    ASSERT_EQ(d.doc.m_nLevels, 15);
    AssignLevels(d);
    EXPECT_EQ(d.place("s15"), "15:1");
    // After level 14 the next level (15) reached the count: 15 + 5; level 15 adds nothing.
    EXPECT_EQ(d.doc.m_nLevels, 20);
}

TEST(AssignLevels, ReadyStrataAreTakenByHeightThenInRelationsThenListOrder)
{
    DefaultsGuard defaults;
    LayoutDoc d;
    d.doc.m_Properties.m_nMinStrataInLevel = 1;
    d.doc.m_Properties.m_nMaxStrataInLevel = 1;
    // P, Q and R all have height 1 once their tops are placed; Q and R have two in-relations.
    d.Rels("T1>P T2>Q T3>Q T4>R T5>R P>Z Q>Z R>Z");
    AssignLevels(d);
    // One stratum per level (each take uses the budget): the five tops first, in list order,
    // then Q and R (two in-relations) before P, Q before R by list order.
    EXPECT_EQ(d.at("Q")->m_nLevel + 1, d.at("R")->m_nLevel);
    EXPECT_EQ(d.at("R")->m_nLevel + 1, d.at("P")->m_nLevel);
    EXPECT_LT(d.at("T5")->m_nLevel, d.at("Q")->m_nLevel);
}

TEST(AssignLevels, EmptyDiagramIsLeftUnchanged)
{
    LayoutDoc d;
    const std::string before = DumpDocument(d.doc);
    AssignLevels(d);
    EXPECT_EQ(DumpDocument(d.doc), before);
}

// A minimum of 0 or less from a file: a ready group wider than the budget would never be
// taken; it is taken as with a minimum of 1.
TEST(AssignLevels, MinimumBelowOneActsAsOne)
{
    DefaultsGuard defaults;
    for (int minimum : {0, -5}) {
        LayoutDoc d, one;
        for (LayoutDoc* x : {&d, &one}) {
            x->Rels("A>B A>C A>D");
            x->G({x->at("B"), x->at("C"), x->at("D")});
            x->doc.m_Properties.m_nMaxStrataInLevel = 1;
        }
        d.doc.m_Properties.m_nMinStrataInLevel = minimum;
        one.doc.m_Properties.m_nMinStrataInLevel = 1;
        AssignLevels(d);
        AssignLevels(one);
        EXPECT_EQ(d.place("B"), "1:1");
        EXPECT_EQ(DumpDocument(d.doc), DumpDocument(one.doc));
    }
}

// A group counted in 16 bits would never become ready with 65,536 members.
TEST(AssignLevels, GroupOfMoreThan65535MembersIsPlaced)
{
    DefaultsGuard defaults;
    LayoutDoc d;
    auto* g = new QNCConRelation;
    g->m_strLabel = d.doc.NextConGroupLabel();
    const int n = 65536;
    std::vector<QNCStratum*> members;
    for (int i = 0; i < n; ++i) {
        QNCStratum* s = d.S("m", 2, 1 + 6 * i);
        g->m_lstMembers.push_back(s);
        s->m_pConGroup = g;
    }
    d.doc.ConGroupListAdd(g);
    QNCStratum* below = d.S("z", 3, 1);
    d.R(g->m_lstMembers.front(), below);
    // (The invariant checker compares group members pairwise; the node list is checked here.)
    AssignLevels(d, false);
    size_t inList = 0;
    for (const QNCObject* p : d.doc.m_lstNodes)
        inList += p->m_posNode.has_value();
    EXPECT_EQ(inList, size_t(n) + 1);
    for (QNCStratum* s : g->m_lstMembers)
        ASSERT_EQ(s->m_nLevel, 0);
    EXPECT_EQ(below->m_nLevel, 1);
}

// Chained and unpushable nodes from a file can refuse a place; the stratum then goes right
// of the level's last node and is never left outside the node list.
TEST(AssignLevels, RefusedInsertionPutsTheStratumAfterTheLevel)
{
    DefaultsGuard defaults;
    for (const int32_t blockerFlags : {0x1F, 0x04}) {
        LayoutDoc d;
        // P and Q are on a cycle: never ready, never moved. Q is chained to P, or Q cannot be
        // pushed right.
        QNCStratum* P = d.S("P", 0, 1);
        QNCStratum* Q = d.S("Q", 0, 7, blockerFlags);
        d.R(P, Q);
        d.R(Q, P);
        QNCStratum* A = d.S("A", 3, 1);
        AssignLevels(d);
        ASSERT_TRUE(A->m_posNode.has_value());
        EXPECT_EQ(A->m_nLevel, 0);
        EXPECT_EQ(A->m_nPosition, 13) << "right of Q (7, width 5)";
        EXPECT_EQ(d.LevelText(0), "P Q A");
    }
}

TEST(AssignLevels, NeverReadyStrataStayWhereTheyWere)
{
    DefaultsGuard defaults;
    LayoutDoc d;
    d.S("P", 4, 20);
    d.S("Q", 4, 30);
    d.Rels("P>Q Q>P X>P");
    AssignLevels(d);
    EXPECT_EQ(d.place("X"), "0:1");
    EXPECT_EQ(d.place("P"), "4:20");
    EXPECT_EQ(d.place("Q"), "4:30");
}

// Strata not yet re-placed still stand on the level being filled: a new stratum asked for
// before one is inserted in front of it and pushes it; one asked for at or left of its end goes
// one cell right of it.
TEST(AssignLevels, StrataStillOnTheLevelShapeThePlaces)
{
    DefaultsGuard defaults;
    LayoutDoc d;
    d.S("W", 0, 10);
    d.S("X");
    d.S("T");
    d.S("U");
    d.S("V");
    d.R("X", "W");
    AssignLevels(d);
    // X (height 1) first at 1; T at 7 pushes W to 13; U asked for at 13 goes right of W, at
    // 19; V asked for at 19 goes right of U, at 25. W then moves to level 1.
    EXPECT_EQ(d.LevelText(0), "X T U V");
    EXPECT_EQ(d.place("X"), "0:1");
    EXPECT_EQ(d.place("T"), "0:7");
    EXPECT_EQ(d.place("U"), "0:19");
    EXPECT_EQ(d.place("V"), "0:25");
    EXPECT_EQ(d.place("W"), "1:1");
}
