// Weight flags of QNCObject::ComputeWeight and the sort key it leaves on a node.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/QNCObject.h"
#include "model/QN_NodeScratch.h"

enum : uint32_t
{
    QN_WEIGHT_BARYCENTER = 0x1,
    QN_WEIGHT_MEDIAN = 0x2,
    QN_WEIGHT_BARYMEDIAN = 0x4,   // n x barycenter + median
    QN_WEIGHT_MEDIANBARY = 0x8,   // n x median + barycenter
    QN_WEIGHT_ABOVE = 0x10000,    // the neighbours on the level above count
    QN_WEIGHT_BELOW = 0x20000,    // the neighbours on the level below count
};

// The heuristic bit of a heuristic code of the settings (1 to 4; any other acts as 1).
uint32_t QN_HeuristicFlag(int32_t nCode);

// The sort key of a node from the order numbers of its neighbours on the reference level, by
// the heuristic bit of the flags; n is the number of nodes on the reference level. The order
// numbers are sorted in place (for the median).
uint64_t QN_ComputeWeightKey(uint32_t nFlags, uint32_t n, uint32_t* pOrders, size_t nCount);

// The sort key ComputeWeight left for a node in the scratch. Keys of wide levels do not fit
// 32 bits, so the key is kept in two entries: entry 0 holds its low 32 bits and entry 2 its
// high 32 bits (entry 2 is free while the levels are being sorted).
inline uint64_t QN_WeightKey(const QN_NodeScratch& scratch, const QNCObject* p)
{
    const uint64_t lo = scratch.Get(p, 0);
    const uint64_t hi = scratch.Get(p, 2);
    return (hi << 32) | lo;
}
