// Execute and release of the concrete undo commands.
#include <algorithm>

#include "editing/Cmd_Commands.h"
#include "model/CQuarnelDoc.h"

// Performs, reverts and releases recorded changes to a diagram's elements and lists. Execute
// serves both directions: commands with paired flags ask DoesAdd which side to perform, while
// those that hold plain values swap them with the element, so that the next call swaps them back.
// A false result says that the diagram was not in the state the step expects. Where OnRelease is
// defined here, it deletes elements that the command leaves outside the diagram, as judged by
// EndsOutside and the document together. Cmd_ClearPath takes out a relation's whole path as one
// change, borrows Insert and Remove from Cmd_ModifyLevelOrder for the bend nodes, and reverts a
// run that fails halfway.
IMPLEMENT_DYNAMIC(Cmd_Object, Cmd_BaseCommand)
IMPLEMENT_DYNAMIC(Cmd_ModifyLevelOrder, Cmd_BaseCommand)
IMPLEMENT_DYNAMIC(Cmd_ModifyStratum, Cmd_BaseCommand)
IMPLEMENT_DYNAMIC(Cmd_ShiftNodes, Cmd_BaseCommand)
IMPLEMENT_DYNAMIC(Cmd_ModifyComposite, Cmd_BaseCommand)
IMPLEMENT_DYNAMIC(Cmd_ModifyDummy, Cmd_BaseCommand)
IMPLEMENT_DYNAMIC(Cmd_Relation, Cmd_BaseCommand)
IMPLEMENT_DYNAMIC(Cmd_ModifyRelation, Cmd_BaseCommand)
IMPLEMENT_DYNAMIC(Cmd_ConRelation, Cmd_BaseCommand)
IMPLEMENT_DYNAMIC(Cmd_ModifyConRelation, Cmd_BaseCommand)
IMPLEMENT_DYNAMIC(Cmd_SubRelation, Cmd_BaseCommand)
IMPLEMENT_DYNAMIC(Cmd_ModifySubRelation, Cmd_BaseCommand)
IMPLEMENT_DYNAMIC(Cmd_ClearPath, Cmd_BaseCommand)

namespace {

// Pairs of opposite changes: redo performs the recorded change, undo its opposite.
bool DoesAdd(int nMode, int nFlags, int nAdd, int nRemove)
{
    // With only nAdd set, redo gives true and undo false; with only nRemove set it is the other
    // way round. Callers take false as "remove", so a mode that is neither redo nor undo also ends
    // up on the removing side.
    return (nMode == QN_EXEC_REDO && (nFlags & nAdd)) || (nMode == QN_EXEC_UNDO && (nFlags & nRemove));
}

// The order of the remaining entries is kept. A missing entry changes nothing and gives false,
// which callers either pass on as a failure or use to learn whether a link existed.
template <class V, class E>
bool RemoveFirst(V& v, E* p)
{
    auto it = std::find(v.begin(), v.end(), p);
    if (it == v.end())
        return false;
    v.erase(it);
    return true;
}

// The new entry takes over the old one's index, so the order along the path stays as it was. A
// null replacement is refused before anything is written.
template <class T, class E>
bool ReplaceFirst(std::vector<T*>& v, E* pOld, E* pNew)
{
    auto it = std::find(v.begin(), v.end(), pOld);
    if (it == v.end() || !pNew)
        return false;
    *it = pNew;
    return true;
}

template <class V, class E>
bool Holds(const V& v, E* p)
{
    return std::find(v.begin(), v.end(), p) != v.end();
}

// Room for one more entry, so that the push that follows cannot run out of memory.
template <class V>
void RoomForOne(V& v)
{
    // Capacity doubles instead of growing by one, so that a run of single additions does not
    // reallocate every time: a full array of 4 gets room for 8, an empty one without room gets 2.
    if (v.size() == v.capacity())
        v.reserve(std::max<size_t>(2, 2 * v.size()));
}

// Whether a change that created (1) or removed (2) an element leaves it outside the diagram
// after a release in this mode: a creation ends undone in modes 2 and 4, a removal ends
// applied in modes 0, 1 and 3.
bool EndsOutside(int nCmdFlags, int nReleaseMode)
{
    bool undone = nReleaseMode == QN_RELEASE_FROM_REDO || nReleaseMode == QN_RELEASE_UNDO_BACK;
    // Bit 1 decides alone, and flags without it count as a removal. For example, a created element
    // released in mode QN_RELEASE_UNDO_BACK is outside, while a removed one released in the same
    // mode is back inside.
    return (nCmdFlags & 1) ? undone : !undone;
}

}  // namespace

// ----- Cmd_Object -----

