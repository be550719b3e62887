// The page setup sheet: the margins page with its spins, checks and page picture, the header
// and footer page with its previews, alignment buttons, fonts and field-code menus, and what
// OK, Cancel, Print and Print preview do to the page setup.
#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

#include "framework/CDialog.h"
#include "app/CQtUserInterface.h"
#include "framework/DialogControls.h"
#include "model/CPrintPageInfo.h"
#include "model/QN_Measure.h"
#include "printing/qt/CFlatButton.h"
#include "printing/qt/CHeaderFooterPreview.h"
#include "printing/qt/CPageLayoutPreview.h"
#include "printing/qt/CPrintHeaderFooterPage.h"
#include "printing/qt/CPrintMarginsPage.h"
#include "printing/qt/CPrintPageInfoSetupSheet.h"
#include "view/QN_PrintJob.h"
#include "resources/QN_ResourceIds.h"
#include "settings/CSpinButtonCtrl.h"
#include "settings/QN_FieldCodeMenu.h"
#include "support/FakeUserInterface.h"

namespace {

// Drives the real page setup sheet without a user: a script takes the place of the modal loop, and
// the tests read back the dialog's answer, the message boxes and the stored page setup. The
// fixture's Run installs the script, starts the sheet through DoModal and turns its result into
// IDOK or IDCANCEL, while print commands the sheet posts land in a list. Controls are looked up by
// resource id, and a lookup gives null when the control is of another class. Some tests need no
// sheet and paint the preview widgets into images or call their geometry directly. The hooks are
// static, so TearDown clears them before the next test.
template <class T>
T* Ctrl(QWidget* page, unsigned id)
{
    return qobject_cast<T*>(GetDlgItem(page, id));
}

QLineEdit* Edit(QWidget* page, unsigned id) { return Ctrl<QLineEdit>(page, id); }
CSpinButtonCtrl* Spin(QWidget* page, unsigned id) { return Ctrl<CSpinButtonCtrl>(page, id); }

// The sheet gets a pointer to info and writes into it on OK. A test therefore compares info with a
// copy taken before Run, and several runs in one test build on each other's stored values.
struct PageSetupFixture : ::testing::Test
{
    FakeUserInterface ui;
    CPrintPageInfo info;
    std::vector<unsigned> posted;

    void SetUp() override
    {
        info.SetMargins(2, 2, 2, 2, 0x0F, MEASURE_CM);
        info.SetIndents(1, 1, 0x30, MEASURE_CM);
        info.m_strHeader = "File &f";
        info.m_strFooter = "page &p";
        info.m_nHeaderAlign = 0;
        info.m_nFooterAlign = 0;
        info.m_nLayoutAlign = 0;
        info.m_lfHeader = LOGFONT{};
        SetLogFontFaceName(info.m_lfHeader, "Arial");
        info.m_lfHeader.lfHeight = 10;
        info.m_lfFooter = info.m_lfHeader;
        // The hook captures this, so it must not stay set after the fixture is gone; TearDown
        // empties it.
        CPrintPageInfoSetupSheet::s_postCommand = [this](unsigned id) { posted.push_back(id); };
    }
    void TearDown() override
    {
        CDialog::SetModalRunner(nullptr);
        QN_SetPopupMenuRunner(nullptr);
        CPrintHeaderFooterPage::SetFontPicker(nullptr);
        CPrintPageInfoSetupSheet::s_postCommand = nullptr;
    }
    // Runs the sheet with the script in place of the modal loop; DoModal's answer.
    int Run(const std::function<void(CPrintPageInfoSetupSheet&)>& script, int page = 0)
    {
        // DoModal calls this runner where it would otherwise wait for the user. Any dialog other
        // than the sheet is answered with IDCANCEL, so an unexpected one cannot block the test.
        CDialog::SetModalRunner([&](CDialog& d) -> int {
            auto* sheet = dynamic_cast<CPrintPageInfoSetupSheet*>(&d);
            if (!sheet)
                return IDCANCEL;
            sheet->show();
            // Scripts check focus and visibility, which mean something only once the window is
            // really on the screen.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
            script(*sheet);
            QApplication::processEvents();
            // A script that neither accepts nor rejects, and clicks nothing that does, ends as
            // IDCANCEL.
            const int result = sheet->result() == QDialog::Accepted ? IDOK : IDCANCEL;
            sheet->hide();
            return result;
        });
        CPrintPageInfoSetupSheet sheet(IDS_SECTION_PAGE_SETUP, &info, nullptr, page);
        const int result = sheet.DoModal();
        QApplication::processEvents();  // the posted print commands
        // The runner holds a reference to the script, which may be a temporary of the caller, so
        // it must be gone before Run returns.
        CDialog::SetModalRunner(nullptr);
        return result;
    }
};

}  // namespace

