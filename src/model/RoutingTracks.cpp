// Routing tracks: the horizontal lanes in a level gap that orthogonally drawn slanted
// segments run along, assigned by one left-to-right sweep per gap.
#include <algorithm>
#include <map>
#include <vector>

#include "model/CQuarnelDoc.h"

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

struct TrackEvent
{
    QNCSubRelation* s;
    uint32_t x;
    uint32_t u;  // centre of the upper end
    uint32_t v;  // centre of the lower end
};

// The events of one gap in sweep order. An event goes before the first event p with
// p.x > e.x, or p.x = e.x and (p.v > e.v or p.u > e.u). Events of a smaller x always come
// first, so the order is kept per x, and within one x by that insertion rule.
class TrackEventOrder
{
public:
    void InsertSorted(const TrackEvent& e)
    {
        std::vector<TrackEvent>& bucket = m_byX[e.x];
        auto it = std::find_if(bucket.begin(), bucket.end(),
                               [&](const TrackEvent& p) { return p.v > e.v || p.u > e.u; });
        bucket.insert(it, e);
    }
    template <class F>
    void ForEach(F f) const
    {
        for (const auto& [x, bucket] : m_byX)
            for (const TrackEvent& e : bucket)
                f(e);
    }

private:
    std::map<uint32_t, std::vector<TrackEvent>> m_byX;
};

// A set of running segments in the order they started.
class ActiveSet
{
public:
    bool IsEmpty() const { return m_events.empty(); }
    void Append(const TrackEvent& e) { m_events.push_back(e); }
    void Remove(const QNCSubRelation* s)
    {
        auto it = std::find_if(m_events.begin(), m_events.end(), [&](const TrackEvent& e) { return e.s == s; });
        if (it != m_events.end())
            m_events.erase(it);
    }
    // The event with the smallest (largest) track; the first one on a tie.
    const TrackEvent& FindLowestTrack() const
    {
        return *std::min_element(m_events.begin(), m_events.end(), [](const TrackEvent& a, const TrackEvent& b) {
            return a.s->GetTrack() < b.s->GetTrack();
        });
    }
    const TrackEvent& FindHighestTrack() const
    {
        const TrackEvent* best = &m_events.front();
        for (const TrackEvent& e : m_events)
            if (e.s->GetTrack() > best->s->GetTrack())
                best = &e;
        return *best;
    }
    bool HasTrack(int32_t t) const
    {
        return std::any_of(m_events.begin(), m_events.end(), [&](const TrackEvent& e) { return e.s->GetTrack() == t; });
    }

private:
    std::vector<TrackEvent> m_events;
};

// The ordered track list; an entry's number is its place in the list, renumbered after
// every insertion.
class TrackList
{
public:
    int32_t Count() const { return static_cast<int32_t>(m_order.size()); }
    QN_TrackEntry* Numbered(int32_t n) const { return n >= 1 && n <= Count() ? m_order[n - 1] : nullptr; }
    // Inserts a new entry at list index `at` (0: the head) and renumbers.
    QN_TrackEntry* InsertAt(int32_t at)
    {
        m_storage.emplace_back();
        QN_TrackEntry* p = &m_storage.back();
        m_order.insert(m_order.begin() + at, p);
        for (int32_t i = at; i < Count(); ++i)
            m_order[i]->m_nNumber = i + 1;
        return p;
    }

private:
    std::list<QN_TrackEntry> m_storage;
    std::vector<QN_TrackEntry*> m_order;
};

}  // namespace

