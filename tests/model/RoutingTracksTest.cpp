#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <random>

#include "model/QN_Testing.h"
#include "support/DocFixture.h"

namespace {

// Segments of one gap between bend nodes on levels 1 and 2, given as (upper, lower) centres.
// Segments that share a centre share its bend node.
struct Gap : DocFixture
{
    // Kept in creation order, because the expected track lists are compared position by position.
    std::vector<QNCSubRelation*> subs;
    std::map<std::pair<int, int>, QNCDummy*> nodes;

    QNCDummy* At(int level, int position)
    {
        // The lookup adds a null entry for a new place, and the reference lets the new node be
        // stored in it. A second call with the same level and position therefore returns the same
        // node instead of inserting a twin.
        QNCDummy*& d = nodes[{level, position}];
        if (!d) {
            d = new QNCDummy(level, position);
            EXPECT_TRUE(doc.InsertNode(d));
        }
        return d;
    }
    // Enters the segment at both of its end nodes and in the document's list, so that the document
    // can find it, and in subs, through which the tests read the result.
    QNCSubRelation* Segment(int upper, int lower)
    {
        QNCDummy* a = At(1, upper);
        QNCDummy* b = At(2, lower);
        auto* s = new QNCSubRelation(a, b);
        a->m_aSubRelations.push_back(s);
        b->m_aSubRelations.push_back(s);
        doc.SubRelationListAdd(s);
        subs.push_back(s);
        return s;
    }
};

}  // namespace

// Trace of "two right": 5 to 15 starts first and gets track 1. At 10 the second segment starts
// while the first is active, so a new track goes in front of it; the second gets 1 and the first
// moves to 2.
TEST(RoutingTracks, SweepExamples)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> segments;
        std::vector<int> tracks;
        uint32_t count;
    } cases[] = {
        {"one", {{5, 15}}, {1}, 1},
        {"two right", {{5, 15}, {10, 20}}, {2, 1}, 2},
        {"same upper point", {{5, 15}, {5, 25}}, {1, 1}, 1},
        {"two left", {{15, 5}, {20, 10}}, {1, 2}, 2},
        {"right and left", {{5, 15}, {12, 8}}, {2, 1}, 2},
        {"disjoint", {{5, 15}, {20, 30}}, {1, 1}, 1},
    };
    for (const Case& c : cases) {
        Gap g;
        for (auto [u, v] : c.segments)
            g.Segment(u, v);
        g.doc.RecalcLevelTracks(1);
        std::vector<int> tracks;
        for (QNCSubRelation* s : g.subs)
            tracks.push_back(s->m_nTrack);
        EXPECT_EQ(tracks, c.tracks) << c.name;
        EXPECT_EQ(g.doc.m_aTrackCount[1], c.count) << c.name;
        // All levels at once give the same.
        for (QNCSubRelation* s : g.subs)
            s->m_nTrack = 0;
        // The numbers were zeroed first, so an all-levels call that assigned nothing would fail
        // here instead of passing on the earlier results.
        g.doc.RecalcLevelTracks(-1);
        tracks.clear();
        for (QNCSubRelation* s : g.subs)
            tracks.push_back(s->m_nTrack);
        EXPECT_EQ(tracks, c.tracks) << c.name << " (all levels)";
    }
}

// A segment with equal centres takes no track, so it keeps its 7 and adds nothing to the count.
// The slanted one keeps its initial 0 until a call comes that is both switched on and within the
// levels.
TEST(RoutingTracks, VerticalSegmentsAndSwitchedOffRecalculation)
{
    Gap g;
    QNCSubRelation* vertical = g.Segment(10, 10);
    vertical->m_nTrack = 7;
    g.doc.RecalcLevelTracks(1);
    EXPECT_EQ(vertical->m_nTrack, 7);
    EXPECT_EQ(g.doc.m_aTrackCount[1], 0u);

    QNCSubRelation* slanted = g.Segment(5, 15);
    g.doc.m_bAutoRecalcTracks = false;
    g.doc.RecalcLevelTracks(1);
    EXPECT_EQ(slanted->m_nTrack, 0);
    g.doc.m_bAutoRecalcTracks = true;
    g.doc.RecalcLevelTracks(99);  // outside the levels: nothing
    // Only -1 asks for all levels; another negative number is just out of range.
    g.doc.RecalcLevelTracks(-7);
    EXPECT_EQ(slanted->m_nTrack, 0);
    g.doc.RecalcLevelTracks(1);
    EXPECT_EQ(slanted->m_nTrack, 1);
}

