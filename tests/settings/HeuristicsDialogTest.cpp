// The crossing heuristics dialog: names shown for the codes, codes read back on OK, and the
// in-place editor's clicks and keys.
#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

#include "settings/CCellComboBox.h"
#include "settings/CComboListCtrl.h"
#include "settings/CFixedHeaderCtrl.h"
#include "settings/CHeuristicsDialog.h"

namespace {

// Shows the dialog with a known set of 50 codes and offers clicks by row and column. The codes
// have to be in m_nHeuristic before EnsureInitialized, because the tests expect the list to show
// them as soon as SetUp ends.
struct HeuristicsFixture : ::testing::Test
{
    void SetUp() override
    {
        // Rows 0 to 5 get these codes and every later row gets 2. The codes 0 and 7 are shown as
        // MedianBary, just like 4.
        const int codes[] = {0, 7, 1, 2, 3, 4};
        for (int i = 0; i < 50; ++i)
            dlg.m_nHeuristic[i] = i < 6 ? codes[i] : 2;
        dlg.EnsureInitialized();
        dlg.show();
        // The tests check keyboard focus, which needs an active window; if this fails, the test
        // body is not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        list = dlg.GetList();
    }

    QPoint CellCenter(int row, int column)
    {
        // visualRect answers in viewport coordinates, which is why Click sends the mouse event to
        // the viewport and not to the list.
        QRect r = list->visualRect(list->model()->index(row, column));
        return r.center();
    }
    void Click(int row, int column)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, CellCenter(row, column));
        QApplication::processEvents();
    }
    QString Cell(int row) { return list->topLevelItem(row)->text(1); }

    CHeuristicsDialog dlg;
    CComboListCtrl* list = nullptr;
};

}  // namespace

TEST_F(HeuristicsFixture, ShowsAllPassesAndStoresKnownNamesOnOk)
{
    ASSERT_EQ(list->topLevelItemCount(), 50);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "1");
    EXPECT_EQ(list->topLevelItem(49)->text(0), "50");
    const char* names[] = {"MedianBary", "MedianBary", "Barycenter", "Median", "BaryMedian", "MedianBary"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Cell(i), names[i]) << i;
    // Row 7 holds code 2 from SetUp, so an unchanged 2 after OK shows that the name was skipped.
    list->topLevelItem(7)->setText(1, "Unknown");
    dlg.accept();
    // Codes 0 and 7 come back as 4: OK stores the code of the name shown, not the number that was
    // loaded.
    const int expected[] = {4, 4, 1, 2, 3, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dlg.m_nHeuristic[i], expected[i]) << i;
    EXPECT_EQ(dlg.m_nHeuristic[7], 2);  // an unknown name leaves the code
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(HeuristicsFixture, CancelLeavesTheCodes)
{
    list->topLevelItem(2)->setText(1, "Median");
    dlg.reject();
    EXPECT_EQ(dlg.m_nHeuristic[2], 1);
}

TEST_F(HeuristicsFixture, OnlyASecondClickOnTheHeuristicOpensTheEditor)
{
    Click(3, 0);
    EXPECT_EQ(list->currentIndex().row(), 3);
    EXPECT_EQ(list->GetCellCombo(), nullptr);
    Click(5, 1);  // another row: selected and focused only
    EXPECT_EQ(list->currentIndex().row(), 5);
    EXPECT_EQ(list->GetCellCombo(), nullptr);
    // Row 5 is current by now, so the same click that only selected it before opens the editor.
    Click(5, 1);
    CCellComboBox* combo = list->GetCellCombo();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "MedianBary");
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(0), "Barycenter");
    EXPECT_TRUE(combo->hasFocus());
}

TEST_F(HeuristicsFixture, EscDropsTheChoiceAndEnterTakesItWithoutClosing)
{
    Click(2, 1);
    Click(2, 1);
    ASSERT_NE(list->GetCellCombo(), nullptr);
    // Index 1 is Median, while the cell still shows Barycenter from code 1.
    list->GetCellCombo()->setCurrentIndex(1);
    QTest::keyClick(list->GetCellCombo(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(Cell(2), "Barycenter");
    EXPECT_TRUE(dlg.isVisible());

    // One click is enough here, since row 2 stayed current after Esc.
    Click(2, 1);
    ASSERT_NE(list->GetCellCombo(), nullptr);
    list->GetCellCombo()->setCurrentIndex(1);
    QTest::keyClick(list->GetCellCombo(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Cell(2), "Median");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(list->GetCellCombo(), nullptr);
}

TEST_F(HeuristicsFixture, OkWithAnOpenEditorTakesItsChoice)
{
    Click(4, 1);
    Click(4, 1);
    ASSERT_NE(list->GetCellCombo(), nullptr);
    list->GetCellCombo()->setCurrentIndex(0);
    // Clicked while the editor is still open: index 0 (Barycenter) must reach the dialog as code 1
    // in place of the 3 set for row 4.
    QTest::mouseClick(dlg.findChild<QWidget*>("c1"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dlg.m_nHeuristic[4], 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(HeuristicsFixture, ColumnsCannotBeResized)
{
    QHeaderView* header = list->header();
    EXPECT_NE(qobject_cast<CFixedHeaderCtrl*>(header), nullptr);
    int width0 = list->columnWidth(0), width1 = list->columnWidth(1);
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Fixed);
    // The left edge of section 1 is the border between the two columns, where a resizable header
    // would react to a double click or a drag.
    QPoint divider(header->sectionViewportPosition(1), header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, divider);
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, divider);
    QTest::mouseMove(header->viewport(), divider + QPoint(30, 0));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, divider + QPoint(30, 0));
    EXPECT_EQ(list->columnWidth(0), width0);
    EXPECT_EQ(list->columnWidth(1), width1);
}
