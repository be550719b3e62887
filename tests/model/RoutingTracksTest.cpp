#include <gtest/gtest.h>

#include <map>

#include "support/DocFixture.h"

namespace {

// Segments of one gap between bend nodes on levels 1 and 2, given as (upper, lower) centres.
// Segments that share a centre share its bend node.
struct Gap : DocFixture
{
    std::vector<QNCSubRelation*> subs;
    std::map<std::pair<int, int>, QNCDummy*> nodes;

    QNCDummy* At(int level, int position)
    {
        QNCDummy*& d = nodes[{level, position}];
        if (!d) {
            d = new QNCDummy(level, position);
            EXPECT_TRUE(doc.InsertNode(d));
        }
        return d;
    }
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
        g.doc.RecalcLevelTracks(-1);
        tracks.clear();
        for (QNCSubRelation* s : g.subs)
            tracks.push_back(s->m_nTrack);
        EXPECT_EQ(tracks, c.tracks) << c.name << " (all levels)";
    }
}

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
    g.doc.RecalcLevelTracks(-7);
    EXPECT_EQ(slanted->m_nTrack, 0);
    g.doc.RecalcLevelTracks(1);
    EXPECT_EQ(slanted->m_nTrack, 1);
}