namespace {

// The sweep in its plain form, the reference for the fast one: ordered event lists with a linear insert,
// remove, lowest, highest and has-track, and a track list renumbered after every insertion.
// The document's assignment must give the same numbers and count.
struct LiteralSweep
{
    // Each segment gives two events, a start at its left end and an end just past its right end.
    // Comparing x with u or v tells the two apart, and comparing u with v gives the direction.
    struct Event
    {
        int s;
        uint32_t x, u, v;
    };
    // Segments point at an entry instead of holding a number, so a track inserted in the middle
    // also shifts the segments placed earlier.
    struct Entry
    {
        int number = 0;
    };

    std::vector<Entry*> tracks;  // the track list in order
    std::vector<Entry*> trackOf;  // per segment, the entry it follows (or none)

    int TrackOf(int s) const { return trackOf[s] ? trackOf[s]->number : 0; }
    // Restores the rule that an entry's number is its index plus one, on which the lookups and
    // insert positions in Run depend.
    void Renumber()
    {
        for (size_t i = 0; i < tracks.size(); ++i)
            tracks[i]->number = static_cast<int>(i) + 1;
    }
    // The test is not a strict order, so a std::sort with it would not do. A rightward and a
    // leftward segment starting at the same x, such as 5 to 15 and 12 to 5, each go before the
    // other, and the one inserted later comes first.
    static void InsertSorted(std::vector<Event>& list, const Event& e)
    {
        auto it = list.begin();
        for (; it != list.end(); ++it)
            if (it->x > e.x || (it->x == e.x && it->v > e.v) || (it->x == e.x && it->u > e.u))
                break;
        list.insert(it, e);
    }
    // Takes the segment out of the active list only. Its trackOf entry stays, so its final number
    // can still be read at the end.
    static void Remove(std::vector<Event>& list, int s)
    {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->s == s) {
                list.erase(it);
                return;
            }
    }
    // Gives null for an empty list, so callers check that first. Active segments on one track have
    // the same upper point, so it does not matter which of them is returned.
    const Event* Lowest(const std::vector<Event>& list) const
    {
        const Event* best = nullptr;
        for (const Event& e : list)
            if (!best || TrackOf(e.s) < TrackOf(best->s))
                best = &e;
        return best;
    }
    const Event* Highest(const std::vector<Event>& list) const
    {
        const Event* best = nullptr;
        for (const Event& e : list)
            if (!best || TrackOf(e.s) > TrackOf(best->s))
                best = &e;
        return best;
    }
    bool HasTrack(const std::vector<Event>& list, int t) const
    {
        for (const Event& e : list)
            if (TrackOf(e.s) == t)
                return true;
        return false;
    }

