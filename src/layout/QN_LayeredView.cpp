#include "layout/QN_LayeredView.h"

#include <algorithm>

#include "layout/LayoutNeighbours.h"
#include "model/CQuarnelDoc.h"

namespace {

// The numbers of the nodes of the view by their address: open addressing, at most half full,
// filled once per view.
class NodeNumbers
{
public:
    explicit NodeNumbers(size_t n)
    {
        size_t size = 16;
        m_nShift = 60;
        while (size < 2 * n) {
            size *= 2;
            --m_nShift;
        }
        m_nMask = size - 1;
        m_aSlots.assign(size, Slot{nullptr, 0});
    }
    void Add(const QNCObject* p, uint32_t v)
    {
        size_t i = Hash(p);
        while (m_aSlots[i].p)
            i = (i + 1) & m_nMask;
        m_aSlots[i] = Slot{p, v};
    }
    // The node's number, UINT32_MAX when it is not in the view.
    uint32_t Find(const QNCObject* p) const
    {
        if (!p)
            return UINT32_MAX;
        for (size_t i = Hash(p);; i = (i + 1) & m_nMask) {
            if (m_aSlots[i].p == p)
                return m_aSlots[i].v;
            if (!m_aSlots[i].p)
                return UINT32_MAX;
        }
    }

private:
    struct Slot
    {
        const QNCObject* p;
        uint32_t v;
    };
    size_t Hash(const QNCObject* p) const
    {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(p) * 0x9E3779B97F4A7C15ull) >> m_nShift);
    }
    size_t m_nMask;
    unsigned m_nShift;
    std::vector<Slot> m_aSlots;
};

}  // namespace

QN_LayeredView::QN_LayeredView(CQuarnelDoc& doc) : m_doc(doc) { Build(0, doc.m_nLevels - 1); }

QN_LayeredView::QN_LayeredView(CQuarnelDoc& doc, int32_t nFirst, int32_t nLast) : m_doc(doc) { Build(nFirst, nLast); }

void QN_LayeredView::Build(int32_t nFirst, int32_t nLast)
{
    CQuarnelDoc& doc = m_doc;
    m_nLevels = std::max(doc.m_nLevels, 0);
    m_nFirst = std::max(nFirst, 0);
    m_nLast = std::min({nLast, m_nLevels - 1, static_cast<int32_t>(doc.m_aLevelIndex.size()) - 1});
    if (m_nLast < m_nFirst) {
        m_nFirst = 0;
        m_nLast = -1;
    }

    // Three sweeps, each a short loop whose steps do not wait for one another, so that the
    // reads of scattered elements overlap: the nodes level by level with their own fields and
    // their neighbours' addresses; the neighbours' numbers, found by address (the neighbours
    // themselves are not read, and nothing is written into the document); the split into the
    // neighbours above and below.
    m_aLevelStart.clear();
    m_apNode.clear();
    m_aOrder.clear();
    m_aLevel.clear();
    m_aIndex.clear();
    m_aPosition.clear();
    m_aWidth.clear();
    m_aFlags.clear();
    m_aRelations.clear();
    // A view of every level holds every node.
    const size_t nAll = m_nFirst == 0 && m_nLast == m_nLevels - 1 ? doc.m_lstNodes.size() : 0;
    for (auto* a : {&m_aOrder, &m_aIndex})
        a->reserve(nAll);
    for (auto* a : {&m_aLevel, &m_aPosition, &m_aWidth, &m_aFlags, &m_aRelations})
        a->reserve(nAll);
    m_apNode.reserve(nAll);
    std::vector<const QNCObject*> found;
    std::vector<uint32_t> foundStart(1, 0);
    found.reserve(2 * nAll);
    foundStart.reserve(nAll + 1);
    for (int32_t L = m_nFirst; L <= m_nLast; ++L) {
        m_aLevelStart.push_back(static_cast<uint32_t>(m_apNode.size()));
        const QN_LevelRange& range = doc.m_aLevelIndex[L];
        if (range.IsEmpty())
            continue;
        uint32_t k = 0;
        for (QNNodePos it = *range.first;; ++it) {
            QNCObject* p = *it;
            m_aOrder.push_back(static_cast<uint32_t>(m_apNode.size()));
            m_apNode.push_back(p);
            m_aLevel.push_back(L);
            m_aIndex.push_back(k++);
            m_aPosition.push_back(p->m_nPosition);
            m_aWidth.push_back(p->GetWidth());
            m_aFlags.push_back(p->m_nFlags);
            const QNCStratum* s = QN_AsStratum(p);
            m_aRelations.push_back(s ? static_cast<int32_t>(s->m_aInRelations.size() + s->m_aOutRelations.size()) : -1);
            QN_ForEachNeighbour(p, [&](const QNCObject* m) { found.push_back(m); });
            foundStart.push_back(static_cast<uint32_t>(found.size()));
            if (it == *range.last)
                break;
        }
    }
    m_aLevelStart.push_back(static_cast<uint32_t>(m_apNode.size()));
    const size_t n = m_apNode.size();

    NodeNumbers numbers(n);
    for (uint32_t v = 0; v < n; ++v)
        numbers.Add(m_apNode[v], v);
    constexpr uint32_t kNone = UINT32_MAX;
    std::vector<uint32_t> number(found.size());
    for (size_t k = 0; k < found.size(); ++k)
        number[k] = numbers.Find(found[k]);

    m_aUpperStart.assign(1, 0);
    m_aLowerStart.assign(1, 0);
    m_aUpper.clear();
    m_aLower.clear();
    m_aUpper.reserve(found.size());
    m_aLower.reserve(found.size());
    for (uint32_t v = 0; v < n; ++v) {
        for (uint32_t k = foundStart[v]; k < foundStart[v + 1]; ++k) {
            const uint32_t u = number[k];
            if (u == kNone)
                continue;
            if (m_aLevel[u] == m_aLevel[v] - 1)
                m_aUpper.push_back(u);
            else if (m_aLevel[u] == m_aLevel[v] + 1)
                m_aLower.push_back(u);
        }
        m_aUpperStart.push_back(static_cast<uint32_t>(m_aUpper.size()));
        m_aLowerStart.push_back(static_cast<uint32_t>(m_aLower.size()));
    }
}

