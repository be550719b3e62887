#include <gtest/gtest.h>

#include "EditFixture.h"
#include "model/QN_Bounds.h"

namespace {

class StratumOps : public ::testing::Test, public EditFixture
{
protected:
    void TearDown() override
    {
        EXPECT_EQ(CheckInvariants(doc), "");
        EXPECT_EQ(doc.m_nTransactionDepth, 0);
    }
    // Marks the node chained to the node before it, as a diagram file may bring it.
    static void Chain(QNCObject* p) { p->m_nFlags |= QN_NODE_CHAINED; }
};

}  // namespace

TEST_F(StratumOps, NewStrataTakeTheExpandedTemplatesAndTheNumberAlwaysAdvances)
{
    doc.m_Properties.m_strNewLabel = "S&N";
    doc.m_Properties.m_strNewComment = "node &id";
    doc.m_Properties.m_nNewValue = 5;
    doc.m_Properties.m_nNewValueStep = 2;

    QNCStratum* a = doc.CreateStratum({1, 1}, 0, "ignored", "ignored", false);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetLabel(), "S5");
    EXPECT_EQ(a->GetComment(), "node 0");
    EXPECT_EQ(a->GetWidth(), 6);
    EXPECT_EQ(a->m_nFlags, 0x0F);
    EXPECT_EQ(doc.GetUndoName(), "Create stratum");
    EXPECT_TRUE(doc.IsModified());

    // Both texts given: the templates are still expanded, so the number moves on.
    QNCStratum* b = doc.CreateStratum({1, 20}, QN_TEXT_LABEL | QN_TEXT_COMMENT, "B", "bee", false);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetLabel(), "B");
    EXPECT_EQ(b->GetComment(), "bee");
    EXPECT_EQ(doc.m_Properties.m_nNewValue, 9);

    // Only the comment given.
    QNCStratum* c = doc.CreateStratum({2, 1}, QN_TEXT_COMMENT, "x", "given", false);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetLabel(), "S9");
    EXPECT_EQ(c->GetComment(), "given");
}

TEST_F(StratumOps, CreateWithUpdateFitsTheExtentAndTellsTheViews)
{
    ExpectUndoRedo([&] { return doc.CreateStratum({14, 40}, QN_TEXT_LABEL, "ABCDE", "", true) != nullptr; });
    // Redo has notified the views too; the operation's own notice is the first.
    ASSERT_FALSE(views.m_notices.empty());
    EXPECT_EQ(views.m_notices[0].flags, QN_HINT_REPAINT | QN_HINT_EXTENT);
    EXPECT_EQ(views.m_notices[0].width, 40 + 9 + 50);
    EXPECT_EQ(views.m_notices[0].levels, 19);
    EXPECT_EQ(doc.m_nWidth, 99);
    EXPECT_EQ(doc.m_nLevels, 19);
}

TEST_F(StratumOps, ARefusedPlacementLeavesTheChainErrorAndNoUndoStep)
{
    S(2, 1, "A");
    QNCStratum* b = S(2, 10, "B");
    Chain(b);
    ExpectRefusedUnchanged([&] { return doc.CreateStratum({2, 6}, QN_TEXT_LABEL, "N", "", true) != nullptr; });
    ASSERT_TRUE(doc.PeekError());
    EXPECT_EQ(doc.PeekError()->m_nKind, QN_ERR_PLACEMENT);
    EXPECT_EQ(doc.PeekError()->m_nPosition, 15);  // the end of the chained run

    // With recording off the refused stratum is freed all the same (the sanitizer build
    // reports a leak otherwise).
    S(4, 1, "P");
    QNCStratum* q = S(4, 7, "Q");
    q->m_nFlags &= ~QN_NODE_PUSH_RIGHT;
    doc.m_bRecordUndo = false;
    EXPECT_FALSE(doc.CreateStratum({2, 6}, QN_TEXT_LABEL, "N", "", false));
    EXPECT_FALSE(doc.CreateDummy({4, 6}));  // Q cannot make room
    doc.m_bRecordUndo = true;
}

TEST_F(StratumOps, DeleteTakesTheRelationsAndTheGroupWithIt)
{
    QNCStratum* a = S(0, 1, "A");
    QNCStratum* b = S(3, 1, "B");
    QNCStratum* c = S(3, 20, "C");
    QNCStratum* d = S(6, 5, "D");
    ASSERT_TRUE(Later(a, b));
    ASSERT_TRUE(Later(b, d));
    ASSERT_TRUE(Contemporary(b, c));
    ExpectUndoRedo([&] { return doc.DeleteStratum(b, true); });
    EXPECT_TRUE(doc.m_lstRelations.empty());
    EXPECT_TRUE(doc.m_lstSubRelations.empty());
    EXPECT_TRUE(doc.m_lstConGroups.empty());  // a group of two dissolves
    EXPECT_EQ(c->m_pConGroup, nullptr);
    EXPECT_EQ(doc.m_lstNodes.size(), 3u);     // the bend nodes went with the paths
    EXPECT_EQ(StaleTracks(), "");
}

