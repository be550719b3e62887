/*
 * Exercises the two relation dialogs against a real document: one creates a relation between two
 * strata, the other takes members out of a contemporary group. Each test picks list entries and
 * buttons, then reads back the document, the undo count, the recorded view hints and the message
 * boxes. Button states are refreshed by the dialogs' timer handler, so the tests call OnTimer
 * themselves before they check whether a button is enabled. The create dialog changes the document
 * on Apply or OK, whereas the group dialog holds its removals back until OK.
 */
#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include "DialogFixture.h"
#include "dialogs/CConRelationDialog.h"
#include "dialogs/CCreateRelationDialog.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

// Three strata and one dummy node; the dummy is there to show that the lists leave it out. The
// lower-case "b" tells the sort orders apart: by character code "C" would come before "b", but the
// lists must give A, b, C.
struct CreateRelation : DialogFixture
{
    QNCStratum* a = nullptr;
    QNCStratum* b = nullptr;
    QNCStratum* c = nullptr;
    void SetUp() override
    {
        DialogFixture::SetUp();
        a = Stratum(1, 1, "A");
        b = Stratum(2, 1, "b");
        c = Stratum(3, 1, "C");
        ASSERT_TRUE(doc.CreateDummy(QN_Place{2, 20}));
    }
    // A failed ASSERT_EQ returns from this helper only, so the test itself goes on; here it also
    // keeps front() from being called on an empty result.
    static void Select(QWidget* dlg, unsigned listId, const char* text)
    {
        auto* list = Item<QListWidget>(dlg, listId);
        auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text;
        list->setCurrentItem(found.front());
    }
    static void Check(QWidget* dlg, unsigned id) { Item<QRadioButton>(dlg, id)->setChecked(true); }
};

}  // namespace

TEST_F(CreateRelation, ListsHoldTheStrataSortedWithThePreselectionChosen)
{
    CCreateRelationDialog dlg(doc);
    dlg.m_pPreselected = b;
    dlg.show();
    EXPECT_EQ(Texts(Item<QListWidget>(&dlg, IDC_CREL_FROM)), (std::vector<std::string>{"A", "b", "C"}));
    EXPECT_EQ(Texts(Item<QListWidget>(&dlg, IDC_CREL_TO)), (std::vector<std::string>{"A", "b", "C"}));
    EXPECT_EQ(Item<QListWidget>(&dlg, IDC_CREL_FROM)->currentItem()->text(), "b");
    // No relation type is preset, so the user has to choose one before Apply can be enabled.
    for (unsigned id : {IDC_CREL_LATER, IDC_CREL_EARLIER, IDC_CREL_CONTEMPORARY, IDC_CREL_EQUAL})
        EXPECT_FALSE(Item<QRadioButton>(&dlg, id)->isChecked());
    EXPECT_TRUE(dlg.IsTimerRunning());
    EXPECT_FALSE(Item(&dlg, IDC_CREL_APPLY)->isEnabled());
}

TEST_F(CreateRelation, RefusalsInOrderWithTheirMessages)
{
    struct Case
    {
        // A null name or a zero type means that the step is skipped and the choice stays open.
        const char* from;
        const char* to;
        unsigned type;
        unsigned message;
    } cases[] = {
        {nullptr, nullptr, 0, IDS_ERR_SELECT_FROM},
        {"A", nullptr, IDC_CREL_LATER, IDS_ERR_SELECT_TO},
        {"A", "A", IDC_CREL_LATER, IDS_ERR_REFLEXIVE_SELECT_OTHER},
        {"A", "C", 0, IDS_ERR_RELATION_TYPE_UNDEFINED},
    };
    // The first row lacks everything and still gets only the From message, which shows that From
    // is checked before To and the type. No refusal may add an undo step.
    const size_t undo = UndoCount();
    for (const Case& k : cases) {
        ui.m_boxes.clear();
        // A new dialog for each row, so no choice carries over from the row before.
        CCreateRelationDialog dlg(doc);
        dlg.show();
        if (k.from)
            Select(&dlg, IDC_CREL_FROM, k.from);
        if (k.to)
            Select(&dlg, IDC_CREL_TO, k.to);
        if (k.type)
            Check(&dlg, k.type);
        dlg.OnTimer(CCreateRelationDialog::kTimerId);
        // Apply is enabled for the same stratum in both lists: the refusal comes on Apply.
        EXPECT_EQ(Item(&dlg, IDC_CREL_APPLY)->isEnabled(), k.from && k.to && k.type) << k.message;
        dlg.accept();  // OK
        EXPECT_TRUE(dlg.isVisible()) << k.message;
        ASSERT_EQ(ui.m_boxes.size(), 1u) << k.message;
        EXPECT_EQ(ui.m_boxes[0].text, QN_LoadString(k.message));
        EXPECT_EQ(ui.m_boxes[0].style, MB_OK | MB_ICONSTOP);
        EXPECT_EQ(ui.m_boxes[0].helpId, k.message);
    }
    EXPECT_EQ(UndoCount(), undo);
}

