// The neighbours of a node as the layout sees them: for a stratum (equal sets included) the
// first path node of each of its out-relations (its first bend node, or the earlier stratum
// when the path has none), then the last path node of each of its in-relations (its last bend
// node, or the later stratum); for a bend node the other end of each of its sub-relations, in
// array order. A node met twice is a neighbour twice.
#pragma once

#include "model/Elements.h"

// The type tests of the layout's inner loops: the class record of the node's own class is
// compared first (one virtual call), the general cast only for a class derived further.
inline const QNCStratum* QN_AsStratum(const QNCObject* p)
{
    const CRuntimeClass* c = p->GetRuntimeClass();
    if (c == RUNTIME_CLASS(QNCStratum) || c == RUNTIME_CLASS(QNCComposite))
        return static_cast<const QNCStratum*>(p);
    if (c == RUNTIME_CLASS(QNCDummy) || c == RUNTIME_CLASS(QNCObject))
        return nullptr;
    return dynamic_cast<const QNCStratum*>(p);
}
inline const QNCDummy* QN_AsDummy(const QNCObject* p)
{
    const CRuntimeClass* c = p->GetRuntimeClass();
    if (c == RUNTIME_CLASS(QNCDummy))
        return static_cast<const QNCDummy*>(p);
    if (c == RUNTIME_CLASS(QNCStratum) || c == RUNTIME_CLASS(QNCComposite) || c == RUNTIME_CLASS(QNCObject))
        return nullptr;
    return dynamic_cast<const QNCDummy*>(p);
}

// Calls fn(neighbour) for every neighbour of the node, whatever its level.
template <class F>
void QN_ForEachNeighbour(const QNCObject* pNode, F&& fn)
{
    if (const QNCStratum* s = QN_AsStratum(pNode)) {
        for (const QNCRelation* r : s->m_aOutRelations) {
            const QNCObject* n = r->m_aDummies.empty() ? static_cast<const QNCObject*>(r->m_pTo) : r->m_aDummies.front();
            if (n)
                fn(const_cast<QNCObject*>(n));
        }
        for (const QNCRelation* r : s->m_aInRelations) {
            const QNCObject* n = r->m_aDummies.empty() ? static_cast<const QNCObject*>(r->m_pFrom) : r->m_aDummies.back();
            if (n)
                fn(const_cast<QNCObject*>(n));
        }
    } else if (const QNCDummy* d = QN_AsDummy(pNode)) {
        for (const QNCSubRelation* sr : d->m_aSubRelations) {
            const QNCObject* n = sr->m_pEndA == pNode ? sr->m_pEndB : sr->m_pEndA;
            if (n)
                fn(const_cast<QNCObject*>(n));
        }
    }
}

// Calls fn(neighbour) for every neighbour that stands on the given level.
template <class F>
void QN_ForEachNeighbourOn(const QNCObject* pNode, int32_t nLevel, F&& fn)
{
    QN_ForEachNeighbour(pNode, [&](QNCObject* n) {
        if (n->m_nLevel == nLevel)
            fn(n);
    });
}

// Makes the stratum's scratch array at least n entries long; new entries are 0.
inline void QN_EnsureScratch(QNCStratum* p, size_t n)
{
    if (p->m_aScratch.size() < n)
        p->m_aScratch.resize(n, 0);
}
