// One diagram: its extent and per-level arrays, the element lists with the level index, the
// pending error, the undo and redo lists, and the diagram's own settings and page setup.
//
// The class is implemented across the core, each section below naming its file: its data,
// file format, tracks and pending error here in model/, the transactions, editing operations
// and node placement in editing/, the layout drivers in layout/, the import and the text
// dataset in exchange/.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/CDiagramProperties.h"
#include "model/CDocument.h"
#include "model/Elements.h"
#include "model/QN_ElementMap.h"
#include "model/QN_Error.h"
#include "model/QN_Hint.h"
#include "model/QN_LevelSearch.h"
#include "model/QN_StratumOrder.h"
#include "model/CPrintPageInfo.h"

class Cmd_BaseCommand;
class Cmd_Composite;
class QN_Progress;
class QN_StageTimes;

// The level-gap statistic of a level: the smallest angle in radians between the segments that
// meet at its nodes, 3.14 when nothing was measured.
struct QN_GapStats
{
    float m_fMinAngle = 3.14f;
};

// One level's entry of the level index: its first and last entry in the node list, both
// none for an empty level.
struct QN_LevelRange
{
    std::optional<QNNodePos> first;
    std::optional<QNNodePos> last;
    bool IsEmpty() const { return !first || !last; }
};

// The extent: width in positions and number of levels.
struct QN_Extent
{
    int32_t width = 0;
    int32_t levels = 0;
    bool operator==(const QN_Extent&) const = default;
};

// A place of a node: level and position.
struct QN_Place
{
    int32_t level = 0;
    int32_t position = 0;
    bool operator==(const QN_Place&) const = default;
};

// Relation types of CreateRelation and CheckRelation.
enum QN_RelationType : int
{
    QN_REL_LATER = 0,         // A is later than B
    QN_REL_EARLIER = 1,       // A is earlier than B
    QN_REL_CONTEMPORARY = 2,
    QN_REL_EQUAL = 3,
};

// Text flags of CreateStratum.
enum : int
{
    QN_TEXT_LABEL = 1,
    QN_TEXT_COMMENT = 2,
};

// Execute modes of undo commands and RecordCommand.
enum QN_ExecuteMode : int
{
    QN_EXEC_NEW = 0,   // a new change
    QN_EXEC_UNDO = 1,
    QN_EXEC_REDO = 2,
};

class CQuarnelDoc : public CDocument
{
    DECLARE_SERIAL(CQuarnelDoc)
public:
    CQuarnelDoc();
    ~CQuarnelDoc() override;

    // ----- framework steps (model/CQuarnelDoc.cpp, model/DiagramFile.cpp) -----
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& path) override;
    // Sets up the empty diagram of the application's default extent and settings (a new
    // diagram, and a diagram file of length 0).
    void InitNewDiagram();
    // After a read: stores list positions in the elements, rebuilds the level index and
    // recomputes the tracks when the file carried none.
    void AfterRead();

    // ----- import (the text dataset and the import command: exchange/ImportFile.cpp) -----
    virtual bool ImportFile(const std::string& path);
    virtual bool PromptImportFileName(std::string& path);
    // The text dataset (exchange/LstReader.cpp, exchange/LstWriter.cpp). The reader fills this
    // empty document from the stream and leaves its problems as a pending error of kind 6;
    // the writer writes the diagram. Failures of the stream pass to the caller as exceptions.
    virtual void ReadTextDataset(std::istream& in, QN_Progress* pProgress = nullptr);
    virtual void WriteTextDataset(std::ostream& out, QN_Progress* pProgress = nullptr);

    // ----- extent (model/CQuarnelDoc.cpp) -----
    bool SetExtent(int32_t nWidth, int32_t nLevels);
    QN_Extent ComputeNeededExtent() const;
    // Sets the extent to what the nodes need when it differs; true when it changed.
    bool FitExtent();

    // ----- command handlers -----
    void OnFilePageSetup();
    void OnLayoutSettings();

    // ----- element lists and identity (model/CQuarnelDoc.cpp) -----
    // Every insertion into or removal from the four lists goes through these, which keep the
    // element's stored list position and the map of the elements in the diagram.
    QNNodePos NodeListInsert(QNNodeList::iterator before, QNCObject* pNode);
    void NodeListRemove(QNCObject* pNode);
    void RelationListAdd(QNCRelation* pRelation);
    void RelationListRemove(QNCRelation* pRelation);
    void SubRelationListAdd(QNCSubRelation* pSub);
    // Returns the sub-relation that followed the removed one (nullptr: it was the last).
    QNCSubRelation* SubRelationListRemove(QNCSubRelation* pSub);
    // Puts a sub-relation that was in the list back before pNext (nullptr: at the end) with
    // its former place in the list order (undo restores the order the track sweep follows).
    void SubRelationListInsert(QNCSubRelation* pNext, QNCSubRelation* pSub);
    void ConGroupListAdd(QNCConRelation* pGroup);
    void ConGroupListRemove(QNCConRelation* pGroup);

    // The element of the reference when it is in this diagram now, else nullptr. O(1).
    CObject* FindElement(QN_ElementRef ref) const;
    template <class T>
    T* Resolve(QN_ElementRef ref) const
    {
        return DynamicDowncast<T>(FindElement(ref));
    }
    bool IsInDiagram(QN_ElementRef ref) const { return FindElement(ref) != nullptr; }
    size_t GetElementCount() const { return m_mapElements.Size(); }
    // The element map's slots (for the benchmarks' memory figures).
    size_t GetElementMapCapacity() const { return m_mapElements.Capacity(); }

    // ----- node placement (editing/NodePlacement.cpp) -----
    void RebuildLevelIndex();
    // The same result when only the nodes of the given levels changed since the index last
    // matched the list (Undo and Redo name the levels their commands touched).
    void RebuildLevelIndex(std::vector<int32_t> levels);
    bool InsertNode(QNCObject* pNode);
    // Moves the node by nDistance, pushing neighbours, all or nothing; returns nDistance when
    // it moved and a different value when it did not.
    int ShiftNode(QNNodePos pos, int nDistance);
    bool RemoveNode(QNCObject* pNode);
    // RemoveNode (when the node is in the list) and then InsertNode at the place, with the
    // same records and result, but the node's list entry is moved rather than freed and made
    // again, so that a node placed again stays registered in the document all along.
    bool MoveNode(QNCObject* pNode, int32_t nLevel, int32_t nPosition);

