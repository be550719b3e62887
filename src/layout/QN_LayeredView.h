// The layered graph of a document as flat arrays, built once for the crossing reduction and
// the horizontal placement and written back once.
//
// Nodes are numbered 0 .. n-1 in node-list order (so level by level). Per level the view
// keeps its nodes in their current order; per node its index in that order, its position,
// and its neighbours (LayoutNeighbours.h) as node numbers, those on the level above first,
// then those on the level below, a neighbour met twice listed twice. A node's level follows
// from its number (the levels' nodes are numbered one level after the other); its width,
// push flags and relation count stand in a table whose first entry, those of a bend node
// at its place, all bend nodes but a few share, so that the view costs about 28 bytes a
// node. The passes read and
// write only these arrays; the document sees the new order and positions when WriteBack
// runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CQuarnelDoc;
class QNCObject;

class QN_LayeredView
{
public:
    // The view of every level of the document.
    explicit QN_LayeredView(CQuarnelDoc& doc);
    // The view of the levels nFirst .. nLast only (neighbours on other levels are left out).
    QN_LayeredView(CQuarnelDoc& doc, int32_t nFirst, int32_t nLast);

    int32_t LevelCount() const { return m_nLevels; }
    size_t NodeCount() const { return m_aIndex.size(); }

    // The nodes of a level in their order; empty for a level outside the view.
    std::span<const uint32_t> Level(int32_t L) const;
    // The nodes of every level of the view in their order, one level after the other.
    std::span<const uint32_t> Orders() const { return m_aOrder; }
    // Gives a level a new order of the same nodes and renumbers them.
    void SetLevelOrder(int32_t L, std::span<const uint32_t> order);

    // The level of node v (a search over the levels: the passes know it).
    int32_t LevelOf(uint32_t v) const;
    uint32_t IndexOf(uint32_t v) const { return m_aIndex[v]; }
    int32_t Width(uint32_t v) const { return m_aAttrs[m_aAttr[v]].width; }
    int32_t Flags(uint32_t v) const { return m_aAttrs[m_aAttr[v]].flags; }
    // In-relations + out-relations of a stratum; -1 for a bend node.
    int32_t RelationCount(uint32_t v) const { return m_aAttrs[m_aAttr[v]].relations; }
    int32_t& Position(uint32_t v) { return m_aPosition[v]; }
    int32_t Position(uint32_t v) const { return m_aPosition[v]; }
    // The positions of a level's nodes, in level order, and their widths and flags alike.
    void LevelPlaces(int32_t L, std::vector<int32_t>& positions, std::vector<int32_t>& widths, std::vector<int32_t>& flags) const;
    void SetLevelPositions(int32_t L, std::span<const int32_t> positions);

    // The neighbours of node v of level L on the given level: those above, those below, or none.
    std::span<const uint32_t> Neighbours(uint32_t v, int32_t L, int32_t nLevel) const
    {
        const uint32_t* const begin = m_aNeighbour.data() + m_aNeighbourStart[v];
        const uint32_t* const end = m_aNeighbour.data() + m_aNeighbourStart[v + 1];
        if (nLevel != L - 1 && nLevel != L + 1)
            return {};
        // The neighbours above are numbered before the level's first node, those below after.
        const uint32_t nLevelStart = m_aLevelStart[static_cast<size_t>(L - m_nFirst)];
        const uint32_t* split = begin;
        while (split != end && *split < nLevelStart)
            ++split;
        return nLevel < L ? std::span<const uint32_t>(begin, split) : std::span<const uint32_t>(split, end);
    }
    std::span<const uint32_t> Neighbours(uint32_t v, int32_t nLevel) const { return Neighbours(v, LevelOf(v), nLevel); }

    // The crossings between the segments joining level L and level L + 1 (CountCrossings.cpp).
    uint64_t CountCrossings(int32_t L);
    // Frees the working arrays of the crossing count.
    void ReleaseCountArrays();

    // Puts the order of every level that changed into the node list and the level index, and
    // every position into its node. Once, at the end: the view takes the document's lists as
    // they were when it was built (node v is the v-th node of the view's levels in the list).
    void WriteBack();

private:
    void Build(int32_t nFirst, int32_t nLast);

    CQuarnelDoc& m_doc;
    int32_t m_nLevels = 0;
    int32_t m_nFirst = 0;             // the levels of the view
    int32_t m_nLast = -1;
    std::vector<uint32_t> m_aLevelStart;  // per level of the view and one more, where its nodes start
    std::vector<uint32_t> m_aOrder;       // the nodes level by level, each level in its order

    struct Attributes
    {
        int32_t width;
        int32_t flags;
        int32_t relations;
    };
    std::vector<uint32_t> m_aIndex;
    std::vector<int32_t> m_aPosition;
    std::vector<uint32_t> m_aAttr;        // per node, its entry in m_aAttrs
    std::vector<Attributes> m_aAttrs;     // entry 0: a bend node's (width 0, at its place, no relations)
    std::vector<uint32_t> m_aNeighbourStart;  // node v's neighbours: m_aNeighbour[m_aNeighbourStart[v] .. m_aNeighbourStart[v + 1])
    std::vector<uint32_t> m_aNeighbour;

    // Working arrays of the crossing count.
    std::vector<uint32_t> m_aEntryStart;
    std::vector<uint32_t> m_aEntryLower;
    std::vector<uint32_t> m_aTree;
};
