// The relation operations of the document: the consistency checks, creating later-than,
// earlier-than, contemporary and equal relations (the equal merge), deleting relations, and
// the contemporary-group operations.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "editing/Cmd_Commands.h"
#include "editing/OperationHelpers.h"
#include "model/CQuarnelDoc.h"

using namespace qn_ops;

namespace {

constexpr unsigned IDS_LATER_EXISTS = 40000;
constexpr unsigned IDS_REFLEXIVE = 40001;
constexpr unsigned IDS_EARLIER_EXISTS = 40002;
constexpr unsigned IDS_CONTEMPORARY_EXISTS = 40003;
constexpr unsigned IDS_REVERSE_LATER_EXISTS = 40004;
constexpr unsigned IDS_REVERSE_EARLIER_EXISTS = 40005;
constexpr unsigned IDS_CYCLE = 40016;

// The refusal of a contemporary or equal relation of a stratum with itself is shown in a
// plain message box, like the other refusals of the checks.
constexpr int32_t QN_ERR_REFLEXIVE = QN_ERR_CONTEMPORARY;

void SetLabelsError(CQuarnelDoc& doc, int32_t nKind, unsigned nId, const QNCStratum* p1, const QNCStratum* p2)
{
    const std::string inserts[2] = {p1->GetLabel(-1), p2->GetLabel(-1)};
    doc.SetError(nKind, nId, inserts, 2);
}

template <class T>
bool Contains(const std::vector<T*>& v, const T* p)
{
    return std::find(v.begin(), v.end(), p) != v.end();
}

template <class T>
void EraseFirst(std::vector<T*>& v, const T* p)
{
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end())
        v.erase(it);
}

// Contemporary request: joins the two strata in one group. Returns the group and the grouped
// stratum the cycle search starts from. Each membership change is complete (list and group
// pointer) before its command is recorded: recording tells the cycle check's order of it.
QNCConRelation* JoinContemporary(CQuarnelDoc& doc, QNCStratum* pA, QNCStratum* pB, QNCStratum*& pSearchFrom)
{
    QNCConRelation* pGA = pA->m_pConGroup;
    QNCConRelation* pGB = pB->m_pConGroup;
    if (pGA && pGB) {
        // The second group's members move to the end of the first, the last member first.
        while (!pGB->m_lstMembers.empty()) {
            QNCStratum* m = pGB->m_lstMembers.back();
            pGB->m_lstMembers.pop_back();
            m->m_pConGroup = nullptr;
            doc.RecordCommand(new Cmd_ModifyConRelation(pGB, Cmd_ModifyConRelation::Left, m), QN_EXEC_NEW);
            pGA->m_lstMembers.push_back(m);
            m->m_pConGroup = pGA;
            doc.RecordCommand(new Cmd_ModifyConRelation(pGA, Cmd_ModifyConRelation::Joined, m), QN_EXEC_NEW);
        }
        doc.ConGroupListRemove(pGB);
        doc.RecordCommand(new Cmd_ConRelation(pGB, Cmd_ConRelation::Deleted), QN_EXEC_NEW);
        pSearchFrom = pA;
        return pGA;
    }
    if (pGA || pGB) {
        QNCConRelation* pGroup = pGA ? pGA : pGB;
        QNCStratum* pOther = pGA ? pB : pA;
        pGroup->m_lstMembers.push_back(pOther);
        pOther->m_pConGroup = pGroup;
        doc.RecordCommand(new Cmd_ModifyConRelation(pGroup, Cmd_ModifyConRelation::Joined, pOther), QN_EXEC_NEW);
        pSearchFrom = pGA ? pA : pB;
        return pGroup;
    }
    auto* pGroup = new QNCConRelation;
    pGroup->m_strLabel = doc.NextConGroupLabel();
    doc.ConGroupListAdd(pGroup);
    doc.RecordCommand(new Cmd_ConRelation(pGroup, Cmd_ConRelation::Created), QN_EXEC_NEW);
    for (QNCStratum* p : {pA, pB}) {
        pGroup->m_lstMembers.push_back(p);
        p->m_pConGroup = pGroup;
        doc.RecordCommand(new Cmd_ModifyConRelation(pGroup, Cmd_ModifyConRelation::Joined, p), QN_EXEC_NEW);
    }
    pSearchFrom = pA;
    return pGroup;
}

