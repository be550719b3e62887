// Transactions and the undo and redo lists of a document.
#include <exception>

#include "editing/Cmd_BaseCommand.h"
#include "model/CArchive.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_Strings.h"

IMPLEMENT_DYNAMIC(Cmd_BaseCommand, CObject)
IMPLEMENT_DYNAMIC(Cmd_Composite, Cmd_BaseCommand)
IMPLEMENT_DYNAMIC(Cmd_Label, Cmd_BaseCommand)

namespace {

constexpr unsigned IDS_UNDO_FAILED = 2401;
constexpr unsigned IDS_REDO_FAILED = 2402;
constexpr unsigned HID_UNDO_FAILURE = 2400;

}  // namespace

// ----- Cmd_BaseCommand -----

void Cmd_BaseCommand::Release(CQuarnelDoc* pDoc, int nReleaseMode)
{
    const bool bRollback = nReleaseMode == QN_RELEASE_UNDO_BACK || nReleaseMode == QN_RELEASE_REDO_BACK;
    if (bRollback)
        pDoc->NoteCommand(this, 0, true);
    OnRelease(pDoc, nReleaseMode);
    if (bRollback)
        pDoc->NoteRolledBack(this);
    delete this;
}

bool Cmd_BaseCommand::OnRelease(CQuarnelDoc* pDoc, int nReleaseMode)
{
    if (nReleaseMode == QN_RELEASE_UNDO_BACK)
        return Execute(pDoc, QN_EXEC_UNDO);
    if (nReleaseMode == QN_RELEASE_REDO_BACK)
        return Execute(pDoc, QN_EXEC_REDO);
    return true;
}

// ----- Cmd_Composite -----

Cmd_Composite::~Cmd_Composite()
{
    for (Cmd_BaseCommand* p : m_lstChildren)
        delete p;
}

bool Cmd_Composite::HoldsOnlyLabels() const
{
    for (const Cmd_BaseCommand* p : m_lstChildren)
        if (!p->IsKindOf(RUNTIME_CLASS(Cmd_Label)))
            return false;
    return true;
}

bool Cmd_Composite::OnRelease(CQuarnelDoc* pDoc, int nReleaseMode)
{
    while (!m_lstChildren.empty()) {
        Cmd_BaseCommand* p = m_lstChildren.front();
        m_lstChildren.pop_front();
        p->Release(pDoc, nReleaseMode);
    }
    return true;
}

bool Cmd_Composite::Execute(CQuarnelDoc* pDoc, int nExecuteMode)
{
    std::list<Cmd_Composite*>& target = nExecuteMode == QN_EXEC_REDO ? pDoc->m_lstUndo : pDoc->m_lstRedo;
    auto* pNew = new Cmd_Composite(m_strName);
    target.push_front(pNew);
    while (!m_lstChildren.empty()) {
        Cmd_BaseCommand* p = m_lstChildren.front();
        m_lstChildren.pop_front();
        if (p->Execute(pDoc, nExecuteMode)) {
            pDoc->RecordCommand(p, nExecuteMode);
            continue;
        }
        // Put back what failed and revert what this run has done already.
        m_lstChildren.push_front(p);
        target.remove(pNew);
        if (nExecuteMode == QN_EXEC_REDO) {
            pNew->Release(pDoc, QN_RELEASE_UNDO_BACK);
            pDoc->ClearRedo();
        } else {
            pNew->Release(pDoc, QN_RELEASE_REDO_BACK);
            pDoc->ClearUndo();
        }
        return false;
    }
    return true;
}

// ----- CQuarnelDoc: transactions -----

void CQuarnelDoc::BeginTransaction(unsigned nUndoTextId)
{
    if (m_nTransactionDepth == 0 ? !m_bRecordUndo : m_bUnrecordedTransaction)
        BeginTransaction(std::string());
    else
        BeginTransaction(QN_LoadString(nUndoTextId));
}

int CQuarnelDoc::BeginTransaction(const std::string& strUndoText)
{
    // A transaction begun while recording is off builds no command object (with nothing
    // recorded there is nothing to roll back or keep): it only counts its depth, and so do the
    // transactions nested in it.
    if (m_nTransactionDepth == 0)
        m_bUnrecordedTransaction = !m_bRecordUndo;
    if (m_bUnrecordedTransaction)
        return ++m_nTransactionDepth;
    if (m_nTransactionDepth == 0 || m_lstUndo.empty()) {
        m_strTransaction = strUndoText;
        m_lstUndo.push_front(new Cmd_Composite(strUndoText));
    } else {
        m_lstUndo.front()->Children().push_front(new Cmd_Label(strUndoText, m_nTransactionDepth + 1));
    }
    return ++m_nTransactionDepth;
}