TEST_F(StratumOps, DeleteWithRecordingOffReadsNothingOfTheFreedStratum)
{
    QNCStratum* a = S(0, 1, "A");
    QNCStratum* b = S(4, 1, "B");
    ASSERT_TRUE(Later(a, b));
    doc.m_bRecordUndo = false;
    // The stratum and its relation are freed inside the call; the sanitizer build catches
    // any read of them afterwards.
    EXPECT_TRUE(doc.DeleteStratum(b, true));
    doc.m_bRecordUndo = true;
    EXPECT_EQ(doc.m_lstNodes.size(), 1u);
    EXPECT_EQ(StaleTracks(), "");
}

TEST_F(StratumOps, ModifyRecordsOnlyWhatChangedAndNotifiesAsTheChangeNeeds)
{
    QNCStratum* a = S(1, 1, "A");
    const size_t nUndo = doc.m_lstUndo.size();
    doc.SetModifiedFlag(false);

    // Nothing changed: success without an undo step.
    EXPECT_TRUE(doc.ModifyStratum(a, "A", "c-A", 20, 20));
    EXPECT_EQ(doc.m_lstUndo.size(), nUndo);
    EXPECT_FALSE(doc.IsModified());

    // The comment alone: one command, modified, no view notice.
    views.m_notices.clear();
    ExpectUndoRedo([&] { return doc.ModifyStratum(a, "A", "new", 20, 20); });
    EXPECT_EQ(doc.GetUndoName(), "Modify stratum");
    EXPECT_EQ(doc.m_lstUndo.front()->Children().size(), 1u);
    EXPECT_EQ(a->GetComment(), "new");
    EXPECT_TRUE(doc.IsModified());
    // Only undo and redo notified.
    EXPECT_EQ(views.m_notices.size(), 2u);

    // The roundness is clamped, and a view notice follows.
    views.m_notices.clear();
    ASSERT_TRUE(doc.ModifyStratum(a, "A", "new", 150, -5));
    EXPECT_EQ(a->m_nRoundX, 100);
    EXPECT_EQ(a->m_nRoundY, 0);
    ASSERT_EQ(views.m_notices.size(), 1u);
    EXPECT_EQ(views.m_notices[0].flags & QN_HINT_REPAINT, QN_HINT_REPAINT);
    // Compared before clamping: the same request again is a change again.
    EXPECT_TRUE(doc.ModifyStratum(a, "A", "new", 150, -5));
    EXPECT_EQ(doc.m_lstUndo.front()->Children().size(), 1u);
}

TEST_F(StratumOps, ALongerLabelPushesTheNextNodeByExactlyTheShortfall)
{
    QNCStratum* a = S(1, 1, "AAAA");  // 1..9
    QNCStratum* b = S(1, 12, "B");    // two free cells
    // Three characters more: the box ends at 12 and B must start at 13.
    ExpectUndoRedo([&] { return doc.ModifyStratum(a, "AAAAAAA", "c-A", 20, 20); });
    EXPECT_EQ(a->GetWidth(), 11);
    EXPECT_EQ(b->m_nPosition, 13);
    // A shorter label moves nothing back.
    ASSERT_TRUE(doc.ModifyStratum(a, "AA", "c-A", 20, 20));
    EXPECT_EQ(b->m_nPosition, 13);

    // A neighbour that may not be pushed: refused without a message.
    b->m_nFlags &= ~QN_NODE_PUSH_RIGHT;
    doc.DeleteError();
    ExpectRefusedUnchanged([&] { return doc.ModifyStratum(a, "AAAAAAAAAAAA", "c-A", 20, 20); });
    EXPECT_EQ(doc.PeekError(), nullptr);
}

TEST_F(StratumOps, MovingWithinTheLevelKeepsThePathsAndMovingAwayRebuildsThem)
{
    QNCStratum* a = S(1, 1, "A");
    QNCStratum* b = S(4, 1, "B");
    auto* r = static_cast<QNCRelation*>(Later(a, b));
    ASSERT_TRUE(r);
    const std::vector<QNCSubRelation*> path = r->m_aSubRelations;

    ExpectUndoRedo([&] { return doc.MoveStratum(a, {1, 30}, true); });
    EXPECT_EQ(r->m_aSubRelations, path);
    EXPECT_EQ(StaleTracks(), "");

    ExpectUndoRedo([&] { return doc.MoveStratum(a, {2, 30}, true); });
    EXPECT_EQ(r->m_aDummies.size(), 1u);
    EXPECT_EQ(r->m_aSubRelations.size(), 2u);
    EXPECT_EQ(StaleTracks(), "");
}

