#pragma once
// A search by position on the levels of the node list, for a batch of placements that would
// otherwise walk long levels once per node.
#include <cstdint>
#include <vector>

#include "model/QNCObject.h"

struct QN_LevelRange;

// While it is on, a level's list entries are also kept in list order in a row of short
// blocks, but only for a level whose positions strictly increase along the list: there the
// last node at or left of a position (what the walk back from the level's last node finds) is
// found by a binary search on the nodes' own positions. A level is read from the list the first
// time it is asked about. Insertion and removal of nodes keep the row; a shift keeps it as it
// is, because a push keeps every level's order and strict increase. Each insertion is checked
// against its list neighbours, and a level where anything does not fit is left to the walk
// until the search forgets. Whoever turns it on promises that nothing but InsertNode,
// ShiftNode, RemoveNode and MoveNode changes the node list, the levels or the positions until
// it is turned off or told to forget.
class QN_LevelSearch
{
public:
    enum class Answer { Unknown, NoNode, Found };

    void Start();
    void Stop();
    bool IsOn() const { return m_bOn; }
    // Every level is read from the list again at its next question.
    void Forget();

    // The last node of level L at or left of p, when the level is kept.
    Answer Find(int32_t L, const QN_LevelRange& range, const QNNodeList& list, int64_t p, QNNodePos& B);
    // After the node at pos was linked into the list on level L.
    void Inserted(int32_t L, QNNodePos pos, const QNNodeList& list);
    // Before the node at pos leaves the list.
    void Removing(int32_t L, QNNodePos pos);

    // Whether the caller is to walk as well and tell CountAnswer whether the walk found the
    // same node (a comparison the tests turn on through QN_Testing).
    bool ComparesWithWalk() const { return m_bCompareWithWalk; }
    void CountAnswer(bool bDiffered)
    {
        ++m_nAnswered;
        m_nDiffered += bDiffered;
    }

private:
    friend class QN_Testing;

    using Block = std::vector<QNNodePos>;
    struct Level
    {
        enum State : uint8_t { Unread, Kept, Walked } state = Unread;
        std::vector<Block> blocks;  // none empty
    };
    struct Place
    {
        size_t block;
        size_t index;
    };
    Level* Kept(int32_t L);
    void Read(Level& level, int32_t L, const QN_LevelRange& range, const QNNodeList& list);
    // The place of the first entry whose node stands right of p (the end when none does).
    static Place UpperBound(const Level& level, int64_t p);
    static void GiveUp(Level& level);

    bool m_bEnabled = true;
    bool m_bOn = false;
    bool m_bCompareWithWalk = false;
    uint64_t m_nAnswered = 0;
    uint64_t m_nDiffered = 0;
    std::vector<Level> m_aLevels;
};

// Turns the search on for its lifetime.
class LevelSearchBatch
{
public:
    explicit LevelSearchBatch(QN_LevelSearch& search) : m_search(search) { m_search.Start(); }
    ~LevelSearchBatch() { m_search.Stop(); }
    LevelSearchBatch(const LevelSearchBatch&) = delete;
    LevelSearchBatch& operator=(const LevelSearchBatch&) = delete;

private:
    QN_LevelSearch& m_search;
};
