// Helpers of the picture file tests: a fixed reference screen, text metrics that do not depend
// on the installed fonts, a byte builder for expected files, and walkers over the records of
// enhanced and Windows metafiles.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CDC.h"
#include "support/FakeTextMetrics.h"

// A 96-dpi screen of 1920 x 1080 pixels, 508 x 286 mm.
inline CDeviceCaps ReferenceScreen()
{
    CDeviceCaps caps;
    caps.dpiX = caps.dpiY = 96;
    caps.horzRes = 1920;
    caps.vertRes = 1080;
    caps.horzSizeMm = 508;
    caps.vertSizeMm = 286;
    return caps;
}

// Expected bytes, written field by field.
struct Bytes
{
    std::vector<uint8_t> b;
    Bytes& u8(uint8_t v) { b.push_back(v); return *this; }
    Bytes& u16(uint16_t v) { u8(uint8_t(v)); return u8(uint8_t(v >> 8)); }
    Bytes& i16(int16_t v) { return u16(uint16_t(v)); }
    Bytes& u32(uint32_t v) { u16(uint16_t(v)); return u16(uint16_t(v >> 16)); }
    Bytes& i32(int32_t v) { return u32(uint32_t(v)); }
    Bytes& utf16(std::u16string_view s) { for (char16_t c : s) u16(c); return *this; }
    Bytes& rect(int32_t l, int32_t t, int32_t r, int32_t bt) { return i32(l).i32(t).i32(r).i32(bt); }
};

inline uint32_t U32At(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
inline int32_t I32At(const std::vector<uint8_t>& b, size_t at) { return int32_t(U32At(b, at)); }
inline uint16_t U16At(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
inline int16_t I16At(const std::vector<uint8_t>& b, size_t at) { return int16_t(U16At(b, at)); }

// An enhanced metafile's records: type and byte range.
struct EmfRecord
{
    uint32_t type;
    size_t at;
    size_t size;
};
inline std::vector<EmfRecord> EmfRecords(const std::vector<uint8_t>& emf)
{
    std::vector<EmfRecord> out;
    for (size_t at = 0; at + 8 <= emf.size();) {
        uint32_t size = U32At(emf, at + 4);
        if (size < 8 || size % 4 || at + size > emf.size())
            break;
        out.push_back({U32At(emf, at), at, size});
        at += size;
    }
    return out;
}

// A Windows metafile's records after its 18-byte header (start: where the header begins).
struct WmfRecord
{
    uint16_t function;
    size_t at;     // start of the record
    size_t words;  // size in 16-bit words
    size_t Param(size_t i) const { return at + 6 + 2 * i; }
};
inline std::vector<WmfRecord> WmfRecords(const std::vector<uint8_t>& wmf, size_t start)
{
    std::vector<WmfRecord> out;
    for (size_t at = start + 18; at + 6 <= wmf.size();) {
        uint32_t words = U32At(wmf, at);
        if (words < 3 || at + 2 * size_t(words) > wmf.size())
            break;
        out.push_back({U16At(wmf, at + 4), at, words});
        at += 2 * size_t(words);
    }
    return out;
}