TEST_F(StratumOps, MovingUpRecomputesTheGapsBelowTheLevelLeft)
{
    // X lies below both its partners; B's path to it is one slanted segment in gap 5.
    QNCStratum* a = S(1, 1, "A");
    QNCStratum* b = S(5, 30, "B");
    QNCStratum* x = S(6, 60, "X");
    ASSERT_TRUE(Later(a, x));
    ASSERT_TRUE(Later(b, x));
    ASSERT_EQ(StaleTracks(), "");
    ASSERT_NE(doc.m_aTrackCount[5], 0u);  // B's slanted segment down to X

    ASSERT_TRUE(doc.MoveStratum(x, {2, 60}, false));
    EXPECT_EQ(StaleTracks(), "");
    EXPECT_EQ(doc.m_aTrackCount[5], 0u);
}

TEST_F(StratumOps, AnEqualSetsCommentChangeSwapsItsFirstMembersCommentOnly)
{
    auto* set = static_cast<QNCComposite*>(Equal(S(1, 1, "A"), S(1, 10, "B")));
    ASSERT_TRUE(set);
    ExpectUndoRedo([&] { return doc.ModifyStratum(set, "A=B", "new", 20, 20); });
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(set->m_aMemberComments, (std::vector<std::string>{"c-A", "c-B"}));
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(set->m_aMemberComments, (std::vector<std::string>{"new", "c-B"}));
    }
}

TEST_F(StratumOps, SetMemberLabelRenamesOneMemberAndRefusesOtherIndexes)
{
    QNCStratum* a = S(1, 1, "A");
    QNCStratum* b = S(1, 10, "B");
    auto* set = static_cast<QNCComposite*>(Equal(a, b));
    ASSERT_TRUE(set);
    QNCStratum* c = S(1, 30, "C");
    const int width = set->GetWidth();

    // An index that names no member: refused, nothing appended, nothing recorded.
    ExpectRefusedUnchanged([&] { return doc.SetMemberLabel(set, 2, "Z"); });
    ExpectRefusedUnchanged([&] { return doc.SetMemberLabel(set, -1, "Z"); });
    EXPECT_EQ(set->GetMemberCount(), 2);

    // The same label: success without an undo step.
    const size_t nUndo = doc.m_lstUndo.size();
    EXPECT_TRUE(doc.SetMemberLabel(set, 1, "B"));
    EXPECT_EQ(doc.m_lstUndo.size(), nUndo);

    views.m_notices.clear();
    ExpectUndoRedo([&] { return doc.SetMemberLabel(set, 1, "BBBBBBBBBBBBBBBBBBB"); });
    EXPECT_EQ(set->GetLabel(-1), "A=BBBBBBBBBBBBBBBBBBB");
    EXPECT_EQ(set->GetWidth(), width + 18);
    EXPECT_GT(c->m_nPosition, set->m_nPosition + set->GetWidth());
    EXPECT_FALSE(views.m_notices.empty());
}

TEST_F(StratumOps, RenamingAMemberOfANarrowSetMakesRoomAndUndoGivesItsWidthBack)
{
    QNCStratum* a = S(1, 1, "A");
    QNCStratum* b = S(1, 10, "B");
    auto* set = static_cast<QNCComposite*>(Equal(a, b));
    ASSERT_TRUE(set);
    // The width of its empty label, as a file of the oldest element schema opens a set, with
    // its right neighbour one free cell away.
    set->m_nWidth = 4;
    QNCStratum* c = S(1, set->m_nPosition + 5, "C");
    ASSERT_EQ(c->m_nPosition, set->m_nPosition + 5);

    ExpectUndoRedo([&] { return doc.SetMemberLabel(set, 1, "BB"); });
    EXPECT_EQ(set->GetWidth(), 2 + 3 + 4);  // what the labels A and BB give
    EXPECT_GT(c->m_nPosition, set->m_nPosition + set->GetWidth());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(set->GetWidth(), 4);
    EXPECT_EQ(c->m_nPosition, set->m_nPosition + 5);
}

