#include "layout/Alg_RelReduction.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "layout/LayoutNeighbours.h"
#include "model/CQuarnelDoc.h"

IMPLEMENT_DYNAMIC(Alg_RelReduction, Alg_Base)

void Alg_RelReduction::Run()
{
    StartTimer();
    RemoveTransitiveRelations();
    StopTimer();
}

void Alg_RelReduction::RemoveTransitiveRelations()
{
    if (m_pDoc->m_lstRelations.empty())
        return;
    if (!RemoveByReachability())
        RemoveOneByOne();
}

bool Alg_RelReduction::RemoveByReachability()
{
    CQuarnelDoc& doc = *m_pDoc;

    // Number the strata of the node list.
    std::unordered_map<const QNCStratum*, uint32_t> index;
    std::vector<QNCStratum*> strata;
    for (QNCObject* p : doc.m_lstNodes)
        if (QNCStratum* s = dynamic_cast<QNCStratum*>(p)) {
            index.emplace(s, static_cast<uint32_t>(strata.size()));
            strata.push_back(s);
        }
    const uint32_t n = static_cast<uint32_t>(strata.size());

    // The relations in list order, and per stratum its out-relations (in array order) as
    // (earlier stratum, relation number).
    std::unordered_map<const QNCRelation*, uint32_t> relNumber;
    relNumber.reserve(doc.m_lstRelations.size());
    for (QNCRelation* r : doc.m_lstRelations)
        relNumber.emplace(r, static_cast<uint32_t>(relNumber.size()));
    std::vector<uint32_t> outStart(n + 1, 0);
    for (uint32_t i = 0; i < n; ++i)
        outStart[i + 1] = outStart[i] + static_cast<uint32_t>(strata[i]->m_aOutRelations.size());
    std::vector<uint32_t> outTarget(outStart[n]);
    std::vector<uint32_t> outRel(outStart[n]);
    std::vector<uint32_t> inDegree(n, 0);
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t k = outStart[i];
        for (QNCRelation* r : strata[i]->m_aOutRelations) {
            auto t = index.find(r->m_pTo);
            auto rn = relNumber.find(r);
            // A relation to a stratum outside the node list, or one outside the relation list:
            // leave such a diagram to the relation-by-relation reduction.
            if (t == index.end() || rn == relNumber.end() || r->m_pFrom != strata[i])
                return false;
            outTarget[k] = t->second;
            outRel[k] = rn->second;
            ++inDegree[t->second];
            ++k;
        }
    }
    // Every relation of the list must be an out-relation of a stratum of the node list.
    if (outStart[n] != relNumber.size())
        return false;

    // Topological order (Kahn); a cycle leaves some strata unordered.
    std::vector<uint32_t> order;
    order.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        if (inDegree[i] == 0)
            order.push_back(i);
    for (size_t h = 0; h < order.size(); ++h) {
        const uint32_t x = order[h];
        for (uint32_t k = outStart[x]; k < outStart[x + 1]; ++k)
            if (--inDegree[outTarget[k]] == 0)
                order.push_back(outTarget[k]);
    }
    if (order.size() != n)
        return false;
    std::vector<uint32_t> rank(n);
    for (uint32_t i = 0; i < n; ++i)
        rank[order[i]] = i;

    // A relation u -> v is implied by a longer chain exactly when v is reachable from some
    // stratum w that u is later than, by at least one relation: v lies in the strata below
    // u's earlier strata. Those are marked by one search per stratum of two or more
    // out-relations, which goes no deeper (in topological rank) than u's deepest earlier
    // stratum, since nothing ranked after it can lead back up to it.
    std::vector<uint8_t> redundant(relNumber.size(), 0);
    std::vector<uint32_t> stamp(n, UINT32_MAX);
    std::vector<uint32_t> stack;
    for (uint32_t u = 0; u < n; ++u) {
        if (outStart[u + 1] - outStart[u] < 2)
            continue;
        uint32_t nDeepest = 0;
        for (uint32_t k = outStart[u]; k < outStart[u + 1]; ++k)
            nDeepest = std::max(nDeepest, rank[outTarget[k]]);
        stack.clear();
        auto reach = [&](uint32_t x) {
            for (uint32_t k = outStart[x]; k < outStart[x + 1]; ++k) {
                const uint32_t y = outTarget[k];
                if (stamp[y] != u && rank[y] <= nDeepest) {
                    stamp[y] = u;
                    stack.push_back(y);
                }
            }
        };
        for (uint32_t k = outStart[u]; k < outStart[u + 1]; ++k)
            reach(outTarget[k]);
        while (!stack.empty()) {
            const uint32_t x = stack.back();
            stack.pop_back();
            reach(x);
        }
        for (uint32_t k = outStart[u]; k < outStart[u + 1]; ++k)
            if (stamp[outTarget[k]] == u)
                redundant[outRel[k]] = 1;
    }

    // Delete in relation-list order. Without a cycle, removing an implied relation never
    // changes which strata reach which, so the set does not depend on the order.
    uint32_t i = 0;
    for (auto it = doc.m_lstRelations.begin(); it != doc.m_lstRelations.end(); ++i) {
        QNCRelation* r = *it;
        ++it;
        if (redundant[i])
            doc.DeleteRelation(r);
    }
    return true;
}

