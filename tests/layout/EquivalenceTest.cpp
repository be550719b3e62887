// The layout against its literal reference on many small random diagrams: the saved
// diagram file must be the same byte for byte.
#include <gtest/gtest.h>

#include "LayoutFixture.h"
#include "LiteralLayout.h"
#include "RandomDiagram.h"
#include "generators/SiteShapes.h"
#include "layout/Alg_RelReduction.h"
#include "layout/Alg_Sugiyama.h"

namespace {

struct Case
{
    const char* name;
    RandomDiagramOptions options;
    uint64_t firstSeed;
    int count;
};

void CompareOn(const Case& c)
{
    DefaultsGuard defaults;
    for (int k = 0; k < c.count; ++k) {
        const uint64_t seed = c.firstSeed + k;
        LayoutDoc fast, reference;
        BuildRandomDiagram(fast, seed, c.options);
        BuildRandomDiagram(reference, seed, c.options);
        ASSERT_EQ(SaveBytes(fast.doc), SaveBytes(reference.doc)) << "the two builds differ, seed " << seed;

        fast.doc.Generate();
        literal::Generate(reference.doc);

        ASSERT_EQ(CheckInvariants(fast.doc), "") << c.name << " seed " << seed;
        if (SaveBytes(fast.doc) != SaveBytes(reference.doc)) {
            EXPECT_EQ(DumpDocument(fast.doc), DumpDocument(reference.doc));
            FAIL() << "the saved files differ: " << c.name << " seed " << seed;
        }
        ASSERT_EQ(fast.doc.PeekError(), nullptr);
    }
}

}  // namespace

TEST(LayoutEquivalence, AcyclicDiagramsGiveTheSameFile) { CompareOn({"acyclic", {24, false, false, true}, 1, 150}); }

TEST(LayoutEquivalence, DiagramsWithCyclesGiveTheSameFile) { CompareOn({"with cycles", {20, true, false, true}, 1000, 60}); }

TEST(LayoutEquivalence, ChainedAndUnpushableNodesGiveTheSameFile)
{
    CompareOn({"odd node flags", {20, false, true, true}, 2000, 60});
}

TEST(LayoutEquivalence, LargerDiagramsGiveTheSameFile) { CompareOn({"larger", {60, false, false, true}, 3000, 5}); }

// Small sites of the excavation and flat shapes, with equal sets and groups, under random
// settings (reduction and merging on and off among them): the fast paths of the large
// diagrams (level rows with pushes, the bounded reduction) against the literal steps.
TEST(LayoutEquivalence, ExcavationAndFlatSitesGiveTheSameFile)
{
    DefaultsGuard defaults;
    for (uint64_t seed = 7000; seed < 7120; ++seed) {
        const bool bFlat = seed % 2 == 1;
        TestRandom rnd(seed);
        SiteOptions options;
        options.groupPercent = rnd.Between(0, 30);
        options.equalSetOneIn = rnd.Between(0, 8);
        const int n = rnd.Between(2, 90);
        const SitePlan plan = bFlat ? PlanFlatSite(n, seed, options) : PlanExcavation(n, seed, options);
        LayoutDoc fast, reference;
        for (LayoutDoc* d : {&fast, &reference}) {
            BuildSite(d->doc, plan);
            CDiagramProperties& p = d->doc.m_Properties;
            TestRandom settings(seed * 31);
            p.m_bReduceRelations = settings.Chance(50);
            p.m_bMergeRelations = settings.Chance(50);
            p.m_nCrossingPasses = settings.Between(0, 3);
            p.m_nMinStrataInLevel = settings.Between(1, 5);
            p.m_nMaxStrataInLevel = settings.Between(1, 30);
            p.m_nLevelIncrement = settings.Chance(20) ? 1 : 0;
        }
        ASSERT_EQ(SaveBytes(fast.doc), SaveBytes(reference.doc)) << "the two builds differ, seed " << seed;
        // Half of them laid out as after an import, where same-level relations run through a
        // bend node below.
        QN_Defaults().m_bImport = seed % 4 < 2;
        fast.doc.Generate();
        literal::Generate(reference.doc);
        QN_Defaults().m_bImport = false;
        ASSERT_EQ(CheckInvariants(fast.doc), "") << "seed " << seed;
        if (SaveBytes(fast.doc) != SaveBytes(reference.doc)) {
            EXPECT_EQ(DumpDocument(fast.doc), DumpDocument(reference.doc));
            FAIL() << "the saved files differ: " << (bFlat ? "flat" : "excavation") << " seed " << seed;
        }
    }
}

