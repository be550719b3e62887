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
    };
    const Case cases[] = {
        {"whole", false, false},
        {"middle levels", false, true},
        {"out of position order", true, false},
        {"out of order, middle levels", true, true},
    };
    for (const Case& c : cases)
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            LayoutDoc d;
            BuildLayeredDiagram(d, seed, {.maxLevels = 6, .maxPerLevel = 12, .oddFlags = false});
            FillPaths(d, true);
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
