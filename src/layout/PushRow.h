// One level's nodes during the horizontal placement, in their order: positions, widths, push
// flags and the nodes fixed so far. A shift moves a node as far as it may go and pushes its
// neighbours out of the way where they may move (Alg_Sugiyama::ShiftObject's rule).
//
// On a well-formed level (positions from 1, widths not negative, at least one free cell
// between neighbours) a push is worked out without walking the level: with S(j) the cells
// the nodes before j take (width + 1 each), the compressed place q(j) = position(j) - S(j)
// never decreases along the level, and a push to the right by a from node i sets q to
// q(i) + a from i up to the first node already at least that far right; the push can go as
// far as the first node to the right that may not move (fixed, or without the flag), which
// is q(block) - q(i). A push to the left likewise, with position 1 of the first node as a
// wall (q >= 1). q is kept as runs of equal values whose starts are a QN_IndexSet, and the
// nodes that stop a push in each direction are another, so a shift costs O(log n) amortised
// whatever the number of nodes it pushes.
//
// Levels that are not well formed (only a damaged file gives them) take the node-by-node
// walk that the rule describes. In both forms no push takes the level's last node beyond the
// bound of positions (model/QN_Bounds.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "layout/IndexSet.h"

class QN_PushRow
{
public:
    // Loads a level of n nodes, none fixed. bNodeByNode forces the node-by-node walk (the
    // reference the run form is compared with).
    void Load(const int32_t* positions, const int32_t* widths, const int32_t* flags, size_t n, bool bNodeByNode = false);

    // Moves node i by d cells (positive to the right); returns the shift achieved, 0 when it
    // did not move.
    int32_t Shift(size_t i, int32_t d);
    // From now on node i is not pushed.
    void Fix(size_t i);

    int64_t Position(size_t i) const;
    // The positions of the nodes, in order.
    void Store(int32_t* positions) const;

    bool ByRuns() const { return m_bRuns; }

private:
    int64_t Q(size_t i) const { return m_aQ[m_runs.Prev(i)]; }
    int64_t PushRight(size_t i, int64_t d);
    int64_t PushLeft(size_t i, int64_t d);
    int64_t ShiftNodeByNode(size_t i, int64_t d);

    size_t m_n = 0;
    bool m_bRuns = false;
    std::vector<int32_t> m_aFlags;

    // The run form.
    std::vector<int64_t> m_aCells;  // S(j): the cells the nodes before j take
    std::vector<int64_t> m_aQ;      // q at the start of each run
    int64_t m_nWallQ = 0;           // the last node's q at the bound of positions
    QN_IndexSet m_runs;             // where the runs of equal q start
    QN_IndexSet m_stopRight;        // fixed nodes and nodes without the right flag
    QN_IndexSet m_stopLeft;         // fixed nodes and nodes without the left flag

    // The node-by-node form.
    std::vector<int64_t> m_aPosition;
    std::vector<int32_t> m_aWidth;
    std::vector<uint8_t> m_aFixed;
};
