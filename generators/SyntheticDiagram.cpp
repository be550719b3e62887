/*
 * Plans the whole diagram as plain indices first, then turns the plan into strata, relations, bend
 * nodes and groups, and hands these to the document last. Strata are numbered through the levels
 * in order, so an index leads to its level through levelOf and to its object through strata. One
 * seeded generator feeds every choice, and each draw shifts all later ones: adding, removing or
 * moving a draw changes the diagram a seed gives. The document's lists are filled nodes first,
 * then relations, sub-relations and groups, before its level index and tracks are computed.
 */
#include "SyntheticDiagram.h"

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/CQuarnelDoc.h"

namespace {

// One relation to be made: the upper (later) stratum's and the lower stratum's indices.
struct PlannedRelation
{
    int upper;
    int lower;
};

}  // namespace

// A negative strata count is taken as zero. With no strata every loop is skipped, which leaves a
// document without nodes but still with the spare width of 50 and the five spare levels.
SyntheticCounts BuildSyntheticDiagram(CQuarnelDoc& doc, int nStrata, uint64_t nSeed, bool bPaths)
{
    SyntheticCounts counts;
    doc.DeleteContents();
    if (nStrata < 0)
        nStrata = 0;
    std::mt19937_64 random(nSeed);
    // A number from 0 to n - 1. For n of zero or less it returns 0 without drawing, so the
    // sequence does not move on. The plain remainder is used because the standard fixes the output
    // of mt19937_64 but not that of its distributions, which may differ between libraries.
    auto below = [&](int n) { return n > 0 ? static_cast<int>(random() % static_cast<uint64_t>(n)) : 0; };

    // Levels of 10 to 30 strata.
    std::vector<std::vector<int>> levels;
    for (int i = 0; i < nStrata;) {
        // The last level takes what is left and may hold fewer than 10: 25 strata with a first
        // draw of 18 give levels of 18 and 7.
        int n = std::min(nStrata - i, 10 + below(21));
        std::vector<int> row;
        for (int k = 0; k < n; ++k)
            row.push_back(i + k);
        levels.push_back(std::move(row));
        i += n;
    }
    const int nLevels = static_cast<int>(levels.size());
    std::vector<int> levelOf(nStrata);
    for (int l = 0; l < nLevels; ++l)
        for (int s : levels[l])
            levelOf[s] = l;

    // Chains: every stratum below the first level is earlier than one of the level above;
    // branchings: about half also earlier than one of up to three levels higher.
    std::vector<PlannedRelation> planned;
    // The pairs planned so far, so that a branching cannot repeat the chain relation of the same
    // two strata.
    std::set<std::pair<int, int>> seen;
    for (int l = 1; l < nLevels; ++l) {
        for (int s : levels[l]) {
            const auto& above = levels[l - 1];
            int upper = above[below(static_cast<int>(above.size()))];
            seen.insert({upper, s});
            planned.push_back({upper, s});
            if (below(2) == 0) {
                // The span is capped by the level, so l - span never falls below 0: level 1 can
                // reach only level 0, level 2 one or two levels up, level 3 and later up to three.
                int span = 1 + below(std::min(3, l));
                const auto& row = levels[l - span];
                int other = row[below(static_cast<int>(row.size()))];
                // With a span of 1 the draw may hit the stratum already chosen for the chain; the
                // insertion then fails and the branching is dropped without a second try.
                if (seen.insert({other, s}).second)
                    planned.push_back({other, s});
            }
        }
    }

    // Equal sets: one stratum in 200 holds two or three members.
    std::vector<QNCStratum*> strata(nStrata);
    for (int i = 0; i < nStrata; ++i) {
        if (below(200) == 0) {
            auto* set = new QNCComposite(levelOf[i], 0);
            int members = 2 + below(2);
            for (int m = 0; m < members; ++m) {
                set->SetLabel("E" + std::to_string(i) + "." + std::to_string(m), -1);
                set->SetComment("member " + std::to_string(m) + " of set " + std::to_string(i), m);
            }
            strata[i] = set;
            ++counts.equalSets;
        } else {
            auto* s = new QNCStratum(levelOf[i], 0);
            s->SetLabel("U" + std::to_string(1000 + i));
            s->SetComment("layer " + std::to_string(i) + " of the section");
            strata[i] = s;
            ++counts.strata;
        }
    }

    // Relations and their paths: one bend node on every level between the two strata.
    std::vector<std::vector<QNCObject*>> nodesOfLevel(nLevels);
    for (int l = 0; l < nLevels; ++l)
        for (int s : levels[l])
            nodesOfLevel[l].push_back(strata[s]);
    std::vector<QNCRelation*> relations;
    std::vector<QNCSubRelation*> subRelations;
    for (const PlannedRelation& p : planned) {
        QNCStratum* from = strata[p.upper];
        QNCStratum* to = strata[p.lower];
        auto* r = new QNCRelation(from, to);
        from->m_aOutRelations.push_back(r);
        to->m_aInRelations.push_back(r);
        QNCObject* previous = from;
        // Starts one level below the upper stratum and ends on the lower one's level. From level 2
        // to level 5 it makes bend nodes on 3 and 4 and three sub-relations; between neighbouring
        // levels, one sub-relation and no bend node.
        for (int l = levelOf[p.upper] + 1; bPaths && l <= levelOf[p.lower]; ++l) {
            QNCObject* next = to;
            if (l < levelOf[p.lower]) {
                auto* d = new QNCDummy(l, 0);
                r->m_aDummies.push_back(d);
                nodesOfLevel[l].push_back(d);
                next = d;
            }
            auto* sub = new QNCSubRelation(previous, next);
            sub->m_aRelations.push_back(r);
            r->m_aSubRelations.push_back(sub);
            // A bend node is entered twice: as the end of one sub-relation, then in the next round
            // as the start of the following one. Its list therefore holds the piece from above
            // first and the piece to below second.
            if (auto* d = DynamicDowncast<QNCDummy>(previous))
                d->m_aSubRelations.push_back(sub);
            if (auto* d = DynamicDowncast<QNCDummy>(next))
                d->m_aSubRelations.push_back(sub);
            subRelations.push_back(sub);
            previous = next;
        }
        relations.push_back(r);
    }

    // Contemporary groups: one stratum in 100 with one or two neighbours of its level.
    std::vector<QNCConRelation*> groups;
    for (int l = 0; l < nLevels; ++l) {
        const auto& row = levels[l];
        // The bound leaves room for three members from k on, so rows of one or two strata get no
        // group. It is written as a sum because size() - 2 would wrap round on a short row.
        for (size_t k = 0; k + 2 < row.size(); ++k) {
            if (below(100) != 0)
                continue;
            auto* g = new QNCConRelation;
            g->m_strLabel = std::to_string(groups.size() + 1);
            size_t members = 2 + static_cast<size_t>(below(2));
            for (size_t m = 0; m < members; ++m) {
                QNCStratum* s = strata[row[k + m]];
                if (s->m_pConGroup)
                    continue;
                s->m_pConGroup = g;
                g->m_lstMembers.push_back(s);
            }
            if (g->m_lstMembers.size() < 2) {
                for (QNCStratum* s : g->m_lstMembers)
                    s->m_pConGroup = nullptr;
                delete g;
                continue;
            }
            groups.push_back(g);
            // Together with the loop's own step this also skips the stratum after the group: three
            // members from k = 4 continue at 8.
            k += members;
        }
    }

    // Positions: the nodes of a level side by side, strata first, bend nodes after them.
    int32_t width = 0;
    for (int l = 0; l < nLevels; ++l) {
        int32_t position = 1;
        for (QNCObject* p : nodesOfLevel[l]) {
            p->m_nPosition = position;
            // A node of width 6 at position 1 puts the next one at 8 to 11; a node without width
            // moves the position on by 2.
            position += p->GetWidth() + 1 + (p->GetWidth() ? below(4) : 1);
        }
        width = std::max(width, position);
    }

    doc.m_nWidth = width + 50;
    doc.m_nLevels = nLevels + 5;
    doc.m_aLevelHeight.assign(doc.m_nLevels, doc.m_Properties.m_nMinLevelHeight);
    doc.m_aTrackCount.assign(doc.m_nLevels, 0);
    for (int l = 0; l < nLevels; ++l)
        for (QNCObject* p : nodesOfLevel[l]) {
            doc.NodeListInsert(doc.m_lstNodes.end(), p);
            if (!p->IsKindOf(RUNTIME_CLASS(QNCStratum)))
                ++counts.dummies;
        }
    for (QNCRelation* r : relations)
        doc.RelationListAdd(r);
    for (QNCSubRelation* s : subRelations)
        doc.SubRelationListAdd(s);
    for (QNCConRelation* g : groups)
        doc.ConGroupListAdd(g);
    // Group labels count from 1, so after seven groups the next number is 8.
    doc.m_nNextConGroup = static_cast<int32_t>(groups.size()) + 1;
    doc.RebuildLevelIndex();
    doc.RecalcLevelTracks(-1);

    counts.relations = static_cast<int>(relations.size());
    counts.subRelations = static_cast<int>(subRelations.size());
    counts.groups = static_cast<int>(groups.size());
    return counts;
}
