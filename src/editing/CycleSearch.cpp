// The cycle search of the relation operations: a depth-first search along relations from
// later to earlier strata in which a contemporary group counts as one node. The search keeps
// its state in a map of its own (only the strata it reaches are touched, whatever the size of
// the diagram) and its path on an explicit stack, so that a chain of any length is searched
// without deep recursion; it visits in the same order a recursive search would.
#include <deque>
#include <unordered_map>
#include <vector>

#include "model/CQuarnelDoc.h"

namespace {

constexpr unsigned IDS_CYCLE = 40016;

struct SearchState
{
    int colour = 0;                      // 0 not reached, 1 on the search path, 2 finished
    QNCStratum* pFrom = nullptr;         // the stratum the search came from along a relation
    QNCStratum* pGroupEntry = nullptr;   // the group member through which the search entered the group
};

using SearchMap = std::unordered_map<const QNCStratum*, SearchState>;

// One node of the search path: a stratum, or the group it belongs to, with the member and the
// out-relation to look at next.
struct Frame
{
    QNCStratum* pEntry;
    QNCConRelation* pGroup;
    std::list<QNCStratum*>::const_iterator itMember;
    QNCStratum* pMember;
    size_t nRelation;
};

SearchState StateOf(const SearchMap& states, const QNCStratum* p)
{
    auto it = states.find(p);
    return it == states.end() ? SearchState{} : it->second;
}

// The stratum the search came from to p, and how: along a relation ('l') or into p's group ('c').
QNCStratum* StepBack(const SearchMap& states, const QNCStratum* p, char& kind)
{
    SearchState st = StateOf(states, p);
    if (st.pFrom) {
        kind = 'l';
        return st.pFrom;
    }
    kind = 'c';
    return st.pGroupEntry;
}

// The report of the cycle closed by the relation from m to t, which is on the search path:
// strata and link kinds from t round to t.
QN_Error* MakeCycleReport(const SearchMap& states, QNCStratum* m, QNCStratum* t)
{
    std::deque<QNCStratum*> strata;
    std::deque<char> kinds;
    if (QNCStratum* e = StateOf(states, t).pGroupEntry) {
        strata.push_front(e);
        strata.push_front(t);
        kinds.push_front('c');
        t = e;
    } else {
        strata.push_front(t);
    }
    strata.push_front(m);
    kinds.push_front('l');
    char kind = '?';
    QNCStratum* h = StepBack(states, m, kind);
    while (h && h != t) {
        strata.push_front(h);
        kinds.push_front(kind);
        h = StepBack(states, h, kind);
    }
    strata.push_front(t);
    kinds.push_front(h ? kind : '?');

    auto* pError = new QN_Error(QN_ERR_CYCLE, IDS_CYCLE);
    for (QNCStratum* p : strata)
        pError->AddCycleStratum(p);
    for (char k : kinds)
        pError->AddLinkKind(k);
    return pError;
}

}  // namespace

bool CQuarnelDoc::CheckCycles(QNCStratum* pStratum) { return CheckCyclesFrom(pStratum); }

bool CQuarnelDoc::CheckCyclesAfterChange(QNCStratum* pStart)
{
    // While the kept order fits every relation and group, there is no cycle to find; only
    // when it cannot vouch for that does the search walk the diagram (and report what it finds).
    return m_stratumOrder.ProvesAcyclic(*this) || CheckCycles(pStart);
}

bool CQuarnelDoc::CheckCyclesFrom(QNCStratum* pStart)
{
    SearchMap states;
    std::vector<Frame> path;

    auto enter = [&](QNCStratum* s) {
        Frame f{s, s->m_pConGroup, {}, s, 0};
        states[s].colour = 1;
        if (f.pGroup) {
            for (QNCStratum* m : f.pGroup->m_lstMembers) {
                SearchState& st = states[m];
                st.colour = 1;
                if (m != s)
                    st.pGroupEntry = s;
            }
            f.itMember = f.pGroup->m_lstMembers.begin();
            f.pMember = f.itMember != f.pGroup->m_lstMembers.end() ? *f.itMember : nullptr;
        }
        path.push_back(f);
    };

    enter(pStart);
    while (!path.empty()) {
        Frame& f = path.back();
        QNCRelation* pRelation = nullptr;
        while (f.pMember) {
            if (f.nRelation < f.pMember->m_aOutRelations.size()) {
                pRelation = f.pMember->m_aOutRelations[f.nRelation++];
                break;
            }
            f.nRelation = 0;
            if (f.pGroup && ++f.itMember != f.pGroup->m_lstMembers.end())
                f.pMember = *f.itMember;
            else
                f.pMember = nullptr;
        }
        if (!pRelation) {
            if (f.pGroup)
                for (QNCStratum* m : f.pGroup->m_lstMembers)
                    states[m].colour = 2;
            states[f.pEntry].colour = 2;
            path.pop_back();
            continue;
        }
        QNCStratum* m = f.pMember;
        QNCStratum* t = pRelation->m_pTo;
        SearchState& st = states[t];
        if (st.colour == 0) {
            st.pFrom = m;
            enter(t);  // f is not used after this: the push may move it
        } else if (st.colour == 1) {
            SetError(MakeCycleReport(states, m, t));
            return false;
        }
    }
    return true;
}