bool Cmd_Object::OnRelease(CQuarnelDoc* pDoc, int nReleaseMode)
{
    // The base class comes first, since its refusal must end the release before anything is
    // deleted.
    if (!Cmd_BaseCommand::OnRelease(pDoc, nReleaseMode))
        return false;
    // The document is asked as well, because an element that is still in the diagram must survive
    // whatever the flags say. Clearing the pointer afterwards keeps a second release from deleting
    // the element again.
    if (m_pNode && EndsOutside(m_nCmdFlags, nReleaseMode) && !pDoc->IsInDiagram(QN_ElementRef(m_pNode))) {
        delete m_pNode;
        m_pNode = nullptr;
    }
    return true;
}

// ----- Cmd_ModifyLevelOrder -----

bool Cmd_ModifyLevelOrder::Execute(CQuarnelDoc* pDoc, int nExecuteMode)
{
    return DoesAdd(nExecuteMode, m_nCmdFlags, Inserted, Removed) ? Insert(pDoc, m_pNode, m_pPrevious)
                                                                  : Remove(pDoc, m_pNode, m_pPrevious);
}

// Links the node in behind pPrevious, or at the head of the list when that is null, and widens its
// level's range to cover it. The node must not be listed yet, its level must not be negative and a
// given predecessor must be listed; otherwise the result is false and nothing has changed.
bool Cmd_ModifyLevelOrder::Insert(CQuarnelDoc* pDoc, QNCObject* pNode, QNCObject* pPrevious)
{
    if (pNode->m_posNode || pNode->m_nLevel < 0)
        return false;
    QNNodeList::iterator before;
    if (pPrevious) {
        if (!pPrevious->m_posNode)
            return false;
        before = std::next(*pPrevious->m_posNode);
    } else {
        before = pDoc->m_lstNodes.begin();
    }
    // The node may stand below the current extent (the extent shrank after it was removed).
    if (pNode->m_nLevel >= pDoc->m_nLevels)
        pDoc->SetExtent(pDoc->m_nWidth, pNode->m_nLevel + 1);
    QNNodePos pos = pDoc->NodeListInsert(before, pNode);
    // Looked up only now, after the extent has been made to cover the node's level.
    QN_LevelRange& range = pDoc->m_aLevelIndex[pNode->m_nLevel];
    // Take a level holding A and B, with range A to B. A node put in after B becomes the new last,
    // one put in after A leaves the range alone, and one whose predecessor is on another level, or
    // null, becomes the new first. On an empty level the node is both ends.
    if (range.IsEmpty()) {
        range.first = pos;
        range.last = pos;
    } else if (pPrevious && pPrevious->m_nLevel == pNode->m_nLevel) {
        if (*range.last == *pPrevious->m_posNode)
            range.last = pos;
    } else {
        range.first = pos;
    }
    return true;
}

// Unlinks the node and narrows its level's range. With A, B and C on a level, removing A moves
// first to B, removing C moves last to pPrevious, and removing B leaves both ends alone. pPrevious
// must therefore be the node directly before this one whenever the node is the last of several.
bool Cmd_ModifyLevelOrder::Remove(CQuarnelDoc* pDoc, QNCObject* pNode, QNCObject* pPrevious)
{
    if (!pNode->m_posNode || pNode->m_nLevel < 0 || pNode->m_nLevel >= pDoc->m_nLevels)
        return false;
    QNNodePos pos = *pNode->m_posNode;
    QN_LevelRange& range = pDoc->m_aLevelIndex[pNode->m_nLevel];
    if (range.first && *range.first == pos) {
        if (range.last && *range.last == pos)
            range = QN_LevelRange{};
        else
            range.first = std::next(pos);
    } else if (range.last && *range.last == pos) {
        // Without a listed predecessor there is no new end for the range; giving up here leaves
        // both the range and the list unchanged.
        if (!pPrevious || !pPrevious->m_posNode)
            return false;
        range.last = *pPrevious->m_posNode;
    }
    // Unlinking comes last, because the steps above still compare with the node's position and
    // step on from it.
    pDoc->NodeListRemove(pNode);
    return true;
}

// ----- Cmd_ModifyStratum -----

