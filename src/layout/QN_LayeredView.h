// The layered graph of a document as flat arrays, built once for the crossing reduction and
// the horizontal placement and written back once.
//
// Nodes are numbered 0 .. n-1 in node-list order (so level by level). Per level the view
// keeps its nodes in their current order; per node its index in that order, its position,
// and its neighbours (LayoutNeighbours.h) as node numbers, those on the level above first,
// then those on the level below, a neighbour met twice listed twice. A node's level follows
// from its number (the levels' nodes are numbered one level after the other); its width,
// push flags and relation count stand in a table whose first entry, those of a bend node
// at its place, all bend nodes but a few share, so that the view costs about 24 bytes a
// node, 20 while a crossing reduction runs. The passes read and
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
    // When the positions are taken: at once, or (for a crossing reduction, which reads none)
    // at TakePositions, after the passes have freed their own arrays.
    enum class Positions { AtOnce, Later };
    // The view of every level of the document.
    explicit QN_LayeredView(CQuarnelDoc& doc, Positions when = Positions::AtOnce);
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
    int32_t Width(uint32_t v) const { return m_aAttrs[AttrOf(v)].width; }
    int32_t Flags(uint32_t v) const { return m_aAttrs[AttrOf(v)].flags; }
    // In-relations + out-relations of a stratum; -1 for a bend node.
    int32_t RelationCount(uint32_t v) const { return m_aAttrs[AttrOf(v)].relations; }
    // Gives the level compact positions from 1 in its order, each node one cell after the
    // previous one (with the positions taken later: notes that it will have them).
    void CompactLevel(int32_t L);
    // Takes the positions of a view made with Positions::Later: those of the compacted levels
    // from their order, the others' from their nodes. Nothing for a view that has them.
    void TakePositions();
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
    void Build(int32_t nFirst, int32_t nLast, Positions when);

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
    // A node's entry in m_aAttrs, from blocks of 64 nodes: a node off entry 0 has its bit in
    // `other`; such nodes take the entries in node order, a run of equal ones one entry, and
    // `starts` has the bit of each node that takes a new one: the entry is the number of
    // starts up to the node (base: those before the block).
    struct AttrBlock
    {
        uint64_t other;
        uint64_t starts;
        uint32_t base;
    };
    uint32_t AttrOf(uint32_t v) const
    {
        const AttrBlock& b = m_aAttrBlock[v >> 6];
        const uint64_t bit = uint64_t(1) << (v & 63);
        return b.other & bit ? b.base + static_cast<uint32_t>(__builtin_popcountll(b.starts & (bit | (bit - 1)))) : 0;
    }

    std::vector<uint32_t> m_aIndex;
    std::vector<int32_t> m_aPosition;     // empty until TakePositions with Positions::Later
    bool m_bPositionsLater = false;
    std::vector<uint8_t> m_aCompacted;    // meanwhile, per level of the view, 1 once compacted
    std::vector<AttrBlock> m_aAttrBlock;
    std::vector<Attributes> m_aAttrs;     // entry 0: a bend node's (width 0, at its place, no relations)
    std::vector<uint32_t> m_aNeighbourStart;  // node v's neighbours: m_aNeighbour[m_aNeighbourStart[v] .. m_aNeighbourStart[v + 1])
    std::vector<uint32_t> m_aNeighbour;

    // Working arrays of the crossing count.
    std::vector<uint32_t> m_aEntryStart;
    std::vector<uint32_t> m_aEntryLower;
    std::vector<uint32_t> m_aTree;
};
