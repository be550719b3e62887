// Small random diagrams for the comparison of the layout with its literal reference.
#pragma once

#include <cstdint>

#include "LayoutFixture.h"

// splitmix64: the same numbers on every machine and library.
class TestRandom
{
public:
    explicit TestRandom(uint64_t seed) : m_state(seed) {}
    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % uint64_t(n)); }
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    uint64_t m_state;
};

struct RandomDiagramOptions
{
    int maxStrata = 24;
    bool allowCycles = false;   // a few relations against the order, closing cycles
    bool oddFlags = false;      // some strata chained or without push flags
    bool randomSettings = true;
};

// Builds a random diagram into the document from the seed: strata (some equal sets) at
// random places, later/earlier relations (with duplicates and shortcuts), a few groups.
void BuildRandomDiagram(LayoutDoc& d, uint64_t seed, const RandomDiagramOptions& options = {});
