// The undo commands of the elementary changes of a diagram. Each holds the element it
// concerns, a flag word saying which change it records, and the values the change needs;
// value changes are executed by swapping the element's value with the recorded one, so the
// recorded value is always the one the element had before the change.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "editing/Cmd_BaseCommand.h"
#include "model/Elements.h"

// A node created (1) or taken out (2); owns the node. Its presence in the node list is
// recorded separately by Cmd_ModifyLevelOrder. Record order matters, because a transaction
// is rolled back and released newest first: record a creation BEFORE inserting the node
// (so the roll-back takes the node out first and then frees it), and a removal AFTER
// RemoveNode (so that, with recording off, the node is already outside when it is freed).
class Cmd_Object : public Cmd_BaseCommand
{
    DECLARE_DYNAMIC(Cmd_Object)
public:
    enum { Created = 1, Removed = 2 };
    Cmd_Object(QNCObject* pNode, int nFlags) : m_pNode(pNode), m_nCmdFlags(nFlags) {}
    bool Execute(CQuarnelDoc*, int) override { return true; }
    QNCObject* m_pNode;
    int m_nCmdFlags;

protected:
    bool OnRelease(CQuarnelDoc* pDoc, int nReleaseMode) override;
};

// A node inserted into (1) or removed from (2) the node list, after the node recorded as its
// predecessor (none: at the head). 4 and 8 mark a level that was or became empty.
class Cmd_ModifyLevelOrder : public Cmd_BaseCommand
{
    DECLARE_DYNAMIC(Cmd_ModifyLevelOrder)
public:
    enum { Inserted = 1, Removed = 2, LevelWasEmpty = 4, LevelLeftEmpty = 8 };
    Cmd_ModifyLevelOrder(QNCObject* pNode, QNCObject* pPrevious, int nFlags)
        : m_pNode(pNode), m_nCmdFlags(nFlags), m_pPrevious(pPrevious) {}
    bool Execute(CQuarnelDoc* pDoc, int nExecuteMode) override;
    QNCObject* m_pNode;
    int m_nCmdFlags;
    QNCObject* m_pPrevious;

    // The two changes, keeping the level index: pNode back into the list after pPrevious (none:
    // at the head), or out of it (pPrevious, its predecessor, becomes its level's last node
    // when pNode was). False, with nothing changed, when the node cannot be put or taken.
    static bool Insert(CQuarnelDoc* pDoc, QNCObject* pNode, QNCObject* pPrevious);
    static bool Remove(CQuarnelDoc* pDoc, QNCObject* pNode, QNCObject* pPrevious);
};

// A stratum's place (1), node flags (2), label (4), comment (8) or corner roundness (0x10).
class Cmd_ModifyStratum : public Cmd_BaseCommand
{
    DECLARE_DYNAMIC(Cmd_ModifyStratum)
public:
    enum { Place = 1, NodeFlags = 2, Label = 4, Comment = 8, Roundness = 0x10 };
    explicit Cmd_ModifyStratum(QNCStratum* pStratum) : m_pStratum(pStratum) {}
    bool Execute(CQuarnelDoc* pDoc, int nExecuteMode) override;
    QNCStratum* m_pStratum;
    int m_nCmdFlags = 0;
    int32_t m_nLevel = 0;
    int32_t m_nPosition = 0;
    int32_t m_nNodeFlags = 0;
    std::string m_strLabel;
    std::string m_strComment;
    int32_t m_nRoundX = 0;
    int32_t m_nRoundY = 0;
};

// Nodes of one level moved sideways together by one push, each recorded with the position it
// had before: one command for the whole pushed run in place of one per node.
class Cmd_ShiftNodes : public Cmd_BaseCommand
{
    DECLARE_DYNAMIC(Cmd_ShiftNodes)
public:
    struct Moved
    {
        QNCObject* pNode;
        int32_t nPosition;
    };
    Cmd_ShiftNodes(int32_t nLevel, std::vector<Moved> nodes) : m_nLevel(nLevel), m_aNodes(std::move(nodes)) {}
    bool Execute(CQuarnelDoc* pDoc, int nExecuteMode) override;
    int32_t m_nLevel;
    std::vector<Moved> m_aNodes;
};