TEST_F(CreateRelation, ApplyTwiceShowsTheRefusalAndStaysOpen)
{
    CCreateRelationDialog dlg(doc);
    dlg.show();
    Select(&dlg, IDC_CREL_FROM, "A");
    Select(&dlg, IDC_CREL_TO, "C");
    Check(&dlg, IDC_CREL_LATER);
    // Counted before the first Apply: that one adds a single undo step, and the second, which asks
    // for the same relation again, adds none.
    const size_t undo = UndoCount();
    EXPECT_TRUE(dlg.OnApply());
    ASSERT_EQ(a->m_aOutRelations.size(), 1u);
    EXPECT_EQ(a->m_aOutRelations[0]->m_pTo, c);
    EXPECT_EQ(UndoCount(), undo + 1);
    ASSERT_FALSE(views.entries.empty());
    EXPECT_TRUE(views.entries.back().flags & QN_HINT_REPAINT);
    // Apply repaints the views but does not ask them to select a node, unlike the merge in the
    // next test.
    EXPECT_FALSE(views.entries.back().flags & QN_HINT_SELECT_NODE);

    EXPECT_FALSE(dlg.OnApply());
    EXPECT_EQ(UndoCount(), undo + 1);
    ASSERT_EQ(ui.m_boxes.size(), 1u);
    EXPECT_EQ(doc.PeekError(), nullptr);  // shown and deleted
    EXPECT_EQ(Item<QListWidget>(&dlg, IDC_CREL_FROM)->currentItem()->text(), "A");
    dlg.reject();
    EXPECT_FALSE(dlg.IsTimerRunning());
    EXPECT_EQ(a->m_aOutRelations.size(), 1u);  // Cancel keeps what Apply made
}

TEST_F(CreateRelation, EqualMergeReplacesBothEntriesWithTheSet)
{
    CCreateRelationDialog dlg(doc);
    dlg.show();
    Select(&dlg, IDC_CREL_FROM, "A");
    Select(&dlg, IDC_CREL_TO, "b");
    Check(&dlg, IDC_CREL_EQUAL);
    dlg.accept();
    EXPECT_FALSE(dlg.isVisible());
    // The dialog is closed but still in scope, so its lists can be read: the merge took out A and
    // b, put in one entry for the set and left C alone.
    EXPECT_EQ(Texts(Item<QListWidget>(&dlg, IDC_CREL_FROM)), (std::vector<std::string>{"A=b", "C"}));
    EXPECT_EQ(Texts(Item<QListWidget>(&dlg, IDC_CREL_TO)), (std::vector<std::string>{"A=b", "C"}));
    EXPECT_EQ(Item<QListWidget>(&dlg, IDC_CREL_FROM)->currentItem()->text(), "A=b");
    ASSERT_FALSE(views.entries.empty());
    const HintRecorder::Entry& e = views.entries.back();
    // The mask keeps just these three flags, so other bits in the hint do not affect the
    // comparison.
    EXPECT_EQ(e.flags & (QN_HINT_REPAINT | QN_HINT_SELECT_NODE | QN_HINT_SELECT_RELATION), 0x29);
    ASSERT_EQ(e.nodes.size(), 1u);
    auto* set = DynamicDowncast<QNCComposite>(e.nodes[0]);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetLabel(-1), "A=b");
    EXPECT_EQ(e.relations, 1u);
}

