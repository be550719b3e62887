// An incrementally kept topological order of a diagram's relation graph, in which a
// contemporary group counts as one node, as the cycle search sees it: every relation leads
// from a node earlier in the order to a later one. While the order fits the graph, the graph
// has no cycle, so a relation or group join that keeps it fitting needs no search through the
// diagram. A change that breaks it is mended by searching only the strata between the two ends
// in the order, from both ends at once, stopping when the smaller side is done; when that
// finds a path back (a cycle), the order says nothing until the change is undone, and the
// cycle search of the relation operations decides and reports as before.
//
// The document tells the order of every relation that joins or leaves its list and every
// stratum that joins or leaves a group; anything else that changes the graph (reading a file,
// a rolled-back group change) makes it forget, and it is rebuilt from the diagram, in linear
// time, at the next question.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/QN_OrderList.h"

class CQuarnelDoc;
class QNCConRelation;
class QNCRelation;
class QNCStratum;

class QN_StratumOrder
{
public:
    QN_StratumOrder();
    ~QN_StratumOrder();
    QN_StratumOrder(const QN_StratumOrder&) = delete;
    QN_StratumOrder& operator=(const QN_StratumOrder&) = delete;

    // True when the diagram's relations and groups form no cycle (so that the cycle search
    // finds none from any stratum). False says nothing: a search must decide.
    bool ProvesAcyclic(const CQuarnelDoc& doc);
    // Drops the order; it is rebuilt at the next question.
    void Forget();

    // Changes of the graph, told as they happen.
    void RelationAdded(const QNCRelation* pRelation);
    void RelationRemoved(const QNCRelation* pRelation);
    void StratumJoined(const QNCStratum* pStratum);  // it joined pStratum->m_pConGroup
    void StratumLeft(const QNCStratum* pStratum, const QNCConRelation* pGroup);

private:
    friend class QN_Testing;
    // Off, the order answers nothing and the cycle search decides every request (the
    // reference the tests compare with).
    void SetEnabled(bool bEnabled);

    struct Slot;
    enum class State { Unknown, Fits, Cyclic, Off };

    Slot* Find(uint64_t id) const;
    Slot* NewSlot(uint64_t id, const QNCStratum* pStratum, const QNCConRelation* pGroup);
    void DropSlot(Slot* p);
    // The node of a stratum: its group's, unless it is the stratum being merged into its group.
    Slot* NodeOf(const QNCStratum* p) const;
    // The node of a stratum, made at the end of the order when it has none (a stratum without
    // relations can stand anywhere).
    Slot* NodeOrNew(const QNCStratum* p);
    bool Rebuild(const CQuarnelDoc& doc);
    // Puts y before x (x stands before y now), moving only what must move; false when x
    // reaches y, that is, when y before x would close a cycle.
    bool Reorder(Slot* x, Slot* y);
    template <class Fn>
    void ForEachNeighbour(const Slot* p, bool bForward, Fn fn) const;

    State m_state = State::Unknown;
    QN_OrderList m_order;
    std::unordered_map<uint64_t, std::unique_ptr<Slot>> m_slots;  // by element id of stratum or group
    std::unordered_set<const QNCRelation*> m_unplaced;  // relations the order could not take (cycles)
    const QNCStratum* m_pMerging = nullptr;  // while a join is mended: the stratum still apart from its group
    // A stratum whose join closed a cycle: the order still holds it apart from its group
    // (until the join is undone), and proves nothing meanwhile.
    const QNCStratum* m_pUnmerged = nullptr;
    uint64_t m_nSearch = 0;
};
