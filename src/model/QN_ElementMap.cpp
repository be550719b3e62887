#include "model/QN_ElementMap.h"

void QN_ElementMap::Insert(uint64_t id, CObject* p)
{
    if ((m_nSize + 1) * 2 > m_slots.size())
        Grow(m_slots.empty() ? 64 : m_slots.size() * 2);
    for (size_t i = Home(id);; i = (i + 1) & m_nMask) {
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
        i = (i + 1) & m_nMask;
    }
    --m_nSize;
    for (size_t j = (i + 1) & m_nMask;; j = (j + 1) & m_nMask) {
        if (m_slots[j].id == 0)
            break;
        // An entry at j may move to the hole at i when its home is not within (i, j].
        const size_t home = Home(m_slots[j].id);
        if (((j - home) & m_nMask) >= ((j - i) & m_nMask)) {
            m_slots[i] = m_slots[j];
            i = j;
        }
    }
    m_slots[i] = {0, nullptr};
}

void QN_ElementMap::Clear()
{
    m_slots.clear();
    m_nMask = 0;
    m_nShift = 64;
    m_nSize = 0;
}

void QN_ElementMap::Reserve(size_t n)
{
    size_t capacity = 64;
    while (capacity < n * 2)
        capacity *= 2;
    if (capacity > m_slots.size())
        Grow(capacity);
}

void QN_ElementMap::Grow(size_t nCapacity)
{
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.assign(nCapacity, Slot{0, nullptr});
    m_nMask = nCapacity - 1;
    unsigned bits = 0;
    while ((size_t(1) << bits) < nCapacity)
        ++bits;
    m_nShift = 64 - bits;
    m_nSize = 0;
    for (const Slot& s : old)
        if (s.id != 0)
            Insert(s.id, s.p);
}
