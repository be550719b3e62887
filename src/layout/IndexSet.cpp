/*
 * Finds set members by climbing and descending a stack of bitmaps, each summarising the one below.
 * Reset must run first; Insert and Erase then keep the summary bits true to their words, without
 * checking that i is below n, and Next and Prev rely on those bits to skip empty stretches.
 */
#include "layout/IndexSet.h"

#include <bit>

void QN_IndexSet::Reset(size_t n)
{
    m_nSize = n;
    size_t words = (n + 63) / 64;
    size_t h = 0;
    // For n = 5000 the layers get 79, 2 and 1 words; n = 0 still gets one layer, with no words.
    do {
        if (m_aLayers.size() <= h)
            m_aLayers.emplace_back();
        m_aLayers[h].assign(words, 0);
        ++h;
        words = (words + 63) / 64;
    } while (m_aLayers[h - 1].size() > 1);
    m_aLayers.resize(h);
}

void QN_IndexSet::Insert(size_t i)
{
    for (std::vector<uint64_t>& layer : m_aLayers) {
        uint64_t& word = layer[i >> 6];
        const bool wasEmpty = word == 0;
        word |= uint64_t(1) << (i & 63);
        // A word that already had a member has its bit set in the layers above.
        if (!wasEmpty)
            return;
        i >>= 6;
    }
}

void QN_IndexSet::Erase(size_t i)
{
    for (std::vector<uint64_t>& layer : m_aLayers) {
        uint64_t& word = layer[i >> 6];
        word &= ~(uint64_t(1) << (i & 63));
        if (word != 0)
            return;
        i >>= 6;
    }
}

size_t QN_IndexSet::Next(size_t i) const
{
    if (i >= m_nSize)
        return npos;
    // Up until a word holds a member at or after i, then down along the lowest set bits.
    for (size_t h = 0; h < m_aLayers.size(); ++h) {
        const std::vector<uint64_t>& layer = m_aLayers[h];
        const size_t w = i >> 6;
        if (w >= layer.size())
            return npos;
        const uint64_t bits = layer[w] & (~uint64_t(0) << (i & 63));
        if (bits) {
            i = (w << 6) | static_cast<size_t>(std::countr_zero(bits));
            // From i = 70 with 200 as the next member, word 1 is empty, layer 1 yields word 3, and
            // its lowest bit, 8, gives 3 * 64 + 8 = 200.
            while (h-- > 0)
                i = (i << 6) | static_cast<size_t>(std::countr_zero(m_aLayers[h][i]));
            return i;
        }
        i = w + 1;
    }
    return npos;
}

size_t QN_IndexSet::Prev(size_t i) const
{
    if (m_nSize == 0 || i == npos)
        return npos;
    if (i >= m_nSize)
        i = m_nSize - 1;
    for (size_t h = 0; h < m_aLayers.size(); ++h) {
        const std::vector<uint64_t>& layer = m_aLayers[h];
        const size_t w = i >> 6;
        const unsigned b = static_cast<unsigned>(i & 63);
        // A shift by 64 is undefined, so bit 63 gets its full mask separately.
        const uint64_t mask = b == 63 ? ~uint64_t(0) : (uint64_t(1) << (b + 1)) - 1;
        const uint64_t bits = layer[w] & mask;
        if (bits) {
            i = (w << 6) | static_cast<size_t>(63 - std::countl_zero(bits));
            while (h-- > 0)
                i = (i << 6) | static_cast<size_t>(63 - std::countl_zero(m_aLayers[h][i]));
            return i;
        }
        if (w == 0)
            return npos;
        i = w - 1;
    }
    return npos;
}
