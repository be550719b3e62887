/*
 * Opens the stratum dialog on one well-connected stratum and compares its controls with the model
 * in both directions. On opening, label, comment, rounding and relations flow into the controls;
 * OK writes changes back as one undo step, or records none if nothing differs. Two conversions
 * happen on the way: line breaks are CR LF in the model and LF in the editor, and the X bar runs
 * against the stored rounding. The sliders and the corner sample update each other while the
 * dialog is open.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

#include "DialogFixture.h"
#include "dialogs/CCornerSampleStatic.h"
#include "dialogs/CStratumInfoDialog.h"
#include "resources/QN_ResourceIds.h"

namespace {

// S on level 2; T later than S; U earlier than S; a group {S, G}; an equal set A=B later than S.
struct StratumInfo : DialogFixture
{
    QNCStratum* s = nullptr;
    void SetUp() override
    {
        DialogFixture::SetUp();
        s = Stratum(2, 1, "S", "line one\r\nline two");
        QNCStratum* t = Stratum(1, 1, "T");
        QNCStratum* u = Stratum(3, 1, "U");
        QNCStratum* g = Stratum(2, 10, "G");
        QNCStratum* a = Stratum(1, 10, "A");
        QNCStratum* b = Stratum(1, 20, "B");
        ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, t, s));
        ASSERT_TRUE(doc.CreateRelation(QN_REL_EARLIER, u, s));
        ASSERT_TRUE(doc.CreateRelation(QN_REL_CONTEMPORARY, s, g));
        CObject* set = doc.CreateRelation(QN_REL_EQUAL, a, b);
        ASSERT_TRUE(set);
        // The relation has to start from the merged set A=B, not from a or b, which are now its
        // members.
        ASSERT_TRUE(doc.CreateRelation(QN_REL_LATER, static_cast<QNCStratum*>(set), s));
        s->m_nRoundX = 20;
        s->m_nRoundY = 35;
        // Cleared so that a test can tell whether the dialog itself modified the document.
        doc.SetModifiedFlag(false);
    }
};

}  // namespace

TEST_F(StratumInfo, OpensWithTheStratumAndItsRelations)
{
    CStratumInfoDialog dlg(doc, s);
    dlg.show();
    EXPECT_EQ(Item<QLineEdit>(&dlg, IDC_SI_LABEL)->text(), "S");
    EXPECT_EQ(Item<QPlainTextEdit>(&dlg, IDC_SI_COMMENT)->toPlainText(), "line one\nline two");
    // The X bar is mirrored, 100 - 20 = 80, while the Y bar shows the stored 35 as it is.
    EXPECT_EQ(Item<QSlider>(&dlg, IDC_SI_ROUND_X)->value(), 80);
    EXPECT_EQ(Item<QSlider>(&dlg, IDC_SI_ROUND_Y)->value(), 35);
    EXPECT_EQ(dlg.GetCornerSample()->m_nRoundX, 20);
    // The lists are named from the side of S: T and A=B are later than S, so S is earlier than
    // them and they stand in the earlier list. U is in the later list for the opposite reason.
    EXPECT_EQ(Texts(Item<QListWidget>(&dlg, IDC_REL_EARLIER_LIST)), (std::vector<std::string>{"A=B", "T"}));
    EXPECT_EQ(Texts(Item<QListWidget>(&dlg, IDC_REL_LATER_LIST)), (std::vector<std::string>{"U"}));
    EXPECT_EQ(Texts(Item<QListWidget>(&dlg, IDC_REL_CONTEMPORARY_LIST)), (std::vector<std::string>{"G"}));
    for (unsigned id : {IDC_SI_MOVABLE, IDC_SI_MOVE_UP, IDC_SI_MOVE_DOWN, IDC_SI_MOVE_LEFT, IDC_SI_MOVE_RIGHT,
                        IDC_SI_CHAIN, IDC_SI_CHAIN_LEFT, IDC_SI_CHAIN_RIGHT}) {
        QWidget* w = Item(&dlg, id);
        ASSERT_NE(w, nullptr) << id;
        EXPECT_FALSE(w->isVisible()) << id;
        EXPECT_FALSE(w->isEnabled()) << id;
    }
    EXPECT_EQ(GetWindowContextHelpId(Item(&dlg, IDC_REL_EARLIER_LIST)), 0xEF07044Fu);
    EXPECT_EQ(GetWindowContextHelpId(Item(&dlg, IDC_SI_LABEL)), QN_ControlHelpId(IDD_STRATUM_INFO, IDC_SI_LABEL));
}

TEST_F(StratumInfo, StratumWithoutRelationsHasEmptyLists)
{
    QNCStratum* lone = Stratum(5, 1, "Lone");
    CStratumInfoDialog dlg(doc, lone);
    dlg.show();
    for (unsigned id : {IDC_REL_EARLIER_LIST, IDC_REL_LATER_LIST, IDC_REL_CONTEMPORARY_LIST})
        EXPECT_EQ(Item<QListWidget>(&dlg, id)->count(), 0);
}

TEST_F(StratumInfo, TrackBarsAndSampleStayInStep)
{
    CStratumInfoDialog dlg(doc, s);
    dlg.show();
    auto* x = Item<QSlider>(&dlg, IDC_SI_ROUND_X);
    auto* y = Item<QSlider>(&dlg, IDC_SI_ROUND_Y);
    CCornerSampleStatic* sample = dlg.GetCornerSample();
    // 100 - 30 gives 70 for the sample, and moving one bar leaves the other value alone.
    x->setValue(30);
    EXPECT_EQ(sample->m_nRoundX, 70);
    EXPECT_EQ(sample->m_nRoundY, 35);
    y->setValue(90);
    EXPECT_EQ(sample->m_nRoundY, 90);
    // A drag of the handle to the area's top-left corner moves both bars at the release.
    CPoint c = CCornerSampleStatic::HandleCentre(sample->GetInnerRect(), sample->m_nRoundX, sample->m_nRoundY);
    QTest::mousePress(sample, Qt::LeftButton, {}, QPoint(c.x, c.y));
    QTest::mouseMove(sample, QPoint(5, 5));
    EXPECT_EQ(x->value(), 30);
    QTest::mouseRelease(sample, Qt::LeftButton, {}, QPoint(5, 5));
    // With the X bar mirrored, 0 stands for an X rounding of 100, whereas 0 on the Y bar is a
    // rounding of 0.
    EXPECT_EQ(x->value(), 0);
    EXPECT_EQ(y->value(), 0);
}

// The comment of S holds CR LF and the editor gives back LF, so a plain comparison would see a
// change where the user made none.
TEST_F(StratumInfo, OkUnchangedRecordsNothingEvenWithLineBreaks)
{
    const size_t undo = UndoCount();
    CStratumInfoDialog dlg(doc, s);
    dlg.show();
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(StratumInfo, OkAppliesEverythingAsOneStepWithCrLf)
{
    const size_t undo = UndoCount();
    CStratumInfoDialog dlg(doc, s);
    dlg.show();
    Item<QLineEdit>(&dlg, IDC_SI_LABEL)->setText("S2");
    Item<QPlainTextEdit>(&dlg, IDC_SI_COMMENT)->setPlainText("one\ntwo\nthree");
    Item<QSlider>(&dlg, IDC_SI_ROUND_X)->setValue(100);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(s->GetLabel(), "S2");
    EXPECT_EQ(s->GetComment(0), "one\r\ntwo\r\nthree");
    EXPECT_EQ(s->m_nRoundX, 0);
    EXPECT_EQ(s->m_nRoundY, 35);
    ASSERT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(doc.GetUndoName(), "Modify stratum");
    // A single Undo brings back label, comment and rounding together.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(s->GetLabel(), "S");
    EXPECT_EQ(s->GetComment(0), "line one\r\nline two");
    EXPECT_EQ(s->m_nRoundX, 20);
}

TEST_F(StratumInfo, RefusedLongerLabelKeepsTheDialogOpenWithoutAStaleMessage)
{
    // A right neighbour that may not be pushed: the longer label is refused silently.
    QNCStratum* n = Stratum(2, 4, "N");
    ASSERT_NE(n, nullptr);
    // S stands at position 1 and N at 4 on the same level, so the longer label has no room unless
    // N moves.
    n->m_nFlags &= ~QN_NODE_PUSH_RIGHT;
    // Planted because the refusal brings no message of its own: a dialog that did not clear the
    // old error first would show this one.
    doc.SetError(new QN_Error(QN_ERR_RELATION_EXISTS, "an old message"));
    const size_t undo = UndoCount();
    CStratumInfoDialog dlg(doc, s);
    dlg.show();
    Item<QLineEdit>(&dlg, IDC_SI_LABEL)->setText("a much longer label");
    dlg.accept();
    EXPECT_EQ(s->GetLabel(), "S");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_TRUE(ui.m_boxes.empty());
}
