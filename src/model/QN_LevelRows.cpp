#include "model/QN_LevelRows.h"

#include <algorithm>
#include <stdexcept>

#include "model/CQuarnelDoc.h"

bool QN_LevelRows::Build(const CQuarnelDoc& doc, size_t nToAdd)
{
    m_nodes.clear();
    m_nOld = 0;
    m_handles.clear();
    m_oldWidths.clear();
    m_roots.assign(static_cast<size_t>(std::max(doc.m_nLevels, 0)), -1);
    m_nodes.reserve(doc.m_lstNodes.size() + nToAdd);
    m_handles.reserve(doc.m_lstNodes.size());
    m_oldWidths.reserve(doc.m_lstNodes.size());
    const QNCObject* pPrevious = nullptr;
    for (QNCObject* p : doc.m_lstNodes) {
        if (p->m_nLevel < 0 || p->m_nLevel >= doc.m_nLevels || !(p->m_nFlags & QN_NODE_PUSH_RIGHT) ||
            (p->m_nFlags & QN_NODE_CHAINED))
            return false;
        const bool bSameLevel = pPrevious && pPrevious->m_nLevel == p->m_nLevel;
        if (pPrevious && pPrevious->m_nLevel > p->m_nLevel)
            return false;
        const int64_t nPreviousPosition = bSameLevel ? pPrevious->m_nPosition : 0;
        const int64_t nGap = bSameLevel ? int64_t(p->m_nPosition) - pPrevious->m_nPosition - pPrevious->GetWidth() - 1 : 0;
        if (nGap < 0)
            return false;
        const int64_t nStep = int64_t(p->m_nPosition) - nPreviousPosition;
        if (nStep > INT32_MAX || nGap > INT32_MAX)
            return false;
        const int h = Add();
        m_oldWidths.push_back(p->GetWidth());
        m_handles.emplace(p, h);
        m_nodes[h].step = static_cast<int32_t>(nStep);
        m_nodes[h].gap = static_cast<int32_t>(nGap);
        Pull(h);
        int& root = m_roots[p->m_nLevel];
        root = Merge(root, h);
        m_nodes[root].parent = -1;
        pPrevious = p;
    }
    m_nOld = static_cast<int>(m_nodes.size());
    return true;
}

int QN_LevelRows::Add()
{
    m_nodes.push_back(Node{});
    return static_cast<int>(m_nodes.size()) - 1;
}

int QN_LevelRows::AddBendNode()
{
    return Add();
}

int QN_LevelRows::HandleOf(const QNCObject* pNode) const
{
    auto it = m_handles.find(pNode);
    return it == m_handles.end() ? -1 : it->second;
}

void QN_LevelRows::AddLevels(int32_t nLevels)
{
    if (nLevels > static_cast<int32_t>(m_roots.size()))
        m_roots.resize(static_cast<size_t>(nLevels), -1);
}

void QN_LevelRows::Pull(int t)
{
    Node& n = m_nodes[t];
    n.sum = n.step + Sum(n.left) + Sum(n.right);
    n.maxGap = std::max({n.gap, MaxGap(n.left), MaxGap(n.right)});
    if (n.left >= 0)
        m_nodes[n.left].parent = t;
    if (n.right >= 0)
        m_nodes[n.right].parent = t;
}

int QN_LevelRows::Merge(int a, int b)
{
    return QN_TreapMerge(m_nodes, a, b, [this](int t) { Pull(t); }, Priority);
}

int QN_LevelRows::Leftmost(int t) const
{
    while (m_nodes[t].left >= 0)
        t = m_nodes[t].left;
    return t;
}

int QN_LevelRows::Rightmost(int t) const
{
    while (m_nodes[t].right >= 0)
        t = m_nodes[t].right;
    return t;
}

void QN_LevelRows::Repull(int t)
{
    // The tree's shape is settled here: only the sums and largest gaps change on the way up.
    for (; t >= 0; t = m_nodes[t].parent) {
        Node& n = m_nodes[t];
        int64_t sum = n.step;
        int32_t maxGap = n.gap;
        if (n.left >= 0) {
            sum += m_nodes[n.left].sum;
            maxGap = std::max(maxGap, m_nodes[n.left].maxGap);
        }
        if (n.right >= 0) {
            sum += m_nodes[n.right].sum;
            maxGap = std::max(maxGap, m_nodes[n.right].maxGap);
        }
        n.sum = sum;
        n.maxGap = maxGap;
    }
}

