// The crossing-reduction weights of the nodes: the barycenter or median of the order numbers
// (entry 1 of the pass's scratch) of a node's neighbours on the reference level, times 1000, truncated.
#include "layout/NodeWeights.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "layout/LayoutNeighbours.h"
#include "model/Elements.h"

uint32_t QN_HeuristicFlag(int32_t nCode)
{
    switch (nCode) {
    case 2: return QN_WEIGHT_MEDIAN;
    case 3: return QN_WEIGHT_BARYMEDIAN;
    case 4: return QN_WEIGHT_MEDIANBARY;
    default: return QN_WEIGHT_BARYCENTER;
    }
}

namespace {

// Truncates a non-negative key value toward zero into 64 bits.
uint64_t TruncateKey(double v)
{
    if (!(v > 0))
        return 0;
    if (v >= 18446744073709551615.0)
        return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(v);
}

void StoreKey(QN_NodeScratch& scratch, const QNCObject* p, uint64_t key)
{
    scratch.At(p, 2) = static_cast<uint32_t>(key >> 32);
    scratch.At(p, 0) = static_cast<uint32_t>(key);
}

// The common weight of strata and bend nodes; they differ only in how the neighbours are found.
void ComputeNodeWeight(QNCObject* pNode, uint32_t nFlags, uint32_t n, QN_NodeScratch& scratch)
{
    StoreKey(scratch, pNode, 0);
    int32_t nRefLevel;
    if (nFlags & QN_WEIGHT_ABOVE)
        nRefLevel = pNode->m_nLevel - 1;
    else if (nFlags & QN_WEIGHT_BELOW)
        nRefLevel = pNode->m_nLevel + 1;
    else
        return;

    // Order numbers of the neighbours on the reference level.
    std::vector<uint32_t> order;
    QN_ForEachNeighbourOn(pNode, nRefLevel, [&](QNCObject* m) { order.push_back(scratch.Get(m, 1)); });
    StoreKey(scratch, pNode, QN_ComputeWeightKey(nFlags, n, order.data(), order.size()));
}

} // namespace

uint64_t QN_ComputeWeightKey(uint32_t nFlags, uint32_t n, uint32_t* pOrders, size_t nCount)
{
    uint64_t key = 0;
    double b = 0;
    if (nFlags & (QN_WEIGHT_BARYCENTER | QN_WEIGHT_BARYMEDIAN | QN_WEIGHT_MEDIANBARY)) {
        if (nCount > 0) {
            uint64_t sum = 0;
            for (size_t k = 0; k < nCount; ++k)
                sum += pOrders[k];
            b = static_cast<double>(sum) / static_cast<double>(nCount);
        }
        key = TruncateKey(b * 1000.0);
    }
    double m = 0;
    if (nFlags & (QN_WEIGHT_MEDIAN | QN_WEIGHT_BARYMEDIAN | QN_WEIGHT_MEDIANBARY)) {
        if (nCount > 0) {
            std::sort(pOrders, pOrders + nCount);
            const size_t c = nCount;
            if (c % 2 == 1)
                m = pOrders[c / 2];
            else
                m = (static_cast<double>(pOrders[c / 2 - 1]) + static_cast<double>(pOrders[c / 2])) * 0.5;
        }
        key = TruncateKey(m * 1000.0);
    }
    const double dn = static_cast<double>(n);
    if (nFlags & QN_WEIGHT_BARYMEDIAN) {
        double v = dn * b;
        v = v + m;
        key = TruncateKey(v * 1000.0);
    } else if (nFlags & QN_WEIGHT_MEDIANBARY) {
        double v = dn * m;
        v = v + b;
        key = TruncateKey(v * 1000.0);
    }
    return key;
}

void QNCObject::ComputeWeight(CQuarnelDoc*, uint32_t, uint32_t, QN_NodeScratch&) {}

void QNCDummy::ComputeWeight(CQuarnelDoc*, uint32_t nFlags, uint32_t n, QN_NodeScratch& scratch)
{
    ComputeNodeWeight(this, nFlags, n, scratch);
}

void QNCStratum::ComputeWeight(CQuarnelDoc*, uint32_t nFlags, uint32_t n, QN_NodeScratch& scratch)
{
    ComputeNodeWeight(this, nFlags, n, scratch);
}
