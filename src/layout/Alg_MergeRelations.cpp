#include "layout/Alg_MergeRelations.h"

#include <algorithm>
#include <vector>

#include "editing/Cmd_Commands.h"
#include "editing/OperationHelpers.h"
#include "model/CQuarnelDoc.h"

IMPLEMENT_DYNAMIC(Alg_MergeRelations, Alg_Base)

using qn_ops::RecordRemoval;
using qn_ops::TrackFlagOff;

namespace {

enum : unsigned
{
    IDS_MERGE_ALL = 2214,
    IDS_MERGE_LATER = 2215,
    IDS_MERGE_EARLIER = 2216,
    IDS_SPLIT_LATER = 2217,
    IDS_SPLIT_EARLIER = 2218,
};

template <class V, class T>
bool Contains(const V& v, const T* p)
{
    return std::find(v.begin(), v.end(), p) != v.end();
}

template <class V, class T>
void AddOnce(V& v, T* p)
{
    if (!Contains(v, p))
        v.push_back(p);
}

template <class V, class T>
bool RemoveFrom(V& v, const T* p)
{
    auto it = std::find(v.begin(), v.end(), p);
    if (it == v.end())
        return false;
    v.erase(it);
    return true;
}

// The far stratum of a relation seen from the stratum whose side is merged.
QNCStratum* FarEnd(const QNCRelation* r, bool bLater) { return bLater ? r->m_pTo : r->m_pFrom; }
QNCStratum* NearEnd(const QNCRelation* r, bool bLater) { return bLater ? r->m_pFrom : r->m_pTo; }

// Depth k of a relation counted from the merged stratum: its bend node, the sub-relation that
// enters that bend node from the stratum's side and the one that leaves it away from it.
struct Depth
{
    size_t dummy;
    size_t entering;
    size_t leaving;
};
Depth AtDepth(const QNCRelation* r, size_t k, bool bLater)
{
    const size_t m = r->m_aDummies.size();
    if (bLater)
        return {k, k, k + 1};
    return {m - 1 - k, m - k, m - 1 - k};
}

} // namespace

void Alg_MergeRelations::MergeLater(CQuarnelDoc* pDoc, QNCStratum* pStratum) { Merge(pDoc, pStratum, true); }

void Alg_MergeRelations::MergeEarlier(CQuarnelDoc* pDoc, QNCStratum* pStratum) { Merge(pDoc, pStratum, false); }

void Alg_MergeRelations::SplitLater(CQuarnelDoc* pDoc, QNCStratum* pStratum) { Split(pDoc, pStratum, true); }

void Alg_MergeRelations::SplitEarlier(CQuarnelDoc* pDoc, QNCStratum* pStratum) { Split(pDoc, pStratum, false); }

