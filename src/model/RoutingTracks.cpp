// Routing tracks: the horizontal lanes in a level gap that orthogonally drawn slanted
// segments run along, assigned by one left-to-right sweep per gap.
#include <algorithm>
#include <deque>
#include <vector>

#include "model/CQuarnelDoc.h"
#include "model/QN_OrderList.h"
#include "model/QN_RadixSort.h"
#include "model/QN_Treap.h"

namespace {

// The gap a segment crosses: the smaller level of its two ends, or -1 for a segment whose
// ends stand on one level.
int32_t GapOf(const QNCSubRelation* s)
{
    if (!s->m_pEndA || !s->m_pEndB)
        return -1;
    const int32_t a = s->m_pEndA->m_nLevel, b = s->m_pEndB->m_nLevel;
    return a == b ? -1 : std::min(a, b);
}

// A segment of one gap as the sweep takes it: its upper and lower ends and their centres, and
// the track it holds when that is known.
using GapSegment = CQuarnelDoc::KeptSegment;
constexpr int32_t kNoTrack = INT32_MIN;

void ReadEndNodes(GapSegment& g)
{
    const bool bBFirst = g.s->m_pEndB->m_nLevel < g.s->m_pEndA->m_nLevel;
    g.upper = bBFirst ? g.s->m_pEndB : g.s->m_pEndA;
    g.lower = bBFirst ? g.s->m_pEndA : g.s->m_pEndB;
}

void ReadEnds(GapSegment& g)
{
    QN_LevelPoint upper, lower;
    g.s->GetEndPoints(upper, lower);
    g.u = static_cast<uint32_t>(upper.centre);
    g.v = static_cast<uint32_t>(lower.centre);
    ReadEndNodes(g);
}

// A kept gap's change holds its kind in the low bits of the element's address.
static_assert(alignof(QNCSubRelation) >= 4 && alignof(QNCObject) >= 4);

GapSegment GapSegmentOf(QNCSubRelation* s)
{
    GapSegment g{s, nullptr, nullptr, 0, 0, kNoTrack, s->m_nListSeq};
    ReadEnds(g);
    return g;
}

// Gives every slanted segment its track number (writing it to the segment only where it
// differs from the one known) and returns the number of tracks.
int AssignGapTracks(GapSegment* pSegments, size_t k);

struct TrackEvent
{
    QNCSubRelation* s;
    uint32_t x;
    uint32_t u;  // centre of the upper end
    uint32_t v;  // centre of the lower end
    int32_t id;  // the sub-relation's place among the distinct sub-relations of the gap
};

// The events of one gap in sweep order. An event goes before the first event p with
// p.x > e.x, or p.x = e.x and (p.v > e.v or p.u > e.u). So the events stand in x order, and
// within one x each new event goes before the first one it does not dominate (an event it
// dominates has both centres at most its own). The events of one x are inserted in the order
// they were made into a treap in sequence order whose nodes keep the largest u and v of their
// subtree, so that the first undominated event is found in O(log k), not by walking the list.
class TrackEventOrder
{
public:
    // Starts an empty order for up to nCapacity events (the buffers stay for the next gap).
    void Reset(size_t nCapacity)
    {
        m_made.clear();
        m_made.reserve(nCapacity);
    }

    void InsertSorted(const TrackEvent& e) { m_made.push_back(e); }
    // The events in sweep order (valid until the next insertion).
    const std::vector<TrackEvent>& Sorted()
    {
        // In x order, events of one x in the order they were made.
        QN_StableRadixSort(m_made, m_byX, [](const TrackEvent& e) { return e.x; });
        m_sorted.clear();
        m_sorted.reserve(m_made.size());
        for (size_t i = 0; i < m_made.size();) {
            size_t j = i;
            while (j < m_made.size() && m_made[j].x == m_made[i].x)
                ++j;
            if (j - i == 1)
                m_sorted.push_back(m_made[i]);
            else
                SortOneX(i, j);
            i = j;
        }
        return m_sorted;
    }

private:
    struct Node
    {
        uint32_t priority;
        int32_t left, right;
        uint32_t maxU, maxV;  // of the subtree
    };

