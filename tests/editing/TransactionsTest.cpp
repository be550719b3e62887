#include <gtest/gtest.h>

#include "model/QN_Testing.h"
#include "support/DocFixture.h"
#include "support/DocumentChecks.h"
#include "support/FakeUserInterface.h"

namespace {

// A relation that counts its live instances, to see which release deletes it.
struct CountedRelation : QNCRelation
{
    static int alive;
    CountedRelation(QNCStratum* a, QNCStratum* b) : QNCRelation(a, b) { ++alive; }
    ~CountedRelation() override { --alive; }
};
int CountedRelation::alive = 0;

class Transactions : public ::testing::Test, public DocFixture
{
protected:
    FakeUserInterface ui;
    QNCStratum* a = nullptr;
    QNCStratum* b = nullptr;

    void SetUp() override
    {
        a = Stratum(0, 1, "A");
        b = Stratum(1, 1, "B");
        doc.ClearUndo();
        doc.FitExtent();
    }
    void TearDown() override { EXPECT_EQ(CheckInvariants(doc), ""); }

    // Changes the label of s and records the change.
    void Relabel(QNCStratum* s, const std::string& label)
    {
        auto* cmd = new Cmd_ModifyStratum(s);
        cmd->m_nCmdFlags = Cmd_ModifyStratum::Label;
        cmd->m_strLabel = s->GetLabel();
        s->SetLabel(label);
        doc.RecordCommand(cmd, QN_EXEC_NEW);
    }
    // Applies a command as a new change: it performs its change, then is recorded.
    void Apply(Cmd_BaseCommand* cmd)
    {
        ASSERT_TRUE(cmd->Execute(&doc, QN_EXEC_REDO));
        doc.RecordCommand(cmd, QN_EXEC_NEW);
    }
};

}  // namespace

TEST_F(Transactions, ANestedAbortRollsBackOnlyItsOwnPart)
{
    // Abort at depth 3, then 2, then 1: each rolls back exactly what was recorded since its begin.
    for (int abortDepth = 1; abortDepth <= 3; ++abortDepth) {
        SCOPED_TRACE(abortDepth);
        a->SetLabel("A");
        doc.ClearUndo();
        doc.BeginTransaction("outer");
        Relabel(a, "A1");
        EXPECT_EQ(doc.BeginTransaction("middle"), 2);
        Relabel(a, "A2");
        EXPECT_EQ(doc.BeginTransaction("inner"), 3);
        Relabel(a, "A3");
        for (int depth = 3; depth >= 1; --depth) {
            if (depth == abortDepth) {
                doc.AbortTransaction();
                break;
            }
            doc.EndTransaction();
        }
        const char* expected[] = {"", "A", "A1", "A2"};
        EXPECT_EQ(a->GetLabel(), expected[abortDepth]);
        // The outer transaction still closes normally.
        while (doc.m_nTransactionDepth > 0)
            doc.EndTransaction();
        EXPECT_EQ(doc.m_lstUndo.size(), abortDepth == 1 ? 0u : 1u);
        if (abortDepth > 1) {
            ASSERT_TRUE(doc.Undo());
            EXPECT_EQ(a->GetLabel(), "A");
            ASSERT_TRUE(doc.Redo());
            EXPECT_EQ(a->GetLabel(), expected[abortDepth]);
        }
    }
}

TEST_F(Transactions, ATransactionOfMarkersOnlyLeavesNoUndoStep)
{
    doc.BeginTransaction("outer");
    doc.BeginTransaction("nested");
    doc.EndTransaction();
    doc.EndTransaction();
    EXPECT_TRUE(doc.m_lstUndo.empty());
    EXPECT_FALSE(doc.Undo());
    EXPECT_TRUE(ui.m_boxes.empty());
}

