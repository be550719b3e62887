// The layered view's neighbour lists: for every node of the view, the layout's neighbours
// that stand on the level above and on the level below, in the layout's order, met twice
// listed twice; neighbours outside the view's levels left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "layout/QN_LayeredView.h"
#include "layout/LayoutNeighbours.h"

namespace {

// The expected list straight from the elements.
std::vector<const QNCObject*> Expected(const QNCObject* p, int32_t nLevel, int32_t nFirst, int32_t nLast)
{
    std::vector<const QNCObject*> out;
    if (nLevel < nFirst || nLevel > nLast)
        return out;
    QN_ForEachNeighbourOn(p, nLevel, [&](const QNCObject* m) { out.push_back(m); });
    return out;
}

void ExpectNeighboursOfEveryNode(CQuarnelDoc& doc, int32_t nFirst, int32_t nLast, const std::string& name)
{
    QN_LayeredView view(doc, nFirst, nLast);
    // Node numbers follow the node list over the view's levels.
    std::vector<const QNCObject*> numbered;
    for (QNCObject* p : doc.m_lstNodes)
        if (p->m_nLevel >= nFirst && p->m_nLevel <= nLast)
            numbered.push_back(p);
    ASSERT_EQ(view.NodeCount(), numbered.size()) << name;
    for (uint32_t v = 0; v < numbered.size(); ++v) {
        const QNCObject* p = numbered[v];
        // The fields the view keeps of the node, or derives from its number.
        EXPECT_EQ(view.LevelOf(v), p->m_nLevel) << name << ": node " << v;
        EXPECT_EQ(view.Position(v), p->m_nPosition) << name << ": node " << v;
        EXPECT_EQ(view.Width(v), p->GetWidth()) << name << ": node " << v;
        EXPECT_EQ(view.Flags(v), p->m_nFlags) << name << ": node " << v;
        const QNCStratum* s = dynamic_cast<const QNCStratum*>(p);
        EXPECT_EQ(view.RelationCount(v), s ? int32_t(s->m_aInRelations.size() + s->m_aOutRelations.size()) : -1)
            << name << ": node " << v;
        for (const int32_t nLevel : {p->m_nLevel - 1, p->m_nLevel + 1}) {
            std::vector<const QNCObject*> got;
            for (const uint32_t u : view.Neighbours(v, nLevel))
                got.push_back(numbered[u]);
            EXPECT_EQ(got, Expected(p, nLevel, nFirst, nLast)) << name << ": node " << v << " level " << nLevel;
        }
    }
}

}  // namespace

TEST(LayeredView, NeighboursAreTheLayoutsOnTheAdjacentLevels)
{
    struct Case
    {
        const char* name;
        bool bDisorder;  // a level's nodes out of position order, some at one position
        bool bPartial;   // a view of the middle levels only
        bool bOddFlags;  // strata and some bend nodes with other push flags than a new node's
    };
    const Case cases[] = {
        {"whole", false, false, false},
        {"middle levels", false, true, false},
        {"out of position order", true, false, false},
        {"out of order, middle levels", true, true, false},
        {"odd flags", false, false, true},
        {"odd flags, middle levels", false, true, true},
    };
    for (const Case& c : cases)
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            LayoutDoc d;
            BuildLayeredDiagram(d, seed, {.maxLevels = 6, .maxPerLevel = 12, .oddFlags = c.bOddFlags});
            FillPaths(d, true);
            if (c.bOddFlags) {
                // Runs of bend nodes alike and changes between them, one from the next.
                int k = 0;
                for (QNCObject* p : d.doc.m_lstNodes)
                    if (dynamic_cast<QNCDummy*>(p))
                        p->m_nFlags = (++k / 2) % 3 == 0 ? QN_NODE_FLAGS_AT_PLACE : (k / 2) % 3 == 1 ? 0x04 : 0x00;
            }
            if (c.bDisorder)
                for (int32_t L = 0; L < d.doc.m_nLevels; ++L) {
                    // Positions falling along the level, every third pair alike.
                    int32_t nPosition = 100000;
                    int k = 0;
                    for (QNCObject* p : d.doc.m_lstNodes)
                        if (p->m_nLevel == L) {
                            p->m_nPosition = nPosition;
                            if (++k % 3 != 1)
                                nPosition -= 7;
                        }
                }
            const int32_t nFirst = c.bPartial ? 1 : 0;
            const int32_t nLast = c.bPartial ? std::max(1, d.doc.m_nLevels - 3) : d.doc.m_nLevels - 1;
            ExpectNeighboursOfEveryNode(d.doc, nFirst, nLast, std::string(c.name) + " seed " + std::to_string(seed));
        }
}
