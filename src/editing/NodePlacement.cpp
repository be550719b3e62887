// Node placement on levels: the node list order, the level index, and inserting, shifting
// and removing nodes with their undo records.
#include <algorithm>
#include <vector>

#include "editing/Cmd_Commands.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_Bounds.h"

namespace {

constexpr unsigned IDS_CANNOT_INSERT_CHAINED = 40024;

// The label a message names a node by; bend nodes have none.
std::string NodeLabel(const QNCObject* p)
{
    const auto* s = DynamicDowncast<QNCStratum>(p);
    return s ? s->GetLabel(-1) : std::string();
}

}  // namespace

void CQuarnelDoc::RebuildLevelIndex()
{
    m_levelSearch.Forget();
    m_aLevelIndex.assign(std::max(m_nLevels, 0), QN_LevelRange{});
    auto inRange = [this](int32_t level) { return level >= 0 && level < m_nLevels; };
    int32_t current = -1;
    std::optional<QNNodePos> previous;
    for (auto it = m_lstNodes.begin(); it != m_lstNodes.end(); ++it) {
        const int32_t level = (*it)->m_nLevel;
        if (level > current) {
            if (previous && inRange(current))
                m_aLevelIndex[current].last = *previous;
            if (inRange(level))
                m_aLevelIndex[level].first = it;
            current = level;
        }
        previous = it;
    }
    if (previous && inRange(current))
        m_aLevelIndex[current].last = *previous;
}

void CQuarnelDoc::RebuildLevelIndex(std::vector<int32_t> levels)
{
    // Only the touched levels' nodes changed, so only their entries may be off; they are found
    // again from the list around what they name, which costs what the change moved, not what
    // the diagram holds. An entry that names a node of another level cannot be trusted as a
    // starting point: then the whole index is rebuilt.
    m_levelSearch.Forget();
    if (m_aLevelIndex.size() != static_cast<size_t>(std::max(m_nLevels, 0)))
        return RebuildLevelIndex();
    // The levels in order from the top, each once (a long path names thousands of them).
    std::vector<uint8_t> named(static_cast<size_t>(m_nLevels), 0);
    size_t nNamed = 0;
    for (int32_t L : levels)
        if (L >= 0 && L < m_nLevels && !named[static_cast<size_t>(L)]) {
            named[static_cast<size_t>(L)] = 1;
            ++nNamed;
        }
    levels.clear();
    for (int32_t L = 0; L < m_nLevels && levels.size() < nNamed; ++L)
        if (named[static_cast<size_t>(L)])
            levels.push_back(L);
    const QNNodeList::iterator begin = m_lstNodes.begin(), end = m_lstNodes.end();
    for (const int32_t L : levels) {
        if (L < 0 || L >= m_nLevels)
            continue;
        QN_LevelRange& range = m_aLevelIndex[L];
        if (range.first.has_value() != range.last.has_value())
            return RebuildLevelIndex();
        if (range.first) {
            QNNodePos first = *range.first, last = *range.last;
            if ((*first)->m_nLevel != L || (*last)->m_nLevel != L)
                return RebuildLevelIndex();
            while (first != begin && (*std::prev(first))->m_nLevel == L)
                --first;
            while (std::next(last) != end && (*std::next(last))->m_nLevel == L)
                ++last;
            range.first = first;
            range.last = last;
            continue;
        }
        // An empty entry: the level's nodes, if any, would follow the last node of the nearest
        // level above that holds nodes (the levels above are settled first).
        QNNodeList::iterator at = begin;
        for (int32_t l = L - 1; l >= 0; --l)
            if (!m_aLevelIndex[l].IsEmpty()) {
                at = std::next(*m_aLevelIndex[l].last);
                break;
            }
        if (at == end || (*at)->m_nLevel != L)
            continue;
        range.first = at;
        while (std::next(at) != end && (*std::next(at))->m_nLevel == L)
            ++at;
        range.last = at;
    }
}