private:
    // InsertNode and RemoveNode; with a parked list, the node's entry comes from it and goes
    // into it instead of being made and freed.
    bool InsertNodeFrom(QNCObject* pNode, QNNodeList* pParked);
    void RemoveNodeInto(QNCObject* pNode, QNNodeList* pParked);

public:
    // ----- level search for a batch of placements (model/QN_LevelSearch.cpp) -----
    // Turned on around a batch of insertions in which only InsertNode, ShiftNode, RemoveNode
    // and MoveNode change the node list and the positions (the text import's relations);
    // anything else that changes them in the meantime must make it forget.
    QN_LevelSearch& LevelSearch() { return m_levelSearch; }

private:
    QN_LevelSearch m_levelSearch;

public:

    // ----- pending error (model/PendingError.cpp) -----
    void SetError(QN_Error* pError);
    void SetError(int32_t nKind, unsigned nMessageId, const std::string* inserts, int nCount);
    bool GetError(QN_Error*& pError);
    QN_Error* PeekError() const { return m_pError.get(); }
    int ReportError(bool bDelete);
    void DeleteError();

    // ----- routing tracks (model/RoutingTracks.cpp) -----
    void RecalcLevelTracks(int nLevel);
    // RecalcLevelTracks of every level from lo up to hi (excluded), with the same result.
    void RecalcLevelTracks(int lo, int hi);
    int AssignTracks(std::list<QNCSubRelation*>& lstSubRelations);

    // ----- transactions and undo lists (editing/Transactions.cpp) -----
    void BeginTransaction(unsigned nUndoTextId);
    int BeginTransaction(const std::string& strUndoText);
    void EndTransaction();
    void AbortTransaction();
    // Takes ownership of the command. Recording a new change with no open transaction is
    // refused: the command is released at once (with mode 0, as if recording were off).
    void RecordCommand(Cmd_BaseCommand* pCommand, int nExecuteMode);
    // Records a new change that owns no element. With recording and track recalculation both
    // off (the layout) no command object is made: the redo list is emptied all the same, as
    // recording a new change empties it, and no gap counts as up to date until the next full
    // recompute. With tracks kept, the command is made so that it names the gaps it touched.
    template <class Make>
    void RecordNew(Make&& make)
    {
        if (m_bRecordUndo || m_bAutoRecalcTracks) {
            RecordCommand(make(), QN_EXEC_NEW);
        } else {
            ClearRedo();
            NoteUnrecordedChange();
        }
    }
    bool Undo();
    bool Redo();
    void ClearUndo();
    void ClearRedo();
    bool CanUndo() const;
    bool CanRedo() const;
    // The names of the newest transactions of the lists (empty when the list is empty).
    std::string GetUndoName() const;
    std::string GetRedoName() const;
    // A command that failed (ran out of memory) goes back to where the diagram stood at its
    // BeginCommand: the transactions it left open are rolled back, the recording and track
    // flags it changed restored, and the views told. A command that cannot be rolled back
    // (the layout, which records nothing) keeps a saved image of the diagram first with
    // KeepImageForCommand; a failure then reads the diagram back from it.
    // When even the image no longer fits in memory, its bytes go to a recovery file
    // (QN_WriteRecoveryFile), the diagram becomes an empty one with no file, and EndCommand
    // answers where the file is, for the out-of-memory message.
    void BeginCommand() override;
    std::string EndCommand(bool bFailed) override;
    void KeepImageForCommand();

    // ----- stratum and dummy operations (editing/StratumOperations.cpp) -----
    QNCStratum* CreateStratum(QN_Place place, int nTextFlags, const std::string& strLabel,
                              const std::string& strComment, bool bUpdate);
    bool DeleteStratum(QNCStratum* pStratum, bool bUpdate);
    bool ModifyStratum(QNCStratum* pStratum, const std::string& strLabel, const std::string& strComment,
                       int nRoundX, int nRoundY);
    bool MoveStratum(QNCStratum* pStratum, QN_Place place, bool bUpdate);
    bool SetMemberLabel(QNCComposite* pSet, int nIndex, const std::string& strLabel);
    // Before a member operation that gives the equal set the width nNewWidth: makes room for
    // that width on the level (false when it cannot), and, when the set is narrower than its
    // labels (as older files stored sets), records its width, so that undoing the operation
    // gives that width back.
    bool PrepareMemberChange(QNCComposite* pSet, int64_t nNewWidth);
    QNCDummy* CreateDummy(QN_Place place);
    bool DeleteDummy(QNCDummy* pDummy);
    bool MoveDummy(QNCDummy* pDummy, int32_t nPosition, bool bUpdate);
    static void DescribeDummy(const QNCDummy* pDummy, std::string& strUpper, std::string& strLower);

    // ----- relation operations (editing/RelationOperations.cpp) -----
    bool CheckRelation(int nType, QNCStratum* pA, QNCStratum* pB);
    CObject* CreateRelation(int nType, QNCStratum* pA, QNCStratum* pB);
    bool CheckCycles(QNCStratum* pStratum);
    bool CheckCyclesFrom(QNCStratum* pStratum);
    std::string NextConGroupLabel();
    bool DeleteRelation(QNCRelation* pRelation);
    bool DeleteAllRelations(QNCStratum* pStratum);
    bool DeleteConGroup(QNCConRelation* pGroup);
    bool RemoveFromConGroup(QNCStratum* pStratum);

    // ----- relation paths (editing/RelationPaths.cpp) -----
    bool ClearRelation(QNCRelation* pRelation);
    bool ClearAllRelations(QNCStratum* pStratum);
    bool FillRelation(QNCRelation* pRelation);
    bool FillAllRelations(QNCStratum* pStratum);
    // The layout's paths: for each stratum in the order given, for each of its out-relations,
    // FillRelation, and ClearRelation when that fails. With undo recording and track
    // recalculation off, nodes that may all be pushed and enough bend nodes to come (or
    // bOnRows), the bend nodes are placed on level rows (model/QN_LevelRows.h) and the node
    // list written once, with the same result.
    void FillLayoutPaths(const std::vector<QNCStratum*>& strata, bool bOnRows = false);
    // Room in the element map for nMore elements to come, so that a batch does not rehash it
    // as it grows.
    void ReserveElements(size_t nMore) { m_mapElements.Reserve(m_mapElements.Size() + nMore); }
    // An element as the element map holds it: its pointer, tagged with its class.
    static QN_ElementMap::Value MapValue(QNCObject* p) { return QN_ElementMap::Pack(p, kMapNode); }
    static QN_ElementMap::Value MapValue(QNCRelation* p) { return QN_ElementMap::Pack(p, kMapRelation); }
    static QN_ElementMap::Value MapValue(QNCSubRelation* p) { return QN_ElementMap::Pack(p, kMapSubRelation); }
    static QN_ElementMap::Value MapValue(QNCConRelation* p) { return QN_ElementMap::Pack(p, kMapGroup); }

    // ----- layout drivers (layout/Generate.cpp) -----
    // With stage times given, the wall time of every layout stage is added to them.
    bool Generate(QN_StageTimes* pTimes = nullptr);
    bool MergeRelations();
    // The smallest angle between the segments that meet at the nodes of a level.
    void LevelGapStats(int nLevel, QN_GapStats& stats);
    // The crossings between the segments that join level nLevel and the level below it
    // (layout/CountCrossings.cpp).
    uint64_t CountCrossings(int nLevel);

    // ----- kept for speed: the order of the cycle check, the gaps whose tracks are up to date -----
    // (editing/CycleSearch.cpp, editing/ChangeNotes.cpp, model/RoutingTracks.cpp)
    // The cycle search after a change that may close a cycle: none needed while the order
    // proves the graph acyclic; otherwise CheckCycles decides and reports.
    bool CheckCyclesAfterChange(QNCStratum* pStart);
    QN_StratumOrder& StratumOrder() { return m_stratumOrder; }
    // What a command recorded (with the execute mode that brought it) or rolled back touches:
    // the gaps whose tracks it may change, the group membership the order follows. Told before
    // the command is released, so that the elements it names are still there.
    void NoteCommand(const Cmd_BaseCommand* pCommand, int nExecuteMode, bool bRollback);
    // After a roll-back ran: the group membership it restored.
    void NoteRolledBack(const Cmd_BaseCommand* pCommand);
    // The gaps next to a level (above and below it), or every gap, may give other tracks now.
    void MarkTracksStale(int nLevel);
    void MarkAllTracksStale();
    // Finer notes for a gap whose segments are kept from its last recompute: a segment added to
    // the list (after its number is given), a segment taken out of the list, a node moved
    // sideways on its level (its segments' centres change, nothing else). Each names the levels
    // it touches as MarkTracksStale does; a gap without kept segments is simply marked stale.
    void NoteSegmentAdded(QNCSubRelation* pSub);
    void NoteSegmentRemoved(QNCSubRelation* pSub);
    void NoteNodeMoved(const QNCObject* pNode);
    // The list was numbered afresh: no gap's kept segments hold the numbers any more.
    void ForgetKeptSegments();
    // A change on a level that no gap's tracks depend on (a node with no segments inserted or
    // removed, a segment linked to a node): only the levels are told to what collects them.
    void NoteLevelTouched(int nLevel);
    // A node entering or leaving the node list: MarkTracksStale, or only its level for a bend
    // node with no segments.
    void NoteNodeInOrOut(QNCObject* pNode);
    // A change made with recording off and no command built names no gap: until the next full
    // recompute no gap counts as up to date.
    void NoteUnrecordedChange()
    {
        m_bUnnotedChanges = true;
        m_bChangedUnknown = true;
    }
    // Recomputes the gaps that may give other tracks than they hold (what recomputing every
    // gap gives, at the cost of what changed).
    void RecalcStaleTracks();
    // Around a roll-back: the levels whose gaps it touched are collected, then recomputed.
    void BeginCollectingTouchedLevels();
    void RecalcTouchedGaps();
    // Around Undo and Redo: the levels whose nodes the executed commands touched; false when
    // a change named no level (then every level counts as touched).
    void BeginCollectingChangedLevels();
    bool EndCollectingChangedLevels(std::vector<int32_t>& levels);

    // ----- data -----
    int32_t m_nWidth = 0;
    int32_t m_nLevels = 0;
    std::vector<int32_t> m_aLevelHeight;
    std::vector<uint32_t> m_aTrackCount;
    QNNodeList m_lstNodes;
    std::vector<QN_LevelRange> m_aLevelIndex;
    QNRelationList m_lstRelations;
    QNSubRelationList m_lstSubRelations;
    QNConGroupList m_lstConGroups;
    int32_t m_nNextConGroup = 1;
    std::unique_ptr<QN_Error> m_pError;
    bool m_bErrorFetched = false;
    std::list<Cmd_Composite*> m_lstUndo;
    std::list<Cmd_Composite*> m_lstRedo;
    bool m_bRecordUndo = true;
    int32_t m_nTransactionDepth = 0;
    std::string m_strTransaction;
    bool m_bUnrecordedTransaction = false;  // the open transaction began with recording off
    bool m_bAutoRecalcTracks = true;
    CPrintPageInfo m_PageInfo;
    CDiagramProperties m_Properties;