    void SortOneX(size_t begin, size_t end)
    {
        m_nodes.assign(end - begin, Node{});
        m_nBegin = begin;
        int32_t root = -1;
        for (size_t i = begin; i < end; ++i) {
            const int32_t n = static_cast<int32_t>(i - begin);
            m_nodes[n] = {m_priorities.Next(), -1, -1, m_made[i].u, m_made[i].v};
            int32_t left, right;
            Split(root, m_made[i], begin, left, right);
            root = Merge(Merge(left, n), right);
        }
        // In-order walk.
        std::vector<int32_t>& stack = m_stack;
        stack.clear();
        for (int32_t t = root; t >= 0 || !stack.empty();) {
            while (t >= 0) {
                stack.push_back(t);
                t = m_nodes[t].left;
            }
            t = stack.back();
            stack.pop_back();
            m_sorted.push_back(m_made[begin + t]);
            t = m_nodes[t].right;
        }
    }
    void Update(int32_t t, size_t begin)
    {
        Node& n = m_nodes[t];
        n.maxU = m_made[begin + t].u;
        n.maxV = m_made[begin + t].v;
        for (int32_t c : {n.left, n.right})
            if (c >= 0) {
                n.maxU = std::max(n.maxU, m_nodes[c].maxU);
                n.maxV = std::max(n.maxV, m_nodes[c].maxV);
            }
    }
    bool HasStop(int32_t t, const TrackEvent& e) const
    {
        return t >= 0 && (m_nodes[t].maxV > e.v || m_nodes[t].maxU > e.u);
    }
    // Splits the sequence t before its first event that e does not dominate.
    void Split(int32_t t, const TrackEvent& e, size_t begin, int32_t& left, int32_t& right)
    {
        if (t < 0) {
            left = right = -1;
            return;
        }
        Node& n = m_nodes[t];
        const TrackEvent& p = m_made[begin + t];
        if (HasStop(n.left, e)) {
            Split(n.left, e, begin, left, n.left);
            right = t;
        } else if (p.v > e.v || p.u > e.u) {
            left = n.left;
            n.left = -1;
            right = t;
        } else {
            Split(n.right, e, begin, n.right, right);
            left = t;
        }
        Update(t, begin);
    }
    int32_t Merge(int32_t a, int32_t b)
    {
        return QN_TreapMerge(m_nodes, a, b, [this](int32_t t) { Update(t, m_nBegin); });
    }

    std::vector<TrackEvent> m_made;
    std::vector<TrackEvent> m_byX;
    std::vector<TrackEvent> m_sorted;
    std::vector<Node> m_nodes;
    std::vector<int32_t> m_stack;
    size_t m_nBegin = 0;
    QN_TreapPriorities m_priorities;
};

// One entry of the track list. Its number is its place in the list; during the sweep only the
// order of entries matters (kept by labels), and the numbers are given at the end.
struct TrackListEntry
{
    QN_OrderNode order;
    QN_TrackEntry track;
    int32_t nActive = 0;  // running segments that hold this entry
};

class TrackList
{
public:
    // Starts an empty list that will get at most nMost entries (their addresses stay put).
    void Reset(size_t nMost)
    {
        m_list.Reset();
        m_entries.clear();
        m_entries.reserve(nMost);
    }