bool Cmd_ModifyStratum::Execute(CQuarnelDoc*, int)
{
    // The mode is not needed: each chosen value trades places with the one in the command. If the
    // stratum is at position 3 and the command holds 7, one call leaves 7 and 3, the next 3 and 7
    // again.
    QNCStratum* p = m_pStratum;
    if (m_nCmdFlags & Place) {
        std::swap(p->m_nLevel, m_nLevel);
        std::swap(p->m_nPosition, m_nPosition);
    }
    if (m_nCmdFlags & NodeFlags)
        std::swap(p->m_nFlags, m_nNodeFlags);
    if (m_nCmdFlags & Label) {
        // The old text has to be read before SetLabel overwrites it; it becomes what the next call
        // sets.
        std::string old = p->GetLabel(-1);
        p->SetLabel(m_strLabel, 0);
        m_strLabel = std::move(old);
    }
    if (m_nCmdFlags & Comment) {
        // Member 0's comment, the one set back (an equal set's whole comment joins them all).
        std::string old = p->GetComment(0);
        p->SetComment(m_strComment, 0);
        m_strComment = std::move(old);
    }
    if (m_nCmdFlags & Roundness) {
        int32_t oldX = p->m_nRoundX, oldY = p->m_nRoundY;
        // Only the value going into the stratum is limited to 0 to 100; the one coming out is kept
        // as it was. A recorded 130 over a current 20 stores 100 and keeps 20, so the next call
        // puts 20 back and keeps 100.
        p->m_nRoundX = std::clamp(m_nRoundX, 0, 100);
        p->m_nRoundY = std::clamp(m_nRoundY, 0, 100);
        m_nRoundX = oldX;
        m_nRoundY = oldY;
    }
    return true;
}

// ----- Cmd_ShiftNodes -----

bool Cmd_ShiftNodes::Execute(CQuarnelDoc*, int)
{
    // A node may stand in the array only once. Swapping runs forwards in both directions, so two
    // entries for one node would not cancel out on the second run.
    for (Moved& m : m_aNodes)
        std::swap(m.pNode->m_nPosition, m.nPosition);
    return true;
}

// ----- Cmd_ModifyComposite -----

bool Cmd_ModifyComposite::Execute(CQuarnelDoc*, int nExecuteMode)
{
    QNCComposite* p = m_pSet;
    const bool redo = nExecuteMode == QN_EXEC_REDO;
    // Each member label adds its length plus 2 to the width, so "abc" accounts for 5. Inserting
    // accepts an index equal to the size, which appends; removing needs an existing entry.
    auto labels = [&](bool insert) {
        auto& v = p->m_aMemberLabels;
        if (insert) {
            if (m_nLabelIndex < 0 || m_nLabelIndex > static_cast<int>(v.size()))
                return false;
            v.insert(v.begin() + m_nLabelIndex, m_strLabel);
            p->m_nWidth += static_cast<int32_t>(m_strLabel.size()) + 2;
        } else {
            if (m_nLabelIndex < 0 || m_nLabelIndex >= static_cast<int>(v.size()))
                return false;
            // The width is corrected before the erase, while the index still names the label that
            // goes. The removed text is not saved here, so m_strLabel must already hold it for the
            // way back.
            p->m_nWidth -= static_cast<int32_t>(v[m_nLabelIndex].size()) + 2;
            v.erase(v.begin() + m_nLabelIndex);
        }
        return true;
    };
    // Same index rules as for the labels, but comments do not count towards the width.
    auto comments = [&](bool insert) {
        auto& v = p->m_aMemberComments;
        if (insert) {
            if (m_nCommentIndex < 0 || m_nCommentIndex > static_cast<int>(v.size()))
                return false;
            v.insert(v.begin() + m_nCommentIndex, m_strComment);
        } else {
            if (m_nCommentIndex < 0 || m_nCommentIndex >= static_cast<int>(v.size()))
                return false;
            v.erase(v.begin() + m_nCommentIndex);
        }
        return true;
    };
    // An inserted entry goes in on redo and out on undo. For the removed flags the argument is
    // negated, so that the same helper runs the opposite way.
    if ((m_nCmdFlags & LabelInserted) && !labels(redo))
        return false;
    if ((m_nCmdFlags & LabelRemoved) && !labels(!redo))
        return false;
    if ((m_nCmdFlags & CommentInserted) && !comments(redo))
        return false;
    if ((m_nCmdFlags & CommentRemoved) && !comments(!redo))
        return false;
    if (m_nCmdFlags & LabelChanged) {
        if (m_nLabelIndex < 0 || m_nLabelIndex >= p->GetMemberCount())
            return false;
        std::string& label = p->m_aMemberLabels[m_nLabelIndex];
        // Only the difference in length counts: replacing "abc" by "abcde" adds 2. Both sizes are
        // made signed first, since a shorter label must give a negative number, and they are read
        // before the swap exchanges the texts.
        p->m_nWidth += static_cast<int32_t>(m_strLabel.size()) - static_cast<int32_t>(label.size());
        std::swap(label, m_strLabel);
    }
    if (m_nCmdFlags & CommentChanged) {
        if (m_nCommentIndex < 0 || m_nCommentIndex >= static_cast<int>(p->m_aMemberComments.size()))
            return false;
        std::swap(p->m_aMemberComments[m_nCommentIndex], m_strComment);
    }
    if (m_nCmdFlags & Width)
        std::swap(p->m_nWidth, m_nWidth);
    return true;
}

