// A doubly linked list whose nodes carry labels that grow along the list, so that which of
// two nodes comes first is one comparison however the list was built. Inserting between two
// neighbours takes a label between theirs; when there is no room, a window around the new
// node is relabelled evenly, widened until it has room (amortised O(log n) per insertion).
// Used where an order is kept while elements are inserted into it: the routing tracks of one
// gap, and the incrementally kept order of the strata of the cycle check.
#pragma once

#include <cstddef>
#include <cstdint>

struct QN_OrderNode
{
    uint64_t m_nLabel = 0;
    QN_OrderNode* m_pPrev = nullptr;
    QN_OrderNode* m_pNext = nullptr;
    bool m_bLinked = false;
};

class QN_OrderList
{
public:
    QN_OrderNode* First() const { return m_pFirst; }
    QN_OrderNode* Last() const { return m_pLast; }
    size_t Count() const { return m_nCount; }
    static bool Before(const QN_OrderNode* a, const QN_OrderNode* b) { return a->m_nLabel < b->m_nLabel; }

    // Links n directly after `after` (at the head when after is nullptr).
    void InsertAfter(QN_OrderNode* after, QN_OrderNode* n);
    // Links n directly before `before` (at the tail when before is nullptr).
    void InsertBefore(QN_OrderNode* before, QN_OrderNode* n);
    void Unlink(QN_OrderNode* n);
    // Forgets every node (they are not touched) and starts empty.
    void Reset();

private:
    void Label(QN_OrderNode* n);
    void Spread(QN_OrderNode* n);

    QN_OrderNode* m_pFirst = nullptr;
    QN_OrderNode* m_pLast = nullptr;
    size_t m_nCount = 0;
};
