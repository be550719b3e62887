#include "model/QN_LevelRows.h"

#include <algorithm>

#include "model/CQuarnelDoc.h"

bool QN_LevelRows::Build(const CQuarnelDoc& doc)
{
    m_nodes.clear();
    m_handles.clear();
    m_roots.assign(static_cast<size_t>(std::max(doc.m_nLevels, 0)), -1);
    m_nodes.reserve(doc.m_lstNodes.size());
    m_handles.reserve(doc.m_lstNodes.size());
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
        const int h = Add(p);
        m_nodes[h].bAdded = false;
        m_handles.emplace(p, h);
        m_nodes[h].step = p->m_nPosition - nPreviousPosition;
        m_nodes[h].gap = nGap;
        Pull(h);
        int& root = m_roots[p->m_nLevel];
        root = Merge(root, h);
        m_nodes[root].parent = -1;
        pPrevious = p;
    }
    return true;
}

int QN_LevelRows::Add(QNCObject* pNode)
{
    // splitmix64 priorities: the same trees on every run.
    uint64_t z = (m_nRandom += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    Node n{};
    n.pObject = pNode;
    n.priority = z ^ (z >> 31);
    n.width = pNode->GetWidth();
    n.bAdded = true;
    m_nodes.push_back(n);
    return static_cast<int>(m_nodes.size()) - 1;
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
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    if (m_nodes[a].priority > m_nodes[b].priority) {
        m_nodes[a].right = Merge(m_nodes[a].right, b);
        Pull(a);
        return a;
    }
    m_nodes[b].left = Merge(a, m_nodes[b].left);
    Pull(b);
    return b;
}

void QN_LevelRows::SplitAt(int t, int64_t nOffset, int64_t nPosition, int& l, int& r)
{
    if (t < 0) {
        l = r = -1;
        return;
    }
    Node& n = m_nodes[t];
    const int64_t nHere = nOffset + Sum(n.left) + n.step;
    if (nHere <= nPosition) {
        int rl, rr;
        SplitAt(n.right, nHere, nPosition, rl, rr);
        m_nodes[t].right = rl;
        Pull(t);
        l = t;
        r = rr;
    } else {
        int ll, lr;
        SplitAt(n.left, nOffset, nPosition, ll, lr);
        m_nodes[t].left = lr;
        Pull(t);
        l = ll;
        r = t;
    }
}

void QN_LevelRows::SplitFirst(int t, int& first, int& rest)
{
    if (m_nodes[t].left < 0) {
        first = t;
        rest = m_nodes[t].right;
        m_nodes[t].right = -1;
        Pull(t);
        return;
    }
    int restLeft;
    SplitFirst(m_nodes[t].left, first, restLeft);
    m_nodes[t].left = restLeft;
    Pull(t);
    rest = t;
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

int QN_LevelRows::Root(int t) const
{
    while (m_nodes[t].parent >= 0)
        t = m_nodes[t].parent;
    return t;
}

void QN_LevelRows::Repull(int t)
{
    for (; t >= 0; t = m_nodes[t].parent)
        Pull(t);
}

void QN_LevelRows::EatGaps(int t, int64_t nPush)
{
    // The touching nodes before the first gap move with the push; the first gap takes as
    // much of it as it can, and what is left goes on to the next gap.
    while (t >= 0 && nPush > 0 && MaxGap(t) > 0) {
        int x = t;
        for (;;) {
            const Node& n = m_nodes[x];
            if (MaxGap(n.left) > 0)
                x = n.left;
            else if (n.gap > 0)
                break;
            else
                x = n.right;
        }
        Node& n = m_nodes[x];
        const int64_t nTaken = std::min(n.gap, nPush);
        n.gap -= nTaken;
        n.step -= nTaken;
        nPush -= nTaken;
        Repull(x);
    }
}

int64_t QN_LevelRows::Insert(int h, int32_t nLevel, int64_t p)
{
    int& root = m_roots[nLevel];
    int left, right;
    SplitAt(root, 0, p, left, right);
    // B, the last node at or left of p, and d its right end.
    const int B = left >= 0 ? Rightmost(left) : -1;
    const int64_t nB = Sum(left);
    const int64_t d = B >= 0 ? nB + m_nodes[B].width : 0;
    const int64_t q = d >= p ? d + 1 : p;
    Node& n = m_nodes[h];
    n.left = n.right = n.parent = -1;
    n.step = q - nB;
    n.gap = B >= 0 ? q - d - 1 : 0;
    Pull(h);
    if (right >= 0) {
        int R, rest;
        SplitFirst(right, R, rest);
        if (rest >= 0)
            m_nodes[rest].parent = -1;
        Node& r = m_nodes[R];
        const int64_t nR = nB + r.step;
        const int64_t nNeed = q + n.width + 1 - nR;
        if (nNeed > 0) {
            r.step = n.width + 1;
            r.gap = 0;
            EatGaps(rest, nNeed);
        } else {
            r.step = nR - q;
            r.gap = r.step - n.width - 1;
        }
        Pull(R);
        right = Merge(R, rest);
    }
    root = Merge(Merge(left, h), right);
    m_nodes[root].parent = -1;
    return q;
}

int64_t QN_LevelRows::Position(int h) const
{
    int64_t s = m_nodes[h].step + Sum(m_nodes[h].left);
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

void QN_LevelRows::WriteBack(CQuarnelDoc& doc) const
{
    // The nodes already in the list keep their order; every added node goes in before the
    // first old node that follows it in row order.
    auto cursor = doc.m_lstNodes.begin();
    for (int root : m_roots) {
        if (root < 0)
            continue;
        int64_t nPosition = 0;
        for (int h = Leftmost(root); h >= 0; h = Next(h)) {
            const Node& n = m_nodes[h];
            nPosition += n.step;
            n.pObject->m_nPosition = static_cast<int32_t>(nPosition);
            if (n.bAdded)
                doc.NodeListInsert(cursor, n.pObject);
            else
                ++cursor;
        }
    }
    doc.RebuildLevelIndex();
}
