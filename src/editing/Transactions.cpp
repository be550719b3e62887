// Transactions and the undo and redo lists of a document.
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <new>

#include "editing/Cmd_BaseCommand.h"
#include "model/CArchive.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

IMPLEMENT_DYNAMIC(Cmd_BaseCommand, CObject)
IMPLEMENT_DYNAMIC(Cmd_Composite, Cmd_BaseCommand)
IMPLEMENT_DYNAMIC(Cmd_Label, Cmd_BaseCommand)

namespace {

constexpr unsigned HID_UNDO_FAILURE = 2400;

// Memory kept for recording a change that is made already when memory runs out (a command
// made, RecordCommand); taken again at the start of each command of the user's.
std::unique_ptr<char[]> g_pMemoryReserve;
constexpr size_t kMemoryReserve = 64 * 1024;

bool ReleaseMemoryReserve()
{
    if (!g_pMemoryReserve)
        return false;
    g_pMemoryReserve.reset();
    return true;
}

void RefillMemoryReserve()
{
    if (g_pMemoryReserve)
        return;
    try {
        g_pMemoryReserve.reset(new char[kMemoryReserve]);
    } catch (const std::bad_alloc&) {
        // Taken again at a later command.
    }
}

}  // namespace

// ----- Cmd_BaseCommand -----

// Kept out of line: inlined, GCC takes the pair for a mismatched new and delete.
[[gnu::noinline]] void* Cmd_BaseCommand::operator new(std::size_t nBytes)
{
    try {
        return ::operator new(nBytes);
    } catch (const std::bad_alloc&) {
        if (!ReleaseMemoryReserve())
            throw;
        return ::operator new(nBytes);
    }
}