private:
    friend class QN_Testing;
    // Off, every recompute runs in full (the reference the tests compare with).
    bool m_bSkipFreshTracks = true;
    // Off, Undo and Redo rebuild the whole level index instead of the levels they changed
    // (the reference the tests compare with).
    bool m_bKeepLevelIndex = true;

    enum MapTag : unsigned { kMapNode, kMapRelation, kMapSubRelation, kMapGroup };
    void RegisterElement(QN_ElementMap::Value v);
    void UnregisterElement(QN_ElementId* pElement);
    // Takes the transaction from the list head, executes it (undo or redo) and finishes.
    bool ExecuteHeadTransaction(int nExecuteMode);
    // Where the diagram stood when a command of the user's began (innermost last).
    struct CommandMark
    {
        int32_t nDepth;
        int32_t nWidth;
        int32_t nLevels;
        bool bRecordUndo;
        bool bAutoRecalcTracks;
        bool bModified;
        size_t nUndo;                    // the undo list's length and head
        const Cmd_Composite* pUndoHead;
        std::vector<uint8_t> image;  // the saved diagram, when the command asked for one
    };
    std::vector<CommandMark> m_aCommandMarks;
    std::string RollBackCommand(CommandMark& mark);
    // Writes the image to a recovery file; the message's line that says where, or why not.
    std::string KeepImageInFile(const std::vector<uint8_t>& image);

    QN_ElementMap m_mapElements;
    // The list numbers of the segments (m_nListSeq): the next one to give, and the whole list
    // numbered afresh from 1 in list order, which the next number does when it would pass
    // the 32 bits (once in some four billion segments added).
    uint32_t m_nNextSubRelationSeq = 1;
    uint32_t TakeSubRelationSeq();
    void RenumberSubRelations();
    // While a file is read the map is left alone and then built once, at its final size.
    bool m_bDeferElementMap = false;
    void RegisterAllElements();

    // Kept for speed (above): per gap, 1 when its tracks and count are what recomputing it gives.
    QN_StratumOrder m_stratumOrder;
    // Bit 0: the tracks are up to date; bit 1: m_aGapKept holds the gap's segments (in list
    // order, with their end centres, tracks and list numbers) as of its last recompute, and
    // m_aGapChanges every change to them since. Marking a gap stale clears both.
    std::vector<uint8_t> m_aTrackFresh;