TEST_F(CreateRelation, AfterAnEqualApplyNoToEntryIsChosen)
{
    CCreateRelationDialog dlg(doc);
    dlg.show();
    Select(&dlg, IDC_CREL_FROM, "A");
    Select(&dlg, IDC_CREL_TO, "b");  // C follows it in the list
    Check(&dlg, IDC_CREL_EQUAL);
    ASSERT_TRUE(dlg.OnApply());
    const size_t undo = UndoCount();
    auto* to = Item<QListWidget>(&dlg, IDC_CREL_TO);
    EXPECT_TRUE(to->selectedItems().isEmpty());
    EXPECT_EQ(to->currentItem(), nullptr);
    dlg.OnTimer(CCreateRelationDialog::kTimerId);
    EXPECT_FALSE(Item(&dlg, IDC_CREL_APPLY)->isEnabled());
    // OK now asks for a To entry instead of merging C, which the user never chose.
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(ui.m_boxes.size(), 1u);
    // From is checked before To, so this message also shows that a From entry is still chosen
    // after the merge.
    EXPECT_EQ(ui.m_boxes[0].text, QN_LoadString(IDS_ERR_SELECT_TO));
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_NE(doc.Resolve<QNCStratum>(QN_ElementRef(c)), nullptr);
    EXPECT_EQ(Texts(to), (std::vector<std::string>{"A=b", "C"}));
    dlg.reject();
}

namespace {

// Two contemporary relations that share A, A with B and A with C, grow one group of three members.
// A fatal failure in SetUp keeps the test body from running, so the tests can use the group
// pointer without checking it.
struct ConRelation : DialogFixture
{
    QNCStratum* a = nullptr;
    QNCStratum* b = nullptr;
    QNCStratum* c = nullptr;
    QNCConRelation* group = nullptr;
    void SetUp() override
    {
        DialogFixture::SetUp();
        a = Stratum(1, 1, "A");
        b = Stratum(1, 10, "B");
        c = Stratum(1, 20, "C");
        ASSERT_TRUE(doc.CreateRelation(QN_REL_CONTEMPORARY, a, b));
        ASSERT_TRUE(doc.CreateRelation(QN_REL_CONTEMPORARY, a, c));
        group = a->m_pConGroup;
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->m_lstMembers.size(), 3u);
    }
    static void Select(QWidget* dlg, const char* text)
    {
        auto* list = Item<QListWidget>(dlg, IDC_CONREL_MEMBERS);
        // value(0) gives null when nothing matches, instead of reading the first element of an
        // empty result.
        list->setCurrentItem(list->findItems(text, Qt::MatchExactly).value(0));
    }
};

}  // namespace

TEST_F(ConRelation, ButtonsFollowTheListAndCancelChangesNothing)
{
    const size_t undo = UndoCount();
    CConRelationDialog dlg(doc, group);
    dlg.show();
    EXPECT_EQ(Texts(Item<QListWidget>(&dlg, IDC_CONREL_MEMBERS)), (std::vector<std::string>{"A", "B", "C"}));
    dlg.OnTimer(CConRelationDialog::kTimerId);
    EXPECT_TRUE(Item(&dlg, IDC_CONREL_DELETE_ALL)->isEnabled());
    EXPECT_FALSE(Item(&dlg, IDC_CONREL_DELETE_STRATUM)->isEnabled());
    Select(&dlg, "B");
    dlg.OnTimer(CConRelationDialog::kTimerId);
    EXPECT_TRUE(Item(&dlg, IDC_CONREL_DELETE_STRATUM)->isEnabled());
    // This takes B out of the dialog's list only; after Cancel the group still has three members
    // and B still points to it.
    dlg.OnDeleteStratum();
    EXPECT_EQ(Texts(Item<QListWidget>(&dlg, IDC_CONREL_MEMBERS)), (std::vector<std::string>{"A", "C"}));
    dlg.reject();
    EXPECT_EQ(group->m_lstMembers.size(), 3u);
    EXPECT_EQ(b->m_pConGroup, group);
    EXPECT_EQ(UndoCount(), undo);
}

TEST_F(ConRelation, DeleteStratumThenDeleteAllDissolvesOnce)
{
    const size_t undo = UndoCount();
    CConRelationDialog dlg(doc, group);
    dlg.show();
    Select(&dlg, "B");
    dlg.OnDeleteStratum();
    dlg.OnDeleteAllStrata();
    dlg.OnTimer(CConRelationDialog::kTimerId);
    EXPECT_FALSE(Item(&dlg, IDC_CONREL_DELETE_ALL)->isEnabled());
    dlg.accept();
    // Two removals in the dialog, first B and then the rest, reach the document on OK as a single
    // undo step.
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(doc.GetUndoName(), "Delete con.relation");
    EXPECT_TRUE(doc.m_lstConGroups.empty());
    for (QNCStratum* s : {a, b, c})
        EXPECT_EQ(s->m_pConGroup, nullptr);
    ASSERT_FALSE(views.entries.empty());
    EXPECT_FALSE(views.entries.back().hasHint);
}

