/*
 * Drives the find dialog inside its tool window: the tests type into the fields, click the radio
 * buttons and call OnFindNext directly, then read the widgets or the view's selection. The dialog
 * pointer comes from the frame, so OnCreate has to succeed before a test can use it. The static
 * hook s_findActiveView supplies the view to search, and only the last test points it at one, on a
 * document it builds itself.
 */
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "DialogFixture.h"
#include "dialogs/CFindDialog.h"
#include "app/CFindMiniFrame.h"
#include "framework/CDocumentHost.h"
#include "resources/QN_ResourceIds.h"
#include "view/CQuarnelView.h"

namespace {

// Members are built in order of declaration: the application comes first because a Qt widget
// cannot be made without one.
struct FindWindow : ::testing::Test
{
    QApplication& app = TestApp();
    FakeUserInterface ui;
    CFindMiniFrame frame;
    CFindDialog* dlg = nullptr;
    void SetUp() override
    {
        ASSERT_EQ(frame.OnCreate(), 0);
        dlg = frame.GetDialog();
        frame.show();
    }
    // The hook is static and outlives the test, while the lambda stored in it captures a local
    // view by reference; left set, it would hand a later test a destroyed view.
    void TearDown() override { CFindDialog::s_findActiveView = nullptr; }
};

}  // namespace

TEST_F(FindWindow, SearchKindSwitchesTheToFieldAndTheLabel)
{
    auto* to = DialogFixture::Item<QLineEdit>(dlg, IDC_FIND_TO);
    auto* label = DialogFixture::Item<QLabel>(dlg, IDC_FIND_FROM_LABEL);
    EXPECT_TRUE(DialogFixture::Item<QRadioButton>(dlg, IDC_FIND_STRATA)->isChecked());
    EXPECT_FALSE(to->isEnabled());
    EXPECT_EQ(label->text(), "Find what:");
    QTest::mouseClick(DialogFixture::Item(dlg, IDC_FIND_RELATIONS), Qt::LeftButton);
    EXPECT_EQ(dlg->m_nKind, 1);
    EXPECT_TRUE(to->isEnabled());
    EXPECT_EQ(label->text(), "Find \"From\" what:");
    QTest::mouseClick(DialogFixture::Item(dlg, IDC_FIND_STRATA), Qt::LeftButton);
    EXPECT_FALSE(to->isEnabled());
}

TEST_F(FindWindow, FindNextWithoutADiagramWindowDoesNothing)
{
    DialogFixture::Item<QLineEdit>(dlg, IDC_FIND_FROM)->setText("A");
    dlg->OnFindNext();  // no main window above the tool window: no view
    EXPECT_EQ(dlg->m_strFrom, "A");
    EXPECT_TRUE(ui.m_boxes.empty());
}

TEST_F(FindWindow, CancelHidesAndTheTextsStay)
{
    DialogFixture::Item<QLineEdit>(dlg, IDC_FIND_FROM)->setText("Pit 4");
    QTest::mouseClick(DialogFixture::Item(dlg, IDC_FIND_RELATIONS), Qt::LeftButton);
    // The key goes to the dialog, but it is the frame around it that has to disappear.
    QTest::keyClick(dlg, Qt::Key_Escape);
    EXPECT_FALSE(frame.isVisible());
    frame.show();
    EXPECT_EQ(DialogFixture::Item<QLineEdit>(dlg, IDC_FIND_FROM)->text(), "Pit 4");
    EXPECT_TRUE(DialogFixture::Item<QRadioButton>(dlg, IDC_FIND_RELATIONS)->isChecked());
}

TEST_F(FindWindow, FindNextSelectsTheMatchInTheActiveView)
{
    CDocumentHost host(std::make_unique<CQuarnelDoc>(), nullptr);
    auto* doc = static_cast<CQuarnelDoc*>(host.GetDocument());
    doc->InitNewDiagram();
    CQuarnelView view;
    view.resize(400, 300);
    host.AddView(&view);
    view.OnInitialUpdate();
    QNCStratum* a = doc->CreateStratum(QN_Place{1, 1}, QN_TEXT_LABEL, "Alpha", {}, false);
    QNCStratum* b = doc->CreateStratum(QN_Place{2, 1}, QN_TEXT_LABEL, "Beta", {}, false);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(doc->CreateRelation(QN_REL_LATER, a, b));
    CFindDialog::s_findActiveView = [&](CFindDialog&) { return &view; };

    DialogFixture::Item<QLineEdit>(dlg, IDC_FIND_FROM)->setText("nothing");
    dlg->OnFindNext();
    EXPECT_EQ(view.GetSelectedStratum(), nullptr);
    DialogFixture::Item<QLineEdit>(dlg, IDC_FIND_FROM)->setText("beta");  // case is ignored
    dlg->OnFindNext();
    EXPECT_EQ(view.GetSelectedStratum(), b);

    QTest::mouseClick(DialogFixture::Item(dlg, IDC_FIND_RELATIONS), Qt::LeftButton);
    DialogFixture::Item<QLineEdit>(dlg, IDC_FIND_FROM)->setText("Alpha");
    DialogFixture::Item<QLineEdit>(dlg, IDC_FIND_TO)->setText("Beta");
    dlg->OnFindNext();
    // The relation search finds Alpha to Beta and also drops Beta, the stratum the previous search
    // had selected.
    EXPECT_EQ(view.GetSelectedStratum(), nullptr);
    EXPECT_NE(view.GetSelectedRelation(), nullptr);
    // The view is declared after the host and so destroyed before it; it is detached while both
    // still exist.
    host.RemoveView(&view);
}