    static TrackListEntry* Of(QN_OrderNode* n) { return n ? reinterpret_cast<TrackListEntry*>(n) : nullptr; }
    int32_t Count() const { return static_cast<int32_t>(m_list.Count()); }
    TrackListEntry* First() const { return Of(m_list.First()); }
    TrackListEntry* Last() const { return Of(m_list.Last()); }
    static TrackListEntry* Next(TrackListEntry* p) { return Of(p->order.m_pNext); }
    static TrackListEntry* Previous(TrackListEntry* p) { return Of(p->order.m_pPrev); }
    // A new entry directly after p (at the head when p is none), or directly before p (at the
    // tail when p is none).
    TrackListEntry* InsertAfter(TrackListEntry* p)
    {
        TrackListEntry* n = New();
        m_list.InsertAfter(p ? &p->order : nullptr, &n->order);
        return n;
    }
    TrackListEntry* InsertBefore(TrackListEntry* p)
    {
        TrackListEntry* n = New();
        m_list.InsertBefore(p ? &p->order : nullptr, &n->order);
        return n;
    }
    // Gives every entry its number, its place in the list.
    void Number()
    {
        int32_t n = 0;
        for (TrackListEntry* p = First(); p; p = Next(p))
            p->track.m_nNumber = ++n;
    }

private:
    TrackListEntry* New() { return &m_entries.emplace_back(); }

    QN_OrderList m_list;
    std::vector<TrackListEntry> m_entries;  // reserved for every entry: they keep their addresses
};

// A set of running segments: the one with the lowest (or highest) track, the first added on
// a tie, and removal of a segment's event (each segment runs once: its start comes before its end). A heap ordered by the entries' place in
// the track list, then by the order of adding; removed events leave the heap lazily. Entries
// only ever get new neighbours, never change places, so the heap stays ordered.
class ActiveSet
{
public:
    explicit ActiveSet(bool bLowest) : m_order{bLowest} {}
    // Starts an empty set for the sub-relation ids 0..nIds-1.
    void Reset(size_t nIds)
    {
        m_entries.clear();
        m_events.clear();
        m_removed.clear();
        m_heap.clear();
        m_live.assign(nIds, -1);
        m_nLive = 0;
    }

    bool IsEmpty() const { return m_nLive == 0; }
    void Append(const TrackEvent& e, TrackListEntry* pEntry)
    {
        const uint32_t seq = static_cast<uint32_t>(m_entries.size());
        m_entries.push_back(pEntry);
        m_events.push_back(e);
        m_removed.push_back(0);
        m_heap.push_back(seq);
        std::push_heap(m_heap.begin(), m_heap.end(), Worse{this});
        m_live[e.id] = static_cast<int64_t>(seq);
        ++pEntry->nActive;
        ++m_nLive;
    }
    void Remove(const TrackEvent& e)
    {
        if (m_live[e.id] < 0)
            return;
        const uint32_t seq = static_cast<uint32_t>(m_live[e.id]);
        m_live[e.id] = -1;
        m_removed[seq] = 1;
        --m_entries[seq]->nActive;
        --m_nLive;
    }
    // The event with the lowest (highest) track and its entry; the set must not be empty.
    uint32_t Best()
    {
        while (m_removed[m_heap.front()]) {
            std::pop_heap(m_heap.begin(), m_heap.end(), Worse{this});
            m_heap.pop_back();
        }
        return m_heap.front();
    }
    const TrackEvent& EventOf(uint32_t seq) const { return m_events[seq]; }
    TrackListEntry* EntryOf(uint32_t seq) const { return m_entries[seq]; }

private:
    struct Order
    {
        bool bLowest;  // the lowest track is the best, else the highest
    };
    // The heap's order: true when a should stand below b.
    struct Worse
    {
        const ActiveSet* set;
        bool operator()(uint32_t a, uint32_t b) const
        {
            const TrackListEntry* ea = set->m_entries[a];
            const TrackListEntry* eb = set->m_entries[b];
            if (ea != eb) {
                const bool aFirst = QN_OrderList::Before(&ea->order, &eb->order);
                return set->m_order.bLowest ? !aFirst : aFirst;
            }
            return a > b;
        }
    };

    Order m_order;
    std::vector<TrackListEntry*> m_entries;  // per event added, in order of adding
    std::vector<TrackEvent> m_events;
    std::vector<uint8_t> m_removed;
    std::vector<uint32_t> m_heap;
    std::vector<int64_t> m_live;  // per sub-relation id, its running event, or -1
    size_t m_nLive = 0;
};

}  // namespace

