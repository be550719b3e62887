#include "layout/PushRow.h"

#include <algorithm>
#include <limits>

#include "model/QNCObject.h"
#include "model/QN_Bounds.h"

void QN_PushRow::Load(const int32_t* positions, const int32_t* widths, const int32_t* flags, size_t n, bool bNodeByNode)
{
    m_n = n;
    m_aFlags.assign(flags, flags + n);

    bool bWellFormed = !bNodeByNode && (n == 0 || positions[0] >= 1);
    for (size_t j = 0; bWellFormed && j < n; ++j)
        bWellFormed = widths[j] >= 0 && (j + 1 == n || int64_t(positions[j + 1]) >= int64_t(positions[j]) + widths[j] + 1);
    m_bRuns = bWellFormed;

    if (!m_bRuns) {
        m_aPosition.assign(positions, positions + n);
        m_aWidth.assign(widths, widths + n);
        m_aFixed.assign(n, 0);
        return;
    }
    m_aCells.resize(n + 1);
    m_aQ.resize(n);
    m_runs.Reset(n);
    m_stopRight.Reset(n);
    m_stopLeft.Reset(n);
    int64_t cells = 0;
    for (size_t j = 0; j < n; ++j) {
        m_aCells[j] = cells;
        const int64_t q = positions[j] - cells;
        if (j == 0 || q != m_aQ[m_runs.Prev(j - 1)]) {
            m_aQ[j] = q;
            m_runs.Insert(j);
        }
        cells += int64_t(widths[j]) + 1;
        if (!(flags[j] & QN_NODE_PUSH_RIGHT))
            m_stopRight.Insert(j);
        if (!(flags[j] & QN_NODE_PUSH_LEFT))
            m_stopLeft.Insert(j);
    }
    m_aCells[n] = cells;
    // The last node ends at q + cells - 1.
    m_nWallQ = kQN_MaxNodeEnd + 1 - cells;
}

int32_t QN_PushRow::Shift(size_t i, int32_t d)
{
    if (d == 0)
        return 0;
    if (!m_bRuns)
        return static_cast<int32_t>(ShiftNodeByNode(i, d));
    return static_cast<int32_t>(d > 0 ? PushRight(i, d) : PushLeft(i, d));
}

void QN_PushRow::Fix(size_t i)
{
    if (m_bRuns) {
        m_stopRight.Insert(i);
        m_stopLeft.Insert(i);
    } else {
        m_aFixed[i] = 1;
    }
}

int64_t QN_PushRow::Position(size_t i) const { return m_bRuns ? Q(i) + m_aCells[i] : m_aPosition[i]; }

void QN_PushRow::Store(int32_t* positions) const
{
    if (!m_bRuns) {
        for (size_t j = 0; j < m_n; ++j)
            positions[j] = static_cast<int32_t>(m_aPosition[j]);
        return;
    }
    for (size_t h = m_runs.Next(0); h != QN_IndexSet::npos;) {
        const size_t next = m_runs.Next(h + 1);
        const size_t end = next == QN_IndexSet::npos ? m_n : next;
        for (size_t j = h; j < end; ++j)
            positions[j] = static_cast<int32_t>(m_aQ[h] + m_aCells[j]);
        h = next;
    }
}

int64_t QN_PushRow::PushRight(size_t i, int64_t d)
{
    if (!(m_aFlags[i] & QN_NODE_PUSH_RIGHT))
        return 0;
    const int64_t qi = Q(i);
    int64_t room = std::numeric_limits<int64_t>::max();
    if (const size_t stop = m_stopRight.Next(i + 1); stop != QN_IndexSet::npos)
        room = Q(stop) - qi;
    int64_t a = std::min(d, room);
    // The level's last node never goes beyond the bound of positions: its compressed place
    // stays at most m_nWallQ, or where it stands already.
    if (qi + a > m_nWallQ)
        a = std::min(a, std::max(m_nWallQ, Q(m_n - 1)) - qi);
    if (a <= 0)
        return 0;
    // The nodes from i on that stand left of the new compressed place move up to it: their
    // runs join the one that starts at i.
    const int64_t x = qi + a;
    for (size_t h = m_runs.Next(i + 1); h != QN_IndexSet::npos && m_aQ[h] < x; h = m_runs.Next(h + 1))
        m_runs.Erase(h);
    m_runs.Insert(i);
    m_aQ[i] = x;
    return a;
}