// ----- Cmd_ModifyDummy -----

bool Cmd_ModifyDummy::Execute(CQuarnelDoc*, int nExecuteMode)
{
    // Changes only the dummy's side of the link; the sub-relation's own end pointers are left
    // alone. When the link to take out is missing, the command stops before the place is swapped.
    if (m_nCmdFlags & (SubAdded | SubRemoved)) {
        if (DoesAdd(nExecuteMode, m_nCmdFlags, SubAdded, SubRemoved))
            m_pDummy->m_aSubRelations.push_back(m_pSub);
        else if (!RemoveFirst(m_pDummy->m_aSubRelations, m_pSub))
            return false;
    }
    if (m_nCmdFlags & Place) {
        std::swap(m_pDummy->m_nLevel, m_nLevel);
        std::swap(m_pDummy->m_nPosition, m_nPosition);
    }
    return true;
}

// ----- Cmd_Relation -----

bool Cmd_Relation::Execute(CQuarnelDoc* pDoc, int nExecuteMode)
{
    QNCRelation* r = m_pRelation;
    // A listed relation is held in three places: the out array of one end, the in array of the
    // other and the document's list. Both ends are needed to keep the three in step.
    if (!r->m_pFrom || !r->m_pTo)
        return false;
    if (DoesAdd(nExecuteMode, m_nCmdFlags, Created, Deleted)) {
        // A set position means that the relation is already listed, and adding it again would
        // enter it twice.
        if (r->m_posRelation)
            return false;
        // Room first: out of memory, the relation is in none of the three or in all.
        r->m_pFrom->m_aOutRelations.reserve(r->m_pFrom->m_aOutRelations.size() + 1);
        r->m_pTo->m_aInRelations.reserve(r->m_pTo->m_aInRelations.size() + 1);
        r->m_pFrom->m_aOutRelations.push_back(r);
        r->m_pTo->m_aInRelations.push_back(r);
        try {
            pDoc->RelationListAdd(r);
        } catch (...) {
            // The relation is still the last entry of both arrays, so popping takes away exactly
            // what was pushed above.
            r->m_pFrom->m_aOutRelations.pop_back();
            r->m_pTo->m_aInRelations.pop_back();
            throw;
        }
        return true;
    }
    auto& out = r->m_pFrom->m_aOutRelations;
    auto& in = r->m_pTo->m_aInRelations;
    // All three places are checked before the first removal, so that a failure leaves the relation
    // fully connected.
    if (!r->m_posRelation || std::find(out.begin(), out.end(), r) == out.end() ||
        std::find(in.begin(), in.end(), r) == in.end())
        return false;
    RemoveFirst(out, r);
    RemoveFirst(in, r);
    pDoc->RelationListRemove(r);
    return true;
}

bool Cmd_Relation::OnRelease(CQuarnelDoc* pDoc, int nReleaseMode)
{
    if (!Cmd_BaseCommand::OnRelease(pDoc, nReleaseMode))
        return false;
    if (m_pRelation && EndsOutside(m_nCmdFlags, nReleaseMode) && !pDoc->IsInDiagram(QN_ElementRef(m_pRelation))) {
        delete m_pRelation;
        m_pRelation = nullptr;
    }
    return true;
}

// ----- Cmd_ModifyRelation -----

bool Cmd_ModifyRelation::Execute(CQuarnelDoc*, int nExecuteMode)
{
    QNCRelation* r = m_pRelation;
    const bool redo = nExecuteMode == QN_EXEC_REDO;
    // One command makes one kind of change here, as each flag group returns on its own. The flag
    // also tells what m_pA and m_pB point to, and the casts do not check it, so flag and pointer
    // types must be recorded together.
    if (m_nCmdFlags & (DummyAdded | DummyRemoved)) {
        auto* d = static_cast<QNCDummy*>(m_pA);
        if (DoesAdd(nExecuteMode, m_nCmdFlags, DummyAdded, DummyRemoved))
            r->m_aDummies.push_back(d);
        else
            return RemoveFirst(r->m_aDummies, d);
        return true;
    }
    if (m_nCmdFlags & DummyReplaced) {
        auto* a = static_cast<QNCDummy*>(m_pA);
        auto* b = static_cast<QNCDummy*>(m_pB);
        // Redo puts B where A stands and undo puts A where B stands. It fails when the one to
        // replace is not in the array or the replacement is null.
        return redo ? ReplaceFirst(r->m_aDummies, a, b) : ReplaceFirst(r->m_aDummies, b, a);
    }
    if (m_nCmdFlags & (SubAdded | SubRemoved)) {
        auto* s = static_cast<QNCSubRelation*>(m_pA);
        if (DoesAdd(nExecuteMode, m_nCmdFlags, SubAdded, SubRemoved))
            r->m_aSubRelations.push_back(s);
        else
            return RemoveFirst(r->m_aSubRelations, s);
        return true;
    }
    if (m_nCmdFlags & SubReplaced) {
        auto* a = static_cast<QNCSubRelation*>(m_pA);
        auto* b = static_cast<QNCSubRelation*>(m_pB);
        return redo ? ReplaceFirst(r->m_aSubRelations, a, b) : ReplaceFirst(r->m_aSubRelations, b, a);
    }
    return true;
}

