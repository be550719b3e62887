// The diagram settings sheet: copies in and out, OK and Cancel, the pages' validation, defaults,
// field codes and sample triggers.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "framework/DialogControls.h"
#include "model/CDiagramProperties.h"
#include "resources/QN_ResourceIds.h"
#include "settings/CComboListCtrl.h"
#include "settings/CConcentratePropsPage.h"
#include "settings/CDiagramPropertiesSetupSheet.h"
#include "settings/CDiagramSampleStatic.h"
#include "settings/CHeuristicsDialog.h"
#include "settings/CNewStratumPropsPage.h"
#include "settings/CPlacementPropsPage.h"
#include "settings/CRelationPropsPage.h"
#include "settings/QN_FieldCodeMenu.h"
#include "support/FakeUserInterface.h"

namespace {

// Settings whose values differ from what Set Defaults writes, so a field that is lost, reset or
// mixed up with another shows in a comparison. They also pass the pages' validation, with each
// minimum below its maximum; tests that press OK depend on that.
CDiagramProperties Distinctive()
{
    CDiagramProperties p;
    p.m_bReduceRelations = true;
    p.m_nCrossingPasses = 17;
    p.m_nHeuristic[7] = 3;
    // The last of the 50 entries, so a copy that stops one short is noticed.
    p.m_nHeuristic[49] = 0;
    p.m_nHorzPlacement = 9;
    p.m_bMergeRelations = true;
    p.m_nLevelIncrement = 3;
    p.m_nMinLevelHeight = 3;
    p.m_nMaxLevelHeight = 7;
    p.m_nMinStrataInLevel = 2;
    p.m_nMaxStrataInLevel = 40;
    p.m_nConcentrate = 3;
    p.m_bInsertLevel = false;
    p.m_nTopLevelCard = 4;
    p.m_nBottomLevelCard = 5;
    p.m_nConcentrateCard = 6;
    p.m_strNewLabel = "S&N";
    // Stored with CR LF, while the edit control works with a bare LF; the tests check the
    // conversion both ways.
    p.m_strNewComment = "line 1\r\nline 2 &D";
    p.m_nNewValue = -20;
    p.m_nNewValueStep = 5;
    return p;
}

// Compares field by field, including all 50 heuristic codes. A field added to CDiagramProperties
// has to be added here too, or the tests will not see it change.
bool SameSettings(const CDiagramProperties& a, const CDiagramProperties& b)
{
    return a.m_bReduceRelations == b.m_bReduceRelations && std::equal(a.m_nHeuristic, a.m_nHeuristic + 50, b.m_nHeuristic) &&
           a.m_nCrossingPasses == b.m_nCrossingPasses && a.m_nHorzPlacement == b.m_nHorzPlacement &&
           a.m_bMergeRelations == b.m_bMergeRelations && a.m_nLevelIncrement == b.m_nLevelIncrement &&
           a.m_nMinLevelHeight == b.m_nMinLevelHeight && a.m_nMaxLevelHeight == b.m_nMaxLevelHeight &&
           a.m_nMinStrataInLevel == b.m_nMinStrataInLevel && a.m_nMaxStrataInLevel == b.m_nMaxStrataInLevel &&
           a.m_nConcentrate == b.m_nConcentrate && a.m_bInsertLevel == b.m_bInsertLevel &&
           a.m_nTopLevelCard == b.m_nTopLevelCard && a.m_nBottomLevelCard == b.m_nBottomLevelCard &&
           a.m_nConcentrateCard == b.m_nConcentrateCard && a.m_strNewLabel == b.m_strNewLabel &&
           a.m_strNewComment == b.m_strNewComment && a.m_nNewValue == b.m_nNewValue && a.m_nNewValueStep == b.m_nNewValueStep;
}

// Finds a page's control by id as the wanted widget class. The result is null when the control is
// of another class, and the callers use it unchecked, so T must match the control.
template <class T>
T* Ctrl(QWidget* page, unsigned id)
{
    return qobject_cast<T*>(GetDlgItem(page, id));
}

// Runs the sheet on the settings with the script in place of the modal loop; the script's
// answer is what DoModal returns. Nested dialogs go to `nested`.
struct SheetFixture : ::testing::Test
{
    // Installs the runner, builds the sheet on the settings and calls DoModal, which hands the
    // sheet to the runner. The script drives the sheet and ends it with accept or reject, and the
    // settings can be checked once Run returns. An ASSERT that fails inside a script leaves only
    // the script; Run still finishes and returns.
    int Run(CDiagramProperties& settings, const std::function<void(CDiagramPropertiesSetupSheet&)>& script)
    {
        CDialog::SetModalRunner([&](CDialog& d) -> int {
            // The runner is shared by all dialogs, so one opened from a page while the script runs
            // arrives here too and is told apart by its type.
            if (auto* sheet = dynamic_cast<CDiagramPropertiesSetupSheet*>(&d)) {
                sheet->show();
                EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
                script(*sheet);
                QApplication::processEvents();
                // A script that neither accepts nor rejects counts as Cancel, because a QDialog's
                // result starts as Rejected.
                int result = sheet->result() == QDialog::Accepted ? IDOK : IDCANCEL;
                sheet->hide();
                return result;
            }
            // Without a handler a nested dialog is cancelled, so no test waits for input.
            return nested ? nested(d) : IDCANCEL;
        });
        CDiagramPropertiesSetupSheet sheet(IDS_DIAGRAM_SETTINGS_CAPTION, settings, nullptr, 0);
        int result = sheet.DoModal();
        // The runner refers to this call's script, so it must not stay installed after the return.
        CDialog::SetModalRunner(nullptr);
        return result;
    }
    void TearDown() override
    {
        // The popup runner is set by a test itself and may refer to that test's local variables,
        // so it is dropped before the next test.
        CDialog::SetModalRunner(nullptr);
        QN_SetPopupMenuRunner(nullptr);
    }