void CQuarnelDoc::RecalcLevelTracks(int nLevel)
{
    if (!m_bAutoRecalcTracks) {
        // A full recompute asked for and not done: whatever changed meanwhile is not known.
        if (nLevel == -1)
            MarkAllTracksStale();
        return;
    }
    if (nLevel == -1) {
        m_aTrackCount.assign(std::max(m_nLevels, 0), 0);
        // One pass over the list reads every segment's gap and end centres (the segments lie
        // in list order in memory, their ends are scattered); a stable counting sort then lays
        // the gaps out one after the other, each in list order, as places in that pass's
        // records. The sweep's own records (48 bytes a segment) are made one gap at a time, in
        // a buffer that each gap reuses: it reads only the segment, its centres and its track,
        // and nothing is kept for a later edit after a full recompute.
        struct Read
        {
            QNCSubRelation* s;
            uint32_t u, v;
        };
        const size_t nGaps = m_aTrackCount.size();
        std::vector<Read> read;
        std::vector<uint32_t> gapOf;
        read.reserve(m_lstSubRelations.size());
        gapOf.reserve(m_lstSubRelations.size());
        std::vector<size_t> start(nGaps + 1, 0);
        for (QNCSubRelation* s : m_lstSubRelations) {
            const int32_t gap = GapOf(s);
            if (gap < 0 || gap >= m_nLevels)
                continue;
            QN_LevelPoint upper, lower;
            s->GetEndPoints(upper, lower);
            read.push_back({s, static_cast<uint32_t>(upper.centre), static_cast<uint32_t>(lower.centre)});
            gapOf.push_back(static_cast<uint32_t>(gap));
            ++start[static_cast<size_t>(gap) + 1];
        }
        for (size_t g = 0; g < nGaps; ++g)
            start[g + 1] += start[g];
        std::vector<uint32_t> byGap(read.size());
        {
            std::vector<size_t> next(start.begin(), start.end() - 1);
            for (uint32_t i = 0; i < read.size(); ++i)
                byGap[next[gapOf[i]]++] = i;
        }
        std::vector<uint32_t>().swap(gapOf);
        constexpr size_t kAhead = 16;
        std::vector<GapSegment> gap;
        for (size_t g = 0; g < nGaps; ++g) {
            const size_t first = start[g], last = start[g + 1];
            if (last == first)
                continue;
            gap.clear();
            for (size_t i = first; i < last; ++i) {
                if (i + kAhead < byGap.size())
                    __builtin_prefetch(&read[byGap[i + kAhead]]);
                const Read& r = read[byGap[i]];
                gap.push_back({r.s, nullptr, nullptr, r.u, r.v, kNoTrack, 0});
            }
            m_aTrackCount[g] = static_cast<uint32_t>(AssignGapTracks(gap.data(), gap.size()));
        }
        m_aTrackFresh.assign(m_aTrackCount.size(), 1);
        m_aGapKept.clear();
        m_aGapChanges.clear();
        m_bUnnotedChanges = false;
        return;
    }
    if (nLevel < 0 || nLevel >= m_nLevels || nLevel >= static_cast<int>(m_aTrackCount.size()))
        return;
    // A gap whose segments, their ends and their list order have not changed since it was
    // last recomputed would get the same tracks again.
    if (m_bSkipFreshTracks && !m_bUnnotedChanges && nLevel < static_cast<int>(m_aTrackFresh.size()) &&
        (m_aTrackFresh[nLevel] & 1))
        return;
    if (HasKeptSegments(nLevel))
        RecomputeKeptGap(nLevel);
    else
        RecomputeGap(nLevel);
}

