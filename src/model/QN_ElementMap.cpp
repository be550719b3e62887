#include "model/QN_ElementMap.h"

void QN_ElementMap::Insert(Value v)
{
    if (Full(m_nSize + 1))
        Grow(m_slots.empty() ? 64 : m_slots.size() * 2);
    Place(Home(IdOf(v)), v);
}

void QN_ElementMap::Place(size_t i, Value v)
{
    const QN_ElementId* p = ElementOf(v);
    for (;; i = Step(i)) {
        Value& s = m_slots[i];
        if (s == 0) {
            s = v;
            ++m_nSize;
            return;
        }
        if (ElementOf(s) == p) {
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

// Removes the entry and moves later entries of its probe run back, so that no run has a hole.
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
    for (size_t j = Step(i);; j = Step(j)) {
        if (m_slots[j] == 0)
            break;
        // An entry at j may move to the hole at i when its home is not within (i, j].
        if (Distance(Home(IdOf(m_slots[j])), j) >= Distance(i, j)) {
            m_slots[i] = m_slots[j];
            i = j;
        }
    }
    m_slots[i] = 0;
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
    std::vector<Value> old;
    old.swap(m_slots);
    m_slots.assign(nCapacity, 0);
    m_nSize = 0;
    for (const Value v : old)
        if (v != 0)
            Place(Home(IdOf(v)), v);
}