    // Stands in for the user's message boxes; the validation test reads them from m_boxes.
    FakeUserInterface ui;
    // Answers for dialogs opened from within the sheet; left empty where a test opens none.
    std::function<int(CDialog&)> nested;
};

}  // namespace

TEST_F(SheetFixture, ShowsThreePagesAndLoadsTheSettings)
{
    CDiagramProperties settings = Distinctive();
    Run(settings, [](CDiagramPropertiesSetupSheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), "Diagram settings");
        ASSERT_EQ(sheet.GetPageCount(), 3);
        EXPECT_EQ(sheet.GetPage(0)->GetCaption(), "Later/Earlier Relations");
        EXPECT_EQ(sheet.GetPage(1)->GetCaption(), "Strata Placement");
        EXPECT_EQ(sheet.GetPage(2)->GetCaption(), "Numbering of Strata");
        EXPECT_EQ(sheet.GetButton(ID_APPLY_NOW), nullptr);
        CRelationPropsPage* rel = sheet.GetRelationsPage();
        EXPECT_EQ(Ctrl<QSlider>(rel, IDC_RP_PASSES)->value(), 17);
        EXPECT_EQ(Ctrl<QLabel>(rel, IDC_RP_PASSES_VALUE)->text(), "17");
        EXPECT_TRUE(Ctrl<QCheckBox>(rel, IDC_RP_REDUCE)->isChecked());
        EXPECT_TRUE(Ctrl<QCheckBox>(rel, IDC_RP_MERGE)->isChecked());
        ASSERT_TRUE(sheet.SetActivePage(2));
        CNewStratumPropsPage* num = sheet.GetNewStratumPage();
        EXPECT_EQ(Ctrl<QLineEdit>(num, IDC_NP_LABEL)->text(), "S&N");
        // The stored CR LF appears as a single line feed in the edit.
        EXPECT_EQ(Ctrl<QPlainTextEdit>(num, IDC_NP_COMMENT)->toPlainText(), "line 1\nline 2 &D");
        EXPECT_EQ(Ctrl<QLineEdit>(num, IDC_NP_START)->text(), "-20");
        sheet.reject();
    });
}