bool CQuarnelDoc::InsertNode(QNCObject* pNode) { return InsertNodeFrom(pNode, nullptr); }

bool CQuarnelDoc::InsertNodeFrom(QNCObject* pNode, QNNodeList* pParked)
{
    // The node's entry goes in before the given one: a parked entry is moved there.
    auto link = [&](QNNodeList::iterator before) {
        if (!pParked)
            return NodeListInsert(before, pNode);
        QNNodePos pos = pParked->begin();
        m_lstNodes.splice(before, *pParked, pos);
        pNode->m_posNode = pos;
        return pos;
    };
    const int32_t L = pNode->m_nLevel;
    if (L < 0 || L >= m_nLevels || pNode->m_posNode)
        return false;
    QN_LevelRange& range = m_aLevelIndex[L];
    // No node is placed beyond the bounds of positions (a refusal without a message).
    auto withinBounds = [&] { return QN_NodeWithinBounds(pNode->m_nPosition, pNode->GetWidth()); };

    // An empty level: after the last node of the nearest level above that holds nodes.
    if (range.IsEmpty()) {
        if (!withinBounds())
            return false;
        QNNodeList::iterator before = m_lstNodes.begin();
        for (int32_t l = L - 1; l >= 0; --l) {
            if (!m_aLevelIndex[l].IsEmpty()) {
                before = std::next(*m_aLevelIndex[l].last);
                break;
            }
        }
        QNCObject* pPrevious = before == m_lstNodes.begin() ? nullptr : *std::prev(before);
        QNNodePos pos = link(before);
        range.first = pos;
        range.last = pos;
        m_levelSearch.Inserted(L, pos, m_lstNodes);
        RecordNew([&] {
            return new Cmd_ModifyLevelOrder(pNode, pPrevious,
                                            Cmd_ModifyLevelOrder::Inserted | Cmd_ModifyLevelOrder::LevelWasEmpty);
        });
        return true;
    }

    // B: the last node of the level at or left of the requested position. The nodes of a
    // level are ordered by position, so it is found walking back from the level's last node:
    // filling a row from left to right, or placing nodes near its right end, stays linear.
    // A batch of placements asks the level search instead, which gives the same node.
    const int32_t p = pNode->m_nPosition;
    std::optional<QNNodePos> B;
    QNNodePos found;
    const QN_LevelSearch::Answer answer = m_levelSearch.Find(L, range, m_lstNodes, p, found);
    if (answer == QN_LevelSearch::Answer::Found)
        B = found;
    if (answer == QN_LevelSearch::Answer::Unknown || m_levelSearch.ComparesWithWalk()) {
        std::optional<QNNodePos> walked;
        const QNNodePos first = *range.first;
        for (QNNodePos it = *range.last;; --it) {
            if ((*it)->m_nPosition <= p) {
                walked = it;
                break;
            }
            if (it == first)
                break;
        }
        if (answer == QN_LevelSearch::Answer::Unknown) {
            B = walked;
        } else {
            m_levelSearch.CountAnswer(walked != B);
        }
    }
    const int64_t d = B ? int64_t((**B)->m_nPosition) + (**B)->GetWidth() : 0;
    QNNodeList::iterator R = B ? std::next(*B) : *range.first;
    const bool becomesFirst = !B;
    if (d >= p)
        pNode->m_nPosition = static_cast<int32_t>(d + 1);
    if (!withinBounds())
        return false;
    const bool rOnLevel = R != m_lstNodes.end() && (*R)->m_nLevel == L;

    if (rOnLevel && ((*R)->m_nFlags & QN_NODE_CHAINED)) {
        auto afterR = std::next(R);
        std::string inserts[2] = {afterR != m_lstNodes.end() ? NodeLabel(*afterR) : std::string(), NodeLabel(*R)};
        SetError(QN_ERR_PLACEMENT, IDS_CANNOT_INSERT_CHAINED, inserts, 2);
        QNNodeList::iterator end = R;
        for (auto it = std::next(R); it != m_lstNodes.end() && (*it)->m_nLevel == L && ((*it)->m_nFlags & QN_NODE_CHAINED);
             ++it)
            end = it;
        m_pError->m_nLevel = L;
        m_pError->m_nPosition = (*end)->m_nPosition + (*end)->GetWidth();
        return false;
    }
    if (rOnLevel) {
        const int64_t need = int64_t(pNode->m_nPosition) + pNode->GetWidth() + 1 - (*R)->m_nPosition;
        if (need > 0) {
            const int k = static_cast<int>(need);
            if (ShiftNode(R, k) != k)
                return false;
        }
    }
    QNCObject* pPrevious = R == m_lstNodes.begin() ? nullptr : *std::prev(R);
    QNNodePos pos = link(R);
    if (becomesFirst)
        range.first = pos;
    if (!rOnLevel)
        range.last = pos;
    m_levelSearch.Inserted(L, pos, m_lstNodes);
    RecordNew([&] { return new Cmd_ModifyLevelOrder(pNode, pPrevious, Cmd_ModifyLevelOrder::Inserted); });
    return true;
}

