// Generate: the whole layout on small diagrams, the level heights, and what it leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "LayoutFixture.h"
#include "layout/QN_StageTimes.h"
#include "model/CArchive.h"
#include "model/QN_Bounds.h"

namespace {

int DummyCount(const CQuarnelDoc& doc)
{
    int n = 0;
    for (const QNCObject* p : doc.m_lstNodes)
        n += DynamicDowncast<QNCDummy>(p) != nullptr;
    return n;
}

}  // namespace

// A > B, A > C, B > D, C > D with the built-in settings, worked out by hand: levels 0, 1, 1,
// 2; the crossing passes keep B before C; the placement centres D under B and C, then A
// over them.
TEST(Generate, DiamondWithTheBuiltInSettings)
{
    DefaultsGuard defaults;
    LayoutDoc d;
    d.Rels("A>B A>C B>D C>D");
    QN_StageTimes times;
    EXPECT_TRUE(d.doc.Generate(&times));
    EXPECT_EQ(CheckInvariants(d.doc), "");
    EXPECT_EQ(d.place("A"), "0:4");
    EXPECT_EQ(d.place("B"), "1:1");
    EXPECT_EQ(d.place("C"), "1:7");
    EXPECT_EQ(d.place("D"), "2:4");
    EXPECT_EQ(DummyCount(d.doc), 0);
    EXPECT_EQ(d.doc.m_lstSubRelations.size(), 4u);
    EXPECT_EQ(d.doc.m_nWidth, 62);
    EXPECT_EQ(d.doc.m_nLevels, 15);
    for (int32_t h : d.doc.m_aLevelHeight)
        EXPECT_EQ(h, 2);
    for (const char* stage : {"clear", "levels", "paths", "crossings", "placement", "extent", "tracks", "generate"})
        EXPECT_GT(times.Get(stage), 0.0) << stage;
    EXPECT_EQ(times.Get("reduce"), 0.0);
    EXPECT_EQ(times.Get("merge"), 0.0);
}

// A long relation gets a bend node on every level it crosses; reduction removes the implied
// relation before the layout, merging bundles it.
TEST(Generate, PathsReductionAndMerging)
{
    DefaultsGuard defaults;
    {
        LayoutDoc d;
        d.Rels("A>B B>C A>C");
        d.doc.Generate();
        EXPECT_EQ(CheckInvariants(d.doc), "");
        EXPECT_EQ(DummyCount(d.doc), 1);
        EXPECT_EQ(d.doc.m_lstRelations.size(), 3u);
    }
    {
        LayoutDoc d;
        d.Rels("A>B B>C A>C");
        d.doc.m_Properties.m_bReduceRelations = true;
        d.doc.Generate();
        EXPECT_EQ(d.RelationsText(), "A>B B>C");
        EXPECT_EQ(DummyCount(d.doc), 0);
    }
    {
        LayoutDoc d;
        d.Rels("S>A A>B B>C S>X S>Y");
        d.R("C", "X");
        d.R("C", "Y");
        d.doc.m_Properties.m_bMergeRelations = true;
        d.doc.Generate();
        EXPECT_EQ(CheckInvariants(d.doc), "");
        // S > X and S > Y run past A, B and C: merged, one bend node per level.
        QNCRelation* sx = nullptr;
        QNCRelation* sy = nullptr;
        for (QNCRelation* r : d.doc.m_lstRelations) {
            if (r->m_pFrom == d.at("S") && r->m_pTo == d.at("X"))
                sx = r;
            if (r->m_pFrom == d.at("S") && r->m_pTo == d.at("Y"))
                sy = r;
        }
        ASSERT_TRUE(sx && sy);
        EXPECT_EQ(sx->m_aDummies.size(), 3u);
        EXPECT_EQ(sx->m_aDummies, sy->m_aDummies);
        EXPECT_EQ(DummyCount(d.doc), 3);
        EXPECT_TRUE(d.doc.m_lstUndo.empty()) << "the merge under Generate is not recorded";
    }
}