// Wide levels (hundreds of nodes, deep rows) where bend nodes push long runs of nodes.
TEST(LayoutEquivalence, WideSitesGiveTheSameFile)
{
    DefaultsGuard defaults;
    const SitePlan plans[] = {PlanFlatSite(300, 1), PlanExcavation(4000, 2)};
    for (const SitePlan& plan : plans) {
        LayoutDoc fast, reference;
        BuildSite(fast.doc, plan);
        BuildSite(reference.doc, plan);
        fast.doc.Generate();
        literal::Generate(reference.doc);
        ASSERT_EQ(CheckInvariants(fast.doc), "");
        EXPECT_GT(fast.doc.m_lstNodes.size(), 2 * plan.depth.size()) << "most nodes are bend nodes";
        EXPECT_TRUE(SaveBytes(fast.doc) == SaveBytes(reference.doc)) << plan.depth.size() << " strata";
    }
}

// The stages one by one, so that a difference points at its stage.
TEST(LayoutEquivalence, EachStageMatchesItsLiteralVersion)
{
    DefaultsGuard defaults;
    for (uint64_t seed = 5000; seed < 5080; ++seed) {
        RandomDiagramOptions options;
        options.allowCycles = seed % 4 == 0;
        LayoutDoc fast, reference;
        BuildRandomDiagram(fast, seed, options);
        BuildRandomDiagram(reference, seed, options);
        for (CQuarnelDoc* doc : {&fast.doc, &reference.doc}) {
            doc->m_bRecordUndo = false;
            doc->m_bAutoRecalcTracks = false;
        }

        Alg_RelReduction(&fast.doc).Run();
        literal::ReduceRelations(reference.doc);
        ASSERT_EQ(fast.RelationsText(), reference.RelationsText()) << "reduction, seed " << seed;

        Alg_Sugiyama sugiyama(&fast.doc);
        sugiyama.AssignLevels();
        literal::AssignLevels(reference.doc);
        ASSERT_EQ(DumpDocument(fast.doc, false), DumpDocument(reference.doc, false)) << "levels, seed " << seed;

        // The layout's batch of paths on rows against FillRelation relation by relation.
        auto strataOf = [](CQuarnelDoc& doc) {
            std::vector<QNCStratum*> strata;
            for (QNCObject* p : doc.m_lstNodes)
                if (auto* s = DynamicDowncast<QNCStratum>(p))
                    strata.push_back(s);
            return strata;
        };
        // Now and then as after an import, where strata left on one level by a cycle are joined
        // through a bend node below them.
        QN_Defaults().m_bImport = seed % 3 == 0;
        fast.doc.FillLayoutPaths(strataOf(fast.doc), true);
        for (QNCStratum* s : strataOf(reference.doc))
            for (size_t i = 0; i < s->m_aOutRelations.size(); ++i)
                if (!reference.doc.FillRelation(s->m_aOutRelations[i]))
                    reference.doc.ClearRelation(s->m_aOutRelations[i]);
        QN_Defaults().m_bImport = false;
        ASSERT_EQ(DumpDocument(fast.doc, false), DumpDocument(reference.doc, false)) << "paths, seed " << seed;

        for (int level = 0; level < fast.doc.m_nLevels; ++level)
            ASSERT_EQ(fast.doc.CountCrossings(level), literal::CountCrossings(reference.doc, level))
                << "count, seed " << seed << " level " << level;

        sugiyama.ReduceCrossings();
        literal::ReduceCrossings(reference.doc);
        ASSERT_EQ(DumpDocument(fast.doc, false), DumpDocument(reference.doc, false)) << "crossings, seed " << seed;

        sugiyama.PlaceHorizontally();
        literal::PlaceHorizontally(reference.doc);
        ASSERT_EQ(DumpDocument(fast.doc, false), DumpDocument(reference.doc, false)) << "placement, seed " << seed;
        ASSERT_EQ(CheckInvariants(fast.doc), "") << "seed " << seed;
    }
}
