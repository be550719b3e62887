// Relation reduction: only relations implied by a chain of two or more relations go.
#include <gtest/gtest.h>

#include <set>

#include "LayoutFixture.h"
#include "LiteralLayout.h"
#include "RandomDiagram.h"
#include "layout/Alg_RelReduction.h"

namespace {

std::string Reduced(const std::string& relations, const std::string& groups = "")
{
    LayoutDoc d;
    d.Rels(relations);
    if (!groups.empty()) {
        // "B~C": B and C contemporary.
        const size_t t = groups.find('~');
        d.G({d.at(groups.substr(0, t)), d.at(groups.substr(t + 1))});
    }
    d.doc.m_bRecordUndo = false;
    Alg_RelReduction(&d.doc).Run();
    EXPECT_EQ(CheckInvariants(d.doc), "");
    return d.RelationsText();
}

}  // namespace

TEST(RelReduction, RemovesExactlyTheImpliedRelations)
{
    struct Case
    {
        const char* relations;
        const char* groups;
        const char* expected;
    };
    const Case cases[] = {
        {"A>B B>C A>C", "", "A>B B>C"},
        {"A>B A>B", "", "A>B A>B"},
        {"A>B", "", "A>B"},
        // A chain through a contemporary group does not count.
        {"A>B C>D A>D", "B~C", "A>B C>D A>D"},
        {"", "", ""},
        // Duplicates go together when a longer chain implies them.
        {"A>B A>B A>X X>B", "", "A>X X>B"},
        // The longer chain comes later in the list: the order of the list does not matter.
        {"A>C A>B B>C", "", "A>B B>C"},
        {"A>B B>C C>D A>D B>D", "", "A>B B>C C>D"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Reduced(c.relations, c.groups), c.expected) << c.relations;
}

TEST(RelReduction, CyclicRelationsTakeTheRelationByRelationReduction)
{
    // With a cycle every stratum reaches every other; the relations are examined in list
    // order and a removal takes effect at once, as the literal reduction does.
    const char* diagrams[] = {"A>B B>C C>A A>C", "A>B B>A A>C C>B", "A>A A>B", "A>B B>C C>D D>B A>D A>C"};
    for (const char* relations : diagrams) {
        LayoutDoc fast, reference;
        fast.Rels(relations);
        reference.Rels(relations);
        fast.doc.m_bRecordUndo = reference.doc.m_bRecordUndo = false;
        Alg_RelReduction(&fast.doc).Run();
        literal::ReduceRelations(reference.doc);
        EXPECT_EQ(fast.RelationsText(), reference.RelationsText()) << relations;
    }
    EXPECT_EQ(Reduced("A>B B>C C>A A>C"), "A>B B>C C>A");
}

// Many strata (several chunks of reachability) with shortcuts and duplicates: the same
// relations survive as with the literal reduction, and they are the relations no other chain
// implies.
TEST(RelReduction, LargeRandomDiagramMatchesTheLiteralReduction)
{
    LayoutDoc fast, reference;
    TestRandom rnd(77);
    const int n = 2500;
    std::vector<std::pair<int, int>> rels;
    for (int i = 1; i < n; ++i) {
        const int k = rnd.Between(1, 3);
        for (int j = 0; j < k; ++j) {
            const int from = std::max(0, i - rnd.Between(1, 40));
            rels.emplace_back(from, i);
            if (rnd.Chance(3))
                rels.emplace_back(from, i);
        }
    }
    for (LayoutDoc* d : {&fast, &reference}) {
        std::vector<QNCStratum*> s;
        for (int i = 0; i < n; ++i)
            s.push_back(d->S("s" + std::to_string(i)));
        for (auto [a, b] : rels)
            d->R(s[a], s[b]);
        d->doc.m_bRecordUndo = false;
    }
    Alg_RelReduction(&fast.doc).Run();
    literal::ReduceRelations(reference.doc);
    EXPECT_EQ(fast.RelationsText(), reference.RelationsText());
    EXPECT_LT(fast.doc.m_lstRelations.size(), rels.size());
    EXPECT_EQ(CheckInvariants(fast.doc), "");
}

// A chain far longer than any call stack could follow, once without and once with a cycle.
TEST(RelReduction, LongChainsDoNotGrowTheCallStack)
{
    for (const bool cyclic : {false, true}) {
        LayoutDoc d;
        const int n = 100000;
        std::vector<QNCStratum*> s;
        for (int i = 0; i < n; ++i)
            s.push_back(d.S("c" + std::to_string(i), 1 + i % 10, 1 + (i / 10) * 12));
        for (int i = 0; i + 1 < n; ++i)
            d.R(s[i], s[i + 1]);
        QNCRelation* shortcut = d.R(s[0], s[n - 1]);
        if (cyclic)
            d.R(s[n - 1], s[0]);
        d.doc.m_bRecordUndo = false;
        Alg_RelReduction(&d.doc).Run();
        EXPECT_EQ(d.doc.m_lstRelations.size(), size_t(n - 1) + (cyclic ? 1 : 0));
        bool found = false;
        for (QNCRelation* r : d.doc.m_lstRelations)
            found |= r == shortcut;
        EXPECT_FALSE(found) << "the shortcut is implied by the chain";
    }
}

TEST(RelReduction, HasNoPathFollowsOnlyUnmarkedStrata)
{
    LayoutDoc d;
    d.Rels("A>B B>C A>D");
    for (QNCObject* p : d.doc.m_lstNodes)
        static_cast<QNCStratum*>(p)->m_aScratch.assign(1, 0);
    Alg_RelReduction reduction(&d.doc);
    d.at("C")->m_aScratch[0] = 2;
    EXPECT_FALSE(reduction.HasNoPath(d.at("A"), d.at("C")));
    for (QNCObject* p : d.doc.m_lstNodes)
        static_cast<QNCStratum*>(p)->m_aScratch.assign(1, 0);
    d.at("C")->m_aScratch[0] = 2;
    d.at("B")->m_aScratch[0] = 2;  // already searched: no chain through it
    EXPECT_TRUE(reduction.HasNoPath(d.at("A"), d.at("C")));
    EXPECT_EQ(d.at("A")->m_aScratch[0], 2u);
    EXPECT_EQ(d.at("D")->m_aScratch[0], 2u);
}