int QN_LevelRows::FirstGapIn(int t) const
{
    if (MaxGap(t) <= 0)
        return -1;
    for (;;) {
        const Node& n = m_nodes[t];
        if (MaxGap(n.left) > 0)
            t = n.left;
        else if (n.gap > 0)
            return t;
        else
            t = n.right;
    }
}

int QN_LevelRows::FirstGapAfter(int h) const
{
    if (const int t = FirstGapIn(m_nodes[h].right); t >= 0)
        return t;
    for (int x = h, p = m_nodes[h].parent; p >= 0; x = p, p = m_nodes[p].parent) {
        if (m_nodes[p].left != x)
            continue;
        if (m_nodes[p].gap > 0)
            return p;
        if (const int t = FirstGapIn(m_nodes[p].right); t >= 0)
            return t;
    }
    return -1;
}

void QN_LevelRows::Rotate(int x, int32_t nLevel)
{
    // x takes its parent's place; the parent becomes its child on the other side.
    const int p = m_nodes[x].parent;
    const int g = m_nodes[p].parent;
    if (m_nodes[p].left == x) {
        m_nodes[p].left = m_nodes[x].right;
        m_nodes[x].right = p;
    } else {
        m_nodes[p].right = m_nodes[x].left;
        m_nodes[x].left = p;
    }
    m_nodes[x].parent = g;
    if (g < 0)
        m_roots[nLevel] = x;
    else if (m_nodes[g].left == p)
        m_nodes[g].left = x;
    else
        m_nodes[g].right = x;
    Pull(p);
    Pull(x);
}

int64_t QN_LevelRows::Insert(int h, int32_t nLevel, int64_t p)
{
    // B, the last node at or left of p, its position and right end d; R, the node after it.
    int B = -1;
    int64_t nB = 0;
    int64_t nOffset = 0;  // the position the subtree's positions count from
    for (int t = m_roots[nLevel]; t >= 0;) {
        const Node& n = m_nodes[t];
        const int64_t nHere = nOffset + Sum(n.left) + n.step;
        if (nHere <= p) {
            B = t;
            nB = nHere;
            nOffset = nHere;
            t = n.right;
        } else {
            t = n.left;
        }
    }
    const int R = B >= 0 ? Next(B) : (m_roots[nLevel] >= 0 ? Leftmost(m_roots[nLevel]) : -1);
    const int64_t d = B >= 0 ? nB + Width(B) : 0;
    const int64_t q = d >= p ? d + 1 : p;
    Node& n = m_nodes[h];
    const int32_t nWidth = Width(h);
    n.left = n.right = n.parent = -1;
    n.step = static_cast<int32_t>(q - nB);
    n.gap = B >= 0 ? static_cast<int32_t>(q - d - 1) : 0;
    Pull(h);

    if (R >= 0) {
        // R now follows the new node: pushed when it stands too close, its step and gap
        // counted from the new node; a push goes on through the gaps that follow.
        Node& r = m_nodes[R];
        const int64_t nR = nB + r.step;
        int64_t nPush = q + nWidth + 1 - nR;
        if (nPush > 0) {
            r.step = nWidth + 1;
            r.gap = 0;
        } else {
            r.step = static_cast<int32_t>(nR - q);
            r.gap = r.step - nWidth - 1;
        }
        Repull(R);
        // The touching nodes before the first gap move with the push; the first gap takes as
        // much of it as it can, and what is left goes on to the next gap.
        for (int g = R; nPush > 0 && (g = FirstGapAfter(g)) >= 0;) {
            Node& m = m_nodes[g];
            const int32_t nTaken = static_cast<int32_t>(std::min<int64_t>(m.gap, nPush));
            m.gap -= nTaken;
            m.step -= nTaken;
            nPush -= nTaken;
            Repull(g);
        }
    }
    // The new node goes in just after B: as B's right child when B has none, otherwise as the
    // left child of R, the first node of B's right subtree (or of the row when there is no B),
    // which has none.
    if (B >= 0 && m_nodes[B].right < 0) {
        m_nodes[B].right = h;
        m_nodes[h].parent = B;
    } else if (R >= 0) {
        m_nodes[R].left = h;
        m_nodes[h].parent = R;
    } else {
        m_roots[nLevel] = h;
    }
    while (m_nodes[h].parent >= 0 && Priority(m_nodes[h].parent) < Priority(h))
        Rotate(h, nLevel);
    Repull(h);
    return q;
}