// The equal merge: an equal set T takes the place of X and Y with all their relations and
// groups. Runs inside the open transaction t.
class EqualMerge
{
public:
    EqualMerge(CQuarnelDoc& doc, Transaction& t) : m_doc(doc), m_t(t), m_flag(doc) {}

    QNCComposite* Run(QNCStratum* pA, QNCStratum* pB);

private:
    // Link types of T with a stratum: the nested relation request that makes the link.
    enum { T_LATER = QN_REL_LATER, T_EARLIER = QN_REL_EARLIER, T_CONTEMPORARY = QN_REL_CONTEMPORARY };
    struct Link
    {
        QNCStratum* pStratum;
        int nType;
        bool bHas;  // T has this link already
    };

    QNCComposite* Fail()
    {
        m_flag.Restore();
        m_t.Abort();
        return nullptr;
    }
    void Widen(int nLevel)
    {
        m_lo = std::min(m_lo, nLevel);
        m_hi = std::max(m_hi, nLevel);
    }
    // The relation entry of a stratum (index into m_links), or -1.
    int RelationEntry(const QNCStratum* p) const
    {
        auto it = m_relationEntries.find(p);
        return it == m_relationEntries.end() ? -1 : it->second;
    }
    void AddRelationEntry(QNCStratum* p, int nType, bool bHas)
    {
        if (RelationEntry(p) >= 0)
            return;
        m_relationEntries[p] = static_cast<int>(m_links.size());
        m_links.push_back({p, nType, bHas});
    }
    bool IsGroupJoin(const QNCStratum* p) const
    {
        return std::find(m_groupJoins.begin(), m_groupJoins.end(), p) != m_groupJoins.end();
    }
    // T joins a group through its first member other than X and Y. Joins are kept apart from
    // the relation entries: a stratum may need both a relation with T and a group join, and
    // then both nested requests run, so that the cycle search refuses a contradiction between
    // them instead of one of them being lost.
    void AddGroupJoin(QNCConRelation* pGroup, const QNCStratum* pX, const QNCStratum* pY)
    {
        for (QNCStratum* m : pGroup->m_lstMembers)
            if (m != pX && m != pY) {
                m_groupJoins.push_back(m);
                m_links.push_back({m, T_CONTEMPORARY, false});
                return;
            }
    }
    // A conflict of Y's relations with T's links: the cycle report of the four strata.
    QNCComposite* Conflict(QNCStratum* p0, char k0, QNCStratum* p1, char k1, QNCStratum* p2, char k2)
    {
        auto* pError = new QN_Error(QN_ERR_CYCLE, IDS_CYCLE);
        QNCStratum* strata[4] = {p0, p1, p2, p0};
        for (QNCStratum* p : strata)
            pError->AddCycleStratum(p);
        // X is named as it was before Y joined the set: its first members only.
        if (pError->m_pCycleStrata && pError->m_pCycleLabels) {
            const std::string strXLabel = LabelBeforeJoin();
            auto itLabel = pError->m_pCycleLabels->begin();
            for (QNCStratum* p : *pError->m_pCycleStrata) {
                if (p == m_pX)
                    *itLabel = strXLabel;
                ++itLabel;
            }
        }
        for (char k : {k0, k1, k2})
            pError->AddLinkKind(k);
        m_doc.SetError(pError);
        return Fail();
    }

    // X's whole label as it was before Y's members were appended (built only for a report: a
    // set of many members would otherwise be joined into one text on every merge).
    std::string LabelBeforeJoin() const
    {
        auto* pSet = DynamicDowncast<QNCComposite>(m_pX);
        if (!pSet)
            return m_pX->GetLabel(-1);
        std::string label;
        for (size_t i = 0; i < m_nXMembers && i < pSet->m_aMemberLabels.size(); ++i) {
            if (i)
                label += '=';
            label += pSet->m_aMemberLabels[i];
        }
        return label;
    }