[[gnu::noinline]] void Cmd_BaseCommand::operator delete(void* p) noexcept { ::operator delete(p); }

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
    try {
        target.push_front(pNew);
    } catch (...) {
        delete pNew;
        throw;
    }
    bool bOutOfMemory = false;
    while (!m_lstChildren.empty()) {
        Cmd_BaseCommand* p = m_lstChildren.front();
        bool bExecuted = false;
        try {
            // A command that runs out of memory has changed nothing.
            bExecuted = p->Execute(pDoc, nExecuteMode);
        } catch (const std::bad_alloc&) {
            bOutOfMemory = true;
        }
        if (bExecuted) {
            try {
                pDoc->RecordCommand(p, nExecuteMode);
                m_lstChildren.pop_front();
                continue;
            } catch (const std::bad_alloc&) {
                // Executed, but no room to record it: being the newest change, it goes back first.
                m_lstChildren.pop_front();
                p->Release(pDoc, nExecuteMode == QN_EXEC_REDO ? QN_RELEASE_UNDO_BACK : QN_RELEASE_REDO_BACK);
                bOutOfMemory = true;
            }
        }
        // What failed stays here (with what follows it); what this run has done is reverted.
        target.remove(pNew);
        if (nExecuteMode == QN_EXEC_REDO) {
            pNew->Release(pDoc, QN_RELEASE_UNDO_BACK);
            pDoc->ClearRedo();
        } else {
            pNew->Release(pDoc, QN_RELEASE_REDO_BACK);
            pDoc->ClearUndo();
        }
        // The caller reports a lack of memory as such, the diagram being as before.
        if (bOutOfMemory)
            throw std::bad_alloc();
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
    // Out of memory, nothing is begun and nothing is left behind.
    if (m_nTransactionDepth == 0 || m_lstUndo.empty()) {
        auto pNew = std::make_unique<Cmd_Composite>(strUndoText);
        m_lstUndo.push_front(pNew.get());
        pNew.release();
        m_strTransaction = strUndoText;
    } else {
        auto pLabel = std::make_unique<Cmd_Label>(strUndoText, m_nTransactionDepth + 1);
        m_lstUndo.front()->Children().push_front(pLabel.get());
        pLabel.release();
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
        auto pEnd = std::make_unique<Cmd_Label>("End of transaction", -1);
        pOpen->Children().push_front(pEnd.get());
        pEnd.release();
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
    auto record = [&] {
        NoteCommand(pCommand, nExecuteMode, false);
        // A new change outside any transaction has no undo step to go into: it stays applied
        // and the command is dropped, as when recording is off.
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
    };
    try {
        record();
    } catch (const std::bad_alloc&) {
        // The change is made: unrecorded, a failed command could not roll it back. The memory
        // kept for this moment is given up and the recording tried once more.
        if (!ReleaseMemoryReserve())
            throw;
        record();
    }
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
    bool bExecuted = false;
    bool bOutOfMemory = false;
    try {
        // Out of memory, the transaction has reverted what it had done (or, when even that ran
        // out, left the changes it could not revert) and emptied its list.
        bExecuted = pTransaction->Execute(this, nExecuteMode);
    } catch (const std::bad_alloc&) {
        bOutOfMemory = true;
    }
    std::vector<int32_t> changed;
    const bool bLevelsKnown = EndCollectingChangedLevels(changed);
    if (!bExecuted) {
        // What was not executed keeps its state: applied on the undo side, undone on the redo side.
        pTransaction->Release(this, undo ? QN_RELEASE_FROM_UNDO : QN_RELEASE_FROM_REDO);
        std::string text = QN_LoadString(undo ? IDS_UNDO_FAILED : IDS_REDO_FAILED);
        if (bOutOfMemory)
            text += "\n" + QN_LoadString(IDS_FAILED_MEMORY_ALLOC);
        QN_UI().MessageBox(text, MB_ICONEXCLAMATION, HID_UNDO_FAILURE);
        if (undo)
            ClearUndo();
        else
            ClearRedo();
        RebuildLevelIndex();
        if (bOutOfMemory) {
            // What was noted of the gaps on the way may be short: all are recomputed.
            MarkAllTracksStale();
            RecalcStaleTracks();
        }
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
    RefillMemoryReserve();
    m_aCommandMarks.push_back(CommandMark{m_nTransactionDepth, m_nWidth, m_nLevels, m_bRecordUndo, m_bAutoRecalcTracks,
                                          IsModified(), m_lstUndo.size(),
                                          m_lstUndo.empty() ? nullptr : m_lstUndo.front(), {}});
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

std::string CQuarnelDoc::EndCommand(bool bFailed)
{
    if (m_aCommandMarks.empty())
        return std::string();
    CommandMark mark = std::move(m_aCommandMarks.back());
    m_aCommandMarks.pop_back();
    return bFailed ? RollBackCommand(mark) : std::string();
}

std::string CQuarnelDoc::RollBackCommand(CommandMark& mark)
{
    // A diagram the command left as it was (another one failed) is not touched, not even its
    // views' selection.
    const bool bSameUndoList =
        m_lstUndo.size() == mark.nUndo && (m_lstUndo.empty() ? nullptr : m_lstUndo.front()) == mark.pUndoHead;
    if (mark.image.empty() && m_nTransactionDepth <= mark.nDepth && bSameUndoList && m_nWidth == mark.nWidth &&
        m_nLevels == mark.nLevels && m_bRecordUndo == mark.bRecordUndo &&
        m_bAutoRecalcTracks == mark.bAutoRecalcTracks)
        return std::string();
    std::string note;
    // The flags first: the roll-back recomputes the tracks it touches when they are kept.
    m_bAutoRecalcTracks = mark.bAutoRecalcTracks;
    if (!mark.image.empty()) {
        // What the command made went with the failure's unwinding or goes now; the image
        // takes no more memory than the diagram did before the command.
        DeleteContents();
        try {
            // The element map keeps its room when emptied: the room the layout grew it to goes.
            m_mapElements = QN_ElementMap();
            {
                CArchive ar(mark.image.data(), mark.image.size(), this);
                Serialize(ar);
            }
            AfterRead();
        } catch (const std::exception&) {
            // Not even the diagram as it was fits. Its bytes go to a file of the user's own, and
            // the window holds an empty diagram with no file: a save from it cannot put an
            // empty diagram over the one the file holds.
            DeleteContents();
            m_mapElements = QN_ElementMap();
            note = KeepImageInFile(mark.image);
            const std::string title = GetTitle();
            SetPathName(std::string());
            SetTitle(title);
            mark.bModified = false;
            InitNewDiagram();
        }
        std::vector<uint8_t>().swap(mark.image);
    } else {
        // A note of a gap's kept segments may be what ran out: no gap goes by them any more, each
        // touched one is recomputed from its levels.
        ForgetKeptSegments();
        while (m_nTransactionDepth > mark.nDepth)
            AbortTransaction();
        // Then the steps the command finished before it ran out: the newest of the undo list,
        // above the list as it was (a list the command took steps from is left as it is).
        size_t nClosed = 0;
        if (m_lstUndo.size() > mark.nUndo) {
            auto it = m_lstUndo.begin();
            std::advance(it, m_lstUndo.size() - mark.nUndo);
            if ((it == m_lstUndo.end() ? nullptr : *it) == mark.pUndoHead)
                nClosed = m_lstUndo.size() - mark.nUndo;
        }
        BeginCollectingTouchedLevels();
        for (; nClosed > 0; --nClosed) {
            Cmd_Composite* pClosed = m_lstUndo.front();
            m_lstUndo.pop_front();
            pClosed->Release(this, QN_RELEASE_UNDO_BACK);
        }
        RecalcTouchedGaps();
        RebuildLevelIndex();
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
    return note;
}

std::string CQuarnelDoc::KeepImageInFile(const std::vector<uint8_t>& image)
{
    std::string name = GetPathName().empty() ? GetTitle() + ".qn" : GetPathName().substr(GetPathName().rfind('/') + 1);
    int err = 0;
    const std::string path = QN_WriteRecoveryFile(name, image, err);
    if (!path.empty())
        return QN_FormatString(IDS_RECOVERY_FILE, {path});
    return QN_FormatString(IDS_RECOVERY_LOST, {std::strerror(err)});
}