void CQuarnelDoc::EndTransaction()
{
    if (m_nTransactionDepth == 0)
        return;
    --m_nTransactionDepth;
    if (m_bUnrecordedTransaction || m_lstUndo.empty())
        return;
    Cmd_Composite* pOpen = m_lstUndo.front();
    if (m_nTransactionDepth > 0) {
        pOpen->Children().push_front(new Cmd_Label("End of transaction", -1));
        return;
    }
    if (pOpen->HoldsOnlyLabels()) {
        m_lstUndo.pop_front();
        pOpen->Release(this, QN_RELEASE_FROM_UNDO);
    } else {
        // A change was made: the undone history cannot be redone over it.
        ClearRedo();
    }
}

void CQuarnelDoc::AbortTransaction()
{
    if (m_nTransactionDepth == 0)
        return;
    --m_nTransactionDepth;
    if (m_bUnrecordedTransaction || m_lstUndo.empty())
        return;
    // The gaps next to what the roll-back restores get their tracks recomputed, for a nested
    // roll-back as for the outermost one: what the outer operation does next need not touch
    // those gaps again.
    BeginCollectingTouchedLevels();
    if (m_nTransactionDepth > 0) {
        // Roll back what the nested operation recorded, up to and including its begin marker.
        auto& children = m_lstUndo.front()->Children();
        while (!children.empty()) {
            Cmd_BaseCommand* p = children.front();
            children.pop_front();
            auto* pLabel = DynamicDowncast<Cmd_Label>(p);
            bool isBegin = pLabel && pLabel->GetDepth() == m_nTransactionDepth + 1;
            p->Release(this, QN_RELEASE_UNDO_BACK);
            if (isBegin)
                break;
        }
    } else {
        Cmd_Composite* pOpen = m_lstUndo.front();
        m_lstUndo.pop_front();
        pOpen->Release(this, QN_RELEASE_UNDO_BACK);
    }
    RecalcTouchedGaps();
}

void CQuarnelDoc::RecordCommand(Cmd_BaseCommand* pCommand, int nExecuteMode)
{
    if (!pCommand)
        return;
    NoteCommand(pCommand, nExecuteMode, false);
    // A new change outside any transaction has no undo step to go into: it stays applied and
    // the command is dropped, as when recording is off.
    bool noTarget = nExecuteMode == QN_EXEC_UNDO ? m_lstRedo.empty() : m_lstUndo.empty();
    if (!m_bRecordUndo || (nExecuteMode == QN_EXEC_NEW && m_nTransactionDepth == 0) || noTarget) {
        if (nExecuteMode == QN_EXEC_NEW)
            ClearRedo();
        pCommand->Release(this, nExecuteMode);
        return;
    }
    // A recorded new change empties the redo list only when its transaction closes with it:
    // a refused operation, rolled back, leaves the redo list as it was.
    std::list<Cmd_Composite*>& list = nExecuteMode == QN_EXEC_UNDO ? m_lstRedo : m_lstUndo;
    list.front()->Children().push_front(pCommand);
}

bool CQuarnelDoc::ExecuteHeadTransaction(int nExecuteMode)
{
    const bool undo = nExecuteMode == QN_EXEC_UNDO;
    std::list<Cmd_Composite*>& source = undo ? m_lstUndo : m_lstRedo;
    // Undo and redo act on closed transactions of a recorded history only.
    if (source.empty() || m_nTransactionDepth > 0 || !m_bRecordUndo)
        return false;
    Cmd_Composite* pTransaction = source.front();
    source.pop_front();
    // Every command executed names the levels it changed: the level index is rebuilt for them.
    BeginCollectingChangedLevels();
    const bool bExecuted = pTransaction->Execute(this, nExecuteMode);
    std::vector<int32_t> changed;
    const bool bLevelsKnown = EndCollectingChangedLevels(changed);
    if (!bExecuted) {
        // What was not executed keeps its state: applied on the undo side, undone on the redo side.
        pTransaction->Release(this, undo ? QN_RELEASE_FROM_UNDO : QN_RELEASE_FROM_REDO);
        QN_UI().MessageBox(QN_LoadString(undo ? IDS_UNDO_FAILED : IDS_REDO_FAILED), MB_ICONEXCLAMATION,
                           HID_UNDO_FAILURE);
        if (undo)
            ClearUndo();
        else
            ClearRedo();
        RebuildLevelIndex();
        return false;
    }
    delete pTransaction;

    QN_Hint hint;
    hint.m_nFlags = QN_HINT_REPAINT | QN_HINT_SELECT_NODE | QN_HINT_SELECT_RELATION;
    if (bLevelsKnown && m_bKeepLevelIndex)
        RebuildLevelIndex(std::move(changed));
    else
        RebuildLevelIndex();
    if (FitExtent()) {
        hint.m_nFlags |= QN_HINT_EXTENT;
        hint.m_nWidth = m_nWidth;
        hint.m_nLevels = m_nLevels;
    }
    // Every gap's tracks as recomputing all gives them: the gaps the step changed are recomputed,
    // the others hold what they would get.
    RecalcStaleTracks();
    hint.m_lstNodes.push_back(nullptr);
    hint.m_lstRelations.push_back(nullptr);
    UpdateAllViews(nullptr, 0, &hint);
    SetModifiedFlag(true);
    return true;
}

