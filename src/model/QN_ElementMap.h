// The document's map from element id to the element in the diagram: open addressing with
// linear probing in one array (no allocation per entry), at most seven eighths full. Ids are
// never 0. The array is sized to the entries asked for, not to a power of two: a slot's home
// is the hashed id scaled onto the array, so a map reserved for its elements holds no more
// than a third of them again in free slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CObject;

class QN_ElementMap
{
public:
    CObject* Find(uint64_t id) const
    {
        if (m_slots.empty() || id == 0)
            return nullptr;
        for (size_t i = Home(id);; i = Step(i)) {
            const Slot& s = m_slots[i];
            if (s.id == id)
                return s.p;
            if (s.id == 0)
                return nullptr;
        }
    }
    // Enters or replaces the element of the id.
    void Insert(uint64_t id, CObject* p);
    struct Entry
    {
        uint64_t id;
        CObject* p;
    };
    // Insert for every entry, in the order of their slots rather than the given one, so that
    // the array is swept once instead of being read at a random place per entry; the entries
    // are reordered.
    void InsertMany(std::vector<Entry>& entries);
    void Erase(uint64_t id);
    void Clear();
    // Makes room for n entries in all.
    void Reserve(size_t n);
    size_t Size() const { return m_nSize; }
    // The slots the array has (for the benchmarks' memory figures).
    size_t Capacity() const { return m_slots.size(); }

private:
    using Slot = Entry;
    size_t Home(uint64_t id) const
    {
        // Ids given one after the other (the elements of one path, of one file read) stay next
        // to each other in runs of 8 slots, so that a batch of them costs a few cache lines.
        const uint64_t h = (id >> 3) * 0x9E3779B97F4A7C15ull;
        const size_t n = m_slots.size();
        size_t i = static_cast<size_t>((static_cast<unsigned __int128>(h) * n) >> 64) + (id & 7);
        while (i >= n)
            i -= n;
        return i;
    }
    size_t Step(size_t i) const { return i + 1 == m_slots.size() ? 0 : i + 1; }
    // The slots from a to b going forward, wrapping at the end.
    size_t Distance(size_t a, size_t b) const { return b >= a ? b - a : b + m_slots.size() - a; }
    // Reserve leaves the array three quarters full; an insertion grows it (twice as large) only
    // beyond seven eighths, so a map reserved for a batch takes more entries before it grows.
    static size_t CapacityFor(size_t n) { return n + n / 3 + 1; }
    bool Full(size_t n) const { return n > m_slots.size() - m_slots.size() / 8; }
    void Grow(size_t nCapacity);

    std::vector<Slot> m_slots;
    size_t m_nSize = 0;
};