void CQuarnelDoc::RecalcLevelTracks(int lo, int hi)
{
    if (!m_bAutoRecalcTracks)
        return;
    lo = std::max(lo, 0);
    hi = std::min({hi, m_nLevels, static_cast<int>(m_aTrackCount.size())});
    // The gaps that would be recomputed one by one, in runs of neighbours.
    const bool bSkipFresh = m_bSkipFreshTracks && !m_bUnnotedChanges;
    auto fresh = [&](int g) {
        return bSkipFresh && g < static_cast<int>(m_aTrackFresh.size()) && (m_aTrackFresh[g] & 1);
    };
    // A gap with kept segments is recomputed from them, the others from their levels.
    for (int g = lo; g < hi;) {
        if (fresh(g)) {
            ++g;
            continue;
        }
        if (HasKeptSegments(g)) {
            RecomputeKeptGap(g);
            ++g;
            continue;
        }
        int end = g + 1;
        while (end < hi && !fresh(end) && !HasKeptSegments(end))
            ++end;
        RecomputeGaps(g, end);
        g = end;
    }
}

void CQuarnelDoc::RecomputeGap(int nLevel) { RecomputeGaps(nLevel, nLevel + 1); }

void CQuarnelDoc::RecomputeGaps(int lo, int hi)
{
    // Each gap's segments are found from the nodes on its two levels (a bend node lists its
    // segments, a stratum's segments are the ends of its relations' paths) and put into the
    // sub-relation list's order, so that one edit costs what its levels hold, not the diagram.
    // The levels of the run are walked once from the top, each level's segments going to the
    // gap above it, which is then complete and recomputed while they are fresh in the cache,
    // or to the gap below it.
    if (m_aTrackFresh.size() < m_aTrackCount.size())
        m_aTrackFresh.resize(m_aTrackCount.size(), 0);
    if (m_aGapKept.size() < m_aTrackFresh.size()) {
        m_aGapKept.resize(m_aTrackFresh.size());
        m_aGapChanges.resize(m_aTrackFresh.size());
    }
    std::vector<QNCSubRelation*> above, below;
    std::vector<GapSegment> gap;
    for (int32_t level = lo; level <= hi; ++level) {
        if (level < m_nLevels && !m_aLevelIndex[level].IsEmpty()) {
            const QN_LevelRange& range = m_aLevelIndex[level];
            auto take = [&](QNCSubRelation* s) {
                if (!s)
                    return;
                const int32_t g = GapOf(s);
                if (g == level - 1 && g >= lo)
                    above.push_back(s);
                else if (g == level && g < hi)
                    below.push_back(s);
            };
            for (QNNodePos it = *range.first;; ++it) {
                QNCObject* node = *it;
                if (auto* d = DynamicDowncast<QNCDummy>(node)) {
                    for (QNCSubRelation* s : d->m_aSubRelations)
                        take(s);
                } else if (auto* st = DynamicDowncast<QNCStratum>(node)) {
                    for (const auto* relations : {&st->m_aOutRelations, &st->m_aInRelations})
                        for (QNCRelation* r : *relations)
                            if (!r->m_aSubRelations.empty()) {
                                take(r->m_aSubRelations.front());
                                take(r->m_aSubRelations.back());
                            }
                }
                if (it == *range.last)
                    break;
            }
        }
        if (level > lo) {
            const int32_t g = level - 1;
            std::sort(above.begin(), above.end(),
                      [](const QNCSubRelation* a, const QNCSubRelation* b) { return a->m_nListSeq < b->m_nListSeq; });
            above.erase(std::unique(above.begin(), above.end()), above.end());
            gap.clear();
            for (QNCSubRelation* s : above)
                gap.push_back(GapSegmentOf(s));
            m_aTrackCount[g] = gap.empty() ? 0 : static_cast<uint32_t>(AssignGapTracks(gap.data(), gap.size()));
            // Kept only once the copy is whole (out of memory, the gap is fresh but keeps nothing).
            m_aTrackFresh[g] = 1;
            m_aGapKept[g].assign(gap.begin(), gap.end());
            m_aGapChanges[g].clear();
            m_aTrackFresh[g] = 3;
        }
        above.swap(below);
        below.clear();
    }
}

