// Relation reduction: removes every later/earlier relation that a longer chain of relations
// implies, so that the layout draws only the direct relations.
#pragma once

#include <vector>

#include "layout/Alg_Base.h"

class QNCStratum;

class Alg_RelReduction : public Alg_Base
{
    DECLARE_DYNAMIC(Alg_RelReduction)
public:
    explicit Alg_RelReduction(CQuarnelDoc* pDoc) : Alg_Base(pDoc) {}

    void Run() override;
    void RemoveTransitiveRelations();

    // The search of the relation-by-relation reduction: true when no chain of relations leads
    // from the start down to the target through strata not yet marked (scratch entry 0 of
    // every stratum: 0 not visited, 1 on the search path, 2 done or the target). The search
    // keeps its own stack, so its depth does not grow the call stack.
    bool HasNoPath(QNCStratum* pStart, QNCStratum* pTarget);

private:
    // Without a cycle among the relations the relations to remove are exactly those for which
    // a chain of two or more relations leads from their later to their earlier stratum; they
    // are found by reachability sets and deleted in relation-list order. Returns false (and
    // deletes nothing) when the relations hold a cycle.
    bool RemoveByReachability();
    // The relation-by-relation reduction, kept for diagrams whose relations hold a cycle.
    void RemoveOneByOne();
    // HasNoPath, also listing every stratum it marks when a list is given.
    bool Search(QNCStratum* pStart, QNCStratum* pTarget, std::vector<QNCStratum*>* pTouched);
};