void Alg_RelReduction::RemoveOneByOne()
{
    CQuarnelDoc& doc = *m_pDoc;
    // Every search starts with all strata of the node list unmarked. After the first reset
    // only the strata the previous search marked can carry a mark, so only they are reset.
    std::vector<QNCStratum*> touched;
    for (QNCObject* p : doc.m_lstNodes)
        if (QNCStratum* s = dynamic_cast<QNCStratum*>(p)) {
            QN_EnsureScratch(s, 1);
            s->m_aScratch[0] = 0;
        }
    for (auto it = doc.m_lstRelations.begin(); it != doc.m_lstRelations.end();) {
        QNCRelation* r = *it;
        ++it;
        QNCStratum* u = r->m_pFrom;
        QNCStratum* v = r->m_pTo;
        for (QNCStratum* s : touched)
            if (s->m_posNode)
                s->m_aScratch[0] = 0;
        touched.clear();
        if (!u || !v)
            continue;
        QN_EnsureScratch(u, 1);
        QN_EnsureScratch(v, 1);
        u->m_aScratch[0] = 1;
        v->m_aScratch[0] = 2;
        touched.push_back(u);
        touched.push_back(v);
        for (QNCRelation* out : u->m_aOutRelations) {
            QNCStratum* w = out->m_pTo;
            if (!w || w == v)
                continue;
            QN_EnsureScratch(w, 1);
            if (w->m_aScratch[0] != 0)
                continue;
            if (!Search(w, v, &touched)) {
                doc.DeleteRelation(r);
                break;
            }
        }
        u->m_aScratch[0] = 2;
    }
}

bool Alg_RelReduction::HasNoPath(QNCStratum* pStart, QNCStratum* pTarget) { return Search(pStart, pTarget, nullptr); }

bool Alg_RelReduction::Search(QNCStratum* pStart, QNCStratum* pTarget, std::vector<QNCStratum*>* pTouched)
{
    // Each frame is a stratum on the search path and the next out-relation to look at.
    struct Frame
    {
        QNCStratum* s;
        size_t next;
    };
    std::vector<Frame> stack;
    QN_EnsureScratch(pStart, 1);
    pStart->m_aScratch[0] = 1;
    if (pTouched)
        pTouched->push_back(pStart);
    stack.push_back({pStart, 0});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next == f.s->m_aOutRelations.size()) {
            f.s->m_aScratch[0] = 2;
            stack.pop_back();
            continue;
        }
        QNCStratum* y = f.s->m_aOutRelations[f.next++]->m_pTo;
        if (!y)
            continue;
        QN_EnsureScratch(y, 1);
        if (y->m_aScratch[0] == 0) {
            y->m_aScratch[0] = 1;
            if (pTouched)
                pTouched->push_back(y);
            stack.push_back({y, 0});
        } else if (y->m_aScratch[0] == 2 && y == pTarget) {
            // Found: every stratum on the path keeps its mark 1.
            return false;
        }
    }
    return true;
}
