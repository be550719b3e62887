#include "model/QN_ElementMap.h"

void QN_ElementMap::Insert(uint64_t id, CObject* p)
{
    if (Full(m_nSize + 1))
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

void QN_ElementMap::InsertMany(std::vector<Entry>& entries)
{
    Reserve(m_nSize + entries.size());
    // A radix sort by home slot, 11 bits a pass.
    constexpr unsigned kBits = 11;
    constexpr size_t kBuckets = size_t(1) << kBits;
    if (m_slots.size() > UINT32_MAX) {
        for (const Entry& e : entries)
            Insert(e.id, e.p);
        return;
    }
    std::vector<Entry> other(entries.size());
    std::vector<uint32_t> homes(entries.size()), otherHomes(entries.size());
    for (size_t k = 0; k < entries.size(); ++k)
        homes[k] = static_cast<uint32_t>(Home(entries[k].id));
    for (unsigned shift = 0; shift < 32 && (m_slots.size() - 1) >> shift != 0; shift += kBits) {
        size_t count[kBuckets + 1] = {};
        for (const uint32_t h : homes)
            ++count[((h >> shift) & (kBuckets - 1)) + 1];
        for (size_t b = 1; b <= kBuckets; ++b)
            count[b] += count[b - 1];
        for (size_t k = 0; k < entries.size(); ++k) {
            const size_t at = count[(homes[k] >> shift) & (kBuckets - 1)]++;
            other[at] = entries[k];
            otherHomes[at] = homes[k];
        }
        entries.swap(other);
        homes.swap(otherHomes);
    }
    for (const Entry& e : entries)
        Insert(e.id, e.p);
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
