// Merging and splitting relation bundles: relations that leave one stratum on the same side
// share one bend node and one sub-relation per level while at least two of them run on, and
// splitting gives them their own paths again.
#pragma once

#include "layout/Alg_Base.h"

class QNCStratum;

class Alg_MergeRelations : public Alg_Base
{
    DECLARE_DYNAMIC(Alg_MergeRelations)
public:
    explicit Alg_MergeRelations(CQuarnelDoc* pDoc) : Alg_Base(pDoc) {}

    // Merges the bundles of every stratum, as one transaction.
    void Run() override;

    // The stratum's out-relations (in which it is the later stratum), running down.
    static void MergeLater(CQuarnelDoc* pDoc, QNCStratum* pStratum);
    // The stratum's in-relations (in which it is the earlier stratum), running up.
    static void MergeEarlier(CQuarnelDoc* pDoc, QNCStratum* pStratum);
    static void SplitLater(CQuarnelDoc* pDoc, QNCStratum* pStratum);
    static void SplitEarlier(CQuarnelDoc* pDoc, QNCStratum* pStratum);

private:
    static void Merge(CQuarnelDoc* pDoc, QNCStratum* pStratum, bool bLater);
    static void Split(CQuarnelDoc* pDoc, QNCStratum* pStratum, bool bLater);
};
