#include "model/QN_StratumOrder.h"

#include <algorithm>
#include <list>

#include "model/CQuarnelDoc.h"

// One node of the order: a stratum outside any group, or a contemporary group. The order
// node comes first, so that a node of the order list is its slot.
struct QN_StratumOrder::Slot
{
    QN_OrderNode node;
    uint64_t id = 0;
    const QNCStratum* pStratum = nullptr;
    const QNCConRelation* pGroup = nullptr;
    uint64_t markForward = 0;   // the search that reached it from the earlier end
    uint64_t markBackward = 0;  // the search that reached it from the later end
    int64_t nIn = 0;            // relations into it (while rebuilding)
};

namespace {

uint64_t IdOf(const QN_ElementId* p) { return p->GetElementId(); }

}  // namespace

QN_StratumOrder::QN_StratumOrder() = default;
QN_StratumOrder::~QN_StratumOrder() = default;

void QN_StratumOrder::SetEnabled(bool bEnabled)
{
    m_state = State::Unknown;
    Forget();
    if (!bEnabled)
        m_state = State::Off;
}

void QN_StratumOrder::Forget()
{
    if (m_state == State::Off)
        return;
    m_state = State::Unknown;
    m_order.Reset();
    m_slots.clear();
    m_unplaced.clear();
    m_pUnmerged = nullptr;
}

QN_StratumOrder::Slot* QN_StratumOrder::Find(uint64_t id) const
{
    auto it = m_slots.find(id);
    return it == m_slots.end() ? nullptr : it->second.get();
}

QN_StratumOrder::Slot* QN_StratumOrder::NewSlot(uint64_t id, const QNCStratum* pStratum, const QNCConRelation* pGroup)
{
    auto p = std::make_unique<Slot>();
    p->id = id;
    p->pStratum = pStratum;
    p->pGroup = pGroup;
    Slot* raw = p.get();
    m_slots[id] = std::move(p);
    return raw;
}

void QN_StratumOrder::DropSlot(Slot* p)
{
    m_order.Unlink(&p->node);
    m_slots.erase(p->id);
}

QN_StratumOrder::Slot* QN_StratumOrder::NodeOf(const QNCStratum* p) const
{
    if (p->m_pConGroup && p != m_pMerging && p != m_pUnmerged)
        return Find(IdOf(p->m_pConGroup));
    return Find(IdOf(p));
}

QN_StratumOrder::Slot* QN_StratumOrder::NodeOrNew(const QNCStratum* p)
{
    if (Slot* s = NodeOf(p))
        return s;
    Slot* s = p->m_pConGroup ? NewSlot(IdOf(p->m_pConGroup), nullptr, p->m_pConGroup) : NewSlot(IdOf(p), p, nullptr);
    m_order.InsertAfter(m_order.Last(), &s->node);
    return s;
}

// Calls fn with the node at the far end of every relation out of (bForward) or into the
// strata of node p, one relation at a time.
template <class Fn>
void QN_StratumOrder::ForEachNeighbour(const Slot* p, bool bForward, Fn fn) const
{
    auto each = [&](const QNCStratum* m) {
        for (const QNCRelation* r : bForward ? m->m_aOutRelations : m->m_aInRelations)
            fn(bForward ? r->m_pTo : r->m_pFrom);
    };
    if (p->pGroup) {
        for (const QNCStratum* m : p->pGroup->m_lstMembers)
            if (m != m_pMerging)
                each(m);
    } else {
        each(p->pStratum);
    }
}

bool QN_StratumOrder::ProvesAcyclic(const CQuarnelDoc& doc)
{
    if (m_state == State::Unknown)
        Rebuild(doc);
    return m_state == State::Fits && m_unplaced.empty() && !m_pUnmerged;
}