TEST_F(SheetFixture, CancelAfterChangesOnEveryPageLeavesTheSettings)
{
    CDiagramProperties settings = Distinctive();
    // A separate copy, since the sheet works on the original.
    const CDiagramProperties before = settings;
    // Plays the user in the heuristics dialog: picks BaryMedian for the first pass, which is code
    // 3, and presses OK.
    nested = [](CDialog& d) {
        auto* dlg = dynamic_cast<CHeuristicsDialog*>(&d);
        EXPECT_NE(dlg, nullptr);
        dlg->GetList()->topLevelItem(0)->setText(1, "BaryMedian");
        dlg->accept();
        return IDOK;
    };
    int result = Run(settings, [](CDiagramPropertiesSetupSheet& sheet) {
        CRelationPropsPage* rel = sheet.GetRelationsPage();
        Ctrl<QSlider>(rel, IDC_RP_PASSES)->setValue(30);
        Ctrl<QCheckBox>(rel, IDC_RP_MERGE)->setChecked(false);
        // Opens the heuristics dialog, which the handler above accepts. The new code reaches the
        // page's own array at once, but the settings only when the sheet is accepted, which never
        // happens here.
        rel->OnHeuristicsSettings();
        EXPECT_EQ(rel->m_nHeuristic[0], 3);
        ASSERT_TRUE(sheet.SetActivePage(1));
        Ctrl<QLineEdit>(sheet.GetPlacementPage(), IDC_PP_MAX_STRATA)->setText("900");
        ASSERT_TRUE(sheet.SetActivePage(2));
        Ctrl<QLineEdit>(sheet.GetNewStratumPage(), IDC_NP_LABEL)->setText("X");
        sheet.reject();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(SameSettings(settings, before));
}

TEST_F(SheetFixture, OkOnTheFirstPageChangesOnlyWhatItShows)
{
    CDiagramProperties settings = Distinctive();
    // Distinctive has false here; together with m_nConcentrate at 3, this checks that OK returns
    // both as they were.
    settings.m_bInsertLevel = true;
    CDiagramProperties expected = settings;
    int result = Run(settings, [](CDiagramPropertiesSetupSheet& sheet) {
        CRelationPropsPage* rel = sheet.GetRelationsPage();
        Ctrl<QSlider>(rel, IDC_RP_PASSES)->setValue(33);
        Ctrl<QCheckBox>(rel, IDC_RP_REDUCE)->setChecked(false);
        // Clicks the real button, with only the first page ever shown; the fields of the two other
        // pages must come back as they went in.
        QTest::mouseClick(static_cast<QWidget*>(sheet.GetButton(IDOK)), Qt::LeftButton);
    });
    EXPECT_EQ(result, IDOK);
    expected.m_nCrossingPasses = 33;
    expected.m_bReduceRelations = false;
    EXPECT_TRUE(SameSettings(settings, expected));
    EXPECT_EQ(settings.m_nConcentrate, 3);
    EXPECT_TRUE(settings.m_bInsertLevel);
}

TEST_F(SheetFixture, OkCopiesEveryVisitedPageBack)
{
    CDiagramProperties settings = Distinctive();
    Run(settings, [](CDiagramPropertiesSetupSheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(1));
        CPlacementPropsPage* place = sheet.GetPlacementPage();
        // Minimum and maximum are both set to 5: equal limits are allowed.
        Ctrl<QLineEdit>(place, IDC_PP_MIN_HEIGHT)->setText("5");
        Ctrl<QLineEdit>(place, IDC_PP_MAX_HEIGHT)->setText("5");
        Ctrl<QSlider>(place, IDC_PP_HORZ)->setValue(44);
        ASSERT_TRUE(sheet.SetActivePage(2));
        CNewStratumPropsPage* num = sheet.GetNewStratumPage();
        Ctrl<QPlainTextEdit>(num, IDC_NP_COMMENT)->setPlainText("a\nb");
        // Blanks around the number are accepted, and so is a negative step.
        Ctrl<QLineEdit>(num, IDC_NP_STEP)->setText(" -3 ");
        sheet.accept();
    });
    EXPECT_EQ(settings.m_nMinLevelHeight, 5);
    EXPECT_EQ(settings.m_nMaxLevelHeight, 5);
    EXPECT_EQ(settings.m_nHorzPlacement, 44);
    // The line feed typed in the edit is stored as CR LF.
    EXPECT_EQ(settings.m_strNewComment, "a\r\nb");
    EXPECT_EQ(settings.m_nNewValueStep, -3);
    EXPECT_EQ(settings.m_nCrossingPasses, 17);
}

TEST_F(SheetFixture, PlacementPageRefusesBadValues)
{
    struct Case
    {
        unsigned edit;
        const char* text;
        const char* message;
        unsigned helpId;
    };
    // The lower limit of a maximum is the minimum entered beside it: with a minimum height of 4, a
    // maximum of 3 is refused as outside 4 to 50. Text that is not a number gives a message
    // without a range, and a negative height gets the same one as an empty height.
    const Case cases[] = {
        {IDC_PP_MAX_HEIGHT, "3", "Please enter an integer between 4 and 50.", IDS_PARSE_INT_RANGE},
        {IDC_PP_MAX_STRATA, "0", "Please enter an integer between 1 and 1000.", IDS_PARSE_INT_RANGE},
        {IDC_PP_LEVEL_INCREMENT, "", "Please enter an integer.", IDS_PARSE_INT},
        {IDC_PP_LEVEL_INCREMENT, "60", "Please enter an integer between 0 and 50.", IDS_PARSE_INT_RANGE},
        {IDC_PP_MIN_HEIGHT, "", "Please enter a positive integer.", IDS_PARSE_UINT},
        {IDC_PP_MIN_HEIGHT, "-3", "Please enter a positive integer.", IDS_PARSE_UINT},
    };
    for (const Case& c : cases) {
        CDiagramProperties settings = Distinctive();
        // These replace Distinctive's 3, 7 and 2, because the expected messages name 4 and 1 as
        // the lower limits. With a minimum height of 3, the text "3" would be valid.
        settings.m_nMinLevelHeight = 4;
        settings.m_nMaxLevelHeight = 6;
        settings.m_nMinStrataInLevel = 1;
        const CDiagramProperties before = settings;
        // The fake interface lives through the whole loop, so boxes from the previous case would
        // spoil the count.
        ui.m_boxes.clear();
        int result = Run(settings, [&](CDiagramPropertiesSetupSheet& sheet) {
            ASSERT_TRUE(sheet.SetActivePage(1));
            QLineEdit* edit = Ctrl<QLineEdit>(sheet.GetPlacementPage(), c.edit);
            edit->setText(c.text);
            // Neither another page nor OK is let through; the edit gets the focus.
            EXPECT_FALSE(sheet.SetActivePage(0));
            EXPECT_EQ(sheet.GetActiveIndex(), 1);
            sheet.accept();
            EXPECT_TRUE(sheet.isVisible());
            EXPECT_TRUE(edit->hasFocus());
            // Cancel leaves the sheet although the bad value is still in the edit.
            sheet.reject();
        });
        EXPECT_EQ(result, IDCANCEL);
        // One box comes from the refused page change and one from the refused OK; Cancel adds
        // none.
        ASSERT_EQ(ui.m_boxes.size(), 2u) << c.text;
        EXPECT_EQ(ui.m_boxes[0].text, c.message);
        // The mask keeps the icon bits of the style, so the kind of buttons does not matter.
        EXPECT_EQ(ui.m_boxes[0].style & 0xF0, unsigned(MB_ICONEXCLAMATION));
        EXPECT_EQ(ui.m_boxes[0].helpId, c.helpId);
        EXPECT_TRUE(SameSettings(settings, before));
    }
}

TEST_F(SheetFixture, SetDefaultsOnTheRelationsPageTouchesOnlyThatPage)
{
    CDiagramProperties settings = Distinctive();
    Run(settings, [](CDiagramPropertiesSetupSheet& sheet) {
        CRelationPropsPage* rel = sheet.GetRelationsPage();
        // Gives the sample a picture first, so that its return to kind 0 can be seen.
        rel->GetSample()->SetSample(3, 1);
        QTest::mouseClick(Ctrl<QWidget>(rel, IDC_PAGE_SET_DEFAULTS), Qt::LeftButton);
        EXPECT_EQ(Ctrl<QSlider>(rel, IDC_RP_PASSES)->value(), 4);
        EXPECT_FALSE(Ctrl<QCheckBox>(rel, IDC_RP_MERGE)->isChecked());
        EXPECT_EQ(rel->GetSample()->GetKind(), 0);
        sheet.accept();
    });
    // The heuristics have no control on the page itself, yet the button resets all 50;
    // Distinctive's entry 7 held 3.
    for (int h : settings.m_nHeuristic)
        EXPECT_EQ(h, 1);
    EXPECT_EQ(settings.m_nCrossingPasses, 4);
    EXPECT_FALSE(settings.m_bReduceRelations);
    EXPECT_FALSE(settings.m_bMergeRelations);
    // The placement and numbering fields keep Distinctive's values.
    EXPECT_EQ(settings.m_nHorzPlacement, 9);
    EXPECT_EQ(settings.m_strNewLabel, "S&N");
}

TEST_F(SheetFixture, SetDefaultsOnTheOtherPages)
{
    CDiagramProperties settings = Distinctive();
    Run(settings, [](CDiagramPropertiesSetupSheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(1));
        QTest::mouseClick(Ctrl<QWidget>(sheet.GetPlacementPage(), IDC_PAGE_SET_DEFAULTS), Qt::LeftButton);
        // Leaving the placement page validates it, so its defaults have to be valid values
        // themselves.
        ASSERT_TRUE(sheet.SetActivePage(2));
        QTest::mouseClick(Ctrl<QWidget>(sheet.GetNewStratumPage(), IDC_PAGE_SET_DEFAULTS), Qt::LeftButton);
        sheet.accept();
    });
    EXPECT_EQ(settings.m_nHorzPlacement, 1);
    EXPECT_EQ(settings.m_nLevelIncrement, 0);
    EXPECT_EQ(settings.m_nMinLevelHeight, 2);
    EXPECT_EQ(settings.m_nMaxLevelHeight, 4);
    EXPECT_EQ(settings.m_nMinStrataInLevel, 5);
    EXPECT_EQ(settings.m_nMaxStrataInLevel, 100);
    EXPECT_EQ(settings.m_strNewLabel, "&id");
    EXPECT_EQ(settings.m_strNewComment, "");
    EXPECT_EQ(settings.m_nNewValue, 1);
    EXPECT_EQ(settings.m_nNewValueStep, 1);
    // The relations page was shown first, but its button was not pressed.
    EXPECT_EQ(settings.m_nCrossingPasses, 17);
}