// ----- Cmd_ConRelation -----

bool Cmd_ConRelation::Execute(CQuarnelDoc* pDoc, int nExecuteMode)
{
    if (DoesAdd(nExecuteMode, m_nCmdFlags, Created, Deleted)) {
        if (m_pGroup->m_posGroup)
            return false;
        pDoc->ConGroupListAdd(m_pGroup);
        return true;
    }
    // A group leaves the document only when it is empty, because strata that are members point
    // back to it through m_pConGroup. The members have to leave first.
    if (!m_pGroup->m_posGroup || !m_pGroup->m_lstMembers.empty())
        return false;
    pDoc->ConGroupListRemove(m_pGroup);
    return true;
}

bool Cmd_ConRelation::OnRelease(CQuarnelDoc* pDoc, int nReleaseMode)
{
    if (!Cmd_BaseCommand::OnRelease(pDoc, nReleaseMode))
        return false;
    if (m_pGroup && EndsOutside(m_nCmdFlags, nReleaseMode) && !pDoc->IsInDiagram(QN_ElementRef(m_pGroup))) {
        delete m_pGroup;
        m_pGroup = nullptr;
    }
    return true;
}

// ----- Cmd_ModifyConRelation -----

bool Cmd_ModifyConRelation::Execute(CQuarnelDoc*, int nExecuteMode)
{
    // A member comes back at the place it left, so that undo restores the member order.
    auto& members = m_pGroup->m_lstMembers;
    if (DoesAdd(nExecuteMode, m_nCmdFlags, Joined, Left)) {
        auto at = members.end();
        // With members A, B and C, B leaves from index 1 and comes back before C. An index that is
        // negative or past the last member appends instead.
        if (m_nIndex >= 0 && static_cast<size_t>(m_nIndex) < members.size())
            at = std::next(members.begin(), m_nIndex);
        members.insert(at, m_pStratum);
        m_pStratum->m_pConGroup = m_pGroup;
        return true;
    }
    int nIndex = 0;
    auto it = members.begin();
    while (it != members.end() && *it != m_pStratum)
        ++it, ++nIndex;
    if (it == members.end())
        return false;
    members.erase(it);
    // Noted afresh each time a member leaves, for the joining that reverses it. The list and the
    // stratum's back pointer change together in both branches.
    m_nIndex = nIndex;
    m_pStratum->m_pConGroup = nullptr;
    return true;
}

// ----- Cmd_SubRelation -----

bool Cmd_SubRelation::Execute(CQuarnelDoc* pDoc, int nExecuteMode)
{
    // A sub-relation comes back before the one that followed it, so that undo restores the
    // list order.
    if (DoesAdd(nExecuteMode, m_nCmdFlags, Created, Deleted)) {
        if (m_pSub->m_posSubRelation)
            return false;
        pDoc->SubRelationListInsert(pDoc->Resolve<QNCSubRelation>(m_refNext), m_pSub);
        return true;
    }
    if (!m_pSub->m_posSubRelation)
        return false;
    // The follower is recorded at every removal, so a later insertion goes by the latest
    // neighbour. It is held as a reference that is resolved only when needed.
    m_refNext = QN_ElementRef(pDoc->SubRelationListRemove(m_pSub));
    return true;
}

bool Cmd_SubRelation::OnRelease(CQuarnelDoc* pDoc, int nReleaseMode)
{
    if (!Cmd_BaseCommand::OnRelease(pDoc, nReleaseMode))
        return false;
    if (m_pSub && EndsOutside(m_nCmdFlags, nReleaseMode) && !pDoc->IsInDiagram(QN_ElementRef(m_pSub))) {
        delete m_pSub;
        m_pSub = nullptr;
    }
    return true;
}

// ----- Cmd_ModifySubRelation -----

