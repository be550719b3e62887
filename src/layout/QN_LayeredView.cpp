#include "layout/QN_LayeredView.h"

#include <algorithm>

#include "layout/LayoutNeighbours.h"
#include "model/CQuarnelDoc.h"

QN_LayeredView::QN_LayeredView(CQuarnelDoc& doc, Positions when) : m_doc(doc) { Build(0, doc.m_nLevels - 1, when); }

QN_LayeredView::QN_LayeredView(CQuarnelDoc& doc, int32_t nFirst, int32_t nLast) : m_doc(doc)
{
    Build(nFirst, nLast, Positions::AtOnce);
}

void QN_LayeredView::Build(int32_t nFirst, int32_t nLast, Positions when)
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
    // position order), without a map of all nodes by address. Only the elements of the three
    // levels around the one being linked are kept.
    m_aLevelStart.clear();
    m_aOrder.clear();
    m_aIndex.clear();
    m_aPosition.clear();
    m_bPositionsLater = when == Positions::Later;
    m_aCompacted.clear();
    m_aAttrBlock.clear();
    m_aAttrs.assign(1, Attributes{0, QN_NODE_FLAGS_AT_PLACE, -1});
    m_aNeighbourStart.assign(1, 0);
    m_aNeighbour.clear();
    // A view of every level holds every node.
    const size_t nAll = m_nFirst == 0 && m_nLast == m_nLevels - 1 ? doc.m_lstNodes.size() : 0;
    for (auto* a : {&m_aOrder, &m_aIndex})
        a->reserve(nAll);
    m_aAttrBlock.reserve(nAll / 64 + 1);
    if (!m_bPositionsLater)
        m_aPosition.reserve(nAll);
    m_aNeighbourStart.reserve(nAll + 1);
    // A segment between two levels is a neighbour above of one end and below of the other.
    m_aNeighbour.reserve(nAll > 0 ? 2 * doc.m_lstSubRelations.size() : 0);
    if (m_nLast < m_nFirst) {
        m_aLevelStart.push_back(0);
        return;
    }
    m_aLevelStart.reserve(static_cast<size_t>(m_nLast - m_nFirst) + 2);
    if (m_bPositionsLater)
        m_aCompacted.assign(static_cast<size_t>(m_nLast - m_nFirst) + 1, 0);

    // The elements of the level above the one being linked, of that level and of the one
    // below, each from its first node number.
    std::vector<const QNCObject*> above, own, below;
    std::vector<int32_t> positionsAbove, positionsOwn, positionsBelow;  // theirs, alike
    std::vector<uint32_t> lower;  // the neighbours below of the node being linked
    // The nodes of a level are taken from the list first (its entries lie in list order in
    // memory); their elements, scattered, are then read a few nodes after they were asked for.
    constexpr uint32_t kAhead = 8;
    const auto fill = [&](int32_t L, std::vector<const QNCObject*>& nodes, std::vector<int32_t>& positions) {
        const uint32_t first = static_cast<uint32_t>(m_aIndex.size());
        m_aLevelStart.push_back(first);
        nodes.clear();
        positions.clear();
        const QN_LevelRange& range = doc.m_aLevelIndex[L];
        if (range.IsEmpty())
            return;
        for (QNNodePos it = *range.first;; ++it) {
            nodes.push_back(*it);
            if (it == *range.last)
                break;
        }
        const uint32_t n = static_cast<uint32_t>(nodes.size());
        for (uint32_t k = 0; k < std::min(kAhead, n); ++k)
            __builtin_prefetch(nodes[k]);
        for (uint32_t k = 0; k < n; ++k) {
            if (k + kAhead < n)
                __builtin_prefetch(nodes[k + kAhead]);
            const QNCObject* p = nodes[k];
            const uint32_t v = first + k;
            m_aOrder.push_back(v);
            m_aIndex.push_back(k);
            positions.push_back(p->m_nPosition);
            if (!m_bPositionsLater)
                m_aPosition.push_back(p->m_nPosition);
            const QNCStratum* s = QN_AsStratum(p);
            const Attributes attr{p->GetWidth(), p->m_nFlags,
                                  s ? static_cast<int32_t>(s->m_aInRelations.size() + s->m_aOutRelations.size()) : -1};
            const auto same = [&](const Attributes& a) {
                return a.width == attr.width && a.flags == attr.flags && a.relations == attr.relations;
            };
            if (v % 64 == 0)
                m_aAttrBlock.push_back(AttrBlock{0, 0, static_cast<uint32_t>(m_aAttrs.size() - 1)});
            if (!same(m_aAttrs.front())) {
                const uint64_t bit = uint64_t(1) << (v % 64);
                m_aAttrBlock.back().other |= bit;
                if (m_aAttrs.size() == 1 || !same(m_aAttrs.back())) {
                    m_aAttrBlock.back().starts |= bit;
                    m_aAttrs.push_back(attr);
                }
            }
            // The segment array of a bend node, read when the level is linked.
            if (const QNCDummy* d = s ? nullptr : QN_AsDummy(p); d && !d->m_aSubRelations.empty())
                __builtin_prefetch(d->m_aSubRelations.data());
        }
    };
    // The number of node p on level M (whose elements are given), UINT32_MAX when it is not
    // there. Paths seldom cross: the node after the one found last on that level is tried
    // first (hint, its place among the level's nodes).
    const auto find = [&](const QNCObject* p, int32_t M, const std::vector<const QNCObject*>& nodes,
                          const std::vector<int32_t>& positions, uint32_t& hint) -> uint32_t {
        const uint32_t first = m_aLevelStart[static_cast<size_t>(M - m_nFirst)];
        if (++hint < nodes.size() && nodes[hint] == p)
            return first + hint;
        const auto begin = positions.begin();
        auto it = std::lower_bound(begin, positions.end(), p->m_nPosition);
        for (; it != positions.end() && *it == p->m_nPosition; ++it)
            if (nodes[static_cast<size_t>(it - begin)] == p) {
                hint = static_cast<uint32_t>(it - begin);
                return first + hint;
            }
        // A level out of position order (a file may bring one): the level is searched through.
        for (uint32_t k = 0; k < nodes.size(); ++k)
            if (nodes[k] == p) {
                hint = k;
                return first + k;
            }
        return UINT32_MAX;
    };
    // A bend node's segments and their far ends are asked for ahead too, in two steps: the
    // segments when the node is kAhead nodes ahead, their ends when it is kAhead / 2 ahead.
    const auto ask = [&](const QNCObject* p, bool bEnds) {
        const QNCDummy* d = QN_AsDummy(p);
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
        const uint32_t n = static_cast<uint32_t>(own.size());
        uint32_t hintAbove = UINT32_MAX, hintBelow = UINT32_MAX;
        for (uint32_t k = 0; k < n; ++k) {
            if (k + kAhead < n)
                ask(own[k + kAhead], false);
            if (k + kAhead / 2 < n)
                ask(own[k + kAhead / 2], true);
            lower.clear();
            QN_ForEachNeighbour(own[k], [&](const QNCObject* m) {
                const int32_t M = m->m_nLevel;
                if (M != L - 1 && M != L + 1)
                    return;
                if (M < m_nFirst || M > m_nLast)
                    return;
                if (const uint32_t u = M < L ? find(m, M, above, positionsAbove, hintAbove)
                                             : find(m, M, below, positionsBelow, hintBelow);
                    u != UINT32_MAX)
                    (M < L ? m_aNeighbour : lower).push_back(u);
            });
            m_aNeighbour.insert(m_aNeighbour.end(), lower.begin(), lower.end());
            m_aNeighbourStart.push_back(static_cast<uint32_t>(m_aNeighbour.size()));
        }
    };
    fill(m_nFirst, own, positionsOwn);
    for (int32_t L = m_nFirst; L <= m_nLast; ++L) {
        if (L < m_nLast)
            fill(L + 1, below, positionsBelow);
        else
            below.clear();
        link(L);

        above.swap(own);
        own.swap(below);
        positionsAbove.swap(positionsOwn);
        positionsOwn.swap(positionsBelow);
    }
    m_aLevelStart.push_back(static_cast<uint32_t>(m_aIndex.size()));
}

