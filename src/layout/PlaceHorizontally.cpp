// Horizontal placement: a priority layout in which every node moves to stand centred over
// (or under) its neighbours on the reference level, bend nodes first, each placed node
// becoming fixed for the rest of its level's sweep.
#include <algorithm>
#include <utility>
#include <vector>

#include "layout/Alg_Sugiyama.h"
#include "layout/LayoutNeighbours.h"
#include "model/CQuarnelDoc.h"

namespace {

bool HasNodeOn(const CQuarnelDoc& doc, int32_t level) { return !doc.m_aLevelIndex[level].IsEmpty(); }

} // namespace

void Alg_Sugiyama::PlaceHorizontally()
{
    CQuarnelDoc& doc = *m_pDoc;
    const int32_t H = doc.m_Properties.m_nHorzPlacement;
    if (H <= 0)
        return;
    const int64_t K = int64_t(H) + 1;
    const uint32_t nDummyPriority = static_cast<uint32_t>(doc.m_lstNodes.size() - 1);

    std::vector<int32_t> levels;
    std::vector<std::pair<uint32_t, QNCObject*>> order;
    for (int64_t i = 1; i <= K; ++i) {
        const bool bOdd = i % 2 == 1;
        const int32_t dRef = bOdd ? -1 : 1;

        // The levels of this sweep.
        levels.clear();
        bool bLast = i == K;
        if (!bLast && bOdd) {
            for (int32_t l = 0; l < doc.m_nLevels; ++l)
                levels.push_back(l);
        } else if (!bLast) {
            for (int32_t l = doc.m_nLevels - 2; l >= 0; --l)
                levels.push_back(l);
        } else if (!bOdd) {
            for (int32_t l = 0; l <= doc.m_nLevels - 2; ++l)
                if (HasNodeOn(doc, l)) {
                    levels.push_back(l);
                    break;
                }
        } else {
            for (int32_t l = doc.m_nLevels - 1; l >= 1; --l)
                if (HasNodeOn(doc, l)) {
                    levels.push_back(l);
                    break;
                }
        }

        // Priorities: bend nodes first, then strata by their number of neighbours on the
        // reference level; in the last sweep the nodes of its level by their relation count.
        for (QNCObject* p : doc.m_lstNodes) {
            QN_EnsureScratch(p, 3);
            uint32_t prio;
            if (p->GetWidth() == 0) {
                prio = nDummyPriority;
            } else {
                prio = 0;
                QN_ForEachNeighbourOn(p, p->m_nLevel + dRef, [&](QNCObject*) { ++prio; });
            }
            p->m_aScratch[1] = prio;
        }
        if (bLast && !levels.empty()) {
            const QN_LevelRange& range = doc.m_aLevelIndex[levels.front()];
            for (QNNodePos it = *range.first;; ++it) {
                const QNCStratum* s = QN_AsStratum(*it);
                (*it)->m_aScratch[1] =
                    s ? static_cast<uint32_t>(s->m_aInRelations.size() + s->m_aOutRelations.size()) : 0;
                if (it == *range.last)
                    break;
            }
        }

        for (int32_t level : levels) {
            const QN_LevelRange& range = doc.m_aLevelIndex[level];
            if (range.IsEmpty())
                continue;
            order.clear();
            for (QNNodePos it = *range.first;; ++it) {
                order.emplace_back((*it)->m_aScratch[1], *it);
                if (it == *range.last)
                    break;
            }
            std::stable_sort(order.begin(), order.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            const int32_t nRef = level + dRef;
            for (auto& [prio, p] : order) {
                int64_t sum = 0;
                int64_t count = 0;
                QN_ForEachNeighbourOn(p, nRef, [&](QNCObject* m) {
                    sum += QN_Centre(m);
                    ++count;
                });
                if (count > 0) {
                    const int64_t desired = sum / count;
                    const int64_t shift = desired - p->GetWidth() / 2 - p->m_nPosition;
                    ShiftObject(*p->m_posNode, static_cast<int32_t>(std::clamp<int64_t>(shift, INT32_MIN, INT32_MAX)));
                }
                p->m_aScratch[1] = kFixed;
            }
        }
    }
}

int32_t Alg_Sugiyama::ShiftObject(QNNodePos pos, int32_t nShift)
{
    CQuarnelDoc& doc = *m_pDoc;
    // A push travels along the level node by node; each frame is one node of the chain with
    // the shift asked of it, the room it asked of its neighbour and its place after the move.
    struct Frame
    {
        QNCObject* v;
        int64_t d;      // the shift asked of v (after the left limit)
        int64_t r;      // the room asked of the neighbour
        int64_t p;      // v's position after the full move
    };
    std::vector<Frame> chain;
    int64_t result = 0;
    QNNodePos cur = pos;
    int64_t d = nShift;
    for (;;) {
        QNCObject* v = *cur;
        if (d == 0) {
            result = 0;
            break;
        }
        if ((d > 0 && !(v->m_nFlags & QN_NODE_PUSH_RIGHT)) || (d < 0 && !(v->m_nFlags & QN_NODE_PUSH_LEFT))) {
            result = 0;
            break;
        }
        if (d < 0 && -d > int64_t(v->m_nPosition) - 1) {
            d = 1 - int64_t(v->m_nPosition);
            if (d == 0) {
                result = 0;
                break;
            }
        }
        const int64_t p = v->m_nPosition + d;
        QNNodePos next = cur;
        QNCObject* u = nullptr;
        if (d > 0) {
            ++next;
            if (next != doc.m_lstNodes.end())
                u = *next;
        } else if (cur != doc.m_lstNodes.begin()) {
            --next;
            u = *next;
        }
        if (!u || u->m_nLevel != v->m_nLevel) {
            v->m_nPosition = static_cast<int32_t>(p);
            result = d;
            break;
        }
        int64_t r;
        if (d > 0) {
            const int64_t e = p + v->GetWidth() + 1;
            if (u->m_nPosition >= e) {
                v->m_nPosition = static_cast<int32_t>(p);
                result = d;
                break;
            }
            r = e - u->m_nPosition;
        } else {
            if (int64_t(u->m_nPosition) + u->GetWidth() + 1 <= p) {
                v->m_nPosition = static_cast<int32_t>(p);
                result = d;
                break;
            }
            r = p - u->m_nPosition - u->GetWidth() - 1;
        }
        chain.push_back({v, d, r, p});
        if (u->m_aScratch.size() > 1 && u->m_aScratch[1] >= kFixed) {
            // A fixed neighbour gives no room.
            result = 0;
            break;
        }
        cur = next;
        d = r;
    }
    // Back along the chain: each node moves as far as the room its neighbour made allows,
    // never against the direction it was asked to move (on overlapping nodes the room
    // needed can exceed the shift asked).
    for (size_t k = chain.size(); k-- > 0;) {
        const Frame& f = chain[k];
        const int64_t g = result;
        if (g == f.r) {
            f.v->m_nPosition = static_cast<int32_t>(f.p);
            result = f.d;
            continue;
        }
        int64_t dd = f.d + g - f.r;
        if ((f.d > 0 && dd < 0) || (f.d < 0 && dd > 0))
            dd = 0;
        if (dd != 0)
            f.v->m_nPosition = static_cast<int32_t>(f.v->m_nPosition + dd);
        result = dd;
    }
    return static_cast<int32_t>(result);
}