bool Cmd_ModifySubRelation::Execute(CQuarnelDoc*, int nExecuteMode)
{
    QNCSubRelation* s = m_pSub;
    if (m_nCmdFlags & (RelationAdded | RelationRemoved)) {
        auto* r = static_cast<QNCRelation*>(m_pElement);
        if (DoesAdd(nExecuteMode, m_nCmdFlags, RelationAdded, RelationRemoved)) {
            s->m_aRelations.push_back(r);
            return true;
        }
        return RemoveFirst(s->m_aRelations, r);
    }
    // m_pElement holds whichever end is not in use. Exchanging it with the current end works the
    // same for redo and undo, so the mode is not consulted.
    if (m_nCmdFlags & EndAReplaced) {
        QNCObject* old = s->m_pEndA;
        s->m_pEndA = static_cast<QNCObject*>(m_pElement);
        m_pElement = old;
    }
    if (m_nCmdFlags & EndBReplaced) {
        QNCObject* old = s->m_pEndB;
        s->m_pEndB = static_cast<QNCObject*>(m_pElement);
        m_pElement = old;
    }
    return true;
}

// ----- Cmd_ClearPath -----

Cmd_ClearPath::Cmd_ClearPath(QNCRelation* pRelation) : m_pRelation(pRelation)
{
    // Copies the path without changing it. Entry i here belongs to entry i of the relation's own
    // array, which TakeOut and PutBack rely on. No steps are marked yet; ClearNew fills them in.
    m_aSegments.reserve(pRelation->m_aSubRelations.size());
    for (QNCSubRelation* s : pRelation->m_aSubRelations)
        m_aSegments.push_back({s, QN_ElementRef(), 0});
    m_aNodes.reserve(pRelation->m_aDummies.size());
    for (QNCDummy* d : pRelation->m_aDummies)
        m_aNodes.push_back({d, nullptr, false});
}

// Performs the clearing for the first time and records which steps really took place, so that undo
// and redo repeat just those.
void Cmd_ClearPath::ClearNew(CQuarnelDoc* pDoc)
{
    // The path is taken apart from its bottom up; nothing here changes the relation's own arrays
    // until they are emptied.
    QNCRelation* r = m_pRelation;
    // Testing before decrementing lets the unsigned index run 2, 1, 0 for three segments and stop
    // without wrapping round.
    for (size_t i = m_aSegments.size(); i-- > 0;) {
        Segment& g = m_aSegments[i];
        QNCSubRelation* s = g.pSub;
        if (RemoveFirst(s->m_aRelations, r))
            g.nSteps |= RelationRemoved;
        // Another relation still uses this segment, so it keeps its list entry and its links to
        // the bend nodes.
        if (!s->m_aRelations.empty())
            continue;
        // No relation runs through the segment any more.
        if (auto* d = DynamicDowncast<QNCDummy>(s->m_pEndA); d && RemoveFirst(d->m_aSubRelations, s))
            g.nSteps |= EndAUnlinked;
        if (auto* d = DynamicDowncast<QNCDummy>(s->m_pEndB); d && RemoveFirst(d->m_aSubRelations, s))
            g.nSteps |= EndBUnlinked;
        // Going from the bottom up, segments s0, s1 and s2 that stand in a row before x all record
        // x as their follower. Putting them back from s0 on, each before x, gives s0, s1, s2, x
        // again.
        g.refNext = QN_ElementRef(pDoc->SubRelationListRemove(s));
        g.nSteps |= Deleted;
    }
    r->m_aSubRelations.clear();
    for (size_t j = m_aNodes.size(); j-- > 0;) {
        Node& n = m_aNodes[j];
        QNCDummy* d = n.pDummy;
        // A bend node that still carries segments stays in the diagram and only drops out of this
        // path. The test works because the segments were unlinked in the loop before.
        if (!d->m_aSubRelations.empty() || !d->m_posNode)
            continue;
        // RemoveNode's steps, without a command of its own.
        const QNNodePos pos = *d->m_posNode;
        // Reported while the node is still in the list and its position valid.
        pDoc->LevelSearch().Removing(d->m_nLevel, pos);
        // The head of the list has no predecessor; null stands for that, and Insert reads it as
        // the front.
        n.pPrevious = pos == pDoc->m_lstNodes.begin() ? nullptr : *std::prev(pos);
        n.bRemoved = true;
        if (!Cmd_ModifyLevelOrder::Remove(pDoc, d, n.pPrevious))
            pDoc->NodeListRemove(d);  // a level outside the index
    }
    r->m_aDummies.clear();
}