int32_t QN_LayeredView::LevelOf(uint32_t v) const
{
    // The last level that starts at or before v (empty levels start where the next one does).
    const auto it = std::upper_bound(m_aLevelStart.begin(), m_aLevelStart.end() - 1, v);
    return m_nFirst + static_cast<int32_t>(it - m_aLevelStart.begin()) - 1;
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

void QN_LayeredView::CompactLevel(int32_t L)
{
    if (L < m_nFirst || L > m_nLast)
        return;
    if (m_bPositionsLater) {
        m_aCompacted[static_cast<size_t>(L - m_nFirst)] = 1;
        return;
    }
    int64_t pos = 1;
    for (const uint32_t v : Level(L)) {
        m_aPosition[v] = static_cast<int32_t>(pos);
        pos += int64_t(Width(v)) + 1;
    }
}

void QN_LayeredView::TakePositions()
{
    if (!m_bPositionsLater)
        return;
    m_bPositionsLater = false;
    m_aPosition.assign(m_aIndex.size(), 0);
    for (int32_t L = m_nFirst; L <= m_nLast; ++L) {
        if (Level(L).empty())
            continue;
        if (m_aCompacted[static_cast<size_t>(L - m_nFirst)]) {
            CompactLevel(L);
            continue;
        }
        // Never compacted, so still in the order of the node list.
        const QN_LevelRange& range = m_doc.m_aLevelIndex[L];
        uint32_t v = m_aLevelStart[static_cast<size_t>(L - m_nFirst)];
        for (QNNodePos it = *range.first;; ++it) {
            m_aPosition[v++] = (*it)->m_nPosition;
            if (it == *range.last)
                break;
        }
    }
    std::vector<uint8_t>().swap(m_aCompacted);
}

void QN_LayeredView::LevelPlaces(int32_t L, std::vector<int32_t>& positions, std::vector<int32_t>& widths,
                                 std::vector<int32_t>& flags) const
{
    positions.clear();
    widths.clear();
    flags.clear();
    for (const uint32_t v : Level(L)) {
        const Attributes& attr = m_aAttrs[AttrOf(v)];
        positions.push_back(m_aPosition[v]);
        widths.push_back(attr.width);
        flags.push_back(attr.flags);
    }
}

void QN_LayeredView::SetLevelPositions(int32_t L, std::span<const int32_t> positions)
{
    const std::span<const uint32_t> level = Level(L);
    for (size_t k = 0; k < level.size(); ++k)
        m_aPosition[level[k]] = positions[k];
}

void QN_LayeredView::ReleaseCountArrays()
{
    std::vector<uint32_t>().swap(m_aEntryStart);
    std::vector<uint32_t>().swap(m_aEntryLower);
    std::vector<uint32_t>().swap(m_aTree);
}

void QN_LayeredView::WriteBack()
{
    TakePositions();
    CQuarnelDoc& doc = m_doc;
    QNNodeList& list = doc.m_lstNodes;
    // The elements of each level are taken from the list again, in the order they were
    // numbered; they are scattered: each is asked for a few nodes before it is written.
    constexpr size_t kAhead = 8;
    std::vector<QNCObject*> nodes;
    for (int32_t L = m_nFirst; L <= m_nLast; ++L) {
        const std::span<const uint32_t> level = Level(L);
        if (level.empty())
            continue;
        QN_LevelRange& range = doc.m_aLevelIndex[L];
        const uint32_t first = m_aLevelStart[static_cast<size_t>(L - m_nFirst)];
        nodes.clear();
        for (QNNodePos it = *range.first;; ++it) {
            nodes.push_back(*it);
            if (it == *range.last)
                break;
        }
        for (size_t k = 0; k < nodes.size(); ++k) {
            if (k + kAhead < nodes.size())
                __builtin_prefetch(nodes[k + kAhead], 1);
            nodes[k]->m_nPosition = m_aPosition[first + k];
        }
        // The nodes were numbered in list order: a level whose order is still ascending has
        // not changed.
        if (std::is_sorted(level.begin(), level.end()))
            continue;
        const QNNodePos after = std::next(*range.last);
        for (const uint32_t v : level)
            list.splice(after, list, *nodes[v - first]->m_posNode);
        range.first = *nodes[level.front() - first]->m_posNode;
        range.last = *nodes[level.back() - first]->m_posNode;
    }
}