    // Segments as (upper centre, lower centre); returns the tracks (0 for vertical ones) and count.
    std::pair<std::vector<int>, int> Run(const std::vector<std::pair<uint32_t, uint32_t>>& segments)
    {
        std::vector<std::unique_ptr<Entry>> storage;
        trackOf.assign(segments.size(), nullptr);
        tracks.clear();
        std::vector<Event> events;
        for (int s = 0; s < static_cast<int>(segments.size()); ++s) {
            auto [u, v] = segments[s];
            // The right end is moved one place on, so a segment starting exactly where another
            // ends still overlaps it: 5 to 15 ends at 16, after a start at 15.
            InsertSorted(events, {s, u + (v < u ? 1u : 0u), u, v});
            InsertSorted(events, {s, v + (v > u ? 1u : 0u), u, v});
        }
        std::vector<Event> R, L;
        // Entries live on the heap, so the raw pointers in tracks and trackOf survive the growth
        // of storage.
        auto newEntry = [&](size_t at) {
            storage.push_back(std::make_unique<Entry>());
            tracks.insert(tracks.begin() + static_cast<std::ptrdiff_t>(at), storage.back().get());
            Renumber();
            return storage.back().get();
        };
        const auto entry = [&](int n) -> Entry* { return n >= 1 && n <= static_cast<int>(tracks.size()) ? tracks[n - 1] : nullptr; };
        for (const Event& e : events) {
            const int c = static_cast<int>(tracks.size());
            if (e.u < e.v) {
                if (e.x != e.u) {
                    Remove(R, e.s);
                    continue;
                }
                // A rightward segment wants the track just before the lowest active rightward one,
                // or the last track if none is active. That is track d - 1: with the lowest at 3,
                // d is 3 and track 2 is wanted. A common upper point raises d by one, which gives
                // the lowest track itself.
                int d = c + 1;
                bool shared = false;
                if (!R.empty()) {
                    const Event* m = Lowest(R);
                    const int t = TrackOf(m->s);
                    if (d > t) {
                        d = t;
                        if (m->u == e.u) {
                            d = t + 1;
                            shared = true;
                        }
                    }
                }
                // A missing or occupied track leads to a new one right behind P, or at the front
                // without P. Number n has index n - 1, so inserting at index n puts the new track
                // after it.
                Entry* P = entry(d - 1);
                if (shared)
                    trackOf[e.s] = P;
                else if (d - 1 == 0 || HasTrack(R, d - 1) || HasTrack(L, d - 1))
                    trackOf[e.s] = newEntry(P ? static_cast<size_t>(P->number) : 0);
                else
                    trackOf[e.s] = P;
                R.push_back(e);
            } else if (e.u > e.v) {
                if (e.x != e.v) {
                    Remove(L, e.s);
                    continue;
                }
                // The mirror image: a leftward segment wants the track just after the highest
                // active leftward one, or track 1 if none is active.
                int d = 0;
                bool shared = false;
                if (!L.empty()) {
                    const Event* m = Highest(L);
                    const int t = TrackOf(m->s);
                    if (t > 0) {
                        d = t;
                        if (m->u == e.u) {
                            d = t - 1;
                            shared = true;
                        }
                    }
                }
                d = d + 1;
                // Here the new track goes before P, or at the end if d is past the last track. In
                // "right and left", 12 to 8 wants track 1, which 5 to 15 holds, so it gets a new
                // track 1 and the other moves to 2.
                Entry* P = entry(d);
                if (shared)
                    trackOf[e.s] = P;
                else if (d > c || HasTrack(R, d) || HasTrack(L, d))
                    trackOf[e.s] = newEntry(P ? static_cast<size_t>(P->number - 1) : tracks.size());
                else
                    trackOf[e.s] = P;
                L.push_back(e);
            }
        }
        std::vector<int> result;
        // Numbers are read only after the last event, since any later insertion may still shift
        // them, and before storage releases the entries.
        for (size_t s = 0; s < segments.size(); ++s)
            result.push_back(TrackOf(static_cast<int>(s)));
        return {result, static_cast<int>(tracks.size())};
    }
};

}  // namespace

// The fast assignment against the literal sweep on many random gaps: few and many segments,
// narrow gaps where centres, upper points and event places coincide often, and wide ones.
TEST(RoutingTracks, FastAssignmentGivesTheLiteralSweepsNumbers)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(20261219);
    for (int round = 0; round < 400; ++round) {
        const int k = 1 + static_cast<int>(random() % (round < 300 ? 40 : 400));
        const uint32_t width = 1 + static_cast<uint32_t>(random() % (round % 3 == 0 ? 8 : 200));
        std::vector<std::pair<uint32_t, uint32_t>> segments;
        std::vector<std::unique_ptr<QNCDummy>> nodes;
        std::vector<std::unique_ptr<QNCSubRelation>> subs;
        std::list<QNCSubRelation*> list;
        for (int i = 0; i < k; ++i) {
            const uint32_t u = static_cast<uint32_t>(random() % width);
            const uint32_t v = random() % 5 == 0 ? u : static_cast<uint32_t>(random() % width);
            segments.emplace_back(u, v);
            // Each segment gets nodes of its own, so a common upper point has to be recognised by
            // its centre, not by node identity.
            nodes.push_back(std::make_unique<QNCDummy>(1, static_cast<int32_t>(u)));
            nodes.push_back(std::make_unique<QNCDummy>(2, static_cast<int32_t>(v)));
            subs.push_back(std::make_unique<QNCSubRelation>(nodes[nodes.size() - 2].get(), nodes.back().get()));
            // The reference reports 0 for vertical segments, while the document leaves their
            // number as it was.
            subs.back()->m_nTrack = 0;
            list.push_back(subs.back().get());
        }
        LiteralSweep literal;
        auto [expected, expectedCount] = literal.Run(segments);
        CQuarnelDoc doc;
        const int count = doc.AssignTracks(list);
        std::vector<int> tracks;
        for (auto& s : subs)
            tracks.push_back(s->m_nTrack);
        ASSERT_EQ(count, expectedCount) << "round " << round;
        ASSERT_EQ(tracks, expected) << "round " << round;
        EXPECT_TRUE(list.empty());
    }
}