// An equal set's member label changed (1), comment changed (2), label inserted (4) or
// removed (8), comment inserted (0x10) or removed (0x20), at the recorded indexes.
class Cmd_ModifyComposite : public Cmd_BaseCommand
{
    DECLARE_DYNAMIC(Cmd_ModifyComposite)
public:
    // Width: the set's width is swapped with m_nWidth (recorded where a member operation
    // raises a set narrower than its labels, so that undo gives the old width back).
    enum { LabelChanged = 1, CommentChanged = 2, LabelInserted = 4, LabelRemoved = 8,
           CommentInserted = 0x10, CommentRemoved = 0x20, Width = 0x40 };
    explicit Cmd_ModifyComposite(QNCComposite* pSet) : m_pSet(pSet) {}
    bool Execute(CQuarnelDoc* pDoc, int nExecuteMode) override;
    QNCComposite* m_pSet;
    int m_nCmdFlags = 0;
    std::string m_strLabel;
    std::string m_strComment;
    int m_nLabelIndex = 0;
    int m_nCommentIndex = 0;
    int32_t m_nWidth = 0;
};

// A sub-relation added to (1) or removed from (2) a bend node, or the bend node's place (4).
class Cmd_ModifyDummy : public Cmd_BaseCommand
{
    DECLARE_DYNAMIC(Cmd_ModifyDummy)
public:
    enum { SubAdded = 1, SubRemoved = 2, Place = 4 };
    Cmd_ModifyDummy(QNCDummy* pDummy, int nFlags, QNCSubRelation* pSub)
        : m_pDummy(pDummy), m_nCmdFlags(nFlags), m_pSub(pSub) {}
    bool Execute(CQuarnelDoc* pDoc, int nExecuteMode) override;
    QNCDummy* m_pDummy;
    int m_nCmdFlags;
    int32_t m_nLevel = 0;
    int32_t m_nPosition = 0;
    QNCSubRelation* m_pSub;
};

// A relation created and linked (1) or deleted and unlinked (2); owns the relation.
class Cmd_Relation : public Cmd_BaseCommand
{
    DECLARE_DYNAMIC(Cmd_Relation)
public:
    enum { Created = 1, Deleted = 2 };
    Cmd_Relation(QNCRelation* pRelation, int nFlags) : m_pRelation(pRelation), m_nCmdFlags(nFlags) {}
    bool Execute(CQuarnelDoc* pDoc, int nExecuteMode) override;
    QNCRelation* m_pRelation;
    int m_nCmdFlags;

protected:
    bool OnRelease(CQuarnelDoc* pDoc, int nReleaseMode) override;
};

// A relation's path changed: dummy a added (1), removed (2), replaced by b (4); sub-relation
// a added (8), removed (0x10), replaced by b (0x20).
class Cmd_ModifyRelation : public Cmd_BaseCommand
{
    DECLARE_DYNAMIC(Cmd_ModifyRelation)
public:
    enum { DummyAdded = 1, DummyRemoved = 2, DummyReplaced = 4,
           SubAdded = 8, SubRemoved = 0x10, SubReplaced = 0x20 };
    Cmd_ModifyRelation(QNCRelation* pRelation, int nFlags, CObject* pA, CObject* pB)
        : m_pRelation(pRelation), m_nCmdFlags(nFlags), m_pA(pA), m_pB(pB) {}
    bool Execute(CQuarnelDoc* pDoc, int nExecuteMode) override;
    QNCRelation* m_pRelation;
    int m_nCmdFlags;
    CObject* m_pA;
    CObject* m_pB;
};

// A contemporary group created (1) or deleted (2); owns the group.
class Cmd_ConRelation : public Cmd_BaseCommand
{
    DECLARE_DYNAMIC(Cmd_ConRelation)
public:
    enum { Created = 1, Deleted = 2 };
    Cmd_ConRelation(QNCConRelation* pGroup, int nFlags) : m_pGroup(pGroup), m_nCmdFlags(nFlags) {}
    bool Execute(CQuarnelDoc* pDoc, int nExecuteMode) override;
    QNCConRelation* m_pGroup;
    int m_nCmdFlags;

protected:
    bool OnRelease(CQuarnelDoc* pDoc, int nReleaseMode) override;
};

// A stratum joined (1) or left (2) a contemporary group.
class Cmd_ModifyConRelation : public Cmd_BaseCommand
{
    DECLARE_DYNAMIC(Cmd_ModifyConRelation)
public:
    enum { Joined = 1, Left = 2 };
    // nIndex: the member's place in the group when it left (-1: it was the last).
    Cmd_ModifyConRelation(QNCConRelation* pGroup, int nFlags, QNCStratum* pStratum, int nIndex = -1)
        : m_pGroup(pGroup), m_nCmdFlags(nFlags), m_pStratum(pStratum), m_nIndex(nIndex) {}
    bool Execute(CQuarnelDoc* pDoc, int nExecuteMode) override;
    QNCConRelation* m_pGroup;
    int m_nCmdFlags;
    QNCStratum* m_pStratum;
    int m_nIndex;  // where joining puts the member back; -1 at the end
};