void CQuarnelDoc::RecomputeKeptGap(int nGap)
{
    // The segments of the last recompute with the changes since, in the order they came: an
    // added segment goes to its place by its list number (last, when it joined the list's
    // tail), a removed one leaves its place, and the segments of a moved node read their
    // centres again. The list order of the others is what it was, so this is the gap's
    // segments in list order, as collecting them gives.
    std::vector<GapSegment>& kept = m_aGapKept[nGap];
    std::vector<GapChange>& changes = m_aGapChanges[nGap];
    std::vector<const void*> moved;
    // kept[0, nOld) are segments of the last recompute, in list order; the added ones follow.
    // An added segment's list number is read once all changes are applied: one added and
    // taken out again since may be gone.
    size_t nOld = kept.size();
    for (const GapChange& c : changes) {
        const void* p = c.Element();
        if (c.TheKind() == GapChange::Added) {
            kept.push_back(
                {static_cast<QNCSubRelation*>(const_cast<void*>(p)), nullptr, nullptr, c.u, c.v, kNoTrack, 0});
        } else if (c.TheKind() == GapChange::Removed) {
            auto it = std::find_if(kept.begin(), kept.end(), [&](const GapSegment& g) { return g.s == p; });
            if (it != kept.end()) {
                nOld -= static_cast<size_t>(it - kept.begin()) < nOld;
                kept.erase(it);
            }
        } else {
            moved.push_back(p);
        }
    }
    changes.clear();
    const auto mid = kept.begin() + static_cast<std::ptrdiff_t>(nOld);
    for (auto it = mid; it != kept.end(); ++it)
        it->seq = it->s->m_nListSeq;
    // List numbers are unique, so sorting the added segments and merging them into the others
    // gives the order sorting them all gives (an Undo of a long edit brings its paths back
    // newest first: hundreds of additions per gap, out of order).
    auto bySeq = [](const GapSegment& a, const GapSegment& b) { return a.seq < b.seq; };
    if (!std::is_sorted(mid, kept.end(), bySeq))
        std::sort(mid, kept.end(), bySeq);
    if (mid != kept.begin() && mid != kept.end() && bySeq(*mid, *std::prev(mid)))
        std::inplace_merge(kept.begin(), mid, kept.end(), bySeq);
    if (!moved.empty()) {
        std::sort(moved.begin(), moved.end());
        auto isMoved = [&](const void* p) { return std::binary_search(moved.begin(), moved.end(), p); };
        for (GapSegment& g : kept) {
            if (!g.upper)
                ReadEndNodes(g);
            if (isMoved(g.upper) || isMoved(g.lower))
                ReadEnds(g);
        }
    }
    m_aTrackCount[nGap] = kept.empty() ? 0 : static_cast<uint32_t>(AssignGapTracks(kept.data(), kept.size()));
    m_aTrackFresh[nGap] = 3;
}

void CQuarnelDoc::NoteLevelTouched(int nLevel)
{
    if (m_bCollectTouched)
        m_aTouchedLevels.push_back(nLevel);
    if (m_bCollectChanged && nLevel >= 0) {
        // Each level once, in the order first named.
        const size_t l = static_cast<size_t>(nLevel);
        if (l >= m_aChangedMark.size())
            m_aChangedMark.resize(l + 1, 0);
        if (!m_aChangedMark[l]) {
            m_aChangedMark[l] = 1;
            m_aChangedLevels.push_back(nLevel);
        }
    }
}