TEST_F(Transactions, ReleaseModesDeleteExactlyTheRelationsOutsideTheDiagram)
{
    // For each release mode and each recorded change: is the relation in the diagram after,
    // and is it still alive (deleted exactly when outside)?
    struct Case
    {
        int flags;
        int mode;
        bool inDiagram;
    } cases[] = {
        {Cmd_Relation::Created, 0, true},  {Cmd_Relation::Created, 1, true},  {Cmd_Relation::Created, 2, false},
        {Cmd_Relation::Created, 3, true},  {Cmd_Relation::Created, 4, false}, {Cmd_Relation::Deleted, 0, false},
        {Cmd_Relation::Deleted, 1, false}, {Cmd_Relation::Deleted, 2, true},  {Cmd_Relation::Deleted, 3, false},
        {Cmd_Relation::Deleted, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " mode " << c.mode);
        auto* r = new CountedRelation(a, b);
        auto* cmd = new Cmd_Relation(r, c.flags);
        // The state before the release: applied for modes 0, 1 and 4, undone for 2 and 3.
        const bool applied = c.mode == 0 || c.mode == 1 || c.mode == 4;
        const bool linkedBefore = (c.flags == Cmd_Relation::Created) == applied;
        if (linkedBefore) {
            ASSERT_TRUE(Cmd_Relation(r, Cmd_Relation::Created).Execute(&doc, QN_EXEC_REDO));
        }
        const QN_ElementRef ref(r);
        cmd->Release(&doc, c.mode);
        EXPECT_EQ(doc.IsInDiagram(ref), c.inDiagram);
        EXPECT_EQ(CountedRelation::alive, c.inDiagram ? 1 : 0);
        if (c.inDiagram) {
            ASSERT_TRUE(Cmd_Relation(r, Cmd_Relation::Deleted).Execute(&doc, QN_EXEC_REDO));
            delete r;
        }
        EXPECT_EQ(CountedRelation::alive, 0);
    }
}

TEST_F(Transactions, UndoAndRedoRestoreAndANewChangeEmptiesTheRedoList)
{
    const std::string before = DumpDocument(doc);
    doc.BeginTransaction(2204u);
    Relabel(a, "Pit");
    doc.EndTransaction();
    doc.FitExtent();
    const std::string after = DumpDocument(doc);
    EXPECT_EQ(doc.GetUndoName(), "Modify stratum");
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(DumpDocument(doc), before);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(DumpDocument(doc), after);
    ASSERT_TRUE(doc.Undo());
    doc.BeginTransaction("other");
    Relabel(b, "Ditch");
    doc.EndTransaction();
    EXPECT_FALSE(doc.Redo());
    EXPECT_TRUE(ui.m_boxes.empty());
}

TEST_F(Transactions, UndoAndRedoAreRefusedWhileATransactionIsOpenOrRecordingIsOff)
{
    doc.BeginTransaction("t");
    Relabel(a, "X");
    doc.EndTransaction();
    doc.BeginTransaction("open");
    EXPECT_FALSE(doc.Undo());
    doc.EndTransaction();
    doc.m_bRecordUndo = false;
    EXPECT_FALSE(doc.Undo());
    doc.m_bRecordUndo = true;
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(a->GetLabel(), "A");
}

TEST_F(Transactions, RecordingOffKeepsPartialChangesAndRecordingOutsideATransactionIsDropped)
{
    doc.m_bRecordUndo = false;
    doc.BeginTransaction("t");
    Relabel(a, "X");
    doc.AbortTransaction();
    EXPECT_EQ(a->GetLabel(), "X");
    EXPECT_TRUE(doc.m_lstUndo.empty());
    doc.m_bRecordUndo = true;

    // No transaction: the change stays, the command is freed (the sanitizer sees a leak otherwise).
    auto* r = new QNCRelation(a, b);
    Apply(new Cmd_Relation(r, Cmd_Relation::Created));
    EXPECT_TRUE(doc.m_lstUndo.empty());
    EXPECT_TRUE(doc.IsInDiagram(QN_ElementRef(r)));
}