    CQuarnelDoc& m_doc;
    Transaction& m_t;
    TrackFlagOff m_flag;
    QNCStratum* m_pX = nullptr;
    size_t m_nXMembers = 0;
    std::vector<Link> m_links;  // in the order they were found; group joins kept apart from relation entries
    std::unordered_map<const QNCStratum*, int> m_relationEntries;
    std::vector<QNCStratum*> m_groupJoins;
    int m_lo = 0;
    int m_hi = 0;
};

QNCComposite* EqualMerge::Run(QNCStratum* pA, QNCStratum* pB)
{
    QNCStratum* X = pA;
    QNCStratum* Y = pB;
    if (!DynamicDowncast<QNCComposite>(X) && DynamicDowncast<QNCComposite>(Y))
        std::swap(X, Y);
    m_pX = X;
    if (auto* pXSet = DynamicDowncast<QNCComposite>(X))
        m_nXMembers = pXSet->m_aMemberLabels.size();

    QNCComposite* T = DynamicDowncast<QNCComposite>(X);
    const bool bXIsT = T != nullptr;
    if (!T) {
        T = new QNCComposite(X->m_nLevel, X->m_nPosition);
        T->m_aMemberLabels.push_back(X->GetLabel(-1));
        T->m_aMemberComments.push_back(X->GetComment(-1));
        T->m_nWidth = X->GetWidth();
        m_doc.RecordCommand(new Cmd_Object(T, Cmd_Object::Created), QN_EXEC_NEW);
        auto* pCmd = new Cmd_ModifyComposite(T);
        pCmd->m_nCmdFlags = Cmd_ModifyComposite::LabelInserted | Cmd_ModifyComposite::CommentInserted;
        pCmd->m_strLabel = T->m_aMemberLabels[0];
        pCmd->m_strComment = T->m_aMemberComments[0];
        m_doc.RecordCommand(pCmd, QN_EXEC_NEW);
        if (!m_doc.InsertNode(T)) {
            Fail();
            if (!m_doc.m_bRecordUndo && !m_doc.IsInDiagram(QN_ElementRef(T)))
                delete T;
            return nullptr;
        }
    }
    // The gaps next to the set's own level are recomputed in both cases: the set was placed
    // or widened there, pushing its neighbours.
    m_lo = T->m_nLevel > 0 ? T->m_nLevel - 1 : 0;
    m_hi = T->m_nLevel + 1;
    // Y's paths go with Y.
    Widen(Y->m_nLevel);

    // X's relations: T has them already when X is the set itself.
    for (QNCRelation* r : X->m_aInRelations) {
        Widen(r->m_pFrom->m_nLevel);
        if (r->m_pFrom != Y)
            AddRelationEntry(r->m_pFrom, T_EARLIER, bXIsT);
    }
    for (QNCRelation* r : X->m_aOutRelations) {
        Widen(r->m_pTo->m_nLevel);
        if (r->m_pTo != Y)
            AddRelationEntry(r->m_pTo, T_LATER, bXIsT);
    }

    // Groups: T joins the group of X (when X is not the set) and that of Y, through one member
    // other than X and Y.
    QNCConRelation* pGX = X->m_pConGroup;
    QNCConRelation* pGY = Y->m_pConGroup;
    if (!bXIsT && pGX && (pGY != pGX || pGX->m_lstMembers.size() > 2))
        AddGroupJoin(pGX, X, Y);
    if (pGY && pGY != pGX)
        AddGroupJoin(pGY, X, Y);

    // Room for the members of Y.
    if (T->m_posNode) {
        QNNodePos next = std::next(*T->m_posNode);
        const int nNeeded = T->m_nPosition + T->GetWidth() + Y->GetWidth();
        if (next != m_doc.m_lstNodes.end() && (*next)->m_nLevel == T->m_nLevel && (*next)->m_nPosition < nNeeded) {
            const int nDistance = nNeeded - (*next)->m_nPosition;
            if (m_doc.ShiftNode(next, nDistance) != nDistance)
                return Fail();
        }
    }

    // Y joins T, member by member.
    std::vector<std::pair<std::string, std::string>> members;
    if (auto* YC = DynamicDowncast<QNCComposite>(Y)) {
        for (int i = 0; i < YC->GetMemberCount(); ++i)
            members.emplace_back(YC->m_aMemberLabels[i], YC->GetComment(i));
    } else {
        members.emplace_back(Y->GetLabel(-1), Y->GetComment(-1));
    }
    // The widened set stays within the bounds of positions.
    int64_t nWidened = T->m_nWidth;
    for (const auto& member : members)
        nWidened += static_cast<int64_t>(member.first.size()) + 2;
    if (!QN_NodeWithinBounds(T->m_nPosition, nWidened))
        return Fail();
    for (auto& [label, comment] : members) {
        auto* pCmd = new Cmd_ModifyComposite(T);
        pCmd->m_nCmdFlags = Cmd_ModifyComposite::LabelInserted | Cmd_ModifyComposite::CommentInserted;
        pCmd->m_nLabelIndex = pCmd->m_nCommentIndex = T->GetMemberCount();
        pCmd->m_strLabel = label;
        pCmd->m_strComment = comment;
        T->m_aMemberLabels.push_back(label);
        T->m_aMemberComments.push_back(comment);
        T->m_nWidth += static_cast<int32_t>(label.size()) + 2;
        m_doc.RecordCommand(pCmd, QN_EXEC_NEW);
    }

    // Y's relations against T's links.
    for (QNCRelation* r : Y->m_aInRelations) {
        QNCStratum* s = r->m_pFrom;  // s is later than Y
        if (s == X)
            continue;
        const int e = RelationEntry(s);
        if (e >= 0 && m_links[e].nType == T_LATER)
            return Conflict(X, 'l', s, 'l', Y, 'e');
        if (IsGroupJoin(s))
            return Conflict(X, 'c', s, 'l', Y, 'e');
        if (e < 0) {
            AddRelationEntry(s, T_EARLIER, false);
            Widen(s->m_nLevel);
        }
    }
    for (QNCRelation* r : Y->m_aOutRelations) {
        QNCStratum* s = r->m_pTo;  // Y is later than s
        if (s == X)
            continue;
        const int e = RelationEntry(s);
        if (e >= 0 && m_links[e].nType == T_EARLIER)
            return Conflict(Y, 'l', s, 'l', X, 'e');
        if (IsGroupJoin(s))
            return Conflict(Y, 'l', s, 'c', X, 'e');
        if (e < 0) {
            AddRelationEntry(s, T_LATER, false);
            Widen(s->m_nLevel);
        }
    }

    // The links T lacks, each a nested request whose refusal stays pending.
    for (const Link& link : m_links)
        if (!link.bHas && !m_doc.CreateRelation(link.nType, T, link.pStratum))
            return Fail();

    if (!bXIsT && !m_doc.DeleteStratum(X, false))
        return Fail();
    if (!m_doc.DeleteStratum(Y, false))
        return Fail();

    m_flag.Restore();
    RecalcGaps(m_doc, m_lo, m_hi);
    m_t.Commit();
    return T;
}

}  // namespace