// One inch is 1440 twips and shows as 2.54 cm. Read back from centimetres the value is cut to
// whole twips, hence 1439; in the same way 2 cm are 1133.86 twips and 1134 comes back as 1133.
TEST_F(PageSetupFixture, InchesShowInCentimetresAndAreStoredAsCentimetres)
{
    info.SetMargins(1, 1, 1, 1, 0x0F, MEASURE_INCH);
    info.m_dwHeaderIndent = 1134;  // 2 cm as the settings store gives it
    EXPECT_EQ(Run([](CPrintPageInfoSetupSheet& s) {
                  CPrintMarginsPage* m = s.GetMarginsPage();
                  EXPECT_EQ(Edit(m, IDC_PM_TOP)->text(), QStringLiteral("2.54"));
                  EXPECT_EQ(Spin(m, IDC_PM_TOP_SPIN)->GetPos(), 254);
                  EXPECT_EQ(Edit(m, IDC_PM_HEADER)->text(), QStringLiteral("2"));
                  s.accept();
              }),
              IDOK);
    EXPECT_EQ(MeasureUnit(info.m_dwTopMargin), MEASURE_CM);
    EXPECT_EQ(MeasureTwips(info.m_dwTopMargin), 1439u);
    EXPECT_EQ(MeasureTwips(info.m_dwLeftMargin), 1439u);
    EXPECT_EQ(MeasureTwips(info.m_dwHeaderIndent), 1133u);
}

// The spins count hundredths of a centimetre from 0 to 30000. Typed text moves the spin and a step
// writes the edit, so the two directions must not chase each other.
TEST_F(PageSetupFixture, TypedLengthsMoveTheSpinsAndSpinStepsWriteTheEdits)
{
    Run([](CPrintPageInfoSetupSheet& s) {
        CPrintMarginsPage* m = s.GetMarginsPage();
        QLineEdit* top = Edit(m, IDC_PM_TOP);
        CSpinButtonCtrl* spin = Spin(m, IDC_PM_TOP_SPIN);
        struct
        {
            const char* text;
            int pos;
        } const cases[] = {{"2.5", 250}, {"2.51", 250}, {"abc", 0}, {"3cm", 300}, {"400", 30000}, {"-1", 0}};
        // Text without a number gives 0, a number is read up to the first foreign character (3cm
        // gives 300), and values outside the range stop at its ends: 400 at 30000 and -1 at 0.
        for (const auto& c : cases) {
            top->setText(QString::fromLatin1(c.text));
            EXPECT_EQ(spin->GetPos(), c.pos) << c.text;
        }
        top->setText(QStringLiteral("2.5"));
        spin->Step(1);
        EXPECT_EQ(top->text(), QStringLiteral("2.51"));
        // Typed, 2.51 puts the spin on 250, but after the step it stands on 251: the text a step
        // writes is not read back into the position.
        EXPECT_EQ(spin->GetPos(), 251);
        // Wrapping at the top of the range.
        spin->SetPos(30000);
        spin->Step(1);
        // A step writes two decimals even for zero, whereas a length filled in when the sheet
        // opens drops them, as the 2 of a 2 cm indent.
        EXPECT_EQ(top->text(), QStringLiteral("0.00"));
        s.reject();
    });
}

// The check works on the text, not on the spin: the spin would stop at 300 cm, yet 301 is refused.
TEST_F(PageSetupFixture, BadLengthsKeepTheSheetOpenWithTheStandardMessage)
{
    const CPrintPageInfo before = info;
    struct
    {
        const char* text;
        const char* message;
    } const cases[] = {{"abc", "Please enter a number."}, {"301", "Please enter a number between 0 and 300."}};
    for (const auto& c : cases) {
        ui.m_boxes.clear();
        posted.clear();
        const int result = Run([&](CPrintPageInfoSetupSheet& s) {
            Edit(s.GetMarginsPage(), IDC_PM_BOTTOM)->setText(QString::fromLatin1(c.text));
            s.accept();
            EXPECT_TRUE(s.isVisible());
            EXPECT_TRUE(s.OnCmdMsg(ID_FILE_PRINT_PREVIEW));  // handled, but nothing posted
            EXPECT_TRUE(s.isVisible());
            s.reject();
        });
        EXPECT_EQ(result, IDCANCEL) << c.text;
        // Stops the test here, as front() on an empty list is undefined. The first box is the one
        // from accept(); the preview command that follows may add its own.
        ASSERT_FALSE(ui.m_boxes.empty()) << c.text;
        EXPECT_EQ(ui.m_boxes.front().text, c.message);
        EXPECT_TRUE(posted.empty());
    }
    EXPECT_EQ(info.m_dwBottomMargin, before.m_dwBottomMargin);
}

