/*
 * Runs the layout of a stratigraphic diagram one plain pass at a time: drop redundant relations,
 * give heights, fill levels, build paths, reorder levels against crossings, then shift nodes
 * sideways. Generate is the full run and RunSugiyama the part after relation reduction; the passes
 * can also be called singly. Relation reduction, heights and level assignment keep their marks and
 * counters in each stratum's own scratch slots, whose meaning changes from pass to pass. The
 * crossing and placement passes use a separate scratch table, as they also visit bend nodes, and
 * they read levels through the document's level index. They therefore need levels and relation
 * paths to be in place first.
 */
#include "LiteralLayout.h"

#include <algorithm>
#include <list>
#include <unordered_map>
#include <vector>

#include "layout/Alg_MergeRelations.h"
#include "layout/LayoutNeighbours.h"
#include "layout/NodeWeights.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_NodeScratch.h"

namespace literal {

namespace {

// A stratum's own scratch array, and that of any node kept beside the nodes by the passes
// that visit bend nodes (the crossing reduction, its count and the placement).
uint32_t& Scratch(QNCStratum* p, size_t i)
{
    // Growing may move the array, so a reference to slot 0 must not be kept across a first use of
    // slot 1. New slots start at 0.
    if (p->m_aScratch.size() <= i)
        p->m_aScratch.resize(i + 1, 0);
    return p->m_aScratch[i];
}
uint32_t& Scratch(QN_NodeScratch& scratch, QNCObject* p, size_t i) { return scratch.At(p, i); }

QNCStratum* AsStratum(QNCObject* p) { return DynamicDowncast<QNCStratum>(p); }

// ----- relation reduction -----

bool HasNoPath(QNCStratum* x, QNCStratum* target)
{
    // Depth-first walk: 0 is unvisited, 1 is on the walk, 2 is finished. Strata marked 1 are
    // skipped, which ends the walk on cycles. The caller marks the target 2 beforehand, so
    // reaching it needs the extra comparison with target to tell it from a finished stratum.
    Scratch(x, 0) = 1;
    for (QNCRelation* r : x->m_aOutRelations) {
        QNCStratum* y = r->m_pTo;
        if (Scratch(y, 0) == 0) {
            if (!HasNoPath(y, target))
                return false;
        } else if (Scratch(y, 0) == 2 && y == target) {
            return false;
        }
    }
    Scratch(x, 0) = 2;
    return true;
}

// ----- level assignment -----

class Counters
{
public:
    // Counts down the members of each group that are not ready yet; the member that brings the
    // count to 0 stands for the whole group. Each pass builds its own, because the counts are used
    // up.
    explicit Counters(CQuarnelDoc& doc)
    {
        for (QNCConRelation* g : doc.m_lstConGroups)
            m_map[g] = static_cast<uint32_t>(g->m_lstMembers.size());
    }
    uint32_t& operator[](QNCConRelation* g)
    {
        auto it = m_map.find(g);
        // A group that is missing from the document's list gets its full member count on first
        // use.
        if (it == m_map.end())
            it = m_map.emplace(g, static_cast<uint32_t>(g->m_lstMembers.size())).first;
        return it->second;
    }

private:
    std::unordered_map<QNCConRelation*, uint32_t> m_map;
};

// a comes before b: greater height, or equal height and more in-relations.
bool Before(QNCStratum* a, QNCStratum* b)
{
    // Slot 0 must still hold the height from ComputeHeights. Equal keys give false both ways, and
    // the insertion below relies on this to keep them in arrival order.
    const uint32_t ha = Scratch(a, 0), hb = Scratch(b, 0);
    if (ha != hb)
        return ha > hb;
    return static_cast<int32_t>(a->m_aInRelations.size()) > static_cast<int32_t>(b->m_aInRelations.size());
}

// Inserts x in front of the first element that x comes before (after all of equal key).
void InsertSorted(std::list<QNCStratum*>& l, QNCStratum* x)
{
    // With heights 3, 2, 2, 1 in the list, a new 2 with the same number of in-relations goes after
    // both 2s and before the 1.
    auto it = l.begin();
    while (it != l.end() && !Before(x, *it))
        ++it;
    l.insert(it, x);
}

void InsertionSort(std::list<QNCStratum*>& l)
{
    std::list<QNCStratum*> sorted;
    for (QNCStratum* x : l)
        InsertSorted(sorted, x);
    l.swap(sorted);
}

// ----- crossing reduction -----

std::vector<QNCObject*> LevelNodes(CQuarnelDoc& doc, int level)
{
    std::vector<QNCObject*> nodes;
    const QN_LevelRange& range = doc.m_aLevelIndex[level];
    if (range.IsEmpty())
        return nodes;
    // The range's last position is inclusive, so the end test comes after the push. The result is
    // a copy, which lets callers take nodes out of the list or reorder them while they walk it.
    for (QNNodePos it = *range.first;; ++it) {
        nodes.push_back(*it);
        if (it == *range.last)
            break;
    }
    return nodes;
}

void Reorder(CQuarnelDoc& doc, int level, uint32_t flags, uint32_t n, QN_NodeScratch& scratch)
{
    // The level must not be empty, as the range's ends are dereferenced here; visitLevel checks
    // this. The position behind the level is taken before the removals, while the last node is
    // still in the list.
    std::vector<QNCObject*> nodes = LevelNodes(doc, level);
    QNNodePos after = std::next(*doc.m_aLevelIndex[level].last);
    for (QNCObject* p : nodes)
        doc.NodeListRemove(p);
    for (QNCObject* p : nodes)
        p->ComputeWeight(&doc, flags, n, scratch);
    for (size_t i = 1; i < nodes.size(); ++i) {
        QNCObject* x = nodes[i];
        size_t j = i;
        // Strictly less, so nodes of equal weight keep their present order.
        while (j > 0 && QN_WeightKey(scratch, x) < QN_WeightKey(scratch, nodes[j - 1])) {
            nodes[j] = nodes[j - 1];
            --j;
        }
        nodes[j] = x;
    }
    // Nodes are packed from position 1 with one free cell between them: widths 5, 5 and 5 give 1,
    // 7 and 13.
    int32_t pos = 1;
    for (QNCObject* p : nodes) {
        p->m_nPosition = pos;
        pos += p->GetWidth() + 1;
    }
    // Inserting each node in front of the same fixed position keeps the sorted order. Other nodes
    // may now stand at the ends, so the level's range is set again from them.
    for (QNCObject* p : nodes)
        doc.NodeListInsert(after, p);
    doc.m_aLevelIndex[level].first = *nodes.front()->m_posNode;
    doc.m_aLevelIndex[level].last = *nodes.back()->m_posNode;
}

// ----- horizontal placement -----

constexpr uint32_t kFixed = 0x7FFFFFFF;

// Moves the node by up to d cells, pushing the neighbour in its way, and that one its own
// neighbour in turn. Returns the distance really moved, which has the sign of d or is 0 and is
// never longer than d.
int32_t Shift(CQuarnelDoc& doc, QNNodePos pos, int32_t d, QN_NodeScratch& scratch)
{
    QNCObject* v = *pos;
    if (d == 0)
        return 0;
    QNCObject* u = nullptr;
    if (d > 0) {
        auto next = std::next(pos);
        if (next != doc.m_lstNodes.end())
            u = *next;
    } else if (pos != doc.m_lstNodes.begin()) {
        u = *std::prev(pos);
    }
    // A push to the right needs flag 0x08 and a push to the left 0x04; without it the node does
    // not give way at all.
    if ((d > 0 && !(v->m_nFlags & 0x08)) || (d < 0 && !(v->m_nFlags & 0x04)))
        return 0;
    // Position 1 is the left limit: a node at 4 asked to move by -10 moves by -3.
    if (d < 0 && -d > v->m_nPosition - 1) {
        d = 1 - v->m_nPosition;
        if (d == 0)
            return 0;
    }
    const int32_t old = v->m_nPosition;
    const int32_t p = old + d;
    const int32_t e = p + v->GetWidth() + 1;
    // With no neighbour on the same level in this direction, nothing can be in the way.
    if (!u || u->m_nLevel != v->m_nLevel) {
        v->m_nPosition = p;
        return d;
    }
    int32_t r;
    if (d > 0) {
        if (u->m_nPosition >= e) {
            v->m_nPosition = p;
            return d;
        }
        // The neighbour has to move just far enough to keep one free cell. A node of width 5 going
        // from 1 to 5 needs its neighbour at 11 or beyond; one at 7 is asked to move by 4.
        r = e - u->m_nPosition;
    } else {
        if (u->m_nPosition + u->GetWidth() + 1 <= p) {
            v->m_nPosition = p;
            return d;
        }
        r = p - u->m_nPosition - u->GetWidth() - 1;
    }
    // A node already placed in this pass is marked kFixed and yields nothing, which stops the
    // chain of pushes there.
    const int32_t g = Scratch(scratch, u, 1) >= kFixed ? 0 : Shift(doc, *u->m_posNode, r, scratch);
    if (g == r) {
        v->m_nPosition = p;
        return d;
    }
    // The neighbour fell short, so this move is cut by the same amount. If it was asked for 4 and
    // gave 1, a move of 4 becomes 1. Nodes that stood too close beforehand could turn the sign,
    // and a move against the asked direction is made 0 instead.
    int32_t d2 = d + g - r;
    if ((d > 0 && d2 < 0) || (d < 0 && d2 > 0))
        d2 = 0;
    if (d2 == 0)
        return 0;
    v->m_nPosition = old + d2;
    return d2;
}

}  // namespace

// Deletes a relation when its lower stratum can also be reached through another out-relation of
// its upper one. With A>B, B>C and A>C, the walk from B meets C, so A>C goes.
void ReduceRelations(CQuarnelDoc& doc)
{
    for (auto it = doc.m_lstRelations.begin(); it != doc.m_lstRelations.end();) {
        QNCRelation* R = *it;
        // Stepped on before the body, because R itself may be deleted.
        ++it;
        QNCStratum* u = R->m_pFrom;
        QNCStratum* v = R->m_pTo;
        for (QNCObject* p : doc.m_lstNodes)
            if (QNCStratum* s = AsStratum(p))
                Scratch(s, 0) = 0;
        // Marking u as 1 keeps the walks from passing back through it; marking v as 2 makes it the
        // target HasNoPath looks for.
        Scratch(u, 0) = 1;
        Scratch(v, 0) = 2;
        for (QNCRelation* out : u->m_aOutRelations) {
            QNCStratum* w = out->m_pTo;
            // A direct relation to v, be it R itself or a duplicate, is no detour. A marked
            // stratum was walked already without reaching v.
            if (w == v || Scratch(w, 0) != 0)
                continue;
            if (!HasNoPath(w, v)) {
                doc.DeleteRelation(R);
                // The walk over u's out-relations must end here, since the deletion may have
                // changed that array.
                break;
            }
        }
        Scratch(u, 0) = 2;
    }
}

// Works upwards in waves from the strata without out-relations. Slot 1 counts the out-relations
// whose lower end has no height yet, and a stratum joins the next wave when it reaches 0. For A>B
// and B>C, C gets 0, B 1 and A 2. Strata on or above a cycle never become ready and keep height 0.
void ComputeHeights(CQuarnelDoc& doc)
{
    Counters counter(doc);
    std::list<QNCStratum*> current, next;
    auto ready = [&](QNCStratum* y, std::list<QNCStratum*>& l) {
        if (!y->m_pConGroup)
            l.push_back(y);
        else if (--counter[y->m_pConGroup] == 0)
            l.push_back(y);
    };
    for (QNCObject* p : doc.m_lstNodes) {
        QNCStratum* s = AsStratum(p);
        if (!s)
            continue;
        // Called only to make both slots exist before they are indexed directly.
        Scratch(s, 1);
        s->m_aScratch[0] = 0;
        s->m_aScratch[1] = static_cast<uint32_t>(s->m_aOutRelations.size());
        if (s->m_aScratch[1] == 0)
            ready(s, current);
    }
    uint32_t h = 0;
    while (!current.empty()) {
        while (!current.empty()) {
            QNCStratum* s = current.front();
            current.pop_front();
            std::vector<QNCStratum*> T;
            if (!s->m_pConGroup)
                T.push_back(s);
            else if (counter[s->m_pConGroup] == 0)
                T.assign(s->m_pConGroup->m_lstMembers.begin(), s->m_pConGroup->m_lstMembers.end());
            // A group is handled through its last ready member: all members get the height of this
            // wave, and the in-relations of all of them are counted off.
            for (QNCStratum* x : T) {
                for (QNCRelation* r : x->m_aInRelations) {
                    QNCStratum* y = r->m_pFrom;
                    if (--Scratch(y, 1) == 0)
                        ready(y, next);
                }
                Scratch(x, 0) = h;
            }
        }
        // Strata that became ready during this wave waited in the second list, so that they get
        // the next height.
        current.swap(next);
        ++h;
    }
}

void AssignLevels(CQuarnelDoc& doc)
{
    const CDiagramProperties& props = doc.m_Properties;
    // At least 1, so that the first group on a level can always be taken. With 0, a group wider
    // than the budget would be refused on level after level and the outer loop would not end.
    const int64_t minStrata = std::max(props.m_nMinStrataInLevel, 1);
    const int64_t maxStrata = props.m_nMaxStrataInLevel;
    const int32_t increment = std::max(props.m_nLevelIncrement, 0);

    ComputeHeights(doc);
    Counters counter(doc);
    for (QNCConRelation* g : doc.m_lstConGroups) {
        int32_t sum = 0;
        for (QNCStratum* m : g->m_lstMembers)
            sum += static_cast<int32_t>(m->m_aInRelations.size());
        // The group's mark holds the in-relations of all its members, the places that open up when
        // the group is put on a level.
        g->m_nMark = sum;
    }
    // A holds ready single strata and B one member for each ready group. C and D collect those
    // that become ready through the current level; they are merged only after it is filled, so no
    // stratum shares a level with one directly above it.
    std::list<QNCStratum*> A, B, C, D;
    for (QNCObject* p : doc.m_lstNodes) {
        QNCStratum* s = AsStratum(p);
        if (!s)
            continue;
        // Slot 1 changes its meaning here: it now counts in-relations from strata not yet placed.
        // Slot 0 keeps the height used for sorting.
        Scratch(s, 1) = static_cast<uint32_t>(s->m_aInRelations.size());
        if (s->m_aScratch[1] != 0)
            continue;
        if (!s->m_pConGroup)
            A.push_back(s);
        else if (--counter[s->m_pConGroup] == 0)
            B.push_back(s);
    }
    InsertionSort(A);
    InsertionSort(B);

    int32_t L = 0;
    // Relations that leave a placed stratum and whose lower end is not placed yet. Each takes up
    // width on the level being filled.
    int64_t open = 0;
    while (!A.empty() || !B.empty()) {
        if (L >= doc.m_nLevels)
            doc.SetExtent(doc.m_nWidth, L + 5);
        int64_t vb = minStrata;
        int64_t wb = maxStrata - open;
        bool levelOpen = true;
        std::vector<QNCStratum*> taken;
        while (levelOpen && (!A.empty() || !B.empty())) {
            int take = 0;  // 1 a, 2 b's group
            if (!A.empty() && B.empty()) {
                take = 1;
            } else {
                QNCStratum* b = B.front();
                QNCConRelation* G = b->m_pConGroup;
                const int64_t count = static_cast<int64_t>(G->m_lstMembers.size());
                if (!A.empty()) {
                    QNCStratum* a = A.front();
                    // The higher of the two goes first, and at equal height the group, unless it
                    // does not fit into the remaining width.
                    if (Scratch(b, 0) < Scratch(a, 0))
                        take = 1;
                    else if (count > G->m_nMark + wb)
                        take = 1;
                    else
                        take = 2;
                } else if (count <= G->m_nMark + wb || vb > 0) {
                    take = 2;
                } else {
                    levelOpen = false;
                }
            }
            if (take == 1) {
                QNCStratum* a = A.front();
                A.pop_front();
                vb -= 1;
                // The stratum takes one place, but its in-relations end here and free theirs. With
                // a maximum of 100 and 3 open relations the budget is 97; a stratum with 2
                // in-relations makes it 98.
                wb += static_cast<int64_t>(a->m_aInRelations.size()) - 1;
                taken.push_back(a);
            } else if (take == 2) {
                QNCConRelation* G = B.front()->m_pConGroup;
                B.pop_front();
                const int64_t count = static_cast<int64_t>(G->m_lstMembers.size());
                for (QNCStratum* m : G->m_lstMembers)
                    taken.push_back(m);
                vb -= count;
                wb += G->m_nMark - count;
            }
            // The level closes only when the minimum is reached and the width is used up as well.
            if (vb <= 0 && wb <= 0)
                levelOpen = false;
        }
        int32_t x = 1;
        for (QNCStratum* s : taken) {
            for (QNCRelation* r : s->m_aOutRelations) {
                QNCStratum* y = r->m_pTo;
                if (--Scratch(y, 1) != 0)
                    continue;
                if (!y->m_pConGroup)
                    C.push_back(y);
                else if (--counter[y->m_pConGroup] == 0)
                    D.push_back(y);
            }
            open += static_cast<int64_t>(s->m_aOutRelations.size()) - static_cast<int64_t>(s->m_aInRelations.size());
            doc.RemoveNode(s);
            s->m_nLevel = L;
            s->m_nPosition = x;
            // When the place is refused, the stratum goes one cell right of the level's last node:
            // after a node at 7 of width 5 that is 13.
            if (!doc.InsertNode(s)) {
                const QN_LevelRange& range = doc.m_aLevelIndex[L];
                s->m_nPosition = range.IsEmpty() ? 1 : (**range.last)->m_nPosition + (**range.last)->GetWidth() + 1;
                doc.InsertNode(s);
            }
            // Counted on from the place asked for, even if the stratum ended up further right.
            x += s->GetWidth() + 1;
        }
        InsertionSort(C);
        InsertionSort(D);
        // New strata go behind waiting ones of equal key.
        for (QNCStratum* c : C)
            InsertSorted(A, c);
        for (QNCStratum* d : D)
            InsertSorted(B, d);
        C.clear();
        D.clear();
        // An increment of 1 fills levels 0, 2, 4 and so on. The extent grows even if nothing is
        // left to place: after level 14 of 15, the next level 15 brings it to 20.
        L += increment + 1;
        if (L >= doc.m_nLevels)
            doc.SetExtent(doc.m_nWidth, L + 5);
    }
}

namespace {

uint64_t CountCrossings(CQuarnelDoc& doc, int L, QN_NodeScratch& scratch)
{
    if (L < 0 || L >= doc.m_nLevels - 1)
        return 0;
    std::vector<QNCObject*> up = LevelNodes(doc, L), down = LevelNodes(doc, L + 1);
    if (up.empty() || down.empty())
        return 0;
    // The numbers give the visiting order of the sweep, which alternates between the levels: 1, 3,
    // 5 above and 2, 4, 6 below.
    for (size_t i = 0; i < up.size(); ++i) {
        Scratch(scratch, up[i], 2) = 0;
        Scratch(scratch, up[i], 1) = static_cast<uint32_t>(2 * i + 1);
    }
    for (size_t j = 0; j < down.size(); ++j) {
        Scratch(scratch, down[j], 2) = 0;
        Scratch(scratch, down[j], 1) = static_cast<uint32_t>(2 * j + 2);
    }

    using List = std::list<QNCObject*>;  // each entry names the segment's other end
    // Open segments, those with one end visited, sorted by the level of that end: upper for
    // segments begun above, lower for those begun below.
    List upper, lower;
    std::unordered_map<QNCObject*, List::iterator> lastEntry;
    uint64_t count = 0;
    // Closes the segments that end at v, then opens those to neighbours not yet visited. A closing
    // segment crosses the open ones listed before it and all those begun on v's own level. With a,
    // b above, c, d below and segments a-d and b-c, closing b-c at b finds a-d still open: one
    // crossing.
    auto visit = [&](QNCObject* v, int otherLevel, List& own, List& other) {
        auto f = lastEntry.find(v);
        if (f != lastEntry.end()) {
            const List::iterator stop = f->second;
            uint64_t walked = 0, removed = 0;
            for (List::iterator it = other.begin();;) {
                // Compared before the erase, which would make the iterator unusable.
                const bool isLast = it == stop;
                if (*it == v) {
                    count += walked;
                    it = other.erase(it);
                    ++removed;
                } else {
                    ++walked;
                    ++it;
                }
                if (isLast)
                    break;
            }
            count += removed * own.size();
            lastEntry.erase(f);
        }
        std::vector<QNCObject*> segs;
        QN_ForEachNeighbourOn(v, otherLevel, [&](QNCObject* w) {
            if (Scratch(scratch, w, 1) > Scratch(scratch, v, 1))
                segs.push_back(w);
        });
        // Nearest end first, so that segments sharing their first end close in list order and are
        // not counted as crossing each other.
        std::stable_sort(segs.begin(), segs.end(),
                         [&](QNCObject* a, QNCObject* b) { return Scratch(scratch, a, 1) < Scratch(scratch, b, 1); });
        for (QNCObject* w : segs) {
            own.push_back(w);
            lastEntry[w] = std::prev(own.end());
        }
    };
    for (size_t i = 0; i < std::max(up.size(), down.size()); ++i) {
        if (i < up.size())
            visit(up[i], L + 1, upper, lower);
        if (i < down.size())
            visit(down[i], L, lower, upper);
    }
    return count;
}

}  // namespace

uint64_t CountCrossings(CQuarnelDoc& doc, int L)
{
    QN_NodeScratch scratch;
    return CountCrossings(doc, L, scratch);
}

void ReduceCrossings(CQuarnelDoc& doc)
{
    QN_NodeScratch scratch;
    const uint32_t heuristic = QN_HeuristicFlag(doc.m_Properties.m_nHeuristic[0]);
    const int32_t P = std::min(doc.m_Properties.m_nCrossingPasses, 50);
    if (P < 1)
        return;
    uint64_t minimum = UINT64_MAX;
    bool restore = false;
    std::list<QNCObject*> snapshot;
    for (int32_t i = 1; i <= P; ++i) {
        uint32_t n = 1;
        // -2 matches no level, not even the -1 that level 0 looks for, so the first level of a
        // sweep is only numbered.
        int32_t f = -2;
        if (i == 1)
            for (QNCObject* p : doc.m_lstNodes)
                Scratch(scratch, p, 2);
        auto visitLevel = [&](int level, uint32_t flags, int from) {
            if (doc.m_aLevelIndex[level].IsEmpty())
                return;
            // Reordered only if the neighbouring level was the last one numbered; an empty level
            // in between breaks the chain.
            if (f == from)
                Reorder(doc, level, flags, n, scratch);
            uint32_t k = 0;
            for (QNCObject* p : LevelNodes(doc, level))
                Scratch(scratch, p, 1) = ++k;
            n = k;
            f = level;
        };
        if (i % 2 == 1) {
            for (int level = 0; level <= doc.m_nLevels - 1; ++level)
                visitLevel(level, heuristic | 0x10000, level - 1);
        } else {
            for (int level = doc.m_nLevels - 2; level >= 0; --level)
                visitLevel(level, heuristic | 0x20000, level + 1);
        }
        uint64_t total = 0;
        for (int level = 0; level <= doc.m_nLevels - 1; ++level)
            total += CountCrossings(doc, level, scratch);
        // The last pass stands unless it is worse than the best one before; otherwise a new best
        // order is remembered. Totals 9, 4, 6 bring back the second order, while 9, 4, 4 keep the
        // third.
        if (total > minimum) {
        } else if (i == P) {
            restore = false;
        } else if (total < minimum) {
            snapshot.assign(doc.m_lstNodes.begin(), doc.m_lstNodes.end());
            minimum = total;
            restore = true;
        }
    }
    if (restore && !snapshot.empty()) {
        std::vector<QNCObject*> all(doc.m_lstNodes.begin(), doc.m_lstNodes.end());
        for (QNCObject* p : all)
            doc.NodeListRemove(p);
        QNCObject* prev = nullptr;
        for (QNCObject* p : snapshot) {
            doc.NodeListInsert(doc.m_lstNodes.end(), p);
            // The snapshot holds only the order, so positions are packed anew from 1 on each
            // level.
            if (!prev || prev->m_nLevel != p->m_nLevel)
                p->m_nPosition = 1;
            else
                p->m_nPosition = prev->m_nPosition + prev->GetWidth() + 1;
            prev = p;
        }
        doc.RebuildLevelIndex();
    }
}

void PlaceHorizontally(CQuarnelDoc& doc)
{
    const int32_t H = std::min(doc.m_Properties.m_nHorzPlacement, 50);
    if (H <= 0)
        return;
    const int32_t K = H + 1;
    QN_NodeScratch scratch;
    for (int32_t i = 1; i <= K; ++i) {
        // Odd passes align nodes with the level above, even ones with the level below.
        const int ref = i % 2 == 1 ? -1 : 1;
        for (QNCObject* p : doc.m_lstNodes) {
            Scratch(scratch, p, 2);
            // Slot 1 is the node's priority. Nodes of zero width get the node count less one,
            // other nodes their number of neighbours on the reference level.
            if (p->GetWidth() == 0) {
                Scratch(scratch, p, 1) = static_cast<uint32_t>(doc.m_lstNodes.size() - 1);
            } else {
                uint32_t count = 0;
                QN_ForEachNeighbourOn(p, p->m_nLevel + ref, [&](QNCObject*) { ++count; });
                Scratch(scratch, p, 1) = count;
            }
        }
        std::vector<int> levels;
        if (i < K && i % 2 == 1) {
            for (int l = 0; l <= doc.m_nLevels - 1; ++l)
                levels.push_back(l);
        } else if (i < K) {
            for (int l = doc.m_nLevels - 2; l >= 0; --l)
                levels.push_back(l);
        } else if (i % 2 == 0) {
            for (int l = 0; l <= doc.m_nLevels - 2; ++l)
                if (!doc.m_aLevelIndex[l].IsEmpty()) {
                    levels.push_back(l);
                    break;
                }
        } else {
            for (int l = doc.m_nLevels - 1; l >= 1; --l)
                if (!doc.m_aLevelIndex[l].IsEmpty()) {
                    levels.push_back(l);
                    break;
                }
        }
        if (i == K && !levels.empty())
            for (QNCObject* p : LevelNodes(doc, levels.front())) {
                QNCStratum* s = AsStratum(p);
                Scratch(scratch, p, 1) = s ? static_cast<uint32_t>(s->m_aInRelations.size() + s->m_aOutRelations.size()) : 0;
            }
        for (int level : levels) {
            std::vector<QNCObject*> nodes = LevelNodes(doc, level);
            for (size_t a = 1; a < nodes.size(); ++a) {
                QNCObject* x = nodes[a];
                size_t j = a;
                while (j > 0 && Scratch(scratch, x, 1) > Scratch(scratch, nodes[j - 1], 1)) {
                    nodes[j] = nodes[j - 1];
                    --j;
                }
                nodes[j] = x;
            }
            for (QNCObject* p : nodes) {
                int32_t sum = 0, count = 0;
                // The target is the mean of the neighbours' centres. Neighbours of width 5 at 1
                // and 13 have centres 3 and 15, mean 9, so a node of width 5 is asked to go to 7.
                // A neighbour met twice weighs twice.
                QN_ForEachNeighbourOn(p, level + ref, [&](QNCObject* m) {
                    sum += m->m_nPosition + m->GetWidth() / 2;
                    ++count;
                });
                if (count > 0) {
                    const int32_t desired = sum / count;
                    Shift(doc, *p->m_posNode, desired - p->GetWidth() / 2 - p->m_nPosition, scratch);
                }
                // Fixed whether it moved or not, so that nodes of lower priority cannot push it
                // later in this pass.
                Scratch(scratch, p, 1) = kFixed;
            }
        }
    }
}

void RunSugiyama(CQuarnelDoc& doc)
{
    // Collected first, because level assignment reorders the node list and building paths may add
    // bend nodes to it.
    std::vector<QNCStratum*> strata;
    for (QNCObject* p : doc.m_lstNodes)
        if (QNCStratum* s = AsStratum(p))
            strata.push_back(s);
    AssignLevels(doc);
    for (QNCStratum* s : strata)
        for (size_t i = 0; i < s->m_aOutRelations.size(); ++i)
            if (!doc.FillRelation(s->m_aOutRelations[i]))
                doc.ClearRelation(s->m_aOutRelations[i]);
    if (doc.m_Properties.m_bMergeRelations) {
        Alg_MergeRelations merge(&doc);
        merge.Run();
    }
    ReduceCrossings(doc);
    PlaceHorizontally(doc);
}

void Generate(CQuarnelDoc& doc)
{
    const bool tracks = doc.m_bAutoRecalcTracks, record = doc.m_bRecordUndo;
    doc.m_bAutoRecalcTracks = false;
    doc.m_bRecordUndo = false;
    // The run is not recorded, so earlier undo and redo steps would no longer fit the diagram.
    doc.ClearUndo();
    doc.ClearRedo();
    std::vector<QNCStratum*> strata;
    for (QNCObject* p : doc.m_lstNodes)
        if (QNCStratum* s = AsStratum(p))
            strata.push_back(s);
    for (QNCStratum* s : strata)
        doc.ClearAllRelations(s);
    if (doc.m_Properties.m_bReduceRelations)
        ReduceRelations(doc);
    RunSugiyama(doc);
    // Fits the extent to the finished diagram; level assignment leaves spare levels at the bottom.
    const QN_Extent e = doc.ComputeNeededExtent();
    doc.SetExtent(e.width, e.levels);
    // A maximum below the minimum counts as equal to it, and every level then gets that one
    // height.
    int32_t lo = doc.m_Properties.m_nMinLevelHeight, hi = doc.m_Properties.m_nMaxLevelHeight;
    if (hi < lo)
        hi = lo;
    for (size_t L = 0; L < doc.m_aLevelHeight.size(); ++L) {
        if (lo == hi) {
            doc.m_aLevelHeight[L] = lo;
            continue;
        }
        QN_GapStats stats;
        doc.LevelGapStats(static_cast<int>(L), stats);
        // Flat lines get a taller level: the maximum below 0.08, the middle below 0.15. With 40
        // and 100 the middle is 70. Steeper levels keep the height they had.
        if (stats.m_fMinAngle < 0.08)
            doc.m_aLevelHeight[L] = hi;
        else if (stats.m_fMinAngle < 0.15)
            doc.m_aLevelHeight[L] = lo + (hi - lo) / 2;
    }
    doc.m_bAutoRecalcTracks = tracks;
    doc.RecalcLevelTracks(-1);
    doc.m_bRecordUndo = record;
    doc.DeleteError();
    doc.SetModifiedFlag(true);
}

}  // namespace literal