// A topological sort of the whole graph (every node with no relation into it first).
bool QN_StratumOrder::Rebuild(const CQuarnelDoc& doc)
{
    Forget();
    std::vector<Slot*> nodes;
    auto nodeOf = [&](const QNCStratum* p) {
        Slot* s = NodeOf(p);
        if (!s) {
            s = p->m_pConGroup ? NewSlot(IdOf(p->m_pConGroup), nullptr, p->m_pConGroup) : NewSlot(IdOf(p), p, nullptr);
            nodes.push_back(s);
        }
        return s;
    };
    for (const QNCObject* p : doc.m_lstNodes)
        if (auto* s = DynamicDowncast<QNCStratum>(p))
            nodeOf(s);
    bool bSelfLoop = false;
    for (size_t i = 0; i < nodes.size(); ++i) {
        Slot* from = nodes[i];
        ForEachNeighbour(from, true, [&](const QNCStratum* t) {
            Slot* to = nodeOf(t);
            bSelfLoop |= to == from;
            ++to->nIn;
        });
    }
    std::vector<Slot*> ready;
    for (Slot* s : nodes)
        if (s->nIn == 0)
            ready.push_back(s);
    size_t nPlaced = 0;
    for (size_t i = 0; i < ready.size(); ++i) {
        Slot* s = ready[i];
        m_order.InsertAfter(m_order.Last(), &s->node);
        ++nPlaced;
        ForEachNeighbour(s, true, [&](const QNCStratum* t) {
            Slot* to = NodeOf(t);
            if (--to->nIn == 0)
                ready.push_back(to);
        });
    }
    m_state = !bSelfLoop && nPlaced == nodes.size() ? State::Fits : State::Cyclic;
    return m_state == State::Fits;
}

// x stands before y. The search from x forward only meets nodes before y, the search from y
// backward only nodes after x (the others cannot lie on a path between them). The two take
// one relation each in turn; the first to finish decides: when neither met the other end,
// its nodes move (from x: to just after y; from y: to just before x), keeping their order.
bool QN_StratumOrder::Reorder(Slot* x, Slot* y)
{
    // One side of the search. A step takes one relation of the node being expanded, or moves
    // on to its next member or to the next node reached, so that a large group is expanded
    // piece by piece and the other side can finish first.
    struct Side
    {
        bool bForward;
        std::vector<Slot*> found;  // the nodes reached, the start first
        size_t nNext = 0;          // the next found node to expand
        const Slot* pNode = nullptr;
        std::list<QNCStratum*>::const_iterator itMember{};
        const QNCStratum* pMember = nullptr;
        size_t nRelation = 0;
        bool bDone = false;
    };
    const uint64_t search = ++m_nSearch;
    Side sides[2] = {{true, {x}}, {false, {y}}};
    x->markForward = search;
    y->markBackward = search;

    // From the member cursor on, the first member that is not the stratum being merged.
    auto skipToMember = [&](Side& side) {
        const auto& members = side.pNode->pGroup->m_lstMembers;
        while (side.itMember != members.end() && *side.itMember == m_pMerging)
            ++side.itMember;
        side.pMember = side.itMember == members.end() ? nullptr : *side.itMember;
        side.nRelation = 0;
        return side.pMember != nullptr;
    };
    // Starts on the next node reached; false when none is left.
    auto startNode = [&](Side& side) {
        while (side.nNext < side.found.size()) {
            side.pNode = side.found[side.nNext++];
            if (!side.pNode->pGroup) {
                side.pMember = side.pNode->pStratum;
                side.nRelation = 0;
                return true;
            }
            side.itMember = side.pNode->pGroup->m_lstMembers.begin();
            if (skipToMember(side))
                return true;
        }
        return false;
    };
    // One step of a side; false when it proves a cycle or meets an unknown stratum.
    auto step = [&](Side& side) {
        if (!side.pMember) {
            side.bDone = !startNode(side);
            return true;
        }
        const auto& relations = side.bForward ? side.pMember->m_aOutRelations : side.pMember->m_aInRelations;
        if (side.nRelation == relations.size()) {
            // The member is done: the group's next member, or the next node.
            bool bMore = false;
            if (side.pNode->pGroup) {
                ++side.itMember;
                bMore = skipToMember(side);
            }
            side.bDone = !bMore && !startNode(side);
            return true;
        }
        const QNCRelation* r = relations[side.nRelation++];
        Slot* n = NodeOf(side.bForward ? r->m_pTo : r->m_pFrom);
        if (!n) {
            m_state = State::Unknown;  // a stratum with relations the order never saw
            return false;
        }
        if (side.bForward) {
            if (n == y || n->markBackward == search)
                return false;
            if (n->markForward != search && QN_OrderList::Before(&n->node, &y->node)) {
                n->markForward = search;
                side.found.push_back(n);
            }
        } else {
            if (n == x || n->markForward == search)
                return false;
            if (n->markBackward != search && QN_OrderList::Before(&x->node, &n->node)) {
                n->markBackward = search;
                side.found.push_back(n);
            }
        }
        return true;
    };

    for (;;) {
        for (Side& side : sides) {
            if (!step(side))
                return false;
            if (!side.bDone)
                continue;
            std::vector<Slot*>& moving = side.found;
            std::sort(moving.begin(), moving.end(),
                      [](const Slot* a, const Slot* b) { return QN_OrderList::Before(&a->node, &b->node); });
            for (Slot* s : moving)
                m_order.Unlink(&s->node);
            if (side.bForward) {
                QN_OrderNode* after = &y->node;
                for (Slot* s : moving) {
                    m_order.InsertAfter(after, &s->node);
                    after = &s->node;
                }
            } else {
                for (Slot* s : moving)
                    m_order.InsertBefore(&x->node, &s->node);
            }
            return true;
        }
    }
}