// All gaps at once: every gap gets the literal sweep over its own segments, taken in the
// sub-relation list's order, however the list interleaves the gaps; a segment given with its
// lower end first counts from its upper end; segments within one level keep their tracks.
TEST(RoutingTracks, AllGapsAtOnceGiveEachGapTheLiteralSweep)
{
    constexpr int kLevels = 5;
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        DocFixture f;
        ASSERT_GE(f.doc.m_nLevels, kLevels);
        std::map<std::pair<int, int>, QNCDummy*> nodes;
        auto at = [&](int level, int column) {
            QNCDummy*& d = nodes[{level, column}];
            if (!d) {
                // Centres are multiples of 3, and Made has to record the same values. End events
                // then fall on 3k + 1 and never meet a start; the narrow gaps of the previous test
                // cover that meeting.
                d = new QNCDummy(level, 3 * column);
                EXPECT_TRUE(f.doc.InsertNode(d));
            }
            return d;
        };
        struct Made
        {
            QNCSubRelation* s;
            int gap;  // -1 within one level
            uint32_t u, v;
        };
        std::vector<Made> made;
        const int k = 1 + static_cast<int>(random() % 60);
        for (int i = 0; i < k; ++i) {
            const int gap = static_cast<int>(random() % (kLevels - 1));
            const int cu = static_cast<int>(random() % 12);
            const int cv = random() % 6 == 0 ? cu : static_cast<int>(random() % 12);
            const bool flat = random() % 10 == 0;
            QNCDummy* upper = at(gap, cu);
            QNCDummy* lower = at(flat ? gap : gap + 1, cv);
            auto* s = random() % 2 ? new QNCSubRelation(upper, lower) : new QNCSubRelation(lower, upper);
            upper->m_aSubRelations.push_back(s);
            // A flat segment may have the same column at both ends and so a single node, which
            // must list it only once.
            if (lower != upper)
                lower->m_aSubRelations.push_back(s);
            s->m_nTrack = flat ? 9 : 0;
            f.doc.SubRelationListAdd(s);
            made.push_back({s, flat ? -1 : gap, static_cast<uint32_t>(3 * cu), static_cast<uint32_t>(3 * cv)});
        }
        f.doc.RecalcLevelTracks(-1);
        // Goes over gaps without segments too, where the reference gives a count of 0.
        for (int gap = 0; gap < f.doc.m_nLevels; ++gap) {
            std::vector<std::pair<uint32_t, uint32_t>> segments;
            std::vector<int> tracks;
            for (const Made& m : made)
                if (m.gap == gap) {
                    segments.emplace_back(m.u, m.v);
                    tracks.push_back(m.s->m_nTrack);
                }
            LiteralSweep literal;
            auto [expected, expectedCount] = literal.Run(segments);
            ASSERT_EQ(tracks, expected) << "round " << round << " gap " << gap;
            ASSERT_EQ(f.doc.m_aTrackCount[gap], static_cast<uint32_t>(expectedCount)) << "round " << round;
        }
        for (const Made& m : made) {
            if (m.gap < 0) {
                EXPECT_EQ(m.s->m_nTrack, 9);
            }
        }
    }
}