int64_t QN_LevelRows::Position(int h) const
{
    int64_t s = int64_t(m_nodes[h].step) + Sum(m_nodes[h].left);
    for (int x = h, p = m_nodes[h].parent; p >= 0; x = p, p = m_nodes[p].parent)
        if (m_nodes[p].right == x)
            s += m_nodes[p].step + Sum(m_nodes[p].left);
    return s;
}

int QN_LevelRows::Next(int h) const
{
    if (m_nodes[h].right >= 0)
        return Leftmost(m_nodes[h].right);
    for (int x = h, p = m_nodes[h].parent; p >= 0; x = p, p = m_nodes[p].parent)
        if (m_nodes[p].left == x)
            return p;
    return -1;
}

void QN_LevelRows::WriteBack(CQuarnelDoc& doc, const std::function<void(std::span<QNCObject*>)>& addedNodes)
{
    // The handles in row order and their positions are noted first (8 bytes a node), then the
    // rows go: the elements by handle (8 bytes more) and the node list's new entries come
    // after them.
    // Each note is reserved above 32 MB: the allocator then maps it by itself and gives it
    // back whole, where freeing a smaller mapped block would have it keep every later block
    // up to that size (the untouched part of the reservation takes no memory).
    const auto reserve = [](auto& v, size_t n) {
        v.reserve(std::max(n, (size_t(32) << 20) / sizeof(v[0]) + 1));
    };
    const size_t nNodes = m_nodes.size();
    const int nOld = m_nOld;
    std::vector<int> order;
    std::vector<int32_t> positions;
    reserve(order, nNodes);
    reserve(positions, nNodes);
    {
        std::vector<int> path;  // the nodes whose left subtree the in-order walk is in
        for (int root : m_roots) {
            int64_t nPosition = 0;
            for (int t = root; t >= 0 || !path.empty();) {
                if (t >= 0) {
                    path.push_back(t);
                    t = m_nodes[t].left;
                    continue;
                }
                const int h = path.back();
                path.pop_back();
                t = m_nodes[h].right;
                nPosition += m_nodes[h].step;
                order.push_back(h);
                positions.push_back(static_cast<int32_t>(nPosition));
            }
        }
    }
    *this = QN_LevelRows();
    std::vector<QNCObject*> nodes;  // by handle
    reserve(nodes, nNodes);
    for (QNCObject* p : doc.m_lstNodes)
        if (nodes.size() < static_cast<size_t>(nOld))
            nodes.push_back(p);
    nodes.resize(nNodes, nullptr);
    addedNodes(std::span<QNCObject*>(nodes).subspan(static_cast<size_t>(nOld)));
    if (order.size() != nNodes || std::find(nodes.begin(), nodes.end(), nullptr) != nodes.end())
        throw std::logic_error("level rows: a handle without its node");
    // The elements, scattered, are asked for a few nodes before they are written.
    constexpr size_t kAhead = 8;
    for (size_t k = 0; k < nNodes; ++k) {
        if (k + kAhead < nNodes)
            __builtin_prefetch(nodes[static_cast<size_t>(order[k + kAhead])], 1);
        nodes[static_cast<size_t>(order[k])]->m_nPosition = positions[k];
    }
    std::vector<int32_t>().swap(positions);
    // The nodes already in the list keep their order; every added node goes in before the
    // first old node that follows it in row order.
    auto cursor = doc.m_lstNodes.begin();
    for (size_t k = 0; k < nNodes; ++k) {
        if (k + kAhead < nNodes && order[k + kAhead] >= nOld)
            __builtin_prefetch(nodes[static_cast<size_t>(order[k + kAhead])], 1);
        if (order[k] >= nOld)
            doc.NodeListInsert(cursor, nodes[static_cast<size_t>(order[k])]);
        else
            ++cursor;
    }
    std::vector<int>().swap(order);
    std::vector<QNCObject*>().swap(nodes);
    doc.RebuildLevelIndex();
}