TEST_F(SheetFixture, FieldCodesGoToTheEndOfTheirTemplate)
{
    CDiagramProperties settings = Distinctive();
    std::vector<unsigned> offered;
    // Takes the place of the popup menu: notes each entry's command, with 0 for a separator, and
    // answers as if the number code had been picked.
    QN_SetPopupMenuRunner([&](QMenu& menu, QPoint) -> unsigned {
        for (QAction* a : menu.actions())
            offered.push_back(a->isSeparator() ? 0 : a->data().toUInt());
        return ID_STRATUM_CODE_NUMBER;
    });
    Run(settings, [](CDiagramPropertiesSetupSheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(2));
        CNewStratumPropsPage* num = sheet.GetNewStratumPage();
        auto* comment = Ctrl<QPlainTextEdit>(num, IDC_NP_COMMENT);
        QTextCursor cursor = comment->textCursor();
        cursor.movePosition(QTextCursor::Start);
        comment->setTextCursor(cursor);
        QTest::mouseClick(Ctrl<QWidget>(num, IDC_NP_COMMENT_CODES), Qt::LeftButton);
        EXPECT_TRUE(comment->hasFocus());
        // Sends the next code to the label instead of the comment. The command is given directly,
        // without a menu, so the list of offered entries is filled only once.
        num->m_bCodeToLabel = true;
        EXPECT_TRUE(num->OnCommand(ID_STRATUM_CODE_ID));
        // A command that is no field code is reported as not handled.
        EXPECT_FALSE(num->OnCommand(ID_FILE_PRINT));
        sheet.accept();
    });
    EXPECT_EQ(offered, (std::vector<unsigned>{ID_STRATUM_CODE_APP_NAME, ID_STRATUM_CODE_FILE_NAME, 0, ID_STRATUM_CODE_ID,
                                              ID_STRATUM_CODE_NUMBER, 0, ID_STRATUM_CODE_TIME, ID_STRATUM_CODE_DATE}));
    // "&N" follows the comment's own "&D", and the label "S&N" becomes "S&N&ID", with no blank put
    // between.
    EXPECT_EQ(settings.m_strNewComment, "line 1\r\nline 2 &D&N");
    EXPECT_EQ(settings.m_strNewLabel, "S&N&ID");
}