// A sub-relation created (1) or deleted (2); owns the sub-relation.
class Cmd_SubRelation : public Cmd_BaseCommand
{
    DECLARE_DYNAMIC(Cmd_SubRelation)
public:
    enum { Created = 1, Deleted = 2 };
    // pNext: for a deletion, the sub-relation that followed it in the list (none: the last).
    Cmd_SubRelation(QNCSubRelation* pSub, int nFlags, QNCSubRelation* pNext = nullptr)
        : m_pSub(pSub), m_nCmdFlags(nFlags), m_refNext(pNext) {}
    bool Execute(CQuarnelDoc* pDoc, int nExecuteMode) override;
    QNCSubRelation* m_pSub;
    int m_nCmdFlags;
    QN_ElementRef m_refNext;  // where adding puts it back, so that the list keeps its order

protected:
    bool OnRelease(CQuarnelDoc* pDoc, int nReleaseMode) override;
};

// A relation added to (4) or removed from (8) a sub-relation, or its end A (0x10) or end B
// (0x20) replaced by the recorded node.
class Cmd_ModifySubRelation : public Cmd_BaseCommand
{
    DECLARE_DYNAMIC(Cmd_ModifySubRelation)
public:
    enum { RelationAdded = 4, RelationRemoved = 8, EndAReplaced = 0x10, EndBReplaced = 0x20 };
    Cmd_ModifySubRelation(QNCSubRelation* pSub, int nFlags, CObject* pElement)
        : m_pSub(pSub), m_nCmdFlags(nFlags), m_pElement(pElement) {}
    bool Execute(CQuarnelDoc* pDoc, int nExecuteMode) override;
    QNCSubRelation* m_pSub;
    int m_nCmdFlags;
    CObject* m_pElement;
};

// A relation's path cleared (ClearRelation): one command for the whole path in place of one per
// elementary change. It holds the path's segments and bend nodes in path order, each with the
// steps the clearing took on it, and owns the segments and bend nodes it took out of the
// diagram. Redo takes the steps again from the bottom of the path up, as the clearing did, and
// Undo reverts them from the top down, each array and list getting its entries back in the
// order the elementary commands would give them (an array at its end, a list entry at its former
// place). A step that cannot be taken leaves the command's change not made at all.
class Cmd_ClearPath : public Cmd_BaseCommand
{
    DECLARE_DYNAMIC(Cmd_ClearPath)
public:
    // A segment's steps: the relation taken off it; no relation left on it, it was taken off
    // its upper end (A) or its lower end (B) as a bend node's segment, and out of the list.
    enum : uint8_t { RelationRemoved = 1, EndAUnlinked = 2, EndBUnlinked = 4, Deleted = 8 };
    struct Segment
    {
        QNCSubRelation* pSub;
        QN_ElementRef refNext;  // Deleted: the segment that followed it in the list (none: the last)
        uint8_t nSteps;
    };
    // A bend node's step: with no segment left, it was taken out of the node list.
    struct Node
    {
        QNCDummy* pDummy;
        QNCObject* pPrevious;  // its predecessor in the node list then (none: the head)
        bool bRemoved;
    };

    // The relation's path as it is now; ClearNew clears it.
    explicit Cmd_ClearPath(QNCRelation* pRelation);
    // Clears the path as a new change (nothing from the path stays in the relation's arrays):
    // every segment no other relation runs through and every bend node left without segments
    // goes out of the diagram.
    void ClearNew(CQuarnelDoc* pDoc);
    bool IsEmpty() const { return m_aSegments.empty() && m_aNodes.empty(); }
    bool Execute(CQuarnelDoc* pDoc, int nExecuteMode) override;

    QNCRelation* m_pRelation;
    std::vector<Segment> m_aSegments;  // from the top of the path down
    std::vector<Node> m_aNodes;        // from the top of the path down

protected:
    bool OnRelease(CQuarnelDoc* pDoc, int nReleaseMode) override;

private:
    // The steps of one segment or bend node, each all or nothing.
    bool RedoSegment(CQuarnelDoc* pDoc, Segment& g);
    bool UndoSegment(CQuarnelDoc* pDoc, const Segment& g, QNCSubRelation*& pNextCache, QN_ElementRef& refCache);
    bool RedoNode(CQuarnelDoc* pDoc, const Node& n);
    bool UndoNode(CQuarnelDoc* pDoc, const Node& n);
    // All the steps of Redo (taking out what is in) or of Undo (putting back what is out) from
    // where the relation's arrays stand.
    bool TakeOut(CQuarnelDoc* pDoc);
    bool PutBack(CQuarnelDoc* pDoc);
};
