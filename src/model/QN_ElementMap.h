// The document's map from element id to the element in the diagram: open addressing with
// linear probing in one array (no allocation per entry), at most half full. Ids are never 0.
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
        for (size_t i = Home(id);; i = (i + 1) & m_nMask) {
            const Slot& s = m_slots[i];
            if (s.id == id)
                return s.p;
            if (s.id == 0)
                return nullptr;
        }
    }
    // Enters or replaces the element of the id.
    void Insert(uint64_t id, CObject* p);
    void Erase(uint64_t id);
    void Clear();
    // Makes room for n entries in all.
    void Reserve(size_t n);
    size_t Size() const { return m_nSize; }

private:
    struct Slot
    {
        uint64_t id;
        CObject* p;
    };
    // Ids given one after the other (the elements of one path, of one file read) stay next to
    // each other in blocks of 8 slots, so that a batch of them costs a few cache lines.
    size_t Home(uint64_t id) const
    {
        return (static_cast<size_t>(((id >> 3) * 0x9E3779B97F4A7C15ull) >> m_nShift) + (id & 7)) & m_nMask;
    }
    void Grow(size_t nCapacity);

    std::vector<Slot> m_slots;
    size_t m_nMask = 0;
    unsigned m_nShift = 64;
    size_t m_nSize = 0;
};