public:
    struct KeptSegment
    {
        QNCSubRelation* s;
        const QNCObject* upper;  // its ends (null for one added since, until a moved node asks)
        const QNCObject* lower;
        uint32_t u;
        uint32_t v;
        int32_t track;  // what the segment holds (kNoTrack: not yet known)
        uint32_t seq;   // its place in the list (m_nListSeq)
    };
    // One change to a kept gap, 16 bytes (a long edit writes one per segment it brings back,
    // each into another gap's array): the segment or the moved node, with the kind in the two
    // low bits of its address, and for an added segment the centres of its upper and lower end.
    struct GapChange
    {
        enum Kind : uintptr_t { Added, Removed, Moved };
        uintptr_t bits;
        uint32_t u = 0, v = 0;
        GapChange(const void* p, Kind kind) : bits(reinterpret_cast<uintptr_t>(p) | kind) {}
        const void* Element() const { return reinterpret_cast<const void*>(bits & ~uintptr_t(3)); }
        Kind TheKind() const { return static_cast<Kind>(bits & 3); }
    };
    static_assert(sizeof(GapChange) == 16);

private:
    std::vector<std::vector<KeptSegment>> m_aGapKept;
    std::vector<std::vector<GapChange>> m_aGapChanges;
    void RecomputeKeptGap(int nGap);
    // A segment joins or leaves the list: its levels are named, its gap is stale, and a gap that
    // keeps its segments notes the change.
    void NoteSegmentInOrOut(QNCSubRelation* pSub, GapChange::Kind kind);
    bool HasKeptSegments(int nGap) const
    {
        return m_bSkipFreshTracks && !m_bUnnotedChanges && nGap >= 0 &&
               static_cast<size_t>(nGap) < m_aTrackFresh.size() && (m_aTrackFresh[nGap] & 2) &&
               static_cast<size_t>(nGap) < m_aGapKept.size();
    }
    bool m_bUnnotedChanges = false;
    bool m_bCollectTouched = false;
    std::vector<int32_t> m_aTouchedLevels;
    bool m_bCollectChanged = false;
    bool m_bChangedUnknown = false;
    std::vector<int32_t> m_aChangedLevels;
    std::vector<uint8_t> m_aChangedMark;  // per level, 1 while it is in m_aChangedLevels
    // A gap's tracks from the nodes of its two levels; a run of gaps lo to hi (excluded).
    void RecomputeGap(int nLevel);
    void RecomputeGaps(int lo, int hi);
};