bool CQuarnelDoc::CheckRelation(int nType, QNCStratum* pFirst, QNCStratum* pSecond)
{
    if (nType == QN_REL_LATER || nType == QN_REL_EARLIER) {
        QNCStratum* L = pFirst;
        QNCStratum* E = pSecond;
        // The strata as the request named them: A is later (type 0) or earlier (type 1) than B.
        QNCStratum* A = nType == QN_REL_LATER ? L : E;
        QNCStratum* B = nType == QN_REL_LATER ? E : L;
        for (const QNCRelation* r : E->m_aInRelations)
            if (r->m_pFrom == L) {
                SetLabelsError(*this, QN_ERR_RELATION_EXISTS,
                               nType == QN_REL_LATER ? IDS_LATER_EXISTS : IDS_EARLIER_EXISTS, A, B);
                return false;
            }
        for (const QNCRelation* r : E->m_aOutRelations)
            if (r->m_pTo == L) {
                SetLabelsError(*this, QN_ERR_REVERSE_EXISTS,
                               nType == QN_REL_LATER ? IDS_REVERSE_LATER_EXISTS : IDS_REVERSE_EARLIER_EXISTS, B, A);
                return false;
            }
        return true;
    }
    if (nType == QN_REL_CONTEMPORARY && pFirst->m_pConGroup && pFirst->m_pConGroup == pSecond->m_pConGroup) {
        SetError(QN_ERR_CONTEMPORARY, IDS_CONTEMPORARY_EXISTS, nullptr, 0);
        return false;
    }
    return true;
}

