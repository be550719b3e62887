/*
 * Drives the equal strata dialog, and the split dialog that its member removal opens, against a
 * small diagram with nobody at the screen. The fixture builds the set with its relations, notes
 * the undo count and installs a modal runner, which answers the nested dialog as splitScript says.
 * Most tests open a dialog, work its controls by id, end it with accept or reject, and then read
 * the model, the undo count and the transaction depth. While the equal strata dialog is up its
 * edits sit in one transaction: accept leaves it as one undo step, reject rolls it back.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

#include "DialogFixture.h"
#include "dialogs/CCornerSampleStatic.h"
#include "dialogs/CEqualStrataDialog.h"
#include "dialogs/CSplitStratumDialog.h"
#include "editing/Cmd_Commands.h"
#include "model/QN_Testing.h"
#include "resources/QN_ResourceIds.h"
#include "support/DocumentChecks.h"

namespace {

// An equal set P=Q on level 2 with comments, X later than it, Y earlier, a group {set, G}.
struct EqualStrata : DialogFixture
{
    // The tests go on using this pointer after the set has left the diagram, because undo brings
    // the same object back.
    QNCComposite* set = nullptr;
    QNCStratum* x = nullptr;
    QNCStratum* y = nullptr;
    QNCStratum* g = nullptr;
    // Undo steps present once the diagram is built, so a test expects undo + 1 after OK and undo
    // itself after Cancel.
    size_t undo = 0;
    // What the scripted Split Stratum dialog does before its OK (none: it is cancelled).
    std::function<void(CSplitStratumDialog&)> splitScript;
    // Counts each modal dialog handed to the runner, including one that is answered with a cancel.
    int splitRuns = 0;

    void SetUp() override
    {
        DialogFixture::SetUp();
        QNCStratum* p = Stratum(2, 1, "P", "comment of P");
        QNCStratum* q = Stratum(2, 20, "Q", "comment of Q");
        x = Stratum(1, 1, "X");
        y = Stratum(3, 1, "Y");
        g = Stratum(2, 40, "G");
        set = DynamicDowncast<QNCComposite>(doc.CreateRelation(QN_REL_EQUAL, p, q));
        ASSERT_NE(set, nullptr);
        ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, x, set));
        ASSERT_TRUE(doc.CreateRelation(QN_REL_EARLIER, y, set));
        ASSERT_TRUE(doc.CreateRelation(QN_REL_CONTEMPORARY, set, g));
        ASSERT_EQ(set->m_aMemberComments, (std::vector<std::string>{"comment of P", "comment of Q"}));
        // The two values differ so that mixed-up axes would show. They are written straight into
        // the set and leave no undo step.
        set->m_nRoundX = 10;
        set->m_nRoundY = 30;
        undo = UndoCount();
        // The runner stands in for the modal loop, which would otherwise wait for a user. It
        // captures this fixture, so TearDown has to take it out again.
        CDialog::SetModalRunner([this](CDialog& d) {
            ++splitRuns;
            auto* split = dynamic_cast<CSplitStratumDialog*>(&d);
            if (!split || !splitScript)
                return int(IDCANCEL);
            split->show();
            splitScript(*split);
            split->accept();
            // The result is read back, not assumed: if accept leaves the dialog without Accepted,
            // the caller is told it was cancelled.
            return split->result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
        });
    }
    void TearDown() override
    {
        // Taken out before the base class tears down, so that no later dialog calls into a dead
        // fixture.
        CDialog::SetModalRunner(nullptr);
        DialogFixture::TearDown();
    }
    static void SelectMember(CEqualStrataDialog& dlg, int row)
    {
        Item<QListWidget>(&dlg, IDC_ES_MEMBERS)->setCurrentRow(row);
    }
    // Looks among the nodes standing in the diagram, since a stratum split off or put in place of
    // the set has no pointer in the fixture. A label that exists only as a member of the set gives
    // null, which the cancel test relies on.
    QNCStratum* FindStratum(const std::string& label)
    {
        for (QNCObject* n : doc.m_lstNodes)
            if (auto* s = DynamicDowncast<QNCStratum>(n); s && s->GetLabel(-1) == label)
                return s;
        return nullptr;
    }
};

}  // namespace

TEST_F(EqualStrata, OpensWithMembersInOrderAndATransaction)
{
    CEqualStrataDialog dlg(doc, set);
    dlg.show();
    EXPECT_EQ(Texts(Item<QListWidget>(&dlg, IDC_ES_MEMBERS)), (std::vector<std::string>{"P", "Q"}));
    // No row is current on opening, so there is no member yet for the comment box or the remove
    // button to act on.
    EXPECT_FALSE(Item(&dlg, IDC_ES_COMMENT)->isEnabled());
    EXPECT_FALSE(Item(&dlg, IDC_ES_REMOVE_MEMBER)->isEnabled());
    // The horizontal slider runs against the stored value, 100 - 10 = 90, while the vertical one
    // shows its 30 as it is.
    EXPECT_EQ(Item<QSlider>(&dlg, IDC_ES_ROUND_X)->value(), 90);
    EXPECT_EQ(Item<QSlider>(&dlg, IDC_ES_ROUND_Y)->value(), 30);
    // The lists are read from the set's side: the set is earlier than X, so X stands in the
    // earlier list, and Y in the later one.
    EXPECT_EQ(Texts(Item<QListWidget>(&dlg, IDC_REL_EARLIER_LIST)), (std::vector<std::string>{"X"}));
    EXPECT_EQ(Texts(Item<QListWidget>(&dlg, IDC_REL_LATER_LIST)), (std::vector<std::string>{"Y"}));
    EXPECT_EQ(Texts(Item<QListWidget>(&dlg, IDC_REL_CONTEMPORARY_LIST)), (std::vector<std::string>{"G"}));
    EXPECT_EQ(doc.m_nTransactionDepth, 1);
    SelectMember(dlg, 1);
    EXPECT_TRUE(Item(&dlg, IDC_ES_COMMENT)->isEnabled());
    EXPECT_TRUE(Item(&dlg, IDC_ES_REMOVE_MEMBER)->isEnabled());
    EXPECT_EQ(Item<QPlainTextEdit>(&dlg, IDC_ES_COMMENT)->toPlainText(), "comment of Q");
    dlg.reject();
    EXPECT_EQ(doc.m_nTransactionDepth, 0);
    EXPECT_EQ(UndoCount(), undo);
}

TEST_F(EqualStrata, OkRightAfterOpeningIsOneStepThatRestoresTheRoundness)
{
    CEqualStrataDialog dlg(doc, set);
    dlg.show();
    Item<QSlider>(&dlg, IDC_ES_ROUND_Y)->setValue(70);
    dlg.accept();
    EXPECT_EQ(set->m_nRoundY, 70);
    ASSERT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(doc.GetUndoName(), "Modify the equal strata");
    EXPECT_EQ(doc.m_nTransactionDepth, 0);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(set->m_nRoundY, 30);

    // Unchanged values still leave a step.
    const size_t before = UndoCount();
    CEqualStrataDialog again(doc, set);
    again.show();
    again.accept();
    EXPECT_EQ(UndoCount(), before + 1);
}

TEST_F(EqualStrata, CommentTypedThenOkIsStoredWithCrLf)
{
    CEqualStrataDialog dlg(doc, set);
    dlg.show();
    SelectMember(dlg, 0);
    // No other row is chosen before OK, so the text must reach the set without a change of
    // selection to trigger it. The editor's single line feed becomes a CR LF pair in the model.
    Item<QPlainTextEdit>(&dlg, IDC_ES_COMMENT)->setPlainText("new\ncomment");
    dlg.accept();
    EXPECT_EQ(set->m_aMemberComments[0], "new\r\ncomment");
    EXPECT_EQ(set->m_aMemberComments[1], "comment of Q");
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(set->m_aMemberComments[0], "comment of P");
}

TEST_F(EqualStrata, RenameInPlaceAndRefusedRename)
{
    CEqualStrataDialog dlg(doc, set);
    dlg.show();
    // The new label reaches the set at once, inside the open transaction, and true means the edit
    // was taken.
    EXPECT_TRUE(dlg.OnEndLabelEdit(0, "zzz"));
    EXPECT_EQ(set->m_aMemberLabels[0], "zzz");
    EXPECT_TRUE(dlg.OnEndLabelEdit(1, QString()));  // a cancelled edit
    EXPECT_EQ(set->m_aMemberLabels[1], "Q");
    // The member list is not sorted: the renamed member stays item 0.
    auto* list = Item<QListWidget>(&dlg, IDC_ES_MEMBERS);
    // OnEndLabelEdit is called directly here, without the list's own editor, so the item's text is
    // set by hand.
    list->item(0)->setText("zzz");
    EXPECT_EQ(Texts(list)[0], "zzz");
    // A longer label with a right neighbour that may not move is refused.
    for (QNCObject* n : doc.m_lstNodes)
        if (n != set && n->m_nLevel == set->m_nLevel && n->m_nPosition > set->m_nPosition)
            n->m_nFlags &= ~QN_NODE_PUSH_RIGHT;
    // Sixty wide letters need a broader set, and with the push flag cleared on the nodes to its
    // right there is nowhere to grow. The answer is false and the label stays.
    EXPECT_FALSE(dlg.OnEndLabelEdit(1, QString(60, QLatin1Char('w'))));
    EXPECT_EQ(set->m_aMemberLabels[1], "Q");
    // Cancel also takes back the rename to zzz that had been accepted.
    dlg.reject();
    EXPECT_EQ(set->m_aMemberLabels[0], "P");
    EXPECT_EQ(UndoCount(), undo);
}

TEST_F(EqualStrata, RemovingAMemberThenOkLeavesAPlainStratum)
{
    // An empty script differs from none: the runner shows the split dialog and presses OK on its
    // defaults.
    splitScript = [](CSplitStratumDialog&) {};
    CEqualStrataDialog dlg(doc, set);
    dlg.show();
    Item<QSlider>(&dlg, IDC_ES_ROUND_X)->setValue(60);  // horizontal roundness 40
    SelectMember(dlg, 1);
    dlg.OnRemoveMember();
    EXPECT_EQ(splitRuns, 1);
    EXPECT_EQ(Texts(Item<QListWidget>(&dlg, IDC_ES_MEMBERS)), (std::vector<std::string>{"P"}));
    EXPECT_FALSE(Item(&dlg, IDC_ES_REMOVE_MEMBER)->isEnabled());
    QNCStratum* q = FindStratum("Q");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetComment(0), "comment of Q");
    // The split-off stratum takes the roundness from the slider as it stands, before OK has been
    // pressed on the outer dialog.
    EXPECT_EQ(q->m_nRoundX, 40);

    // Cleared so that the last entry read below comes from accept and not from the removal.
    views.entries.clear();
    dlg.accept();
    EXPECT_EQ(doc.m_nTransactionDepth, 0);
    // The removal, the new roundness and the change to a plain stratum all fall into a single
    // step.
    ASSERT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(doc.GetUndoName(), "Modify the equal strata");
    QNCStratum* p = FindStratum("P");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(DynamicDowncast<QNCComposite>(p), nullptr);
    EXPECT_FALSE(doc.IsInDiagram(QN_ElementRef(set)));
    EXPECT_EQ(p->GetComment(0), "comment of P");
    EXPECT_EQ(p->m_nRoundX, 40);
    EXPECT_EQ(p->m_nRoundY, 30);
    // The relations of the set pass to the stratum that replaces it: X still comes in, Y still
    // goes out, one of each.
    ASSERT_EQ(p->m_aInRelations.size(), 1u);
    EXPECT_EQ(p->m_aInRelations[0]->m_pFrom, x);
    ASSERT_EQ(p->m_aOutRelations.size(), 1u);
    EXPECT_EQ(p->m_aOutRelations[0]->m_pTo, y);
    ASSERT_NE(p->m_pConGroup, nullptr);
    EXPECT_EQ(p->m_pConGroup, g->m_pConGroup);
    ASSERT_FALSE(views.entries.empty());
    // The mask 0x29 is 0x20 + 0x08 + 0x01. All three bits must be set, while further bits are
    // allowed.
    EXPECT_EQ(views.entries.back().flags & 0x29, 0x29);
    ASSERT_EQ(views.entries.back().nodes.size(), 1u);
    EXPECT_EQ(views.entries.back().nodes[0], p);

    // One undo brings the set back whole.
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.IsInDiagram(QN_ElementRef(set)));
    EXPECT_EQ(set->m_aMemberLabels, (std::vector<std::string>{"P", "Q"}));
}

TEST_F(EqualStrata, CancelAfterARemovalRestoresEverything)
{
    splitScript = [](CSplitStratumDialog&) {};
    const size_t nodes = doc.m_lstNodes.size();
    const size_t relations = doc.m_lstRelations.size();
    CEqualStrataDialog dlg(doc, set);
    dlg.show();
    SelectMember(dlg, 0);
    dlg.OnRemoveMember();
    ASSERT_NE(FindStratum("P"), nullptr);
    // The split-off P has relations of its own beside those of the set, so Cancel has added
    // relations as well as a node to take back.
    EXPECT_GT(doc.m_lstRelations.size(), relations);
    dlg.reject();
    EXPECT_EQ(doc.m_nTransactionDepth, 0);
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_EQ(doc.m_lstNodes.size(), nodes);
    EXPECT_EQ(doc.m_lstRelations.size(), relations);
    EXPECT_EQ(set->m_aMemberLabels, (std::vector<std::string>{"P", "Q"}));
    EXPECT_EQ(set->m_aMemberComments, (std::vector<std::string>{"comment of P", "comment of Q"}));
    EXPECT_EQ(FindStratum("P"), nullptr);
}

TEST_F(EqualStrata, RemovingTheFirstMemberKeepsTheNextMembersComment)
{
    splitScript = [](CSplitStratumDialog&) {};
    CEqualStrataDialog dlg(doc, set);
    dlg.show();
    SelectMember(dlg, 0);
    Item<QPlainTextEdit>(&dlg, IDC_ES_COMMENT)->setPlainText("typed for P");
    // The text is still pending when its member goes. It has to be stored before the indexes
    // shift, because afterwards row 0 is Q and would receive the words typed for P.
    dlg.OnRemoveMember();
    // The typed comment went with P; Q kept its own.
    QNCStratum* p = FindStratum("P");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetComment(0), "typed for P");
    EXPECT_EQ(set->m_aMemberComments, (std::vector<std::string>{"comment of Q"}));
    EXPECT_FALSE(Item(&dlg, IDC_ES_COMMENT)->isEnabled());
    SelectMember(dlg, 0);
    EXPECT_EQ(Item<QPlainTextEdit>(&dlg, IDC_ES_COMMENT)->toPlainText(), "comment of Q");
    dlg.reject();
}

TEST_F(EqualStrata, ASetNarrowerThanItsLabelsIsRaisedByARemovalAndUndoGivesItsWidthBack)
{
    // The width of its empty label, as a file of the oldest element schema opens a set.
    set->m_nWidth = 4;
    // The diagram without its extent, which the step widens and undo leaves.
    auto diagram = [&] {
        const std::string dump = DumpDocument(doc);
        // Cuts the dump at its first line break, which drops the first line with the extent.
        return dump.substr(dump.find('\n'));
    };
    const std::string before = diagram();
    splitScript = [](CSplitStratumDialog&) {};
    CEqualStrataDialog dlg(doc, set);
    dlg.show();
    SelectMember(dlg, 1);
    dlg.OnRemoveMember();
    ASSERT_EQ(set->m_aMemberLabels, (std::vector<std::string>{"P"}));
    // The removal raises the width from the 4 set above to 5, so the step must remember the old
    // width for undo to return to.
    EXPECT_EQ(set->GetWidth(), 5);  // what the label P gives
    EXPECT_EQ(CheckInvariants(doc), "");
    dlg.accept();
    EXPECT_FALSE(doc.IsInDiagram(QN_ElementRef(set)));
    EXPECT_EQ(CheckInvariants(doc), "");

    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(set->GetWidth(), 4);
    EXPECT_EQ(diagram(), before);
    EXPECT_EQ(CheckInvariants(doc), "");
}

TEST_F(EqualStrata, EscapeRollsBackLikeCancel)
{
    CEqualStrataDialog dlg(doc, set);
    dlg.show();
    // Makes a real change first, so that the rollback has something to undo.
    ASSERT_TRUE(dlg.OnEndLabelEdit(0, "R"));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(doc.m_nTransactionDepth, 0);
    EXPECT_EQ(set->m_aMemberLabels[0], "P");
    EXPECT_EQ(UndoCount(), undo);
}

TEST_F(EqualStrata, ASingleMemberSetBecomesAPlainStratumOnOk)
{
    // Shrink the set to one member in a step of its own.
    doc.BeginTransaction("shrink");
    auto* cmd = new Cmd_ModifyComposite(set);
    // The command carries the index and both texts of the member, because RemoveMember below takes
    // them out of the set and undo needs them to put Q back.
    cmd->m_nCmdFlags = Cmd_ModifyComposite::LabelRemoved | Cmd_ModifyComposite::CommentRemoved;
    cmd->m_nLabelIndex = cmd->m_nCommentIndex = 1;
    cmd->m_strLabel = "Q";
    cmd->m_strComment = "comment of Q";
    doc.RecordCommand(cmd, QN_EXEC_NEW);
    set->RemoveMember(1);
    doc.EndTransaction();
    CEqualStrataDialog dlg(doc, set);
    dlg.show();
    // Nothing is edited in the dialog; OK alone turns the set of one into a plain stratum.
    dlg.accept();
    EXPECT_FALSE(doc.IsInDiagram(QN_ElementRef(set)));
    QNCStratum* p = FindStratum("P");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(DynamicDowncast<QNCComposite>(p), nullptr);
    EXPECT_EQ(p->m_aInRelations.size(), 1u);
}

namespace {
using SplitStratum = EqualStrata;
}

TEST_F(SplitStratum, DeletedEntriesAndClearedBoxGiveALoneStratum)
{
    splitScript = [](CSplitStratumDialog& d) {
        for (unsigned id : {IDC_SPLIT_EARLIER_LIST, IDC_SPLIT_LATER_LIST}) {
            auto* list = Item<QListWidget>(&d, id);
            // A failed ASSERT here leaves only the lambda, and the runner still goes on to accept
            // the dialog.
            ASSERT_EQ(list->count(), 1);
            list->item(0)->setSelected(true);
            list->setFocus();
            // Sent as a key press to the list, so the way from the event to the deletion is tested
            // too.
            QTest::keyClick(list, Qt::Key_Delete);
            EXPECT_EQ(list->count(), 0);
        }
        auto* box = Item<QCheckBox>(&d, IDC_SPLIT_CONTEMPORARY);
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(box->isVisible());
        // With the box cleared, the new stratum stays out of the contemporary group of the set.
        box->setChecked(false);
    };
    CEqualStrataDialog dlg(doc, set);
    dlg.show();
    SelectMember(dlg, 1);
    dlg.OnRemoveMember();
    QNCStratum* q = FindStratum("Q");
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(q->m_aInRelations.empty());
    EXPECT_TRUE(q->m_aOutRelations.empty());
    EXPECT_EQ(q->m_pConGroup, nullptr);
    dlg.reject();
}

TEST_F(SplitStratum, DeleteKeyTakesOutOnlyTheSelectedEntries)
{
    QNCStratum* more[] = {Stratum(0, 1, "K"), Stratum(0, 10, "L"), Stratum(0, 20, "M")};
    for (QNCStratum* s : more)
        ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, s, set));
    CSplitStratumDialog split(doc, set, 0);
    split.show();
    auto* list = Item<QListWidget>(&split, IDC_SPLIT_EARLIER_LIST);
    // X was related first yet comes last, so the list does not follow the order of creation.
    ASSERT_EQ(Texts(list), (std::vector<std::string>{"K", "L", "M", "X"}));
    // With no entry selected the key takes nothing out.
    split.OnListKeyDown(list, Qt::Key_Delete);
    EXPECT_EQ(list->count(), 4);
    // The rows have a gap on purpose: deleting row 0 moves the others up, and a loop that ignored
    // this would take M instead of X.
    for (int row : {0, 1, 3})
        list->item(row)->setSelected(true);
    split.OnListKeyDown(list, Qt::Key_Delete);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"M"}));
    split.reject();
}

TEST_F(SplitStratum, WithoutAGroupTheBoxIsHiddenAndCancelChangesNothing)
{
    ASSERT_TRUE(doc.RemoveFromConGroup(set));
    // Counted after the set has left its group, so that only the dialog's own effect is measured.
    const size_t steps = UndoCount();
    const size_t nodes = doc.m_lstNodes.size();
    CSplitStratumDialog split(doc, set, 0);
    split.show();
    EXPECT_EQ(Item<QLabel>(&split, IDC_SPLIT_LABEL)->text(), "P");
    // A child of a hidden window is never visible in Qt, so this tells something only because the
    // dialog was shown first.
    EXPECT_FALSE(Item(&split, IDC_SPLIT_CONTEMPORARY)->isVisible());
    EXPECT_FALSE(Item(&split, IDC_SPLIT_AND_IS)->isVisible());
    split.reject();
    EXPECT_EQ(UndoCount(), steps);
    EXPECT_EQ(doc.m_lstNodes.size(), nodes);
    EXPECT_EQ(set->GetMemberCount(), 2);
}

// Remove member twice with a split refused on the way (the new stratum cannot be related to
// one on its own level that is not its neighbour, after its paths to the level above were
// built), then OK or Cancel: every gap keeps the track count and lanes a full recompute gives.
TEST_F(SplitStratum, ARefusedSplitLeavesTheTracksOfAFullRecompute)
{
    for (const bool bOk : {true, false}) {
        SCOPED_TRACE(bOk ? "OK" : "Cancel");
        // Each pass starts from an empty diagram, so the set and strata made by SetUp play no part
        // here.
        doc.DeleteContents();
        doc.InitNewDiagram();
        splitScript = [](CSplitStratumDialog&) {};
        // A set of three on level 2 with its right neighbour Z earlier than it, and strata above
        // it later than it, the paths of which fill the gap above.
        QNCStratum* p = Stratum(2, 10, "P");
        QNCStratum* q = Stratum(2, 30, "Q");
        QNCStratum* r = Stratum(2, 50, "R");
        auto* three = DynamicDowncast<QNCComposite>(doc.CreateRelation(QN_REL_EQUAL, p, q));
        ASSERT_NE(three, nullptr);
        ASSERT_TRUE(doc.CreateRelation(QN_REL_EQUAL, three, r));
        // Placed one position past the right end of the set of three, to be its direct neighbour.
        QNCStratum* z = Stratum(2, three->m_nPosition + three->m_nWidth + 1, "Z");
        ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, three, z));
        // The four strata stand at positions 120, 150, 180 and 210, well to the right of the set,
        // so their paths have to run sideways through the gap.
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, Stratum(1, 120 + 30 * i, "U" + std::to_string(i)), three));

        CEqualStrataDialog dlg(doc, three);
        dlg.show();
        ui.m_boxes.clear();
        for (int removal = 0; removal < 2; ++removal) {
            // Chosen anew each time, since a removal leaves no row current.
            SelectMember(dlg, 0);
            dlg.OnRemoveMember();
        }
        bool refused = false;
        // The refusal may be told through a message box or an information message, so both records
        // are searched.
        for (const auto& box : ui.m_boxes)
            refused = refused || box.text.find("are placed in same level and are not neighbours") != std::string::npos;
        for (const std::string& m : ui.m_infoMessages)
            refused = refused || m.find("are placed in same level and are not neighbours") != std::string::npos;
        // Without a refused split the comparison below would pass without testing the case it is
        // meant for.
        ASSERT_TRUE(refused) << "no split was refused";
        if (bOk)
            dlg.accept();
        else
            dlg.reject();
        ASSERT_EQ(doc.m_nTransactionDepth, 0);

        // Taken before the recompute, which replaces the tracks being checked.
        const std::string kept = DumpDocument(doc, true);
        // Skipping must be off here, or tracks held to be fresh could be left as they are and then
        // be compared with themselves. It is switched on again for the next pass.
        QN_Testing::SetSkipFreshTracks(doc, false);
        doc.RecalcLevelTracks(-1);
        QN_Testing::SetSkipFreshTracks(doc, true);
        EXPECT_EQ(kept, DumpDocument(doc, true));
    }
}