int CQuarnelDoc::ShiftNode(QNNodePos pos, int nDistance)
{
    if (nDistance == 0)
        return 0;
    // The push chain is walked without recursion: every node that must move is collected
    // first, and they move farthest first only when the whole chain can.
    struct Step
    {
        QNNodePos pos;
        int distance;
    };
    std::vector<Step> chain;
    QNNodePos cur = pos;
    int d = nDistance;
    int refusal = 0;
    bool movable = false;
    for (;;) {
        QNCObject* S = *cur;
        const int32_t needFlag = d > 0 ? QN_NODE_PUSH_RIGHT : QN_NODE_PUSH_LEFT;
        if (!(S->m_nFlags & needFlag)) {
            refusal = 0;
            break;
        }
        // Never left of position 1. The refusal names how far the node could go (never the
        // requested distance, also for a node standing at 0 or below).
        if (d < 0 && int64_t(-d) > int64_t(S->m_nPosition) - 1) {
            refusal = std::max(0, S->m_nPosition - 1);
            break;
        }
        const int64_t q = int64_t(S->m_nPosition) + d;
        // Never beyond the bound of positions either.
        if (d > 0 && q + S->GetWidth() > kQN_MaxNodeEnd) {
            refusal = static_cast<int>(std::max<int64_t>(0, kQN_MaxNodeEnd - S->GetWidth() - S->m_nPosition));
            break;
        }
        const int64_t e = q + S->GetWidth() + 1;
        chain.push_back({cur, d});
        std::optional<QNNodePos> neighbour;
        if (d > 0) {
            auto next = std::next(cur);
            if (next != m_lstNodes.end())
                neighbour = next;
        } else if (cur != m_lstNodes.begin()) {
            neighbour = std::prev(cur);
        }
        if (neighbour && (**neighbour)->m_nLevel == S->m_nLevel) {
            const QNCObject* nb = **neighbour;
            int64_t k = 0;
            if (d > 0 && nb->m_nPosition < e)
                k = e - nb->m_nPosition;
            else if (d < 0 && int64_t(nb->m_nPosition) + nb->GetWidth() + 1 > q)
                k = q - (int64_t(nb->m_nPosition) + nb->GetWidth() + 1);
            if (k != 0) {
                cur = *neighbour;
                d = static_cast<int>(k);
                continue;
            }
        }
        movable = true;
        break;
    }

    if (!movable) {
        // Each node of the chain answers "r - k + D" for its neighbour's answer r to the push k.
        int r = refusal;
        int k = d;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            r = r - k + it->distance;
            k = it->distance;
        }
        return r;
    }

    if (!m_bRecordUndo) {
        ClearRedo();
        MarkTracksStale((*pos)->m_nLevel);
        for (const Step& step : chain)
            (*step.pos)->m_nPosition += step.distance;
        return nDistance;
    }
    // A pushed run is one record; a node moved alone keeps its own.
    if (chain.size() > 1) {
        std::vector<Cmd_ShiftNodes::Moved> moved;
        moved.reserve(chain.size());
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            QNCObject* S = *it->pos;
            moved.push_back({S, S->m_nPosition});
            S->m_nPosition += it->distance;
        }
        RecordCommand(new Cmd_ShiftNodes((*pos)->m_nLevel, std::move(moved)), QN_EXEC_NEW);
        return nDistance;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        QNCObject* S = *it->pos;
        if (auto* pStratum = DynamicDowncast<QNCStratum>(S)) {
            auto* cmd = new Cmd_ModifyStratum(pStratum);
            cmd->m_nCmdFlags = Cmd_ModifyStratum::Place;
            cmd->m_nLevel = S->m_nLevel;
            cmd->m_nPosition = S->m_nPosition;
            RecordCommand(cmd, QN_EXEC_NEW);
        } else if (auto* pDummy = DynamicDowncast<QNCDummy>(S)) {
            auto* cmd = new Cmd_ModifyDummy(pDummy, Cmd_ModifyDummy::Place, nullptr);
            cmd->m_nLevel = S->m_nLevel;
            cmd->m_nPosition = S->m_nPosition;
            RecordCommand(cmd, QN_EXEC_NEW);
        }
        S->m_nPosition += it->distance;
    }
    return nDistance;
}