std::span<const uint32_t> QN_LayeredView::Level(int32_t L) const
{
    if (L < m_nFirst || L > m_nLast)
        return {};
    const uint32_t start = m_aLevelStart[L - m_nFirst];
    return {m_aOrder.data() + start, m_aLevelStart[L - m_nFirst + 1] - start};
}

void QN_LayeredView::SetLevelOrder(int32_t L, std::span<const uint32_t> order)
{
    const uint32_t start = m_aLevelStart[L - m_nFirst];
    for (uint32_t k = 0; k < order.size(); ++k) {
        m_aOrder[start + k] = order[k];
        m_aIndex[order[k]] = k;
    }
}

void QN_LayeredView::LevelPlaces(int32_t L, std::vector<int32_t>& positions, std::vector<int32_t>& widths,
                                 std::vector<int32_t>& flags) const
{
    positions.clear();
    widths.clear();
    flags.clear();
    for (const uint32_t v : Level(L)) {
        positions.push_back(m_aPosition[v]);
        widths.push_back(m_aWidth[v]);
        flags.push_back(m_aFlags[v]);
    }
}

void QN_LayeredView::SetLevelPositions(int32_t L, std::span<const int32_t> positions)
{
    const std::span<const uint32_t> level = Level(L);
    for (size_t k = 0; k < level.size(); ++k)
        m_aPosition[level[k]] = positions[k];
}

void QN_LayeredView::WriteBack()
{
    CQuarnelDoc& doc = m_doc;
    QNNodeList& list = doc.m_lstNodes;
    for (int32_t L = m_nFirst; L <= m_nLast; ++L) {
        const std::span<const uint32_t> level = Level(L);
        // The nodes were numbered in list order: a level whose order is still ascending has
        // not changed.
        if (level.empty() || std::is_sorted(level.begin(), level.end()))
            continue;
        QN_LevelRange& range = doc.m_aLevelIndex[L];
        const QNNodePos after = std::next(*range.last);
        for (const uint32_t v : level)
            list.splice(after, list, *m_apNode[v]->m_posNode);
        range.first = *m_apNode[level.front()]->m_posNode;
        range.last = *m_apNode[level.back()]->m_posNode;
    }
    for (size_t v = 0; v < m_apNode.size(); ++v)
        m_apNode[v]->m_nPosition = m_aPosition[v];
}
