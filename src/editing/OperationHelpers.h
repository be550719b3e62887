// Steps shared by the stratum, dummy, relation and path operations of the document: the
// operation's transaction, switching the automatic track recomputation off around nested
// calls, recomputing the gaps around a level, fitting the extent with the view notice, and
// making room for a box that grows.
#pragma once

#include <algorithm>

#include "model/CQuarnelDoc.h"
#include "model/QN_Bounds.h"
#include "model/QN_FlagScope.h"

namespace qn_ops {

// The transaction of one operation. Commit marks the document modified and closes it; a
// transaction neither committed nor aborted is rolled back when the scope is left, so that
// an early return or an exception never leaves a transaction open.
class Transaction
{
public:
    Transaction(CQuarnelDoc& doc, unsigned nUndoTextId) : m_doc(doc) { m_doc.BeginTransaction(nUndoTextId); }
    ~Transaction()
    {
        if (m_bOpen)
            m_doc.AbortTransaction();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit()
    {
        m_doc.SetModifiedFlag(true);
        m_doc.EndTransaction();
        m_bOpen = false;
    }
    void Abort()
    {
        if (m_bOpen)
            m_doc.AbortTransaction();
        m_bOpen = false;
    }

private:
    CQuarnelDoc& m_doc;
    bool m_bOpen = true;
};

// Keeps the document's automatic track flag and switches it off, so that nested operations
// leave the tracks alone; Restore (or leaving the scope) gives it back.
class TrackFlagOff : public QN_FlagScope
{
public:
    explicit TrackFlagOff(CQuarnelDoc& doc) : QN_FlagScope(doc.m_bAutoRecalcTracks, false) {}
    bool WasOn() const { return Kept(); }
};

// Records the removal of an element from the diagram; the command owns the element. With
// recording and track recalculation off (the layout) no command is built and the element,
// which the command would have released at once, is deleted.
template <class T, class Make>
void RecordRemoval(CQuarnelDoc& doc, T* pElement, Make&& make)
{
    if (doc.m_bRecordUndo || doc.m_bAutoRecalcTracks) {
        doc.RecordCommand(make(), QN_EXEC_NEW);
        return;
    }
    doc.ClearRedo();
    doc.NoteUnrecordedChange();
    if (!doc.IsInDiagram(QN_ElementRef(pElement)))
        delete pElement;
}

// The gaps around level L: the one above it (when there is one) and the one below it.
inline void RecalcTracksOfLevel(CQuarnelDoc& doc, int nLevel)
{
    if (nLevel > 0)
        doc.RecalcLevelTracks(nLevel - 1);
    doc.RecalcLevelTracks(nLevel);
}

// Every gap g with lo <= g < hi.
inline void RecalcGaps(CQuarnelDoc& doc, int lo, int hi) { doc.RecalcLevelTracks(lo, hi); }

// Fits the extent to what the nodes need and tells every view: repaint, and the new extent
// when it changed.
inline void FitExtentAndNotify(CQuarnelDoc& doc)
{
    QN_Hint hint;
    hint.m_nFlags = QN_HINT_REPAINT;
    if (doc.FitExtent()) {
        hint.m_nFlags |= QN_HINT_EXTENT;
        hint.m_nWidth = doc.m_nWidth;
        hint.m_nLevels = doc.m_nLevels;
    }
    doc.UpdateAllViews(nullptr, 0, &hint);
}

// Pushes the node that follows pNode on its level right, so that a box of nNewWidth at
// pNode's position keeps one free cell before it. False when the push achieves less.
inline bool MakeRoom(CQuarnelDoc& doc, QNCObject* pNode, int nNewWidth)
{
    if (nNewWidth <= pNode->GetWidth())
        return true;
    if (!QN_NodeWithinBounds(pNode->m_nPosition, nNewWidth))
        return false;
    if (!pNode->m_posNode)
        return true;
    QNNodePos next = std::next(*pNode->m_posNode);
    if (next == doc.m_lstNodes.end() || (*next)->m_nLevel != pNode->m_nLevel)
        return true;
    int nNeeded = pNode->m_nPosition + nNewWidth + 1;
    if ((*next)->m_nPosition >= nNeeded)
        return true;
    int nDistance = nNeeded - (*next)->m_nPosition;
    return doc.ShiftNode(next, nDistance) == nDistance;
}

}  // namespace qn_ops

// Undo texts of the operations.
enum : unsigned
{
    IDS_UNDO_CREATE_STRATUM = 2201,
    IDS_UNDO_DELETE_STRATUM = 2202,
    IDS_UNDO_MOVE_STRATUM = 2203,
    IDS_UNDO_MODIFY_STRATUM = 2204,
    IDS_UNDO_CREATE_RELATION = 2207,
    IDS_UNDO_DELETE_RELATION = 2208,
    IDS_UNDO_DELETE_ALL_RELATIONS = 2209,
    IDS_UNDO_CLEAR_RELATION = 2210,
    IDS_UNDO_CLEAR_ALL_RELATIONS = 2211,
    IDS_UNDO_FILL_RELATION = 2212,
    IDS_UNDO_FILL_ALL_RELATIONS = 2213,
    IDS_UNDO_DELETE_CON_GROUP = 2219,
    IDS_UNDO_MODIFY_CON_GROUP = 2220,
    IDS_UNDO_CREATE_DUMMY = 2221,
    IDS_UNDO_DELETE_DUMMY = 2222,
    IDS_UNDO_MOVE_DUMMY = 2223,
};