bool CQuarnelDoc::Undo() { return ExecuteHeadTransaction(QN_EXEC_UNDO); }

bool CQuarnelDoc::Redo() { return ExecuteHeadTransaction(QN_EXEC_REDO); }

void CQuarnelDoc::ClearUndo()
{
    while (!m_lstUndo.empty()) {
        Cmd_Composite* p = m_lstUndo.front();
        m_lstUndo.pop_front();
        p->Release(this, QN_RELEASE_FROM_UNDO);
    }
}

void CQuarnelDoc::ClearRedo()
{
    while (!m_lstRedo.empty()) {
        Cmd_Composite* p = m_lstRedo.front();
        m_lstRedo.pop_front();
        p->Release(this, QN_RELEASE_FROM_REDO);
    }
}

bool CQuarnelDoc::CanUndo() const { return !m_lstUndo.empty() && m_nTransactionDepth == 0; }

bool CQuarnelDoc::CanRedo() const { return !m_lstRedo.empty() && m_nTransactionDepth == 0; }

std::string CQuarnelDoc::GetUndoName() const { return m_lstUndo.empty() ? std::string() : m_lstUndo.front()->GetName(); }

std::string CQuarnelDoc::GetRedoName() const { return m_lstRedo.empty() ? std::string() : m_lstRedo.front()->GetName(); }

// ----- CQuarnelDoc: going back after a failed command -----

void CQuarnelDoc::BeginCommand()
{
    m_aCommandMarks.push_back(
        CommandMark{m_nTransactionDepth, m_nWidth, m_nLevels, m_bRecordUndo, m_bAutoRecalcTracks, IsModified(), {}});
}

void CQuarnelDoc::KeepImageForCommand()
{
    if (m_aCommandMarks.empty())
        return;
    std::vector<uint8_t>& image = m_aCommandMarks.back().image;
    image.clear();
    CArchive ar(&image, this);
    Serialize(ar);
}

void CQuarnelDoc::EndCommand(bool bFailed)
{
    if (m_aCommandMarks.empty())
        return;
    CommandMark mark = std::move(m_aCommandMarks.back());
    m_aCommandMarks.pop_back();
    if (bFailed)
        RollBackCommand(mark);
}

void CQuarnelDoc::RollBackCommand(CommandMark& mark)
{
    // A diagram the command left as it was (another one failed) is not touched, not even its
    // views' selection.
    if (mark.image.empty() && m_nTransactionDepth <= mark.nDepth && m_nWidth == mark.nWidth &&
        m_nLevels == mark.nLevels && m_bRecordUndo == mark.bRecordUndo &&
        m_bAutoRecalcTracks == mark.bAutoRecalcTracks)
        return;
    // The flags first: the roll-back recomputes the tracks it touches when they are kept.
    m_bAutoRecalcTracks = mark.bAutoRecalcTracks;
    if (!mark.image.empty()) {
        // What the command made went with the failure's unwinding or goes now; the image
        // takes no more memory than the diagram did before the command.
        DeleteContents();
        // The element map keeps its room when emptied: the room the layout grew it to goes.
        m_mapElements = QN_ElementMap();
        try {
            {
                CArchive ar(mark.image.data(), mark.image.size(), this);
                Serialize(ar);
            }
            AfterRead();
        } catch (const std::exception&) {
            // Not even the diagram as it was fits: an empty one rather than half of one.
            DeleteContents();
            InitNewDiagram();
        }
        std::vector<uint8_t>().swap(mark.image);
    } else {
        while (m_nTransactionDepth > mark.nDepth)
            AbortTransaction();
        if (m_nWidth != mark.nWidth || m_nLevels != mark.nLevels)
            SetExtent(mark.nWidth, mark.nLevels);
        RecalcStaleTracks();
    }
    m_bRecordUndo = mark.bRecordUndo;
    DeleteError();
    SetModifiedFlag(mark.bModified);

    QN_Hint hint;
    hint.m_nFlags = QN_HINT_REPAINT | QN_HINT_SELECT_NODE | QN_HINT_SELECT_RELATION | QN_HINT_EXTENT;
    hint.m_nWidth = m_nWidth;
    hint.m_nLevels = m_nLevels;
    hint.m_lstNodes.push_back(nullptr);
    hint.m_lstRelations.push_back(nullptr);
    UpdateAllViews(nullptr, 0, &hint);
}
