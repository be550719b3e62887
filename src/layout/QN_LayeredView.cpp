#include "layout/QN_LayeredView.h"

#include <algorithm>

#include "layout/LayoutNeighbours.h"
#include "model/CQuarnelDoc.h"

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

    // The levels are taken in order, each one's own fields one level ahead of its neighbours:
    // a node's neighbours above and below are then in the view already, and each is found by
    // its position among the nodes of its level (the node list keeps a level's nodes in
    // position order), without a map of all nodes by address.
    m_aLevelStart.clear();
    m_apNode.clear();
    m_aOrder.clear();
    m_aLevel.clear();
    m_aIndex.clear();
    m_aPosition.clear();
    m_aWidth.clear();
    m_aFlags.clear();
    m_aRelations.clear();
    m_aUpperStart.assign(1, 0);
    m_aLowerStart.assign(1, 0);
    m_aUpper.clear();
    m_aLower.clear();
    // A view of every level holds every node.
    const size_t nAll = m_nFirst == 0 && m_nLast == m_nLevels - 1 ? doc.m_lstNodes.size() : 0;
    for (auto* a : {&m_aOrder, &m_aIndex, &m_aUpperStart, &m_aLowerStart})
        a->reserve(nAll + 1);
    for (auto* a : {&m_aLevel, &m_aPosition, &m_aWidth, &m_aFlags, &m_aRelations})
        a->reserve(nAll);
    m_apNode.reserve(nAll);
    // A segment between two levels is a neighbour above of one end and below of the other.
    const size_t nSegments = nAll > 0 ? doc.m_lstSubRelations.size() : 0;
    m_aUpper.reserve(nSegments);
    m_aLower.reserve(nSegments);
    if (m_nLast < m_nFirst) {
        m_aLevelStart.push_back(0);
        return;
    }
    m_aLevelStart.reserve(static_cast<size_t>(m_nLast - m_nFirst) + 2);

    // The nodes of a level are taken from the list first (its entries lie in list order in
    // memory); their elements, scattered, are then read a few nodes after they were asked for.
    constexpr uint32_t kAhead = 8;
    const auto fill = [&](int32_t L) {
        const uint32_t first = static_cast<uint32_t>(m_apNode.size());
        m_aLevelStart.push_back(first);
        const QN_LevelRange& range = doc.m_aLevelIndex[L];
        if (range.IsEmpty())
            return;
        for (QNNodePos it = *range.first;; ++it) {
            m_apNode.push_back(*it);
            if (it == *range.last)
                break;
        }
        const uint32_t last = static_cast<uint32_t>(m_apNode.size());
        for (uint32_t v = first; v < std::min(first + kAhead, last); ++v)
            __builtin_prefetch(m_apNode[v]);
        for (uint32_t v = first; v < last; ++v) {
            if (v + kAhead < last)
                __builtin_prefetch(m_apNode[v + kAhead]);
            const QNCObject* p = m_apNode[v];
            m_aOrder.push_back(v);
            m_aLevel.push_back(L);
            m_aIndex.push_back(v - first);
            m_aPosition.push_back(p->m_nPosition);
            m_aWidth.push_back(p->GetWidth());
            m_aFlags.push_back(p->m_nFlags);
            const QNCStratum* s = QN_AsStratum(p);
            m_aRelations.push_back(s ? static_cast<int32_t>(s->m_aInRelations.size() + s->m_aOutRelations.size()) : -1);
            // The segment array of a bend node, read when the level is linked.
            if (const QNCDummy* d = s ? nullptr : QN_AsDummy(p); d && !d->m_aSubRelations.empty())
                __builtin_prefetch(d->m_aSubRelations.data());
        }
    };
    // The number of node p on level L of the view, UINT32_MAX when it is not there.
    const auto find = [&](const QNCObject* p, int32_t L) -> uint32_t {
        const size_t i = static_cast<size_t>(L - m_nFirst);
        const uint32_t first = m_aLevelStart[i];
        // The level below the one being linked is the last one filled so far.
        const uint32_t last = i + 1 < m_aLevelStart.size() ? m_aLevelStart[i + 1] : static_cast<uint32_t>(m_apNode.size());
        const auto begin = m_aPosition.begin();
        auto it = std::lower_bound(begin + first, begin + last, p->m_nPosition);
        for (; it != begin + last && *it == p->m_nPosition; ++it)
            if (m_apNode[static_cast<size_t>(it - begin)] == p)
                return static_cast<uint32_t>(it - begin);
        // A level out of position order (a file may bring one): the level is searched through.
        for (uint32_t v = first; v < last; ++v)
            if (m_apNode[v] == p)
                return v;
        return UINT32_MAX;
    };
    // A bend node's segments and their far ends are asked for ahead too, in two steps: the
    // segments when the node is kAhead nodes ahead, their ends when it is kAhead / 2 ahead.
    const auto ask = [&](uint32_t v, bool bEnds) {
        const QNCDummy* d = QN_AsDummy(m_apNode[v]);
        if (!d)
            return;
        for (const QNCSubRelation* sr : d->m_aSubRelations) {
            if (!bEnds)
                __builtin_prefetch(sr);
            else if (const QNCObject* n = sr->m_pEndA == d ? sr->m_pEndB : sr->m_pEndA)
                __builtin_prefetch(n);
        }
    };
    const auto link = [&](int32_t L) {
        const size_t i = static_cast<size_t>(L - m_nFirst);
        const uint32_t first = m_aLevelStart[i];
        const uint32_t last = i + 1 < m_aLevelStart.size() ? m_aLevelStart[i + 1] : static_cast<uint32_t>(m_apNode.size());
        for (uint32_t v = first; v < last; ++v) {
            if (v + kAhead < last)
                ask(v + kAhead, false);
            if (v + kAhead / 2 < last)
                ask(v + kAhead / 2, true);
            QN_ForEachNeighbour(m_apNode[v], [&](const QNCObject* m) {
                const int32_t M = m->m_nLevel;
                if (M != L - 1 && M != L + 1)
                    return;
                if (M < m_nFirst || M > m_nLast)
                    return;
                if (const uint32_t u = find(m, M); u != UINT32_MAX)
                    (M < L ? m_aUpper : m_aLower).push_back(u);
            });
            m_aUpperStart.push_back(static_cast<uint32_t>(m_aUpper.size()));
            m_aLowerStart.push_back(static_cast<uint32_t>(m_aLower.size()));
        }
    };
    fill(m_nFirst);
    for (int32_t L = m_nFirst; L <= m_nLast; ++L) {
        if (L < m_nLast)
            fill(L + 1);
        link(L);
    }
    m_aLevelStart.push_back(static_cast<uint32_t>(m_apNode.size()));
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
    // The elements are scattered: each is asked for a few nodes before it is read or written.
    constexpr size_t kAhead = 8;
    for (int32_t L = m_nFirst; L <= m_nLast; ++L) {
        const std::span<const uint32_t> level = Level(L);
        // The nodes were numbered in list order: a level whose order is still ascending has
        // not changed.
        if (level.empty() || std::is_sorted(level.begin(), level.end()))
            continue;
        QN_LevelRange& range = doc.m_aLevelIndex[L];
        const QNNodePos after = std::next(*range.last);
        for (size_t k = 0; k < level.size(); ++k) {
            if (k + kAhead < level.size())
                __builtin_prefetch(m_apNode[level[k + kAhead]]);
            list.splice(after, list, *m_apNode[level[k]]->m_posNode);
        }
        range.first = *m_apNode[level.front()]->m_posNode;
        range.last = *m_apNode[level.back()]->m_posNode;
    }
    for (size_t v = 0; v < m_apNode.size(); ++v) {
        if (v + kAhead < m_apNode.size())
            __builtin_prefetch(m_apNode[v + kAhead], 1);
        m_apNode[v]->m_nPosition = m_aPosition[v];
    }
}