TEST_F(PageSetupFixture, MarginsThatLeaveNoRoomOnThePaperAreRefused)
{
    // The jobs print on Letter paper, 21.59 x 27.94 cm.
    QPrinter& printer = QN_SetupPrinter();
    const QPageLayout previous = printer.pageLayout();
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    struct
    {
        unsigned first, second;
        const char *a, *b;
        bool refused;
        unsigned focus;
    } const cases[] = {
        {IDC_PM_LEFT, IDC_PM_RIGHT, "11", "11", true, IDC_PM_LEFT},
        {IDC_PM_TOP, IDC_PM_BOTTOM, "14", "14", true, IDC_PM_TOP},
        {IDC_PM_LEFT, IDC_PM_RIGHT, "10", "11.5", false, 0},
    };
    // Across, 11 + 11 = 22 cm is more than 21.59, while 10 + 11.5 = 21.5 still leaves 0.09 cm and
    // passes. Down, 14 + 14 = 28 cm is more than 27.94. A refusal puts the focus on the first edit
    // of the pair.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        ui.m_boxes.clear();
        const int result = Run([&](CPrintPageInfoSetupSheet& s) {
            CPrintMarginsPage* m = s.GetMarginsPage();
            Edit(m, c.first)->setText(QString::fromLatin1(c.a));
            Edit(m, c.second)->setText(QString::fromLatin1(c.b));
            s.accept();
            EXPECT_EQ(s.isVisible(), c.refused);
            // A refused sheet is still open and has to be closed by hand; an accepted one has
            // closed itself.
            if (c.refused) {
                EXPECT_TRUE(Edit(m, c.focus)->hasFocus());
                s.reject();
            }
        });
        EXPECT_EQ(result, c.refused ? IDCANCEL : IDOK);
        EXPECT_EQ(ui.m_boxes.size(), c.refused ? 1u : 0u);
        // The size check above does not end the test when it fails, so the index needs its own
        // guard.
        if (c.refused && !ui.m_boxes.empty()) {
            EXPECT_NE(ui.m_boxes[0].text.find("leave no room for the diagram"), std::string::npos);
            EXPECT_NE(ui.m_boxes[0].text.find("(21.6 x 27.9 cm)"), std::string::npos);
        }
    }
    printer.setPageLayout(previous);
}

// Changes made in the controls stay in the sheet until OK. One edit and one check box stand for
// the two ways a page holds its state.
TEST_F(PageSetupFixture, CancelLeavesThePageSetupAlone)
{
    const CPrintPageInfo before = info;
    EXPECT_EQ(Run([](CPrintPageInfoSetupSheet& s) {
                  Edit(s.GetMarginsPage(), IDC_PM_TOP)->setText(QStringLiteral("5"));
                  Ctrl<QCheckBox>(s.GetMarginsPage(), IDC_PM_CENTER_HORZ)->click();
                  s.reject();
              }),
              IDCANCEL);
    EXPECT_EQ(info.m_dwTopMargin, before.m_dwTopMargin);
    EXPECT_EQ(info.m_nLayoutAlign, 0);
}

TEST_F(PageSetupFixture, FocusHighlightsTheGuideOfTheEdit)
{
    Run([](CPrintPageInfoSetupSheet& s) {
        CPrintMarginsPage* m = s.GetMarginsPage();
        // Qt gives keyboard focus only to widgets of the active window, so without this setFocus
        // might not reach the edits and no guide would light up.
        s.activateWindow();
        const std::pair<unsigned, int> edits[] = {{IDC_PM_TOP, 1}, {IDC_PM_BOTTOM, 2}, {IDC_PM_LEFT, 3},
                                                  {IDC_PM_RIGHT, 4}, {IDC_PM_HEADER, 5}, {IDC_PM_FOOTER, 6}};
        for (auto [id, guide] : edits) {
            Edit(m, id)->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(m->m_wndPreview->GetHighlight(), guide) << id;
        }
        // A control that is not a length edit takes the highlight away again, which is value 0.
        Ctrl<QCheckBox>(m, IDC_PM_CENTER_HORZ)->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(m->m_wndPreview->GetHighlight(), 0);
        s.reject();
    });
}

