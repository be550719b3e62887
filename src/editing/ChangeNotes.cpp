// What the document keeps for speed learns of every change through the commands that record
// it: each command, when recorded (a new change, or one moved by Undo or Redo; the change is
// made by then) and when rolled back (told before and after the roll-back runs), names the
// levels whose gaps may now give other tracks and the group memberships the cycle check's
// order follows. Everything that changes the diagram records a command, so no
// change goes unseen.
#include <utility>

#include "editing/Cmd_Commands.h"
#include "model/CQuarnelDoc.h"

namespace {

void MarkEnds(CQuarnelDoc& doc, const QNCSubRelation* s)
{
    for (const QNCObject* end : {s->m_pEndA, s->m_pEndB})
        if (end)
            doc.MarkTracksStale(end->m_nLevel);
}


bool IsBareDummy(const QNCObject* p)
{
    auto* d = DynamicDowncast<QNCDummy>(const_cast<QNCObject*>(p));
    return d && d->m_aSubRelations.empty();
}

// A cleared path: the notes its elementary changes give, each as the command of that one change
// would (see the branches below), in the order the changes were made.
void NoteClearedPath(CQuarnelDoc& doc, const Cmd_ClearPath& c, bool bNewChange, bool bRollback)
{
    const bool bUndoOrRedo = !bRollback && !bNewChange;
    for (size_t i = c.m_aSegments.size(); i-- > 0;) {
        const Cmd_ClearPath::Segment& g = c.m_aSegments[i];
        const QNCSubRelation* s = g.pSub;
        // The relation taken off the segment: no track changes by Undo or Redo.
        if ((g.nSteps & Cmd_ClearPath::RelationRemoved) && !bUndoOrRedo)
            MarkEnds(doc, s);
        // The segment taken off a bend node: as a new change, where its gap is told.
        for (auto [nStep, pEnd] : {std::pair{Cmd_ClearPath::EndAUnlinked, s->m_pEndA},
                                   std::pair{Cmd_ClearPath::EndBUnlinked, s->m_pEndB}}) {
            if (!(g.nSteps & nStep) || !pEnd)
                continue;
            if (bUndoOrRedo) {
                doc.NoteLevelTouched(pEnd->m_nLevel);
            } else {
                doc.MarkTracksStale(pEnd->m_nLevel);
                MarkEnds(doc, s);
            }
        }
        // A segment back in the list was told as it joined. One taken out again by Redo: its
        // gap is recomputed in full rather than told segment by segment (a gap that many paths
        // cross would take every removal out of its kept segments one at a time); the tracks
        // come out the same.
        if ((g.nSteps & Cmd_ClearPath::Deleted) && (bRollback || (bUndoOrRedo && !s->m_posSubRelation)))
            MarkEnds(doc, s);
    }
    // A bend node enters or leaves the node list while it has no segments.
    for (size_t j = c.m_aNodes.size(); j-- > 0;) {
        const Cmd_ClearPath::Node& n = c.m_aNodes[j];
        if (!n.bRemoved)
            continue;
        if (bRollback)
            doc.MarkTracksStale(n.pDummy->m_nLevel);
        else
            doc.NoteLevelTouched(n.pDummy->m_nLevel);
    }
}

// The gaps a command's change may have given other tracks: those next to every node it
// places, moves, widens or links a segment to, in the state before and after. A segment's
// deletion as a new change names no gap: its ends may be freed by then (a bend node deleted
// first), and the gap was marked when the segment was taken off its nodes and relations.
//
// Tracks follow the segments of a gap in list order and their end centres alone. So outside a
// roll-back (which marks everything it touches) some changes are told more finely: a bend node
// with no segments inserted or removed, a segment linked to a node or given a relation (none of
// which changes a track), a node moved sideways on its level, a segment that joins the list
// (told when it joins) or leaves it by Undo or Redo.
void MarkTouchedGaps(CQuarnelDoc& doc, const Cmd_BaseCommand* p, int nExecuteMode, bool bRollback)
{
    const bool bNewChange = !bRollback && nExecuteMode == QN_EXEC_NEW;
    // The kinds are told apart by their class record alone (no command class has subclasses):
    // this runs for every command recorded, undone and redone.
    const CRuntimeClass* kind = p->GetRuntimeClass();
    if (kind == RUNTIME_CLASS(Cmd_ModifyLevelOrder)) {
        const QNCObject* node = static_cast<const Cmd_ModifyLevelOrder*>(p)->m_pNode;
        if (!bRollback && IsBareDummy(node))
            doc.NoteLevelTouched(node->m_nLevel);
        else
            doc.MarkTracksStale(node->m_nLevel);
    } else if (kind == RUNTIME_CLASS(Cmd_ModifyStratum)) {
        auto* c = static_cast<const Cmd_ModifyStratum*>(p);
        if (!bRollback && c->m_nCmdFlags == Cmd_ModifyStratum::Place && c->m_nLevel == c->m_pStratum->m_nLevel) {
            doc.NoteNodeMoved(c->m_pStratum);
        } else {
            doc.MarkTracksStale(c->m_pStratum->m_nLevel);
            if (c->m_nCmdFlags & Cmd_ModifyStratum::Place)
                doc.MarkTracksStale(c->m_nLevel);
        }
    } else if (kind == RUNTIME_CLASS(Cmd_ShiftNodes)) {
        auto* c = static_cast<const Cmd_ShiftNodes*>(p);
        bool bOnLevel = !bRollback;
        for (const Cmd_ShiftNodes::Moved& m : c->m_aNodes)
            bOnLevel = bOnLevel && m.pNode->m_nLevel == c->m_nLevel;
        if (bOnLevel) {
            doc.NoteLevelTouched(c->m_nLevel);
            for (const Cmd_ShiftNodes::Moved& m : c->m_aNodes)
                doc.NoteNodeMoved(m.pNode);
        } else {
            doc.MarkTracksStale(c->m_nLevel);
        }
    } else if (kind == RUNTIME_CLASS(Cmd_ModifyComposite)) {
        doc.MarkTracksStale(static_cast<const Cmd_ModifyComposite*>(p)->m_pSet->m_nLevel);
    } else if (kind == RUNTIME_CLASS(Cmd_ModifyDummy)) {
        auto* c = static_cast<const Cmd_ModifyDummy*>(p);
        const int flags = c->m_nCmdFlags;
        // Linking a segment changes no track; unlinking one as a new change is where the gap
        // of a segment being deleted is told (it may be freed before it leaves the list).
        const bool bLinkOnly = !bRollback && (flags == Cmd_ModifyDummy::SubAdded ||
                                              (flags == Cmd_ModifyDummy::SubRemoved && !bNewChange));
        const bool bMovedOnLevel =
            !bRollback && flags == Cmd_ModifyDummy::Place && c->m_nLevel == c->m_pDummy->m_nLevel;
        if (bLinkOnly) {
            // No node changes its place in the list either: the segment's ends are not read.
            doc.NoteLevelTouched(c->m_pDummy->m_nLevel);
        } else if (bMovedOnLevel) {
            doc.NoteNodeMoved(c->m_pDummy);
        } else {
            doc.MarkTracksStale(c->m_pDummy->m_nLevel);
            if (flags & Cmd_ModifyDummy::Place)
                doc.MarkTracksStale(c->m_nLevel);
            if (c->m_pSub)
                MarkEnds(doc, c->m_pSub);
        }
    } else if (kind == RUNTIME_CLASS(Cmd_SubRelation)) {
        auto* c = static_cast<const Cmd_SubRelation*>(p);
        // A segment that joined the list was told as it joined. A deletion as a new change was
        // told when the segment was taken off its nodes and relations.
        if (bRollback)
            MarkEnds(doc, c->m_pSub);
        else if (!bNewChange && !c->m_pSub->m_posSubRelation)
            doc.NoteSegmentRemoved(c->m_pSub);
    } else if (kind == RUNTIME_CLASS(Cmd_ModifySubRelation)) {
        auto* c = static_cast<const Cmd_ModifySubRelation*>(p);
        // Giving a segment a relation or taking one away changes no track; taking one away as
        // a new change is where a segment's deletion between strata is told.
        const int flags = c->m_nCmdFlags;
        if (!bRollback && (flags == Cmd_ModifySubRelation::RelationAdded ||
                           (flags == Cmd_ModifySubRelation::RelationRemoved && !bNewChange))) {
            if (auto* node = DynamicDowncast<QNCObject>(c->m_pElement))
                doc.NoteLevelTouched(node->m_nLevel);
            return;
        }
        MarkEnds(doc, c->m_pSub);
        if (auto* node = DynamicDowncast<QNCObject>(c->m_pElement))
            doc.MarkTracksStale(node->m_nLevel);
    } else if (kind == RUNTIME_CLASS(Cmd_ClearPath)) {
        NoteClearedPath(doc, *static_cast<const Cmd_ClearPath*>(p), bNewChange, bRollback);
    } else if (kind != RUNTIME_CLASS(Cmd_Object) && kind != RUNTIME_CLASS(Cmd_Relation) &&
               kind != RUNTIME_CLASS(Cmd_ModifyRelation) && kind != RUNTIME_CLASS(Cmd_ConRelation) &&
               kind != RUNTIME_CLASS(Cmd_ModifyConRelation) && kind != RUNTIME_CLASS(Cmd_Label) &&
               kind != RUNTIME_CLASS(Cmd_Composite)) {
        // A command of a kind not known here: nothing is assumed about what it changed.
        doc.MarkAllTracksStale();
    }
}

}  // namespace

void CQuarnelDoc::NoteCommand(const Cmd_BaseCommand* pCommand, int nExecuteMode, bool bRollback)
{
    MarkTouchedGaps(*this, pCommand, nExecuteMode, bRollback);
    // A roll-back, Undo or Redo places nodes directly, unseen by the level search.
    if (bRollback || nExecuteMode != QN_EXEC_NEW)
        m_levelSearch.Forget();
    // A roll-back's change of a group is told once it is made (NoteRolledBack).
    if (!bRollback)
        NoteRolledBack(pCommand);
}

void CQuarnelDoc::NoteRolledBack(const Cmd_BaseCommand* pCommand)
{
    if (pCommand->GetRuntimeClass() != RUNTIME_CLASS(Cmd_ModifyConRelation))
        return;
    auto* c = static_cast<const Cmd_ModifyConRelation*>(pCommand);
    if (c->m_pStratum->m_pConGroup == c->m_pGroup)
        m_stratumOrder.StratumJoined(c->m_pStratum);
    else
        m_stratumOrder.StratumLeft(c->m_pStratum, c->m_pGroup);
}
