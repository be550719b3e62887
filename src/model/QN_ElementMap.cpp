#include "model/QN_ElementMap.h"

void QN_ElementMap::Insert(uint64_t id, CObject* p)
{
    if (m_slots.size() < CapacityFor(m_nSize + 1))
        Grow(m_slots.empty() ? 64 : m_slots.size() * 2);
    for (size_t i = Home(id);; i = Step(i)) {
        Slot& s = m_slots[i];
        if (s.id == id) {
            s.p = p;
            return;
        }
        if (s.id == 0) {
            s = {id, p};
            ++m_nSize;
            return;
        }
    }
}

// Removes the entry and moves later entries of its probe run back, so that no run has a hole.
void QN_ElementMap::Erase(uint64_t id)
{
    if (m_slots.empty() || id == 0)
        return;
    size_t i = Home(id);
    while (m_slots[i].id != id) {
        if (m_slots[i].id == 0)
            return;
        i = Step(i);
    }
    --m_nSize;
    for (size_t j = Step(i);; j = Step(j)) {
        if (m_slots[j].id == 0)
            break;
        // An entry at j may move to the hole at i when its home is not within (i, j].
        if (Distance(Home(m_slots[j].id), j) >= Distance(i, j)) {
            m_slots[i] = m_slots[j];
            i = j;
        }
    }
    m_slots[i] = {0, nullptr};
}

void QN_ElementMap::Clear()
{
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_nSize = 0;
}

void QN_ElementMap::Reserve(size_t n)
{
    const size_t capacity = CapacityFor(n);
    if (capacity > m_slots.size())
        Grow(capacity);
}

void QN_ElementMap::Grow(size_t nCapacity)
{
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.assign(nCapacity, Slot{0, nullptr});
    m_nSize = 0;
    for (const Slot& s : old)
        if (s.id != 0)
            Insert(s.id, s.p);
}