namespace {

// Every segment's track and every gap's count, then the same recomputed from the sub-relation
// list for every gap: the two must agree.
void ExpectTracksAsRecomputedInFull(CQuarnelDoc& doc, const char* step)
{
    auto tracks = [&] {
        std::vector<int32_t> t;
        for (QNCSubRelation* s : doc.m_lstSubRelations)
            t.push_back(s->m_nTrack);
        return t;
    };
    const std::vector<int32_t> kept = tracks();
    const std::vector<uint32_t> counts = doc.m_aTrackCount;
    QN_Testing::SetSkipFreshTracks(doc, false);
    doc.RecalcLevelTracks(-1);
    QN_Testing::SetSkipFreshTracks(doc, true);
    EXPECT_EQ(kept, tracks()) << step;
    EXPECT_EQ(counts, doc.m_aTrackCount) << step;
}

void ExpectListNumbersInListOrder(const CQuarnelDoc& doc, const char* step)
{
    uint32_t nPrev = 0;
    for (const QNCSubRelation* s : doc.m_lstSubRelations) {
        EXPECT_GT(s->m_nListSeq, nPrev) << step;
        nPrev = s->m_nListSeq;
    }
}

void KeptSegmentEdits(uint32_t nFirstSeq)
{
    DocFixture f;
    CQuarnelDoc& doc = f.doc;
    QN_Testing::SetNextSubRelationSeq(doc, nFirstSeq);
    std::vector<QNCStratum*> upper, lower;
    for (int i = 0; i < 4; ++i) {
        upper.push_back(f.Stratum(0, 60 * i, "U" + std::to_string(i)));
        lower.push_back(f.Stratum(4, 60 * i + 20, "L" + std::to_string(i)));
    }
    ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, upper[0], lower[3]));
    // Into the same columns: its bend nodes push the first path's aside.
    ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, upper[3], lower[3]));
    ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, upper[1], lower[0]));
    ExpectTracksAsRecomputedInFull(doc, "paths added");
    ExpectListNumbersInListOrder(doc, "paths added");

    ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, upper[2], lower[1]));
    ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, upper[0], lower[2]));
    ASSERT_TRUE(doc.Undo());
    ExpectTracksAsRecomputedInFull(doc, "creation undone");
    ExpectListNumbersInListOrder(doc, "creation undone");
    ASSERT_TRUE(doc.Redo());
    ExpectTracksAsRecomputedInFull(doc, "creation redone");
    ExpectListNumbersInListOrder(doc, "creation redone");

    ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, upper[3], lower[0]));
    // Bend nodes that land on strata packed on their levels push them aside, with the segments
    // that end on them.
    QNCStratum* target = f.Stratum(4, 300, "T");
    for (int level = 1; level <= 3; ++level) {
        QNCStratum* a = f.Stratum(level, 300, "A" + std::to_string(level));
        QNCStratum* b = f.Stratum(level, 307, "B" + std::to_string(level));
        ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, upper[level - 1], a));
        ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, b, lower[level - 1]));
    }
    ExpectTracksAsRecomputedInFull(doc, "packed levels");
    ExpectListNumbersInListOrder(doc, "packed levels");
    ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, upper[1], lower[2]));
    ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, upper[2], target));
    ExpectTracksAsRecomputedInFull(doc, "strata pushed");
    ExpectListNumbersInListOrder(doc, "strata pushed");
    ASSERT_TRUE(doc.Undo());
    ExpectTracksAsRecomputedInFull(doc, "push undone");
    ExpectListNumbersInListOrder(doc, "push undone");
    // Segments out of the list while the numbers run out come back among those numbered afresh.
    ASSERT_TRUE(doc.DeleteRelation(upper[0]->m_aOutRelations.front()));
    QN_Testing::SetNextSubRelationSeq(doc, UINT32_MAX - 1);
    ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, upper[2], lower[2]));
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    ExpectTracksAsRecomputedInFull(doc, "deletion undone");
    ExpectListNumbersInListOrder(doc, "deletion undone");
}

}  // namespace

// A gap recomputed once keeps its segments; the next edit's changes (paths added at the list's
// tail that renumber the tracks already there, strata pushed aside by bend nodes, a creation
// undone) are applied to them and give what recomputing from the levels gives. Started with
// the segments' list numbers near their end, the edits run through the renumbering from 1,
// and the numbers still follow the list.
TEST(RoutingTracks, KeptSegmentsFollowTheEditsThatTouchThem)
{
    for (const uint32_t nFirstSeq : {1u, UINT32_MAX - 6}) {
        SCOPED_TRACE(nFirstSeq);
        KeptSegmentEdits(nFirstSeq);
    }
}