TEST(Generate, LevelHeightsFollowTheSmallestAngle)
{
    DefaultsGuard defaults;
    {
        // Minimum and maximum equal: every level gets it.
        LayoutDoc d;
        d.Rels("A>B");
        d.doc.m_Properties.m_nMinLevelHeight = 3;
        d.doc.m_Properties.m_nMaxLevelHeight = 3;
        d.doc.Generate();
        for (int32_t h : d.doc.m_aLevelHeight)
            EXPECT_EQ(h, 3);
    }
    {
        // Two children 59 cells wide under one parent: the segments leave the parent 30 cells
        // to either side, an angle of atan(4 / 30) = 0.133 with the horizontal: the middle
        // height on levels 0 and 1; other levels keep theirs, an empty one its 7.
        LayoutDoc d;
        const std::string wide(54, 'w');
        d.S("P");
        d.S(wide + "1");
        d.S(wide + "2");
        d.R("P", wide + "1");
        d.R("P", wide + "2");
        d.doc.m_aLevelHeight[6] = 7;
        d.doc.m_Properties.m_nMinLevelHeight = 2;
        d.doc.m_Properties.m_nMaxLevelHeight = 5;
        d.doc.Generate();
        EXPECT_EQ(d.place("P"), "0:58");
        QN_GapStats stats;
        d.doc.LevelGapStats(0, stats);
        EXPECT_NEAR(stats.m_fMinAngle, std::atan(4.0 / 30.0), 1e-6);
        EXPECT_EQ(d.doc.m_aLevelHeight[0], 3);
        EXPECT_EQ(d.doc.m_aLevelHeight[1], 3);
        EXPECT_EQ(d.doc.m_aLevelHeight[2], 2);
        EXPECT_EQ(d.doc.m_aLevelHeight[6], 7);
    }
    {
        // Thirty children: neighbouring segments at the far ends meet at a tiny angle.
        LayoutDoc d;
        d.S("P");
        for (int i = 0; i < 30; ++i) {
            d.S("c" + std::to_string(i));
            d.R("P", "c" + std::to_string(i));
        }
        d.doc.m_Properties.m_nMinLevelHeight = 2;
        d.doc.m_Properties.m_nMaxLevelHeight = 5;
        d.doc.Generate();
        EXPECT_EQ(d.doc.m_aLevelHeight[0], 5);
        EXPECT_EQ(d.doc.m_aLevelHeight[1], 5);
        EXPECT_EQ(d.doc.m_aLevelHeight[2], 2);
    }
    {
        // A file with the minimum above the maximum: the heights stay at the minimum.
        LayoutDoc d;
        d.S("P");
        for (int i = 0; i < 30; ++i) {
            d.S("c" + std::to_string(i));
            d.R("P", "c" + std::to_string(i));
        }
        d.doc.m_Properties.m_nMinLevelHeight = 4;
        d.doc.m_Properties.m_nMaxLevelHeight = 2;
        d.doc.Generate();
        for (int32_t h : d.doc.m_aLevelHeight)
            EXPECT_EQ(h, 4);
    }
}

TEST(LevelGapStats, AnglesBetweenNeighbouringSegments)
{
    LayoutDoc d;
    // P (centre 22.5) on level 1; L (centre 2.5) and R (centre 62.5) on level 2, M (centre
    // 20.5) on level 0.
    d.S("P", 1, 20);
    d.S("L", 2, 0 + 1 - 1 + 0);
    d.S("R", 2, 60);
    d.S("M", 0, 18);
    d.Rels("P>L P>R M>P");
    d.doc.m_bRecordUndo = false;
    d.doc.m_bAutoRecalcTracks = false;
    for (QNCRelation* r : d.doc.m_lstRelations)
        ASSERT_TRUE(d.doc.FillRelation(r));
    QN_GapStats stats;
    d.doc.LevelGapStats(1, stats);
    // Below: L 20 cells left (angle atan(4/20)), R 40 cells right (atan(4/40), the smallest);
    // above: M 2 cells left (atan(4/2)).
    EXPECT_NEAR(stats.m_fMinAngle, std::atan(4.0 / 40.0), 1e-6);
    d.doc.LevelGapStats(5, stats);
    EXPECT_FLOAT_EQ(stats.m_fMinAngle, 3.14f);
    d.doc.LevelGapStats(-1, stats);
    EXPECT_FLOAT_EQ(stats.m_fMinAngle, 3.14f);
    d.doc.LevelGapStats(99, stats);
    EXPECT_FLOAT_EQ(stats.m_fMinAngle, 3.14f);

    // Two segments to one neighbour coincide: angle 0.
    LayoutDoc twice;
    twice.S("P", 0, 20);
    twice.S("Q", 1, 40);
    twice.Rels("P>Q P>Q");
    twice.doc.m_bRecordUndo = false;
    for (QNCRelation* r : twice.doc.m_lstRelations)
        ASSERT_TRUE(twice.doc.FillRelation(r));
    twice.doc.LevelGapStats(0, stats);
    EXPECT_FLOAT_EQ(stats.m_fMinAngle, 0.0f);
}

TEST(Generate, HistoryIsGoneAndTheDocumentModified)
{
    DefaultsGuard defaults;
    CQuarnelDoc doc;
    doc.InitNewDiagram();
    QNCStratum* a = doc.CreateStratum({1, 1}, QN_TEXT_LABEL, "A", "", false);
    QNCStratum* b = doc.CreateStratum({1, 10}, QN_TEXT_LABEL, "B", "", false);
    ASSERT_NE(doc.CreateRelation(QN_REL_LATER, a, b), nullptr);
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.CanRedo());
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(doc.Generate());
    EXPECT_FALSE(doc.Undo());
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.m_bRecordUndo);
    EXPECT_TRUE(doc.m_bAutoRecalcTracks);
}