void CQuarnelDoc::NoteSegmentInOrOut(QNCSubRelation* pSub, GapChange::Kind kind)
{
    if (!pSub->m_pEndA || !pSub->m_pEndB)
        return;
    NoteLevelTouched(pSub->m_pEndA->m_nLevel);
    NoteLevelTouched(pSub->m_pEndB->m_nLevel);
    const int32_t g = GapOf(pSub);
    if (g < 0 || static_cast<size_t>(g) >= m_aTrackFresh.size())
        return;
    m_aTrackFresh[g] &= ~uint8_t(1);
    if (m_aTrackFresh[g] & 2) {
        GapChange c(pSub, kind);
        if (kind == GapChange::Added) {
            QN_LevelPoint upper, lower;
            pSub->GetEndPoints(upper, lower);
            c.u = static_cast<uint32_t>(upper.centre);
            c.v = static_cast<uint32_t>(lower.centre);
        }
        m_aGapChanges[g].push_back(c);
    }
}

void CQuarnelDoc::NoteSegmentAdded(QNCSubRelation* pSub) { NoteSegmentInOrOut(pSub, GapChange::Added); }

void CQuarnelDoc::NoteSegmentRemoved(QNCSubRelation* pSub) { NoteSegmentInOrOut(pSub, GapChange::Removed); }

void CQuarnelDoc::ForgetKeptSegments()
{
    for (uint8_t& f : m_aTrackFresh)
        f &= 1;
}

void CQuarnelDoc::NoteNodeMoved(const QNCObject* pNode)
{
    const int32_t level = pNode->m_nLevel;
    NoteLevelTouched(level);
    for (int64_t g = int64_t(level) - 1; g <= level; ++g) {
        if (g < 0 || g >= static_cast<int64_t>(m_aTrackFresh.size()))
            continue;
        m_aTrackFresh[static_cast<size_t>(g)] &= ~uint8_t(1);
        if (m_aTrackFresh[static_cast<size_t>(g)] & 2)
            m_aGapChanges[static_cast<size_t>(g)].emplace_back(pNode, GapChange::Moved);
    }
}

void CQuarnelDoc::RecalcStaleTracks()
{
    if (!m_bAutoRecalcTracks)
        return;
    if (!m_bSkipFreshTracks || m_bUnnotedChanges ||
        m_aTrackCount.size() != static_cast<size_t>(std::max(m_nLevels, 0))) {
        RecalcLevelTracks(-1);
        return;
    }
    m_aTrackFresh.resize(m_aTrackCount.size(), 0);
    RecalcLevelTracks(0, m_nLevels);
}

void CQuarnelDoc::BeginCollectingTouchedLevels()
{
    m_bCollectTouched = true;
    m_aTouchedLevels.clear();
}

void CQuarnelDoc::RecalcTouchedGaps()
{
    m_bCollectTouched = false;
    std::vector<int32_t> levels;
    levels.swap(m_aTouchedLevels);
    std::vector<int32_t> gaps;
    // Levels come from nodes that may still be unchecked (a file being read): no level is
    // taken for safe arithmetic.
    for (int32_t level : levels)
        for (int64_t g : {int64_t(level) - 1, int64_t(level)})
            if (g >= 0)
                gaps.push_back(static_cast<int32_t>(g));
    std::sort(gaps.begin(), gaps.end());
    gaps.erase(std::unique(gaps.begin(), gaps.end()), gaps.end());
    for (int32_t g : gaps)
        RecalcLevelTracks(g);
}

void CQuarnelDoc::MarkTracksStale(int nLevel)
{
    NoteLevelTouched(nLevel);
    for (int64_t g = int64_t(nLevel) - 1; g <= nLevel; ++g)
        if (g >= 0 && g < static_cast<int64_t>(m_aTrackFresh.size()))
            m_aTrackFresh[static_cast<size_t>(g)] = 0;
}

void CQuarnelDoc::MarkAllTracksStale()
{
    m_aTrackFresh.assign(m_aTrackFresh.size(), 0);
    m_aGapKept.clear();
    m_aGapChanges.clear();
    m_bChangedUnknown = true;
}

void CQuarnelDoc::BeginCollectingChangedLevels()
{
    m_bCollectChanged = true;
    m_bChangedUnknown = false;
    m_aChangedLevels.clear();
}

