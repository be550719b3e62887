// A growing byte buffer written little-endian, for the picture file writers.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// Numbers are split by shifts, so the bytes come out the same on any host; a size known only later
// is appended as a placeholder and patched at the offset Size() gave before it.
class QN_LeBuffer
{
public:
    std::vector<uint8_t> m_bytes;

    size_t Size() const { return m_bytes.size(); }
    void U8(uint8_t v) { m_bytes.push_back(v); }
    void U16(uint16_t v)
    {
        m_bytes.push_back(uint8_t(v));
        m_bytes.push_back(uint8_t(v >> 8));
    }
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v)
    {
        uint32_t bits;
        // Copies the bit pattern, since a cast would convert the value: 1.0f goes out as 00 00 80
        // 3F.
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    void Bytes(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        // The source must not lie inside m_bytes, as insert may reallocate it.
        m_bytes.insert(m_bytes.end(), b, b + n);
    }
    void Zeros(size_t n) { m_bytes.insert(m_bytes.end(), n, 0); }
    // Overwrites a value written before.
    void PatchU16(size_t at, uint16_t v)
    {
        // Indexing neither grows nor checks the buffer: at + 1 must be below Size().
        m_bytes[at] = uint8_t(v);
        m_bytes[at + 1] = uint8_t(v >> 8);
    }
    void PatchU32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + i] = uint8_t(v >> (8 * i));
    }
};
