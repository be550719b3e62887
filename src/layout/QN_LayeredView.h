// The layered graph of a document as flat arrays, built once for the crossing reduction and
// the horizontal placement and written back once.
//
// Nodes are numbered 0 .. n-1 in node-list order (so level by level). Per level the view
// keeps its nodes in their current order; per node its level, its index in that order, its
// position, width, push flags and relation count, and its neighbours (LayoutNeighbours.h)
// on the level above and on the level below as node numbers, a neighbour met twice listed
// twice. The passes read and write only these arrays; the document sees the new order and
// positions when WriteBack runs.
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
    size_t NodeCount() const { return m_apNode.size(); }

    // The nodes of a level in their order; empty for a level outside the view.
    std::span<const uint32_t> Level(int32_t L) const;
    // Gives a level a new order of the same nodes and renumbers them.
    void SetLevelOrder(int32_t L, std::span<const uint32_t> order);

    int32_t LevelOf(uint32_t v) const { return m_aLevel[v]; }
    uint32_t IndexOf(uint32_t v) const { return m_aIndex[v]; }
    int32_t Width(uint32_t v) const { return m_aWidth[v]; }
    int32_t Flags(uint32_t v) const { return m_aFlags[v]; }
    // In-relations + out-relations of a stratum; -1 for a bend node.
    int32_t RelationCount(uint32_t v) const { return m_aRelations[v]; }
    int32_t& Position(uint32_t v) { return m_aPosition[v]; }
    int32_t Position(uint32_t v) const { return m_aPosition[v]; }
    // The positions of a level's nodes, in level order, and their widths and flags alike.
    void LevelPlaces(int32_t L, std::vector<int32_t>& positions, std::vector<int32_t>& widths, std::vector<int32_t>& flags) const;
    void SetLevelPositions(int32_t L, std::span<const int32_t> positions);

    // The neighbours of v on the given level: those above, those below, or none.
    std::span<const uint32_t> Neighbours(uint32_t v, int32_t nLevel) const
    {
        if (nLevel == m_aLevel[v] - 1)
            return {m_aUpper.data() + m_aUpperStart[v], m_aUpperStart[v + 1] - m_aUpperStart[v]};
        if (nLevel == m_aLevel[v] + 1)
            return {m_aLower.data() + m_aLowerStart[v], m_aLowerStart[v + 1] - m_aLowerStart[v]};
        return {};
    }

    // The crossings between the segments joining level L and level L + 1 (CountCrossings.cpp).
    uint64_t CountCrossings(int32_t L);

    // Puts the order of every level that changed into the node list and the level index, and
    // every position into its node. Once, at the end: the view takes the document's lists as
    // they were when it was built.
    void WriteBack();

private:
    void Build(int32_t nFirst, int32_t nLast);

    CQuarnelDoc& m_doc;
    int32_t m_nLevels = 0;
    int32_t m_nFirst = 0;             // the levels of the view
    int32_t m_nLast = -1;
    std::vector<uint32_t> m_aLevelStart;  // per level of the view, where its nodes start in m_aOrder
    std::vector<uint32_t> m_aOrder;       // the nodes level by level, each level in its order

    std::vector<QNCObject*> m_apNode;
    std::vector<int32_t> m_aLevel;
    std::vector<uint32_t> m_aIndex;
    std::vector<int32_t> m_aPosition;
    std::vector<int32_t> m_aWidth;
    std::vector<int32_t> m_aFlags;
    std::vector<int32_t> m_aRelations;
    std::vector<uint32_t> m_aUpperStart;  // node v's neighbours above: m_aUpper[m_aUpperStart[v] .. m_aUpperStart[v + 1])
    std::vector<uint32_t> m_aUpper;
    std::vector<uint32_t> m_aLowerStart;
    std::vector<uint32_t> m_aLower;

    // Working arrays of the crossing count.
    std::vector<uint32_t> m_aEntryStart;
    std::vector<uint32_t> m_aEntryLower;
    std::vector<uint32_t> m_aTree;
};