void CQuarnelDoc::RecalcLevelTracks(int nLevel)
{
    if (!m_bAutoRecalcTracks)
        return;
    if (nLevel == -1) {
        m_aTrackCount.assign(std::max(m_nLevels, 0), 0);
        // One pass sorts every segment into its gap, keeping the list order within a gap.
        std::vector<std::list<QNCSubRelation*>> gaps(m_aTrackCount.size());
        for (QNCSubRelation* s : m_lstSubRelations) {
            const int32_t gap = GapOf(s);
            if (gap >= 0 && gap < m_nLevels)
                gaps[gap].push_back(s);
        }
        for (size_t i = 0; i < gaps.size(); ++i)
            if (!gaps[i].empty())
                m_aTrackCount[i] = static_cast<uint32_t>(AssignTracks(gaps[i]));
        return;
    }
    if (nLevel < 0 || nLevel >= m_nLevels || nLevel >= static_cast<int>(m_aTrackCount.size()))
        return;
    m_aTrackCount[nLevel] = 0;
    // The gap's segments are found from the nodes on its two levels (a bend node lists its
    // segments, a stratum's segments are the ends of its relations' paths) and put into the
    // sub-relation list's order, so that one edit costs what its levels hold, not the diagram.
    std::vector<QNCSubRelation*> found;
    auto take = [&](QNCSubRelation* s) {
        if (s && GapOf(s) == nLevel)
            found.push_back(s);
    };
    for (int32_t level = nLevel; level <= nLevel + 1 && level < m_nLevels; ++level) {
        const QN_LevelRange& range = m_aLevelIndex[level];
        if (range.IsEmpty())
            continue;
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
    std::sort(found.begin(), found.end(),
              [](const QNCSubRelation* a, const QNCSubRelation* b) { return a->m_nListSeq < b->m_nListSeq; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::list<QNCSubRelation*> gap(found.begin(), found.end());
    if (!gap.empty())
        m_aTrackCount[nLevel] = static_cast<uint32_t>(AssignTracks(gap));
}

int CQuarnelDoc::AssignTracks(std::list<QNCSubRelation*>& lstSubRelations)
{
    TrackEventOrder events;
    for (QNCSubRelation* s : lstSubRelations) {
        QN_LevelPoint upper, lower;
        s->GetEndPoints(upper, lower);
        const uint32_t u = static_cast<uint32_t>(upper.centre);
        const uint32_t v = static_cast<uint32_t>(lower.centre);
        events.InsertSorted({s, u + (v < u ? 1u : 0u), u, v});
        events.InsertSorted({s, v + (v > u ? 1u : 0u), u, v});
    }

    TrackList tracks;
    ActiveSet R, L;
    events.ForEach([&](const TrackEvent& e) {
        QNCSubRelation* s = e.s;
        if (e.u < e.v) {
            if (e.x != e.u) {
                R.Remove(s);
                return;
            }
            int32_t d = tracks.Count() + 1;
            bool shared = false;
            if (!R.IsEmpty()) {
                const TrackEvent& m = R.FindLowestTrack();
                const int32_t t = m.s->GetTrack();
                if (d > t) {
                    d = t;
                    if (m.u == e.u) {
                        d = t + 1;
                        shared = true;
                    }
                }
            }
            QN_TrackEntry* P = tracks.Numbered(d - 1);
            if (shared || (d - 1 != 0 && !R.HasTrack(d - 1) && !L.HasTrack(d - 1)))
                s->SetTrack(P);
            else
                s->SetTrack(tracks.InsertAt(P ? P->m_nNumber : 0));
            R.Append(e);
        } else if (e.u > e.v) {
            if (e.x != e.v) {
                L.Remove(s);
                return;
            }
            int32_t d = 0;
            bool shared = false;
            if (!L.IsEmpty()) {
                const TrackEvent& m = L.FindHighestTrack();
                const int32_t t = m.s->GetTrack();
                if (t > 0) {
                    d = t;
                    if (m.u == e.u) {
                        d = t - 1;
                        shared = true;
                    }
                }
            }
            d = d + 1;
            QN_TrackEntry* P = tracks.Numbered(d);
            if (shared || (d <= tracks.Count() && !R.HasTrack(d) && !L.HasTrack(d)))
                s->SetTrack(P);
            else
                s->SetTrack(tracks.InsertAt(P ? P->m_nNumber - 1 : tracks.Count()));
            L.Append(e);
        }
    });

    const int count = tracks.Count();
    while (!lstSubRelations.empty()) {
        QNCSubRelation* s = lstSubRelations.front();
        lstSubRelations.pop_front();
        if (s->m_pTrackNode) {
            s->m_nTrack = s->GetTrack();
            s->SetTrack(nullptr);
        }
    }
    return count;
}
