#include "model/QN_OrderList.h"

#include <limits>

namespace {

// The room left after a node appended at either end, and the least room per node that a
// relabelled window keeps.
constexpr uint64_t kEndStep = uint64_t(1) << 32;
constexpr uint64_t kMinRoom = 64;

}  // namespace

void QN_OrderList::InsertAfter(QN_OrderNode* after, QN_OrderNode* n)
{
    QN_OrderNode* next = after ? after->m_pNext : m_pFirst;
    n->m_pPrev = after;
    n->m_pNext = next;
    (after ? after->m_pNext : m_pFirst) = n;
    (next ? next->m_pPrev : m_pLast) = n;
    n->m_bLinked = true;
    ++m_nCount;
    Label(n);
}

void QN_OrderList::InsertBefore(QN_OrderNode* before, QN_OrderNode* n)
{
    InsertAfter(before ? before->m_pPrev : m_pLast, n);
}

void QN_OrderList::Unlink(QN_OrderNode* n)
{
    if (!n->m_bLinked)
        return;
    (n->m_pPrev ? n->m_pPrev->m_pNext : m_pFirst) = n->m_pNext;
    (n->m_pNext ? n->m_pNext->m_pPrev : m_pLast) = n->m_pPrev;
    n->m_pPrev = n->m_pNext = nullptr;
    n->m_bLinked = false;
    --m_nCount;
}

void QN_OrderList::Reset()
{
    m_pFirst = m_pLast = nullptr;
    m_nCount = 0;
}

void QN_OrderList::Label(QN_OrderNode* n)
{
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    const uint64_t lo = n->m_pPrev ? n->m_pPrev->m_nLabel : 0;
    const uint64_t hi = n->m_pNext ? n->m_pNext->m_nLabel : kMax;
    if (hi - lo < 2) {
        Spread(n);
        return;
    }
    if (!n->m_pNext)
        n->m_nLabel = lo + (hi - lo > 2 * kEndStep ? kEndStep : (hi - lo) / 2);
    else if (!n->m_pPrev)
        n->m_nLabel = hi - (hi - lo > 2 * kEndStep ? kEndStep : (hi - lo) / 2);
    else
        n->m_nLabel = lo + (hi - lo) / 2;
}

// Relabels a window of nodes around n evenly, doubling the window until each of its nodes has
// at least kMinRoom labels to itself (or the window is the whole list).
void QN_OrderList::Spread(QN_OrderNode* n)
{
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    QN_OrderNode* first = n;
    QN_OrderNode* last = n;
    uint64_t count = 1;
    for (uint64_t grow = 1;; grow *= 2) {
        for (uint64_t i = 0; i < grow && first->m_pPrev; ++i, ++count)
            first = first->m_pPrev;
        for (uint64_t i = 0; i < grow && last->m_pNext; ++i, ++count)
            last = last->m_pNext;
        const uint64_t lo = first->m_pPrev ? first->m_pPrev->m_nLabel : 0;
        const uint64_t hi = last->m_pNext ? last->m_pNext->m_nLabel : kMax;
        const uint64_t step = (hi - lo) / (count + 1);
        if (step >= kMinRoom || (!first->m_pPrev && !last->m_pNext)) {
            uint64_t label = lo;
            for (QN_OrderNode* p = first;; p = p->m_pNext) {
                label += step;
                p->m_nLabel = label;
                if (p == last)
                    break;
            }
            return;
        }
    }
}
