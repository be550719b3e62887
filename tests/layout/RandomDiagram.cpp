/*
 * Fills a document from one stream of pseudo-random numbers: strata first, then relations between
 * them, then groups, and last the settings. The stages share the stream, so the same seed and
 * options repeat the same diagram, while one draw more or less changes what follows it. Relations
 * and groups pick from the strata that the document accepted. If there are none, the function
 * returns early and the settings stay as they were.
 */
#include "RandomDiagram.h"

#include <algorithm>
#include <string>
#include <vector>

void BuildRandomDiagram(LayoutDoc& d, uint64_t seed, const RandomDiagramOptions& o)
{
    TestRandom rnd(seed);
    CQuarnelDoc& doc = d.doc;
    const int n = rnd.Between(0, o.maxStrata);
    std::vector<QNCStratum*> strata;
    for (int i = 0; i < n; ++i) {
        const int level = rnd.Between(0, 6);
        const int position = rnd.Between(0, 60);
        std::string label = "S" + std::to_string(i);
        label += std::string(rnd.Below(4), 'x');
        QNCStratum* s;
        if (rnd.Chance(10)) {
            auto* e = new QNCComposite(level, position);
            e->SetLabel(label, -1);
            e->SetLabel("m" + std::to_string(i), -1);
            s = e;
        } else {
            s = new QNCStratum(level, position);
            s->SetLabel(label);
        }
        // The percentage is drawn only with oddFlags on, so switching the option also changes the
        // rest of the diagram for the same seed.
        if (o.oddFlags && rnd.Chance(15))
            s->m_nFlags = rnd.Chance(50) ? 0x1F : 0x04;
        if (!doc.InsertNode(s)) {
            // Refused next to a chained node or by an unpushable one: put it at the level's end.
            const QN_LevelRange& range = doc.m_aLevelIndex[level];
            // One cell stays free after the last node: with the last one at 7 and 5 wide, the new
            // position is 13.
            s->m_nPosition = range.IsEmpty() ? 1 : (**range.last)->m_nPosition + (**range.last)->GetWidth() + 1;
            if (!doc.InsertNode(s)) {
                // A stratum refused twice is freed here and left out of the list, so strata may
                // hold fewer than n.
                delete s;
                continue;
            }
        }
        strata.push_back(s);
    }
    doc.DeleteError();
    if (strata.empty())
        return;

    // Relations along a random order of the strata (no cycle), some twice, some against it.
    std::vector<int> order(strata.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Shuffles from the end; order[i] is then the rank of stratum i, each rank occurring once.
    for (size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[rnd.Below(static_cast<int>(i))]);
    const int m = rnd.Between(0, static_cast<int>(strata.size()) * 2);
    for (int k = 0; k < m; ++k) {
        int a = rnd.Below(static_cast<int>(strata.size()));
        int b = rnd.Below(static_cast<int>(strata.size()));
        if (a == b)
            continue;
        // Turning each pair toward the higher rank rules out cycles; with allowCycles about one in
        // ten of the pairs drawn backwards stays so.
        if (order[a] > order[b] && !(o.allowCycles && rnd.Chance(10)))
            std::swap(a, b);
        const int copies = rnd.Chance(8) ? 2 : 1;
        for (int c = 0; c < copies; ++c)
            d.R(strata[a], strata[b]);
    }

    // A few groups of strata that share no relation among them.
    const int groups = rnd.Between(0, 3);
    for (int g = 0; g < groups; ++g) {
        std::vector<QNCStratum*> members;
        const int size = rnd.Between(2, 4);
        // The limit on tries ends the search when too few strata qualify: a group of 4 gets at
        // most 12 draws.
        for (int t = 0; t < size * 3 && static_cast<int>(members.size()) < size; ++t) {
            QNCStratum* s = strata[rnd.Below(static_cast<int>(strata.size()))];
            if (s->m_pConGroup || std::find(members.begin(), members.end(), s) != members.end())
                continue;
            bool related = false;
            for (QNCStratum* other : members)
                for (const QNCRelation* r : s->m_aOutRelations)
                    related |= r->m_pTo == other;
            for (QNCStratum* other : members)
                for (const QNCRelation* r : other->m_aOutRelations)
                    related |= r->m_pTo == s;
            if (!related)
                members.push_back(s);
        }
        // No member points to a group yet, so a set that stayed too small can be dropped without
        // undoing anything.
        if (members.size() < 2)
            continue;
        auto* group = new QNCConRelation;
        group->m_strLabel = doc.NextConGroupLabel();
        for (QNCStratum* s : members) {
            group->m_lstMembers.push_back(s);
            s->m_pConGroup = group;
        }
        doc.ConGroupListAdd(group);
    }

    if (o.randomSettings) {
        CDiagramProperties& p = doc.m_Properties;
        p.m_bReduceRelations = rnd.Chance(50);
        p.m_bMergeRelations = rnd.Chance(40);
        p.m_nCrossingPasses = rnd.Between(0, 7);
        const int heuristics[] = {1, 2, 3, 4, 7};
        p.m_nHeuristic[0] = heuristics[rnd.Below(5)];
        p.m_nHorzPlacement = rnd.Between(-1, 3);
        const int minStrata[] = {-3, 0, 1, 2, 3, 5};
        p.m_nMinStrataInLevel = minStrata[rnd.Below(6)];
        p.m_nMaxStrataInLevel = rnd.Between(1, 12);
        const int increments[] = {0, 0, 0, 1, 2, -2, 99};
        p.m_nLevelIncrement = increments[rnd.Below(7)];
        p.m_nMinLevelHeight = rnd.Between(1, 4);
        p.m_nMaxLevelHeight = rnd.Between(1, 6);
    }
}