void QN_StratumOrder::RelationAdded(const QNCRelation* pRelation)
{
    if (m_state != State::Fits)
        return;
    if (!m_unplaced.empty() || m_pUnmerged || !pRelation->m_pFrom || !pRelation->m_pTo) {
        Forget();
        return;
    }
    Slot* u = NodeOrNew(pRelation->m_pFrom);
    Slot* v = NodeOrNew(pRelation->m_pTo);
    if (u == v || (!QN_OrderList::Before(&u->node, &v->node) && !Reorder(v, u))) {
        if (m_state == State::Fits)
            m_unplaced.insert(pRelation);
    }
}

void QN_StratumOrder::RelationRemoved(const QNCRelation* pRelation)
{
    if (m_state == State::Cyclic)
        m_state = State::Unknown;
    m_unplaced.erase(pRelation);
}

void QN_StratumOrder::StratumJoined(const QNCStratum* pStratum)
{
    const QNCConRelation* pGroup = pStratum->m_pConGroup;
    if (m_state != State::Fits || !pGroup)
        return;
    if (!m_unplaced.empty() || m_pUnmerged) {
        Forget();
        return;
    }
    Slot* g = Find(IdOf(pGroup));
    Slot* s = Find(IdOf(pStratum));
    if (!g) {
        // The group's first member: the group takes its place.
        if (s) {
            std::unique_ptr<Slot> owned = std::move(m_slots[s->id]);
            m_slots.erase(s->id);
            s->id = IdOf(pGroup);
            s->pStratum = nullptr;
            s->pGroup = pGroup;
            m_slots[s->id] = std::move(owned);
        }
        return;
    }
    if (!s || s == g)
        return;  // a stratum without relations joins wherever the group stands
    m_pMerging = pStratum;
    const bool bMerged = QN_OrderList::Before(&s->node, &g->node) ? Reorder(s, g) : Reorder(g, s);
    m_pMerging = nullptr;
    if (!bMerged) {
        if (m_state == State::Fits)
            m_pUnmerged = pStratum;
        return;
    }
    DropSlot(s);
}

void QN_StratumOrder::StratumLeft(const QNCStratum* pStratum, const QNCConRelation* pGroup)
{
    if (m_state != State::Fits)
        return;
    if (pStratum == m_pUnmerged) {
        m_pUnmerged = nullptr;  // the order held it apart all along
        return;
    }
    if (!m_unplaced.empty() || m_pUnmerged) {
        Forget();
        return;
    }
    Slot* g = Find(IdOf(pGroup));
    if (!g)
        return;
    // Without the other members the stratum can stand right after the group: what led into
    // the group stands before it, what it leads to after.
    Slot* s = Find(IdOf(pStratum));
    if (s)
        m_order.Unlink(&s->node);
    else
        s = NewSlot(IdOf(pStratum), pStratum, nullptr);
    m_order.InsertAfter(&g->node, &s->node);
}
