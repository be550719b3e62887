// The nodes of every level as ordered rows in which a node is placed by position in O(log n)
// with the same result as CQuarnelDoc::InsertNode: it lands one cell right of the node before
// it when it would touch it, and the nodes to its right are pushed just as far as ShiftNode
// pushes them. Used where many nodes are placed at once (the layout's paths) on levels whose
// nodes may all be pushed right and none is chained; the node list is written back once.
//
// Each row is a treap in order of position. A node keeps its step (its position minus the
// position of the node before it; for a level's first node, its position) and its gap (the
// free cells beyond the one that must stay free after the node before it), so that a
// position is a prefix sum and a push runs over the touching nodes at no cost: it only eats
// the gaps that follow, the nearest first, found through each subtree's largest gap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "model/QNCObject.h"
#include "model/QN_Treap.h"

class CQuarnelDoc;

class QN_LevelRows
{
public:
    // The rows of the document's node list. False (and no rows) when a row cannot be placed
    // this way: a node list not ordered by level and position, nodes closer than the spacing,
    // a node outside the levels, or a node that may not be pushed right or is chained. Room
    // is made at once for nToAdd nodes to be added.
    bool Build(const CQuarnelDoc& doc, size_t nToAdd = 0);

    // A handle for a bend node (no width) not yet in a row: they are given one after the
    // other, and WriteBack asks for the added nodes by them.
    int AddBendNode();
    // The handle of a node of the node list at Build; -1 for another node.
    int HandleOf(const QNCObject* pNode) const;
    // Places the node of the handle on the level at the position asked for, as InsertNode
    // does; returns its position.
    int64_t Insert(int nHandle, int32_t nLevel, int64_t nPosition);
    int64_t Position(int nHandle) const;
    // The width of the node of the handle at Build; 0 for an added one.
    int32_t Width(int h) const { return static_cast<size_t>(h) < m_oldWidths.size() ? m_oldWidths[h] : 0; }
    // The next node of the handle's row, -1 after the last.
    int Next(int nHandle) const;
    void AddLevels(int32_t nLevels);

    // Writes every node's position and puts the nodes added since Build into the node list
    // in row order; the level index is rebuilt. The rows are emptied (their memory freed
    // before the node list grows). The rows keep no element of an added node: addedNodes
    // puts the node of the k-th AddBendNode into the k-th slot of its span.
    void WriteBack(CQuarnelDoc& doc, const std::function<void(std::span<QNCObject*>)>& addedNodes);

private:
    // 32 bytes a node, the fields a descent reads first. Steps and gaps are differences of
    // positions, which are 32-bit; sums of steps are kept in 64 bits. A node's priority is the
    // sequence's at its handle, its width in m_oldWidths (an added node has none); its element
    // is the handle's node of the node list, or one WriteBack is given.
    struct Node
    {
        int64_t sum;  // the steps of the subtree
        int32_t step;
        int32_t gap;
        int32_t maxGap;  // the largest gap of the subtree
        int left = -1, right = -1, parent = -1;
    };
    static_assert(sizeof(Node) == 32);

    // Whether the node of the handle was added after Build (the node list's own nodes come
    // first).
    bool Added(int h) const { return h >= m_nOld; }

    void Pull(int t);
    int Merge(int a, int b);
    // Puts x in its parent's place in the row of the level.
    void Rotate(int x, int32_t nLevel);
    // The first node with a gap in the subtree, or after the node in its row; -1 for none.
    int FirstGapIn(int t) const;
    int FirstGapAfter(int h) const;
    int Leftmost(int t) const;
    int Rightmost(int t) const;
    void Repull(int t);
    int Add();
    static uint32_t Priority(int h) { return QN_TreapPriorities::At(static_cast<uint64_t>(h)); }
    int64_t Sum(int t) const { return t < 0 ? 0 : m_nodes[t].sum; }
    int32_t MaxGap(int t) const { return t < 0 ? 0 : m_nodes[t].maxGap; }

    std::vector<Node> m_nodes;
    int m_nOld = 0;  // the nodes of the node list at Build
    std::vector<int> m_roots;  // per level, -1 when empty
    std::unordered_map<const QNCObject*, int> m_handles;
    std::vector<int32_t> m_oldWidths;  // the widths of the node list's nodes, by handle
};