TEST_F(StratumOps, NoRenameOrEqualMergeWidensANodeBeyondTheBoundOfPositions)
{
    const int nEnd = static_cast<int>(kQN_MaxNodeEnd);
    QNCStratum* a = S(1, nEnd - 8, "AB");  // 2 cells before the bound
    QNCStratum* b = S(2, 1, "B");
    ExpectRefusedUnchanged([&] { return doc.ModifyStratum(a, "ABCDE", a->GetComment(0), a->m_nRoundX, a->m_nRoundY); });
    ExpectRefusedUnchanged([&] { return Equal(a, b) != nullptr; });
    ExpectUndoRedo([&] { return doc.ModifyStratum(a, "ABCD", a->GetComment(0), a->m_nRoundX, a->m_nRoundY); });

    auto* set = static_cast<QNCComposite*>(Equal(S(3, 1, "C"), S(3, 20, "D")));
    ASSERT_TRUE(set);
    ASSERT_TRUE(doc.MoveStratum(set, {4, nEnd - set->GetWidth()}, false));
    ASSERT_EQ(set->m_nPosition + set->GetWidth(), nEnd);
    ExpectRefusedUnchanged([&] { return doc.SetMemberLabel(set, 1, "DD"); });
}

TEST_F(StratumOps, ADummyInsideAChainedRunEndsAfterItWithNoErrorLeft)
{
    S(3, 1, "A");
    QNCStratum* b = S(3, 10, "BB");
    QNCStratum* c = S(3, 17, "CC");
    Chain(b);
    Chain(c);
    // An earlier error stays as it was.
    doc.SetError(new QN_Error(QN_ERR_RELATION_EXISTS, "earlier"));
    QNCDummy* d = doc.CreateDummy({3, 8});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->m_nPosition, 24);  // one cell right of the run's end at 23
    EXPECT_GE(doc.m_nWidth, 24 + 50);
    ASSERT_TRUE(doc.PeekError());
    EXPECT_EQ(doc.PeekError()->m_strMessage, "earlier");

    doc.DeleteError();
    ASSERT_TRUE(doc.CreateDummy({3, 9}));
    EXPECT_EQ(doc.PeekError(), nullptr);
}

TEST_F(StratumOps, TheDummyRetryEndsWhenTheSuggestionDoesNotMoveRight)
{
    // A damaged level: a chained stratum whose width (from a crafted file) puts the run's end
    // left of the requested place, so every refusal would suggest the same place again.
    S(3, 1, "A");
    QNCStratum* b = S(3, 20, "B");
    S(3, 40, "E");
    Chain(b);
    const int32_t width = b->m_nWidth;
    b->m_nWidth = -15;  // the run's end is 5
    QNCDummy* d = doc.CreateDummy({3, 10});
    EXPECT_EQ(d, nullptr);
    ASSERT_TRUE(doc.PeekError());
    EXPECT_EQ(doc.PeekError()->m_nKind, QN_ERR_PLACEMENT);
    b->m_nWidth = width;
}

TEST_F(StratumOps, DummiesAreDeletedOnlyWhenUnusedAndMoveOnTheirLevel)
{
    QNCStratum* a = S(0, 1, "A");
    QNCStratum* b = S(2, 20, "B");
    auto* r = static_cast<QNCRelation*>(Later(a, b));
    ASSERT_TRUE(r);
    QNCDummy* used = r->m_aDummies.at(0);
    doc.DeleteError();
    ExpectRefusedUnchanged([&] { return doc.DeleteDummy(used); });
    EXPECT_EQ(doc.PeekError(), nullptr);

    ExpectUndoRedo([&] { return doc.MoveDummy(used, 40, true); });
    EXPECT_EQ(used->m_nPosition, 40);
    EXPECT_EQ(used->m_nLevel, 1);
    EXPECT_EQ(StaleTracks(), "");

    QNCDummy* unused = doc.CreateDummy({5, 3});
    ASSERT_TRUE(unused);
    ExpectUndoRedo([&] { return doc.DeleteDummy(unused); });
}

TEST_F(StratumOps, DescribeDummyNamesEveryUpperAndLowerStratumOnce)
{
    // A bend node shared by the merged relations A->C and B->C.
    QNCStratum a, b, c;
    a.SetLabel("A");
    b.SetLabel("B=x");
    c.SetLabel("C");
    QNCRelation ac(&a, &c), bc(&b, &c);
    QNCDummy d;
    QNCSubRelation top1(&a, &d), top2(&b, &d), bottom(&d, &c);
    top1.m_aRelations = {&ac};
    top2.m_aRelations = {&bc};
    bottom.m_aRelations = {&ac, &bc};
    d.m_aSubRelations = {&top1, &top2, &bottom};
    std::string upper = "old", lower = "old";
    CQuarnelDoc::DescribeDummy(&d, upper, lower);
    EXPECT_EQ(upper, "\"A\", \"B=x\"");
    EXPECT_EQ(lower, "\"C\"");

    QNCDummy lonely;
    CQuarnelDoc::DescribeDummy(&lonely, upper, lower);
    EXPECT_EQ(upper, "");
    EXPECT_EQ(lower, "");
}