CObject* CQuarnelDoc::CreateRelation(int nType, QNCStratum* pA, QNCStratum* pB)
{
    if (pA == pB && ((nType == QN_REL_CONTEMPORARY && !pA->m_pConGroup) || nType == QN_REL_EQUAL)) {
        SetError(QN_ERR_REFLEXIVE, IDS_REFLEXIVE, nullptr, 0);
        return nullptr;
    }
    QNCStratum* L = nType == QN_REL_EARLIER ? pB : pA;
    QNCStratum* E = nType == QN_REL_EARLIER ? pA : pB;
    if (nType == QN_REL_LATER || nType == QN_REL_EARLIER ? !CheckRelation(nType, L, E) : !CheckRelation(nType, pA, pB))
        return nullptr;

    Transaction t(*this, IDS_UNDO_CREATE_RELATION);
    switch (nType) {
    case QN_REL_LATER:
    case QN_REL_EARLIER: {
        TrackFlagOff flag(*this);
        auto* pRelation = new QNCRelation(L, E);
        // Out of memory, the new relation is in the diagram whole or not at all.
        try {
            L->m_aOutRelations.reserve(L->m_aOutRelations.size() + 1);
            E->m_aInRelations.reserve(E->m_aInRelations.size() + 1);
            L->m_aOutRelations.push_back(pRelation);
            E->m_aInRelations.push_back(pRelation);
            try {
                RelationListAdd(pRelation);
            } catch (...) {
                L->m_aOutRelations.pop_back();
                E->m_aInRelations.pop_back();
                throw;
            }
        } catch (...) {
            delete pRelation;
            throw;
        }
        RecordCommand(new Cmd_Relation(pRelation, Cmd_Relation::Created), QN_EXEC_NEW);
        if (!CheckCyclesAfterChange(L) || !FillRelation(pRelation)) {
            flag.Restore();
            t.Abort();
            // With recording off the abort rolls nothing back: a relation refused before its
            // path was begun (a cycle, A later than A among them) is taken out again here.
            if (!m_bRecordUndo && pRelation->m_aSubRelations.empty() && pRelation->m_aDummies.empty()) {
                L->m_aOutRelations.erase(std::find(L->m_aOutRelations.begin(), L->m_aOutRelations.end(), pRelation));
                E->m_aInRelations.erase(std::find(E->m_aInRelations.begin(), E->m_aInRelations.end(), pRelation));
                RelationListRemove(pRelation);
                delete pRelation;
            }
            return nullptr;
        }
        flag.Restore();
        RecalcGaps(*this, std::min(L->m_nLevel, E->m_nLevel), std::max(L->m_nLevel, E->m_nLevel));
        t.Commit();
        return pRelation;
    }
    case QN_REL_CONTEMPORARY: {
        QNCStratum* pSearchFrom = nullptr;
        QNCConRelation* pGroup = JoinContemporary(*this, pA, pB, pSearchFrom);
        if (!CheckCyclesAfterChange(pSearchFrom)) {
            t.Abort();
            return nullptr;
        }
        t.Commit();
        return pGroup;
    }
    case QN_REL_EQUAL:
        return EqualMerge(*this, t).Run(pA, pB);
    default:
        t.Abort();
        return nullptr;
    }
}

std::string CQuarnelDoc::NextConGroupLabel() { return std::to_string(m_nNextConGroup++); }

bool CQuarnelDoc::DeleteRelation(QNCRelation* pRelation)
{
    Transaction t(*this, IDS_UNDO_DELETE_RELATION);
    TrackFlagOff flag(*this);
    if (!ClearRelation(pRelation))
        return flag.Restore(), t.Abort(), false;
    QNCStratum* pFrom = pRelation->m_pFrom;
    QNCStratum* pTo = pRelation->m_pTo;
    if (!pFrom || !pTo || !Contains(pFrom->m_aOutRelations, pRelation) || !Contains(pTo->m_aInRelations, pRelation))
        return flag.Restore(), t.Abort(), false;
    EraseFirst(pFrom->m_aOutRelations, pRelation);
    EraseFirst(pTo->m_aInRelations, pRelation);
    RelationListRemove(pRelation);
    // With recording off the command frees the relation at once: its strata are known already.
    RecordCommand(new Cmd_Relation(pRelation, Cmd_Relation::Deleted), QN_EXEC_NEW);
    flag.Restore();
    if (flag.WasOn())
        RecalcGaps(*this, std::min(pFrom->m_nLevel, pTo->m_nLevel), std::max(pFrom->m_nLevel, pTo->m_nLevel));
    t.Commit();
    return true;
}