TEST_F(Transactions, AFailedUndoReportsEmptiesTheListAndLeaksNothing)
{
    doc.BeginTransaction("older");
    Relabel(a, "X");
    doc.EndTransaction();
    // A transaction that deletes a relation, then a change whose undo cannot find its element.
    auto* r = new QNCRelation(a, b);
    const QN_ElementRef ref(r);
    doc.BeginTransaction("make");
    Apply(new Cmd_Relation(r, Cmd_Relation::Created));
    doc.EndTransaction();
    doc.BeginTransaction("broken");
    Apply(new Cmd_Relation(r, Cmd_Relation::Deleted));
    auto* g = new QNCConRelation;
    Apply(new Cmd_ConRelation(g, Cmd_ConRelation::Created));
    Apply(new Cmd_ModifyConRelation(g, Cmd_ModifyConRelation::Joined, b));
    doc.EndTransaction();
    b->m_pConGroup = nullptr;  // damage: undoing the join cannot find b in the group
    g->m_lstMembers.clear();
    Relabel(b, "B");           // outside a transaction: not recorded
    EXPECT_FALSE(doc.Undo());
    ASSERT_EQ(ui.m_boxes.size(), 1u);
    EXPECT_EQ(ui.m_boxes[0].text, "Cannot execute the 'Undo' command. The undo buffer will be emptied.");
    EXPECT_EQ(ui.m_boxes[0].style, MB_ICONEXCLAMATION);
    EXPECT_EQ(ui.m_boxes[0].helpId, 2400u);
    EXPECT_TRUE(doc.m_lstUndo.empty());
    EXPECT_TRUE(doc.m_lstRedo.empty());
    EXPECT_FALSE(doc.IsInDiagram(ref));  // the deletion stays applied, and the relation is freed
}

TEST_F(Transactions, UndoingARemovalBelowTheShrunkenExtentGrowsItFirst)
{
    // Strata on levels 0, 14 and 18 of a 15-level diagram; deleting the one on 14 and then the
    // one on 18 lets the extent shrink back to 15 levels; undo puts 18 back.
    doc.SetExtent(doc.m_nWidth, 23);
    QNCStratum* s14 = Stratum(14, 1, "L14");
    QNCStratum* s18 = Stratum(18, 1, "L18");
    Remove(s14);
    doc.FitExtent();
    Remove(s18);
    doc.FitExtent();
    EXPECT_EQ(doc.m_nLevels, 15);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.m_nLevels, 23);
    EXPECT_EQ(s18->m_nLevel, 18);
    EXPECT_EQ(CheckInvariants(doc), "");
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.IsInDiagram(QN_ElementRef(s14)));
}

// A nested operation that made paths (and so recomputed the tracks of their gaps) and was then
// rolled back, inside an outer operation that ends either way: every gap holds the track count
// and lanes a full recompute gives, as after an outermost roll-back.
TEST(NestedRollBack, LeavesTheTracksOfAFullRecompute)
{
    for (const bool bOuterEnds : {true, false}) {
        SCOPED_TRACE(bOuterEnds ? "outer ends" : "outer aborts");
        DocFixture fixture;
        CQuarnelDoc& d = fixture.doc;
        QNCStratum* b = fixture.Stratum(1, 1, "B");
        QNCStratum* c = fixture.Stratum(0, 30, "C");
        QNCStratum* e = fixture.Stratum(0, 60, "E");
        QNCStratum* f = fixture.Stratum(2, 80, "F");
        ASSERT_TRUE(d.CreateRelation(QN_REL_LATER, e, b));
        d.ClearUndo();

        d.BeginTransaction("outer");
        d.BeginTransaction("nested");
        ASSERT_TRUE(d.CreateRelation(QN_REL_LATER, c, b));
        ASSERT_TRUE(d.CreateRelation(QN_REL_LATER, b, f));
        ASSERT_TRUE(d.CreateRelation(QN_REL_LATER, c, f));
        const std::vector<uint32_t> built = d.m_aTrackCount;
        d.AbortTransaction();
        if (bOuterEnds)
            d.EndTransaction();
        else
            d.AbortTransaction();
        ASSERT_EQ(d.m_nTransactionDepth, 0);
        EXPECT_NE(built, d.m_aTrackCount);  // the nested paths had tracks of their own

        const std::string kept = DumpDocument(d, true);
        QN_Testing::SetSkipFreshTracks(d, false);
        d.RecalcLevelTracks(-1);
        EXPECT_EQ(kept, DumpDocument(d, true));
        EXPECT_EQ(CheckInvariants(d), "");
    }
}