bool Cmd_ClearPath::RedoSegment(CQuarnelDoc* pDoc, Segment& g)
{
    QNCRelation* r = m_pRelation;
    QNCSubRelation* s = g.pSub;
    QNCDummy* a = (g.nSteps & EndAUnlinked) ? DynamicDowncast<QNCDummy>(s->m_pEndA) : nullptr;
    QNCDummy* b = (g.nSteps & EndBUnlinked) ? DynamicDowncast<QNCDummy>(s->m_pEndB) : nullptr;
    // Every recorded step is checked against the present state before the first change, so a false
    // result means that this segment is untouched. It must also be the last one in the relation's
    // array, as the path is taken from its end.
    if (r->m_aSubRelations.empty() || r->m_aSubRelations.back() != s ||
        ((g.nSteps & RelationRemoved) && !Holds(s->m_aRelations, r)) ||
        ((g.nSteps & EndAUnlinked) && (!a || !Holds(a->m_aSubRelations, s))) ||
        ((g.nSteps & EndBUnlinked) && (!b || !Holds(b->m_aSubRelations, s))) ||
        ((g.nSteps & Deleted) && !s->m_posSubRelation))
        return false;
    r->m_aSubRelations.pop_back();
    if (g.nSteps & RelationRemoved)
        RemoveFirst(s->m_aRelations, r);
    if (a)
        RemoveFirst(a->m_aSubRelations, s);
    if (b)
        RemoveFirst(b->m_aSubRelations, s);
    if (g.nSteps & Deleted)
        g.refNext = QN_ElementRef(pDoc->SubRelationListRemove(s));
    return true;
}

// Restores the recorded links and then the list entry. The two cache arguments belong to PutBack
// and carry the last resolved follower from one segment to the next.
bool Cmd_ClearPath::UndoSegment(CQuarnelDoc* pDoc, const Segment& g, QNCSubRelation*& pNextCache,
                                QN_ElementRef& refCache)
{
    QNCRelation* r = m_pRelation;
    QNCSubRelation* s = g.pSub;
    QNCDummy* a = (g.nSteps & EndAUnlinked) ? DynamicDowncast<QNCDummy>(s->m_pEndA) : nullptr;
    QNCDummy* b = (g.nSteps & EndBUnlinked) ? DynamicDowncast<QNCDummy>(s->m_pEndB) : nullptr;
    if (((g.nSteps & EndAUnlinked) && !a) || ((g.nSteps & EndBUnlinked) && !b) ||
        ((g.nSteps & Deleted) && s->m_posSubRelation))
        return false;
    // The links first, in room made before any of them: the list entry is the one step that may
    // run out of memory (and telling the gaps of it, once the segment is in).
    RoomForOne(r->m_aSubRelations);
    if (g.nSteps & RelationRemoved)
        RoomForOne(s->m_aRelations);
    if (a)
        RoomForOne(a->m_aSubRelations);
    if (b)
        RoomForOne(b->m_aSubRelations);
    // The links return in the reverse of the order in which RedoSegment takes them.
    if (b)
        b->m_aSubRelations.push_back(s);
    if (a)
        a->m_aSubRelations.push_back(s);
    if (g.nSteps & RelationRemoved)
        s->m_aRelations.push_back(r);
    r->m_aSubRelations.push_back(s);
    if (!(g.nSteps & Deleted))
        return true;
    try {
        // The segments of a path taken out one after the other share the one that followed them.
        if (g.refNext != refCache) {
            refCache = g.refNext;
            pNextCache = pDoc->Resolve<QNCSubRelation>(g.refNext);
        }
        pDoc->SubRelationListInsert(pNextCache, s);
    } catch (...) {
        // Whether the segment got into the list decides what the failure leaves behind. If it did
        // not, the links pushed above are popped again; if it did, the segment is complete and
        // stays, so the array's size counts it and TakeOut can remove it.
        if (!s->m_posSubRelation) {
            r->m_aSubRelations.pop_back();
            if (g.nSteps & RelationRemoved)
                s->m_aRelations.pop_back();
            if (a)
                a->m_aSubRelations.pop_back();
            if (b)
                b->m_aSubRelations.pop_back();
        }
        throw;
    }
    return true;
}

bool Cmd_ClearPath::RedoNode(CQuarnelDoc* pDoc, const Node& n)
{
    std::vector<QNCDummy*>& dummies = m_pRelation->m_aDummies;
    if (dummies.empty() || dummies.back() != n.pDummy)
        return false;
    // Out of the path first: once out of the list, the node stays out of the path too, even when
    // telling the gaps of it runs out of memory.
    dummies.pop_back();
    bool bDone = true;
    try {
        // A node that had stayed in the diagram only leaves the path, without touching the node
        // list.
        bDone = !n.bRemoved || Cmd_ModifyLevelOrder::Remove(pDoc, n.pDummy, n.pPrevious);
    } catch (...) {
        // Still listed means that the removal did not happen, so the node rejoins the path and the
        // array's size counts it again. The pop left its room free, so this push needs no memory.
        if (n.pDummy->m_posNode)
            dummies.push_back(n.pDummy);
        throw;
    }
    if (!bDone)
        dummies.push_back(n.pDummy);
    return bDone;
}