TEST_F(ConRelation, RemovingOneOfTwoMembersDissolvesTheGroup)
{
    // Brings the group from three members down to two, A and B, and leaves it in place.
    ASSERT_TRUE(doc.RemoveFromConGroup(c));
    ASSERT_EQ(group->m_lstMembers.size(), 2u);
    CConRelationDialog dlg(doc, group);
    dlg.show();
    Select(&dlg, "A");
    dlg.OnDeleteStratum();
    dlg.accept();
    // Without A only B would remain, and a group of one is not kept: B loses its group too, with
    // no message box.
    EXPECT_TRUE(doc.m_lstConGroups.empty());
    EXPECT_EQ(a->m_pConGroup, nullptr);
    EXPECT_EQ(b->m_pConGroup, nullptr);
    EXPECT_TRUE(ui.m_boxes.empty());
}

// A button that goes grey after its click hands the focus to the list, so that the next Enter
// presses OK, the default, and not "Delete all strata".
TEST_F(ConRelation, AButtonThatGoesGreyHandsTheFocusToTheList)
{
    // One after the other on the same group: B goes, then the rest.
    struct Case
    {
        unsigned button;
        size_t membersLeft;  // after the Enter that follows
    };
    // The first pass removes B and leaves A and C; the second starts from those two and removes
    // both. That is why the second pass selects "A": "B" is no longer listed.
    for (const Case& c : {Case{IDC_CONREL_DELETE_STRATUM, 2}, Case{IDC_CONREL_DELETE_ALL, 0}}) {
        SCOPED_TRACE(c.button);
        CConRelationDialog dlg(doc, group);
        dlg.show();
        dlg.activateWindow();
        // A widget has keyboard focus only while its window is active, so the focus checks below
        // have to wait for that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        auto* members = Item<QListWidget>(&dlg, IDC_CONREL_MEMBERS);
        Select(&dlg, c.membersLeft == 2 ? "B" : "A");
        dlg.OnTimer(CConRelationDialog::kTimerId);
        QWidget* button = Item(&dlg, c.button);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        // The click must really have put the focus on the button; otherwise finding it on the list
        // later would prove nothing.
        ASSERT_TRUE(button->hasFocus());
        dlg.OnTimer(CConRelationDialog::kTimerId);
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), members);
        // Sent to whichever widget has the focus, as a real key press would be, so a focus left in
        // the wrong place would show in the result.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        // The second pass dissolves the group, so its member list is read only if the document
        // still resolves the reference; otherwise the count is 0.
        const size_t left = doc.Resolve<QNCConRelation>(QN_ElementRef(group)) ? group->m_lstMembers.size() : 0;
        EXPECT_EQ(left, c.membersLeft);
        EXPECT_EQ(b->m_pConGroup, nullptr);
    }
    // Checked only after the loop, because A remains a member until the second pass.
    EXPECT_EQ(a->m_pConGroup, nullptr);
}

TEST_F(ConRelation, DeleteStratumLeavesNoMemberChosen)
{
    CConRelationDialog dlg(doc, group);
    dlg.show();
    auto* members = Item<QListWidget>(&dlg, IDC_CONREL_MEMBERS);
    Select(&dlg, "A");  // B follows it in the list
    dlg.OnDeleteStratum();
    EXPECT_TRUE(members->selectedItems().isEmpty());
    dlg.OnTimer(CConRelationDialog::kTimerId);
    EXPECT_FALSE(Item(&dlg, IDC_CONREL_DELETE_STRATUM)->isEnabled());
    dlg.OnDeleteStratum();  // nothing chosen: nothing taken
    EXPECT_EQ(Texts(members), (std::vector<std::string>{"B", "C"}));
    dlg.accept();
    EXPECT_EQ(a->m_pConGroup, nullptr);
    EXPECT_EQ(b->m_pConGroup, group);
    // Only A was taken out. B and C are still two, enough for the group to stay.
    EXPECT_EQ(group->m_lstMembers.size(), 2u);
}