void Alg_MergeRelations::Merge(CQuarnelDoc* pDoc, QNCStratum* S, bool bLater)
{
    CQuarnelDoc& doc = *pDoc;
    const std::vector<QNCRelation*>& side = bLater ? S->m_aOutRelations : S->m_aInRelations;
    if (side.size() <= 1)
        return;

    // The bundle: the relations of that side with at least one bend node whose path runs
    // away from the stratum (a later stratum dragged below its earlier one has its path
    // counted from the other end), in array order.
    std::vector<QNCRelation*> bundle;
    int32_t nLow = S->m_nLevel;
    int32_t nHigh = S->m_nLevel;
    for (QNCRelation* r : side) {
        const QNCStratum* far = FarEnd(r, bLater);
        if (!far || r->m_aDummies.empty() || r->m_aSubRelations.size() != r->m_aDummies.size() + 1)
            continue;
        if (bLater ? far->m_nLevel <= S->m_nLevel : far->m_nLevel >= S->m_nLevel)
            continue;
        bundle.push_back(r);
        nLow = std::min(nLow, far->m_nLevel);
        nHigh = std::max(nHigh, far->m_nLevel);
    }
    if (bundle.size() <= 1)
        return;

    doc.BeginTransaction(bLater ? IDS_MERGE_LATER : IDS_MERGE_EARLIER);
    TrackFlagOff tracksOff(doc);

    std::vector<QNCDummy*> deadDummies;
    std::vector<QNCSubRelation*> deadSubs;
    std::vector<QNCRelation*> running;
    for (size_t k = 0; bundle.size() >= 2; ++k) {
        QNCDummy* q = nullptr;
        QNCSubRelation* s = nullptr;
        deadDummies.clear();
        deadSubs.clear();
        running.clear();
        for (QNCRelation* r : bundle) {
            const Depth at = AtDepth(r, k, bLater);
            QNCDummy* d = r->m_aDummies[at.dummy];

            // A bend node that also carries a relation of another stratum drops r from the
            // bundle.
            bool bForeign = false;
            for (const QNCSubRelation* sr : d->m_aSubRelations) {
                for (const QNCRelation* other : sr->m_aRelations)
                    if (NearEnd(other, bLater) != S) {
                        bForeign = true;
                        break;
                    }
                if (bForeign)
                    break;
            }
            if (bForeign)
                continue;

            if (!q) {
                q = d;
                s = r->m_aSubRelations[at.entering];
            } else {
                // r bends at q, the first relation's bend node at this depth, in place of d.
                r->m_aDummies[at.dummy] = q;
                doc.RecordNew([&] { return new Cmd_ModifyRelation(r, Cmd_ModifyRelation::DummyReplaced, d, q); });
                // r enters q through s, the first relation's sub-relation into it.
                QNCSubRelation* old = r->m_aSubRelations[at.entering];
                r->m_aSubRelations[at.entering] = s;
                doc.RecordNew([&] { return new Cmd_ModifyRelation(r, Cmd_ModifyRelation::SubReplaced, old, s); });
                // r's sub-relation leaving the bend node now hangs from q. Only an end that is d
                // is relinked: when r shares d and the leaving sub-relation with a relation
                // merged before it in this depth, that one has relinked it already.
                QNCSubRelation* n = r->m_aSubRelations[at.leaving];
                if (d != q) {
                    if (n->m_pEndA == d) {
                        n->m_pEndA = q;
                        doc.RecordNew(
                            [&] { return new Cmd_ModifySubRelation(n, Cmd_ModifySubRelation::EndAReplaced, d); });
                    } else if (n->m_pEndB == d) {
                        n->m_pEndB = q;
                        doc.RecordNew(
                            [&] { return new Cmd_ModifySubRelation(n, Cmd_ModifySubRelation::EndBReplaced, d); });
                    }
                    if (RemoveFrom(d->m_aSubRelations, n))
                        doc.RecordNew([&] { return new Cmd_ModifyDummy(d, Cmd_ModifyDummy::SubRemoved, n); });
                }
                // q carries that sub-relation, and s carries r, each once.
                if (!Contains(q->m_aSubRelations, n)) {
                    q->m_aSubRelations.push_back(n);
                    doc.RecordNew([&] { return new Cmd_ModifyDummy(q, Cmd_ModifyDummy::SubAdded, n); });
                }
                if (!Contains(s->m_aRelations, r)) {
                    s->m_aRelations.push_back(r);
                    doc.RecordNew(
                        [&] { return new Cmd_ModifySubRelation(s, Cmd_ModifySubRelation::RelationAdded, r); });
                }
                // What r no longer uses goes, each once: its old entering sub-relation, unlinked
                // from its bend nodes, and its old bend node.
                if (old != s) {
                    for (QNCObject* end : {old->m_pEndA, old->m_pEndB})
                        if (QNCDummy* e = dynamic_cast<QNCDummy*>(end))
                            if (RemoveFrom(e->m_aSubRelations, old))
                                doc.RecordNew([&] { return new Cmd_ModifyDummy(e, Cmd_ModifyDummy::SubRemoved, old); });
                    AddOnce(deadSubs, old);
                }
                if (d != q)
                    AddOnce(deadDummies, d);
            }
            // r leaves the bundle once its last bend node is merged.
            if (k + 1 < r->m_aDummies.size())
                running.push_back(r);
        }
        bundle.swap(running);

        for (QNCDummy* d : deadDummies)
            doc.DeleteDummy(d);
        for (QNCSubRelation* sr : deadSubs) {
            if (!sr->m_posSubRelation)
                continue;
            QNCSubRelation* pNext = doc.SubRelationListRemove(sr);
            RecordRemoval(doc, sr, [&] { return new Cmd_SubRelation(sr, Cmd_SubRelation::Deleted, pNext); });
        }
    }

    tracksOff.Restore();
    if (tracksOff.WasOn())
        for (int32_t g = nLow; g < nHigh; ++g)
            doc.RecalcLevelTracks(g);
    doc.EndTransaction();
}

void Alg_MergeRelations::Split(CQuarnelDoc* pDoc, QNCStratum* S, bool bLater)
{
    CQuarnelDoc& doc = *pDoc;
    const std::vector<QNCRelation*>& side = bLater ? S->m_aOutRelations : S->m_aInRelations;
    if (side.size() <= 1)
        return;
    doc.BeginTransaction(bLater ? IDS_SPLIT_LATER : IDS_SPLIT_EARLIER);

    // The relations whose sub-relation at the stratum carries more than one relation.
    std::vector<QNCRelation*> shared;
    int32_t nLow = S->m_nLevel;
    int32_t nHigh = S->m_nLevel;
    for (QNCRelation* r : side) {
        if (r->m_aSubRelations.empty())
            continue;
        const QNCSubRelation* sr = bLater ? r->m_aSubRelations.front() : r->m_aSubRelations.back();
        if (sr->m_aRelations.size() <= 1)
            continue;
        shared.push_back(r);
        if (const QNCStratum* far = FarEnd(r, bLater)) {
            nLow = std::min(nLow, far->m_nLevel);
            nHigh = std::max(nHigh, far->m_nLevel);
        }
    }

    TrackFlagOff tracksOff(doc);
    for (QNCRelation* r : shared) {
        if (!doc.ClearRelation(r) || !doc.FillRelation(r)) {
            tracksOff.Restore();
            doc.AbortTransaction();
            return;
        }
    }
    tracksOff.Restore();
    if (tracksOff.WasOn())
        for (int32_t g = nLow; g < nHigh; ++g)
            doc.RecalcLevelTracks(g);
    doc.EndTransaction();
}

void Alg_MergeRelations::Run()
{
    CQuarnelDoc& doc = *m_pDoc;
    StartTimer();
    doc.BeginTransaction(IDS_MERGE_ALL);
    TrackFlagOff tracksOff(doc);
    std::vector<QNCStratum*> strata;
    for (QNCObject* p : doc.m_lstNodes)
        if (QNCStratum* s = dynamic_cast<QNCStratum*>(p))
            strata.push_back(s);
    for (QNCStratum* s : strata)
        MergeLater(&doc, s);
    for (QNCStratum* s : strata)
        MergeEarlier(&doc, s);
    tracksOff.Restore();
    doc.RecalcLevelTracks(-1);
    doc.EndTransaction();
    StopTimer();
}