bool Cmd_ClearPath::UndoNode(CQuarnelDoc* pDoc, const Node& n)
{
    std::vector<QNCDummy*>& dummies = m_pRelation->m_aDummies;
    // Made before the node enters the list, so that the push after a successful Insert cannot fail
    // and leave a listed node outside the path.
    RoomForOne(dummies);
    if (n.bRemoved && !Cmd_ModifyLevelOrder::Insert(pDoc, n.pDummy, n.pPrevious))
        return false;
    dummies.push_back(n.pDummy);
    return true;
}

// Redo takes the path's arrays from their end, Undo gives the entries back at their end, one
// segment or bend node at a time: how far either got is told by the arrays' sizes, also when a
// step runs out of memory, so that what was done can be reverted before the failure is passed on.

bool Cmd_ClearPath::TakeOut(CQuarnelDoc* pDoc)
{
    // These refer to the live arrays, which shrink with every successful step. With three segments
    // left, size minus one selects entry 2, then 1, then 0, matching the order in ClearNew.
    const std::vector<QNCSubRelation*>& subs = m_pRelation->m_aSubRelations;
    const std::vector<QNCDummy*>& dummies = m_pRelation->m_aDummies;
    bool bDone = true;
    while (bDone && !subs.empty())
        bDone = RedoSegment(pDoc, m_aSegments[subs.size() - 1]);
    while (bDone && !dummies.empty())
        bDone = RedoNode(pDoc, m_aNodes[dummies.size() - 1]);
    return bDone;
}

bool Cmd_ClearPath::PutBack(CQuarnelDoc* pDoc)
{
    const std::vector<QNCSubRelation*>& subs = m_pRelation->m_aSubRelations;
    const std::vector<QNCDummy*>& dummies = m_pRelation->m_aDummies;
    QNCSubRelation* pNext = nullptr;
    QN_ElementRef ref;
    bool bDone = true;
    // Nodes return from index 0 up, the reverse of their removal. If n1 followed n0 in the node
    // list, n1 went first with n0 as its predecessor, so n0 has to be listed again before n1 can
    // go in behind it. The segments follow once their bend nodes are back.
    while (bDone && dummies.size() < m_aNodes.size())
        bDone = UndoNode(pDoc, m_aNodes[dummies.size()]);
    while (bDone && subs.size() < m_aSegments.size())
        bDone = UndoSegment(pDoc, m_aSegments[subs.size()], pNext, ref);
    return bDone;
}

bool Cmd_ClearPath::Execute(CQuarnelDoc* pDoc, int nExecuteMode)
{
    const bool redo = nExecuteMode == QN_EXEC_REDO;
    QNCRelation* r = m_pRelation;
    // Redo finds the whole path in the relation's arrays, Undo finds them empty.
    if (redo ? r->m_aSubRelations.size() != m_aSegments.size() || r->m_aDummies.size() != m_aNodes.size()
             : !r->m_aSubRelations.empty() || !r->m_aDummies.empty())
        return false;
    // Reserved before anything changes, so running out of memory here needs no reverting.
    if (!redo) {
        r->m_aDummies.reserve(m_aNodes.size());
        r->m_aSubRelations.reserve(m_aSegments.size());
    }
    // What fails, or runs out of memory, is taken back the other way.
    bool bDone = true;
    try {
        bDone = redo ? TakeOut(pDoc) : PutBack(pDoc);
    } catch (...) {
        // The opposite helper can start from a half-finished state, since it reads from the array
        // sizes how many entries are left to handle.
        redo ? PutBack(pDoc) : TakeOut(pDoc);
        throw;
    }
    if (!bDone)
        redo ? PutBack(pDoc) : TakeOut(pDoc);
    return bDone;
}

bool Cmd_ClearPath::OnRelease(CQuarnelDoc* pDoc, int nReleaseMode)
{
    if (!Cmd_BaseCommand::OnRelease(pDoc, nReleaseMode))
        return false;
    // Clearing a path counts as a removal. When it ends undone, as with QN_RELEASE_FROM_REDO, the
    // path is back in the diagram and nothing is deleted.
    if (!EndsOutside(Cmd_Object::Removed, nReleaseMode))
        return true;
    // Only nodes that this command took off the list qualify; those shared with another path were
    // never marked as removed. The segments below follow the same rule through their Deleted step.
    for (Node& n : m_aNodes)
        if (n.bRemoved && n.pDummy && !pDoc->IsInDiagram(QN_ElementRef(n.pDummy))) {
            delete n.pDummy;
            n.pDummy = nullptr;
        }
    for (Segment& g : m_aSegments)
        if ((g.nSteps & Deleted) && g.pSub && !pDoc->IsInDiagram(QN_ElementRef(g.pSub))) {
            delete g.pSub;
            g.pSub = nullptr;
        }
    return true;
}
