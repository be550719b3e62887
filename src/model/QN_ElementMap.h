// The document's map from element id to the element in the diagram: open addressing with
// linear probing in one array (no allocation per entry), at most seven eighths full. A slot is
// one word, the element's pointer: the id is read from the element itself. Into the low bits,
// which the elements' 8-byte alignment leaves free, the caller puts a tag of its own (the
// document: the element's class), given back with the element. An erased entry leaves a mark
// that searches pass over, so that erasing reads no element; marks are taken again by
// insertions and go when the array is rebuilt. Ids are never 0. The array is
// sized to the entries asked for, not to a power of two: a slot's home is the hashed id scaled
// onto the array, so a map reserved for its elements holds no more than a third of them again
// in free slots.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/QN_ElementId.h"

class QN_ElementMap
{
public:
    // An element with its tag, as a slot holds it; 0 is no element.
    using Value = uintptr_t;
    static constexpr Value kTagMask = 7;
    static_assert(alignof(QN_ElementId) > kTagMask);
    static Value Pack(QN_ElementId* p, unsigned nTag) { return reinterpret_cast<Value>(p) | nTag; }
    static QN_ElementId* ElementOf(Value v) { return reinterpret_cast<QN_ElementId*>(v & ~kTagMask); }
    static unsigned TagOf(Value v) { return static_cast<unsigned>(v & kTagMask); }

    // The element of the id with its tag, 0 when it is not in the map. A probe reads the
    // element of the slot it passes; the ids of a run given one after the other sit in
    // consecutive slots, so that a search mostly reads the element it finds and no other.
    Value Find(uint64_t id) const
    {
        if (m_slots.empty() || id == 0)
            return 0;
        for (size_t i = Home(id);; i = Step(i)) {
            const Value v = m_slots[i];
            if (v == 0)
                return 0;
            if (v != kErased && IdOf(v) == id)
                return v;
        }
    }
    // Enters the element, or gives the one already there its new tag. The elements of the
    // slots passed are not read: an element's id is its own, so the element is in the map
    // exactly when its pointer is.
    void Insert(Value v);
    // Insert for every value, in the order of their slots rather than the given one, so that
    // the array is swept once instead of being read at a random place per value; the values
    // are reordered.
    void InsertMany(std::vector<Value>& values);
    // Takes the element out (nothing when it is not in the map).
    void Erase(const QN_ElementId* p);
    void Clear();
    // Makes room for n entries in all.
    void Reserve(size_t n);
    size_t Size() const { return m_nSize; }
    // The slots the array has (for the benchmarks' memory figures).
    size_t Capacity() const { return m_slots.size(); }

private:
    // The mark of an erased entry: a tag without an element, which no value is.
    static constexpr Value kErased = 1;
    static uint64_t IdOf(Value v) { return ElementOf(v)->GetElementId(); }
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
    // One slot at least stays free, where the search for an id not in the map ends.
    static size_t CapacityFor(size_t n) { return n + n / 3 + 1; }
    bool Full(size_t n) const { return n + std::max<size_t>(m_slots.size() / 8, 1) > m_slots.size(); }
    // Rebuilds the array with nCapacity slots, without marks.
    void Grow(size_t nCapacity);
    // Enters the value whose home is slot i: in place of the entry of its element, else in the
    // first mark or free slot of the run.
    void Place(size_t i, Value v);

    std::vector<Value> m_slots;
    size_t m_nSize = 0;
    size_t m_nErased = 0;  // the marks in the array
};