bool CQuarnelDoc::RemoveNode(QNCObject* pNode)
{
    if (!pNode->m_posNode)
        return false;
    RemoveNodeInto(pNode, nullptr);
    return true;
}

bool CQuarnelDoc::MoveNode(QNCObject* pNode, int32_t nLevel, int32_t nPosition)
{
    QNNodeList parked;
    if (pNode->m_posNode)
        RemoveNodeInto(pNode, &parked);
    pNode->m_nLevel = nLevel;
    pNode->m_nPosition = nPosition;
    if (parked.empty())
        return InsertNode(pNode);
    if (InsertNodeFrom(pNode, &parked))
        return true;
    // Refused: the node stays out of the diagram, as after RemoveNode.
    m_lstNodes.splice(m_lstNodes.end(), parked);
    pNode->m_posNode = std::prev(m_lstNodes.end());
    NodeListRemove(pNode);
    return false;
}

void CQuarnelDoc::RemoveNodeInto(QNCObject* pNode, QNNodeList* pParked)
{
    const QNNodePos pos = *pNode->m_posNode;
    m_levelSearch.Removing(pNode->m_nLevel, pos);
    QNCObject* pPrevious = pos == m_lstNodes.begin() ? nullptr : *std::prev(pos);
    bool onlyNode = false;
    if (pNode->m_nLevel >= 0 && pNode->m_nLevel < m_nLevels) {
        QN_LevelRange& E = m_aLevelIndex[pNode->m_nLevel];
        const bool isFirst = E.first && *E.first == pos;
        const bool isLast = E.last && *E.last == pos;
        if (isFirst && isLast) {
            E = QN_LevelRange{};
            onlyNode = true;
        } else if (isFirst) {
            E.first = std::next(pos);
        } else if (isLast) {
            E.last = pPrevious->m_posNode;
        }
    }
    if (pParked) {
        pParked->splice(pParked->end(), m_lstNodes, pos);
        pNode->m_posNode.reset();
    } else {
        NodeListRemove(pNode);
    }
    const int flags = onlyNode ? Cmd_ModifyLevelOrder::Removed | Cmd_ModifyLevelOrder::LevelLeftEmpty
                               : Cmd_ModifyLevelOrder::Removed;
    RecordNew([&] { return new Cmd_ModifyLevelOrder(pNode, pPrevious, flags); });
}