int64_t QN_PushRow::PushLeft(size_t i, int64_t d)
{
    if (!(m_aFlags[i] & QN_NODE_PUSH_LEFT))
        return 0;
    const int64_t qi = Q(i);
    // Position 1 of the first node is the wall.
    int64_t room = qi - 1;
    if (i > 0)
        if (const size_t stop = m_stopLeft.Prev(i - 1); stop != QN_IndexSet::npos)
            room = std::min(room, qi - Q(stop));
    const int64_t a = std::min(-d, room);
    if (a <= 0)
        return 0;
    const int64_t x = qi - a;
    // The nodes after i keep their place: their run starts after i.
    if (i + 1 < m_n && !m_runs.Contains(i + 1)) {
        m_aQ[i + 1] = qi;
        m_runs.Insert(i + 1);
    }
    // The nodes up to i that stand right of the new compressed place move down to it.
    size_t start = m_runs.Prev(i);
    for (size_t h = start; h != QN_IndexSet::npos && m_aQ[h] > x; h = h == 0 ? QN_IndexSet::npos : m_runs.Prev(h - 1)) {
        m_runs.Erase(h);
        start = h;
    }
    m_runs.Insert(start);
    m_aQ[start] = x;
    return -a;
}

int64_t QN_PushRow::ShiftNodeByNode(size_t first, int64_t d)
{
    // A push travels along the level node by node; each frame is one node of the chain with
    // the shift asked of it, the room it asked of its neighbour and its place after the move.
    struct Frame
    {
        size_t v;
        int64_t d;  // the shift asked of v (after the left limit)
        int64_t r;  // the room asked of the neighbour
        int64_t p;  // v's position after the full move
    };
    std::vector<Frame> chain;
    int64_t result = 0;
    size_t v = first;
    for (;;) {
        if (d == 0) {
            result = 0;
            break;
        }
        if ((d > 0 && !(m_aFlags[v] & QN_NODE_PUSH_RIGHT)) || (d < 0 && !(m_aFlags[v] & QN_NODE_PUSH_LEFT))) {
            result = 0;
            break;
        }
        if (d < 0 && -d > m_aPosition[v] - 1) {
            d = 1 - m_aPosition[v];
            if (d == 0) {
                result = 0;
                break;
            }
        }
        int64_t p = m_aPosition[v] + d;
        const bool hasNeighbour = d > 0 ? v + 1 < m_n : v > 0;
        if (!hasNeighbour && d > 0 && p + m_aWidth[v] > kQN_MaxNodeEnd) {
            // The level's last node never goes beyond the bound of positions.
            d = std::max<int64_t>(kQN_MaxNodeEnd - m_aWidth[v] - m_aPosition[v], 0);
            if (d == 0) {
                result = 0;
                break;
            }
            p = m_aPosition[v] + d;
        }
        if (!hasNeighbour) {
            m_aPosition[v] = p;
            result = d;
            break;
        }
        const size_t u = d > 0 ? v + 1 : v - 1;
        int64_t r;
        if (d > 0) {
            const int64_t e = p + m_aWidth[v] + 1;
            if (m_aPosition[u] >= e) {
                m_aPosition[v] = p;
                result = d;
                break;
            }
            r = e - m_aPosition[u];
        } else {
            if (m_aPosition[u] + m_aWidth[u] + 1 <= p) {
                m_aPosition[v] = p;
                result = d;
                break;
            }
            r = p - m_aPosition[u] - m_aWidth[u] - 1;
        }
        chain.push_back({v, d, r, p});
        if (m_aFixed[u]) {
            // A fixed neighbour gives no room.
            result = 0;
            break;
        }
        v = u;
        d = r;
    }
    // Back along the chain: each node moves as far as the room its neighbour made allows,
    // never against the direction it was asked to move (on overlapping nodes the room
    // needed can exceed the shift asked).
    for (size_t k = chain.size(); k-- > 0;) {
        const Frame& f = chain[k];
        const int64_t g = result;
        if (g == f.r) {
            m_aPosition[f.v] = f.p;
            result = f.d;
            continue;
        }
        int64_t dd = f.d + g - f.r;
        if ((f.d > 0 && dd < 0) || (f.d < 0 && dd > 0))
            dd = 0;
        if (dd != 0)
            m_aPosition[f.v] += dd;
        result = dd;
    }
    return result;
}