TEST_F(SheetFixture, SamplesFollowTheControlWithTheFocus)
{
    CDiagramProperties settings = Distinctive();
    Run(settings, [](CDiagramPropertiesSetupSheet& sheet) {
        CRelationPropsPage* rel = sheet.GetRelationsPage();
        EXPECT_EQ(rel->GetSample()->GetKind(), 0);
        Ctrl<QWidget>(rel, IDC_RP_PASSES)->setFocus();
        // Lets pending events run before the sample is read.
        QApplication::processEvents();
        EXPECT_EQ(rel->GetSample()->GetKind(), 1);
        EXPECT_EQ(rel->GetSample()->GetValue(), 1);  // 17 passes
        // On the box itself: the check box may be wider than its text.
        QTest::mouseClick(Ctrl<QWidget>(rel, IDC_RP_REDUCE), Qt::LeftButton, {}, QPoint(6, Ctrl<QWidget>(rel, IDC_RP_REDUCE)->height() / 2));
        EXPECT_EQ(rel->GetSample()->GetKind(), 2);
        // Distinctive has the box checked, so the click clears it and the sample gets 0.
        EXPECT_EQ(rel->GetSample()->GetValue(), 0);

        ASSERT_TRUE(sheet.SetActivePage(1));
        CPlacementPropsPage* place = sheet.GetPlacementPage();
        // Kinds 5 and 7 belong to edits on this page; filling those edits from the settings must
        // not pick their pictures.
        EXPECT_LT(place->GetSample()->GetKind(), 5);  // loading the edits left it alone
        Ctrl<QWidget>(place, IDC_PP_MIN_STRATA)->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(place->GetSample()->GetKind(), 7);
        // The maximum of 40 less the minimum of 2.
        EXPECT_EQ(place->GetSample()->GetValue(), 38);
        // The sample follows the text as it is typed, even when validation would refuse it: 70 is
        // shown as the upper limit, 50. The sheet is then cancelled, so the value is never
        // validated.
        Ctrl<QLineEdit>(place, IDC_PP_LEVEL_INCREMENT)->setText("70");
        EXPECT_EQ(place->GetSample()->GetKind(), 5);
        EXPECT_EQ(place->GetSample()->GetValue(), 50);
        sheet.reject();
    });
}

TEST(PlacementPageTest, ClampedAtoiReadsLikeAtoi)
{
    struct Case { const char* text; int lo, hi, expected; };
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // 12abc" gives 12. Empty text counts as 0 and is raised to the lower limit of 2, and a number
    // too large for an int ends at the upper limit.
    const Case cases[] = {{"", 2, 50, 2}, {"  12abc", 0, 50, 12}, {"-4", 0, 50, 0}, {"99999999999", 1, 1000, 1000}, {"+7", 0, 50, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(CPlacementPropsPage::ClampedAtoi(c.text, c.lo, c.hi), c.expected) << c.text;
}