bool CQuarnelDoc::EndCollectingChangedLevels(std::vector<int32_t>& levels)
{
    m_bCollectChanged = false;
    for (int32_t l : m_aChangedLevels)
        m_aChangedMark[static_cast<size_t>(l)] = 0;
    levels.swap(m_aChangedLevels);
    m_aChangedLevels.clear();
    return !m_bChangedUnknown;
}

int CQuarnelDoc::AssignTracks(std::list<QNCSubRelation*>& lstSubRelations)
{
    std::vector<GapSegment> segments;
    segments.reserve(lstSubRelations.size());
    for (QNCSubRelation* s : lstSubRelations)
        segments.push_back(GapSegmentOf(s));
    lstSubRelations.clear();
    return AssignGapTracks(segments.data(), segments.size());
}

namespace {

// The sweep of one gap over its segments in sub-relation list order (each named once); gives
// every segment its track number and returns the number of tracks.
int AssignGapTracks(GapSegment* pSegments, size_t k)
{
    // The working lists are kept from gap to gap (an edit recomputes thousands of small gaps).
    struct Scratch
    {
        TrackEventOrder events;
        TrackList tracks;
        ActiveSet R{true}, L{false};
        std::vector<TrackListEntry*> entryOf;
    };
    thread_local Scratch scratch;
    TrackEventOrder& events = scratch.events;
    events.Reset(2 * k);
    for (size_t i = 0; i < k; ++i) {
        QNCSubRelation* s = pSegments[i].s;
        const uint32_t u = pSegments[i].u, v = pSegments[i].v;
        const int32_t id = static_cast<int32_t>(i);
        events.InsertSorted({s, u + (v < u ? 1u : 0u), u, v, id});
        events.InsertSorted({s, v + (v > u ? 1u : 0u), u, v, id});
    }
    TrackList& tracks = scratch.tracks;
    tracks.Reset(k);
    ActiveSet& R = scratch.R;
    ActiveSet& L = scratch.L;
    R.Reset(k);
    L.Reset(k);
    std::vector<TrackListEntry*>& entryOf = scratch.entryOf;
    entryOf.assign(k, nullptr);
    for (const TrackEvent& e : events.Sorted()) {
        if (e.u < e.v) {
            if (e.x != e.u) {
                R.Remove(e);
                continue;
            }
            // Below the lowest running track, or sharing it from the same upper point; with
            // nothing running, after the last track. P is the entry numbered d - 1.
            TrackListEntry* P = tracks.Last();
            bool shared = false;
            if (!R.IsEmpty()) {
                const uint32_t m = R.Best();
                shared = R.EventOf(m).u == e.u;
                P = shared ? R.EntryOf(m) : TrackList::Previous(R.EntryOf(m));
            }
            TrackListEntry* taken = shared || (P && P->nActive == 0) ? P : tracks.InsertAfter(P);
            entryOf[e.id] = taken;
            R.Append(e, taken);
        } else if (e.u > e.v) {
            if (e.x != e.v) {
                L.Remove(e);
                continue;
            }
            // Above the highest running track, or sharing it from the same upper point; with
            // nothing running, the first track. P is the entry numbered d.
            TrackListEntry* P = tracks.First();
            bool shared = false;
            if (!L.IsEmpty()) {
                const uint32_t m = L.Best();
                shared = L.EventOf(m).u == e.u;
                P = shared ? L.EntryOf(m) : TrackList::Next(L.EntryOf(m));
            }
            TrackListEntry* taken = shared || (P && P->nActive == 0) ? P : tracks.InsertBefore(P);
            entryOf[e.id] = taken;
            L.Append(e, taken);
        }
    }

    tracks.Number();
    const int count = tracks.Count();
    for (size_t i = 0; i < k; ++i) {
        // A vertical segment keeps what it holds.
        if (!entryOf[i])
            continue;
        const int32_t t = entryOf[i]->track.m_nNumber;
        if (pSegments[i].track != t) {
            pSegments[i].s->m_nTrack = t;
            pSegments[i].track = t;
        }
    }
    return count;
}

}  // namespace