// Horizontal and vertical placement are separate bits: 1 centred and 2 right, 4 centred and 8
// bottom. Starting from 10, the first click clears 2 and sets 1, giving 9. The second leaves 8, as
// the cleared right alignment does not return. The vertical check then swaps 8 for 4.
TEST_F(PageSetupFixture, CentringClearsTheMatchingAlignment)
{
    info.m_nLayoutAlign = 2 | 8;
    Run([](CPrintPageInfoSetupSheet& s) {
        CPrintMarginsPage* m = s.GetMarginsPage();
        QCheckBox* horz = Ctrl<QCheckBox>(m, IDC_PM_CENTER_HORZ);
        EXPECT_FALSE(horz->isChecked());
        horz->click();
        EXPECT_EQ(m->m_wndPreview->GetAlignment(), 1 | 8);
        horz->click();
        EXPECT_EQ(m->m_wndPreview->GetAlignment(), 8);
        Ctrl<QCheckBox>(m, IDC_PM_CENTER_VERT)->click();
        EXPECT_EQ(m->m_wndPreview->GetAlignment(), 4);
        s.accept();
    });
    EXPECT_EQ(info.m_nLayoutAlign, 4);
}

// The script never calls accept(): the button itself has to store the values, close the sheet as
// OK and post its own id exactly once.
TEST_F(PageSetupFixture, PrintAndPreviewButtonsStoreCloseAndPostTheirCommand)
{
    for (unsigned id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW}) {
        posted.clear();
        const int result = Run([id](CPrintPageInfoSetupSheet& s) {
            Edit(s.GetMarginsPage(), IDC_PM_TOP)->setText(QStringLiteral("3"));
            Ctrl<QPushButton>(s.GetMarginsPage(), id)->click();
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(MeasureTwips(info.m_dwTopMargin), 1700u);  // 3 cm
        EXPECT_EQ(posted, std::vector<unsigned>{id});
    }
}

TEST(PageLayoutPreviewTest, DiagramPictureStandsWhereTheFlagsPutIt)
{
    const QRect page = CPageLayoutPreview::PageRect(QRect(0, 0, 69, 97));  // P = (5, 5) to (64, 92)
    // QRect takes inclusive corners, so the page that ends before 64 and 92 has its last pixel at
    // 63 and 91.
    EXPECT_EQ(page, QRect(QPoint(5, 5), QPoint(63, 91)));
    struct
    {
        int flags;
        QPoint at;
    } const cases[] = {{0, {15, 20}}, {1, {15 + (64 - 38 - 5 - 20) / 2, 20}}, {2, {64 - 38 - 10, 20}},
                       {4, {15, 20 + (92 - 30 - 5 - 30) / 2}}, {8, {15, 92 - 30 - 15}},
                       {5, {15, 33}}, {3, {15, 20}}};
    // With a picture of 38 x 30, flag 1 gives x = 15 + 1 / 2 = 15 in whole numbers, flag 2 gives
    // 64 - 38 - 10 = 16, flag 4 gives y = 20 + 27 / 2 = 33 and flag 8 gives 47. Flags 1 and 2
    // together give 15, not 16: centring wins over right.
    for (const auto& c : cases)
        EXPECT_EQ(CPageLayoutPreview::BitmapPosition(page, 38, 30, c.flags), c.at) << c.flags;
}

TEST(PageLayoutPreviewTest, HighlightedGuideIsDrawnBlack)
{
    CPageLayoutPreview preview;
    // The same size as in the geometry test above, so the page again spans 5 to 64 and 5 to 92.
    // That puts the footer guide at y = 92 - 5 = 87, and x = 30 lies well inside the page.
    preview.resize(69, 97);
    preview.SetHighlight(6);  // footer: the lowest line, at P.bottom - 5
    QImage image(preview.size(), QImage::Format_RGB32);
    preview.render(&image);
    EXPECT_EQ(image.pixelColor(30, 87), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(30, 82), QColor(192, 192, 192));  // bottom margin guide stays grey
    preview.SetHighlight(0);
    preview.render(&image);
    EXPECT_EQ(image.pixelColor(30, 87), QColor(192, 192, 192));
}

// Opens the sheet on its second page, index 1. The previews keep their text in the window title,
// which is where the tests read it.
TEST_F(PageSetupFixture, HeaderFooterPreviewsShowSampleValues)
{
    Run(
        [](CPrintPageInfoSetupSheet& s) {
            CPrintHeaderFooterPage* p = s.GetHeaderFooterPage();
            EXPECT_EQ(p->m_wndFooterPreview->windowTitle(), QStringLiteral("page 1"));
            EXPECT_EQ(p->m_wndHeaderPreview->windowTitle(), QStringLiteral("File <filename>"));
            Edit(p, IDC_HF_HEADER)->setText(QStringLiteral("&n pages"));
            EXPECT_EQ(p->m_wndHeaderPreview->windowTitle(), QStringLiteral("1 pages"));
            s.accept();
        },
        1);
    // The edit's text is stored with its codes; the sample values exist only in the preview.
    EXPECT_EQ(info.m_strHeader, "&n pages");
    EXPECT_EQ(info.m_strFooter, "page &p");
}

TEST_F(PageSetupFixture, FieldCodesGoToTheBandWhoseMenuOpenedLast)
{
    std::vector<unsigned> picks = {0, ID_PAGE_CODE_PAGES};  // header: closed without a choice
    // Stands in for the popup menu and returns the chosen command id, or 0 for a menu closed
    // without a choice. Each opening uses up one pick, so there must be as many picks as menu
    // clicks.
    QN_SetPopupMenuRunner([&](QMenu& menu, QPoint) -> unsigned {
        EXPECT_FALSE(menu.actions().isEmpty());
        const unsigned pick = picks.front();
        picks.erase(picks.begin());
        return pick;
    });
    Run(
        [](CPrintPageInfoSetupSheet& s) {
            CPrintHeaderFooterPage* p = s.GetHeaderFooterPage();
            Edit(p, IDC_HF_FOOTER)->setCursorPosition(0);
            Ctrl<QAbstractButton>(p, IDC_HF_HEADER_CODES)->click();
            Ctrl<QAbstractButton>(p, IDC_HF_FOOTER_CODES)->click();
            // The code is added at the end although the cursor stood at 0. With &p and &N both
            // sampled as 1, "page &p&N" reads "page 11".
            EXPECT_EQ(p->m_wndFooterPreview->windowTitle(), QStringLiteral("page 11"));
            s.accept();
        },
        1);
    EXPECT_TRUE(picks.empty());
    EXPECT_EQ(info.m_strHeader, "File &f");
    EXPECT_EQ(info.m_strFooter, "page &p&N");
}

// Value 3 has both the centre bit and the right bit set, and centre wins on the buttons. As nobody
// touches the header group, 3 must come back as 3 and not be reduced to the 1 that the button
// stands for.
TEST_F(PageSetupFixture, AlignmentButtonsActAsARadioGroup)
{
    info.m_nHeaderAlign = 3;  // shows centred, and is stored back as it was read (& 3)
    info.m_nFooterAlign = 0;
    Run(
        [](CPrintPageInfoSetupSheet& s) {
            CPrintHeaderFooterPage* p = s.GetHeaderFooterPage();
            EXPECT_TRUE(p->m_btnHeaderCenter->m_bChecked);
            EXPECT_FALSE(p->m_btnHeaderLeft->m_bChecked || p->m_btnHeaderRight->m_bChecked);
            EXPECT_TRUE(p->m_btnFooterLeft->m_bChecked);
            // A plain toggle button would come up on this click and leave the group without a
            // choice.
            p->m_btnFooterLeft->click();  // already pressed: nothing changes
            EXPECT_TRUE(p->m_btnFooterLeft->m_bChecked);
            EXPECT_EQ(p->GetFooterAlignment(), 0);
            p->m_btnFooterRight->click();
            EXPECT_TRUE(p->m_btnFooterRight->m_bChecked);
            EXPECT_FALSE(p->m_btnFooterLeft->m_bChecked || p->m_btnFooterCenter->m_bChecked);
            EXPECT_EQ(p->GetFooterAlignment(), 2);
            s.accept();
        },
        1);
    EXPECT_EQ(info.m_nHeaderAlign, 3);
    EXPECT_EQ(info.m_nFooterAlign, 2);
}

// The page setup stores the height in points, but the font picker works in screen pixels, so every
// visit converts there and back. Three rounds show that rounding does not make the size creep.
TEST_F(PageSetupFixture, FontSizeKeepsItsPointsOverRepeatedDialogs)
{
    int calls = 0;
    CPrintHeaderFooterPage::SetFontPicker([&](LOGFONT& lf, QWidget*) {
        ++calls;
        // At 96 dots per inch, 12 points are 12 * 96 / 72 = 16 pixels, passed as -16 because a
        // negative LOGFONT height means character height. The sheet must turn this back into 12.
        if (calls == 1)
            lf.lfHeight = -QN_MulDiv(12, CHeaderFooterPreview::ScreenDpiY(), 72);  // the user picks 12 points
        return true;  // later: OK with what was shown
    });
    for (int round = 0; round < 3; ++round) {
        Run(
            [](CPrintPageInfoSetupSheet& s) {
                s.GetHeaderFooterPage()->m_btnHeaderFont->click();
                s.accept();
            },
            1);
        EXPECT_EQ(std::abs(info.m_lfHeader.lfHeight), 12) << round;
    }
    EXPECT_EQ(calls, 3);
    // The header's picker must not touch the footer font, which started as a copy of the header's.
    EXPECT_EQ(std::abs(info.m_lfFooter.lfHeight), 10);
}

// The scale never exceeds 1 in these cases: heights of 32 and 48 both draw at full size, and 14 at
// half. A height of 0 must give a usable scale as well.
TEST(HeaderFooterPreviewTest, ScaleOfTheSketch)
{
    EXPECT_DOUBLE_EQ(CHeaderFooterPreview::ScaleFor(-32), 1.0);
    EXPECT_DOUBLE_EQ(CHeaderFooterPreview::ScaleFor(-48), 1.0);
    EXPECT_DOUBLE_EQ(CHeaderFooterPreview::ScaleFor(-14), 0.5);
    EXPECT_DOUBLE_EQ(CHeaderFooterPreview::ScaleFor(0), 1.0);  // a font without a height
    // Painting with a font of height 0 draws the page edge and white paper.
    CHeaderFooterPreview preview(true);
    LOGFONT lf{};
    preview.SetLogFont(lf);
    preview.setWindowTitle(QStringLiteral("x"));
    preview.resize(246, 32);
    QImage image(preview.size(), QImage::Format_RGB32);
    preview.render(&image);
    EXPECT_EQ(image.pixelColor(0, 10), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(120, 25), QColor(Qt::white));
}

TEST_F(PageSetupFixture, PageSetupCommandRunsTheSheetOnTheDocumentsPageSetup)
{
    // The real user interface object, called directly in place of the fixture's fake one. It
    // builds the sheet itself, so Run cannot be used and the test installs its own runner.
    CQtUserInterface qtUi;
    QString caption;
    CDialog::SetModalRunner([&](CDialog& d) -> int {
        auto* sheet = dynamic_cast<CPrintPageInfoSetupSheet*>(&d);
        if (!sheet)
            return IDCANCEL;
        caption = sheet->windowTitle();
        EXPECT_EQ(sheet->GetPageCount(), 2);
        Edit(sheet->GetMarginsPage(), IDC_PM_LEFT)->setText(QStringLiteral("3"));
        sheet->accept();
        // The sheet is never shown here; accept() sets the result all the same.
        return sheet->result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    EXPECT_TRUE(qtUi.EditPageSetup(info));
    EXPECT_EQ(caption, QStringLiteral("Page Setup"));
    EXPECT_EQ(MeasureTwips(info.m_dwLeftMargin), 1700u);
}

TEST(HeaderFooterPreview, DrawsTheAlignmentPrintingUses)
{
    // Stored values as printing reads them: bit 0 centred, else bit 1 right, else left.
    auto picture = [](int alignment) {
        CHeaderFooterPreview preview(true);
        preview.resize(240, 30);
        preview.setWindowTitle(QStringLiteral("page 1"));
        preview.m_nAlignment = alignment;
        return preview.grab().toImage();
    };
    const QImage left = picture(0), centred = picture(1), right = picture(2);
    EXPECT_NE(left, centred);
    EXPECT_NE(centred, right);
    // Only the two low bits count: 3 and 7 have bit 0 and are centred, 6 is binary 110 and goes
    // right, 4 has neither bit and stays left.
    EXPECT_EQ(picture(3), centred);
    EXPECT_EQ(picture(7), centred);
    EXPECT_EQ(picture(6), right);
    EXPECT_EQ(picture(4), left);
}
