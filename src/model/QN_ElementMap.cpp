#include "model/QN_ElementMap.h"

#include <cstdint>

void QN_ElementMap::Insert(Value v)
{
    if (Full(m_nSize + m_nErased + 1)) {
        // Twice as large; as large again when marks take a sixteenth of the array or more and
        // it is not full without them (the next rebuild is then that many insertions away).
        const bool bMarks = m_nErased >= m_slots.size() / 16 && !Full(m_nSize + 1);
        Grow(m_slots.empty() ? 64 : bMarks ? m_slots.size() : m_slots.size() * 2);
    }
    Place(Home(IdOf(v)), v);
}

void QN_ElementMap::Place(size_t i, Value v)
{
    const QN_ElementId* p = ElementOf(v);
    size_t nMark = SIZE_MAX;
    for (;; i = Step(i)) {
        Value& s = m_slots[i];
        if (s == 0) {
            // The element is not in the map: it takes the run's first mark, if any.
            if (nMark != SIZE_MAX) {
                m_slots[nMark] = v;
                --m_nErased;
            } else {
                s = v;
            }
            ++m_nSize;
            return;
        }
        if (s == kErased) {
            if (nMark == SIZE_MAX)
                nMark = i;
        } else if (ElementOf(s) == p) {
            s = v;
            return;
        }
    }
}

void QN_ElementMap::InsertMany(std::vector<Value>& values)
{
    Reserve(m_nSize + values.size());
    // A radix sort by home slot, 11 bits a pass. Each element is read once, for its home.
    constexpr unsigned kBits = 11;
    constexpr size_t kBuckets = size_t(1) << kBits;
    if (m_slots.size() > UINT32_MAX) {
        for (const Value v : values)
            Insert(v);
        return;
    }
    std::vector<Value> other(values.size());
    std::vector<uint32_t> homes(values.size()), otherHomes(values.size());
    for (size_t k = 0; k < values.size(); ++k)
        homes[k] = static_cast<uint32_t>(Home(IdOf(values[k])));
    for (unsigned shift = 0; shift < 32 && (m_slots.size() - 1) >> shift != 0; shift += kBits) {
        size_t count[kBuckets + 1] = {};
        for (const uint32_t h : homes)
            ++count[((h >> shift) & (kBuckets - 1)) + 1];
        for (size_t b = 1; b <= kBuckets; ++b)
            count[b] += count[b - 1];
        for (size_t k = 0; k < values.size(); ++k) {
            const size_t at = count[(homes[k] >> shift) & (kBuckets - 1)]++;
            other[at] = values[k];
            otherHomes[at] = homes[k];
        }
        values.swap(other);
        homes.swap(otherHomes);
    }
    for (size_t k = 0; k < values.size(); ++k)
        Place(homes[k], values[k]);
}

void QN_ElementMap::Erase(const QN_ElementId* p)
{
    if (m_slots.empty())
        return;
    size_t i = Home(p->GetElementId());
    while (ElementOf(m_slots[i]) != p) {
        if (m_slots[i] == 0)
            return;
        i = Step(i);
    }
    --m_nSize;
    if (m_slots[Step(i)] != 0) {
        m_slots[i] = kErased;
        ++m_nErased;
        return;
    }
    // At the end of its run the slot is free again, and so are the marks just before it: no
    // search passes them any more.
    m_slots[i] = 0;
    for (size_t j = i == 0 ? m_slots.size() - 1 : i - 1; m_slots[j] == kErased; j = j == 0 ? m_slots.size() - 1 : j - 1) {
        m_slots[j] = 0;
        --m_nErased;
    }
}

void QN_ElementMap::Clear()
{
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_nSize = 0;
    m_nErased = 0;
}

void QN_ElementMap::Reserve(size_t n)
{
    // The marks count here as entries: a batch placed after it must leave a slot free.
    const size_t capacity = CapacityFor(n);
    if (capacity > m_slots.size())
        Grow(capacity);
    else if (m_nErased > 0 && Full(n + m_nErased))
        Grow(m_slots.size());
}

void QN_ElementMap::Grow(size_t nCapacity)
{
    std::vector<Value> old;
    old.swap(m_slots);
    m_slots.assign(nCapacity, 0);
    m_nSize = 0;
    m_nErased = 0;
    for (const Value v : old)
        if (v != 0 && v != kErased)
            Place(Home(IdOf(v)), v);
}