TEST(Generate, TrackRecalculationOffStaysOff)
{
    DefaultsGuard defaults;
    LayoutDoc d;
    d.Rels("A>B A>C");
    d.doc.m_bAutoRecalcTracks = false;
    d.doc.Generate();
    EXPECT_FALSE(d.doc.m_bAutoRecalcTracks);
    for (const QNCSubRelation* s : d.doc.m_lstSubRelations)
        EXPECT_EQ(s->m_nTrack, 0);
    d.doc.m_bAutoRecalcTracks = true;
    d.doc.Generate();
    int tracked = 0;
    for (const QNCSubRelation* s : d.doc.m_lstSubRelations)
        tracked += s->m_nTrack != 0;
    EXPECT_GT(tracked, 0);
}

// A path that cannot be built (a bend node would have to push a node that may not move
// right) leaves the relation without a path, and the refusals met leave no pending error.
TEST(Generate, FailedPathLeavesNoHalfPathAndNoPendingError)
{
    DefaultsGuard defaults;
    LayoutDoc d;
    d.Rels("A>B B>C C>D A>D");
    // P, Q, R on a cycle are never placed: they stay on level 2 right after C's place. P
    // cannot be pushed right, so A > D's bend node on level 2 cannot be inserted. R > P joins
    // two strata of one level that are not neighbours (refused with a pending error).
    d.S("P", 2, 7, 0x04);
    d.S("Q", 2, 13);
    d.S("R", 2, 19);
    d.Rels("P>Q Q>R R>P");
    d.doc.Generate();
    EXPECT_EQ(CheckInvariants(d.doc), "");
    QNCRelation* ad = nullptr;
    for (QNCRelation* r : d.doc.m_lstRelations)
        if (r->m_pFrom == d.at("A") && r->m_pTo == d.at("D"))
            ad = r;
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->m_aDummies.empty());
    EXPECT_TRUE(ad->m_aSubRelations.empty());
    EXPECT_EQ(DummyCount(d.doc), 0);
    EXPECT_EQ(d.doc.PeekError(), nullptr);
}

// A step that fails part-way through the layout (here the first time the document is marked
// modified, which the clearing of the relations does) gives undo recording and track upkeep
// back as they were.
TEST(Generate, AFailedStepLeavesRecordingAndTrackUpkeepOn)
{
    struct FailingDoc : CQuarnelDoc
    {
        bool m_bFail = false;
        void SetModifiedFlag(bool bModified = true) override
        {
            if (m_bFail)
                throw std::runtime_error("cannot mark");
            CQuarnelDoc::SetModifiedFlag(bModified);
        }
    };
    DefaultsGuard defaults;
    FailingDoc doc;
    doc.InitNewDiagram();
    QNCStratum* a = doc.CreateStratum({1, 1}, QN_TEXT_LABEL, "A", "", false);
    QNCStratum* b = doc.CreateStratum({1, 10}, QN_TEXT_LABEL, "B", "", false);
    ASSERT_NE(doc.CreateRelation(QN_REL_LATER, a, b), nullptr);
    doc.m_bFail = true;
    EXPECT_THROW(doc.Generate(), std::runtime_error);
    EXPECT_TRUE(doc.m_bRecordUndo);
    EXPECT_TRUE(doc.m_bAutoRecalcTracks);
    doc.m_bFail = false;
}

TEST(Generate, AStratumWithNoRoomOnItsLevelIsKeptWithinTheBoundOfPositions)
{
    // Level 0 holds two bend nodes a file brought that no relation uses: one that may not be
    // pushed at position 1, and one chained to it at the bound of positions. The level
    // assignment puts X on level 0 at position 1, which the chain refuses, and the place right
    // of the level's last node passes the bound.
    LayoutDoc d;
    d.doc.m_bRecordUndo = false;
    auto* pinned = new QNCDummy(0, 1);
    pinned->m_nFlags = 0;
    auto* chained = new QNCDummy(0, static_cast<int32_t>(kQN_MaxNodeEnd) - 1);
    chained->m_nFlags = QN_NODE_CHAINED;
    ASSERT_TRUE(d.doc.InsertNode(pinned));
    ASSERT_TRUE(d.doc.InsertNode(chained));
    QNCStratum* x = d.S("X");
    ASSERT_TRUE(d.doc.Generate());

    ASSERT_TRUE(x->m_posNode);
    EXPECT_EQ(d.doc.m_lstNodes.size(), 3u);
    EXPECT_EQ(CheckInvariants(d.doc), "");
    const std::vector<uint8_t> saved = SavedBytes(d.doc);
    CQuarnelDoc again;
    CArchive ar(saved.data(), saved.size(), &again);
    EXPECT_NO_THROW(again.Serialize(ar));
    EXPECT_EQ(again.m_lstNodes.size(), 3u);
}