bool CQuarnelDoc::DeleteAllRelations(QNCStratum* pStratum)
{
    Transaction t(*this, IDS_UNDO_DELETE_ALL_RELATIONS);
    TrackFlagOff flag(*this);
    int lo = pStratum->m_nLevel > 0 ? pStratum->m_nLevel - 1 : 0;
    int hi = pStratum->m_nLevel;
    while (!pStratum->m_aInRelations.empty()) {
        QNCRelation* r = pStratum->m_aInRelations.front();
        lo = std::min(lo, r->m_pFrom->m_nLevel);
        hi = std::max(hi, r->m_pFrom->m_nLevel);
        if (!DeleteRelation(r))
            return flag.Restore(), t.Abort(), false;
    }
    while (!pStratum->m_aOutRelations.empty()) {
        QNCRelation* r = pStratum->m_aOutRelations.front();
        lo = std::min(lo, r->m_pTo->m_nLevel);
        hi = std::max(hi, r->m_pTo->m_nLevel);
        if (!DeleteRelation(r))
            return flag.Restore(), t.Abort(), false;
    }
    if (pStratum->m_pConGroup && !RemoveFromConGroup(pStratum))
        return flag.Restore(), t.Abort(), false;
    flag.Restore();
    if (flag.WasOn())
        RecalcGaps(*this, lo, hi + 1);
    t.Commit();
    return true;
}

bool CQuarnelDoc::DeleteConGroup(QNCConRelation* pGroup)
{
    Transaction t(*this, IDS_UNDO_DELETE_CON_GROUP);
    // Members leave from the tail, so that undo, which appends, restores their order.
    while (!pGroup->m_lstMembers.empty()) {
        QNCStratum* m = pGroup->m_lstMembers.back();
        pGroup->m_lstMembers.pop_back();
        m->m_pConGroup = nullptr;
        RecordCommand(new Cmd_ModifyConRelation(pGroup, Cmd_ModifyConRelation::Left, m), QN_EXEC_NEW);
    }
    ConGroupListRemove(pGroup);
    RecordCommand(new Cmd_ConRelation(pGroup, Cmd_ConRelation::Deleted), QN_EXEC_NEW);
    t.Commit();
    return true;
}

bool CQuarnelDoc::RemoveFromConGroup(QNCStratum* pStratum)
{
    QNCConRelation* pGroup = pStratum->m_pConGroup;
    if (!pGroup)
        return true;
    Transaction t(*this, IDS_UNDO_MODIFY_CON_GROUP);
    auto& members = pGroup->m_lstMembers;
    auto it = std::find(members.begin(), members.end(), pStratum);
    if (it == members.end())
        return t.Abort(), false;
    const int nIndex = static_cast<int>(std::distance(members.begin(), it));
    members.erase(it);
    pStratum->m_pConGroup = nullptr;
    RecordCommand(new Cmd_ModifyConRelation(pGroup, Cmd_ModifyConRelation::Left, pStratum, nIndex), QN_EXEC_NEW);
    // A group never keeps fewer than two members.
    if (members.size() < 2) {
        while (!members.empty()) {
            QNCStratum* m = members.back();
            members.pop_back();
            m->m_pConGroup = nullptr;
            RecordCommand(new Cmd_ModifyConRelation(pGroup, Cmd_ModifyConRelation::Left, m), QN_EXEC_NEW);
        }
        ConGroupListRemove(pGroup);
        RecordCommand(new Cmd_ConRelation(pGroup, Cmd_ConRelation::Deleted), QN_EXEC_NEW);
    }
    t.Commit();
    return true;
}
