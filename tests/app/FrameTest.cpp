// The main frame's placement, the status bar (clock, level and position, progress), the font
// dialog and the About box, and a picture of the main window.
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include "AppFixture.h"
#include "support/WidgetLooks.h"
#include "app/CAboutDialog.h"
#include "app/CMainStatusBar.h"
#include "app/CPlaceholderView.h"
#include "framework/QN_FontDialog.h"
#include "dialogs/CFindDialog.h"
#include "app/CFindMiniFrame.h"
#include "framework/DialogControls.h"
#include "framework/CToolBar.h"
#include "model/QN_FieldCodes.h"
#include "model/QN_Hint.h"
#include "resources/QN_ResourceIds.h"

// The text holds left, top, right and bottom in that order. Fewer than four numbers, words, an
// empty text and a number too large for an int are refused.
TEST(FramePlacement, TheStoredRectangleReadsBackWhateverItsCoordinates)
{
    struct Case
    {
        const char* text;
        bool ok;
        CRect rect;
    };
    const Case cases[] = {
        {"0010 0010 0800 0600", true, {10, 10, 800, 600}},
        {"-008 -008 1928 1208", true, {-8, -8, 1928, 1208}},
        // A window on a monitor left of the first one: wider than the fixed places.
        {"-1920 0000 -0100 1000", true, {-1920, 0, -100, 1000}},
        {"10000 20 12000 900", true, {10000, 20, 12000, 900}},
        {"10 10 800", false, {}},
        {"", false, {}},
        {"a b c d", false, {}},
        {"99999999999 0 1 1", false, {}},
    };
    for (const Case& c : cases) {
        CRect r;
        EXPECT_EQ(CMainFrame::ParseFramePos(c.text, &r), c.ok) << c.text;
        // A refused text has no rectangle to compare, so those rows check only the return value.
        if (c.ok) {
            EXPECT_EQ(r, c.rect) << c.text;
        }
    }
    // The minus sign counts as one of the four places: -8 becomes "-008", while -1920 takes five.
    // The parser therefore can't cut the text at fixed columns, which the round trip below also
    // covers.
    EXPECT_EQ(CMainFrame::FormatFramePos(CRect(-8, 10, 800, 600)), "-008 0010 0800 0600");
    CRect back;
    ASSERT_TRUE(CMainFrame::ParseFramePos(CMainFrame::FormatFramePos(CRect(-1920, -8, 0, 1200)), &back));
    EXPECT_EQ(back, CRect(-1920, -8, 0, 1200));
}

// A stored rectangle from a larger screen (or the default at scale 2) opens within this one.
TEST_F(AppFixture, AStoredPlacementLargerThanTheScreenOpensWithinIt)
{
    // The rectangle is 2900 by 1900 pixels, and it must be in the settings before Start, which
    // places the window from them.
    WriteSettings("[Layout]\nMDIFramePos=0100 0050 3000 2000\n");
    ASSERT_TRUE(Start());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect shown = Frame()->geometry();
    EXPECT_TRUE(available.contains(shown)) << shown.width() << "x" << shown.height();
    // A window shrunk to almost nothing would also lie within the screen, so more than half of the
    // free height is asked for.
    EXPECT_GT(shown.height(), available.height() / 2);
}

// Three stages: the default placement, what a close while maximised stores, and then a row of
// stored settings, each read by a new application object.
TEST_F(AppFixture, PlacementIsRestoredAndSavedWithItsShowState)
{
    // No stored placement: normal, from (10, 10) to (800, 600): the frame's corner and the
    // window's size. The test's screen is 800 pixels wide, so the window moves left until its
    // frame fits.
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_pApp->m_nCmdShow, SW_SHOWNORMAL);
    const QRect frame = Frame()->frameGeometry();
    // The stored numbers are corners, so the size is 800 - 10 by 600 - 10. From x = 10 those 790
    // pixels end exactly at the screen's edge at 800; the borders alone push the frame beyond it,
    // which is why its left must come out below 10.
    EXPECT_EQ(Frame()->size(), QSize(790, 590));
    EXPECT_EQ(frame.top(), 10);
    EXPECT_LE(frame.right(), QGuiApplication::primaryScreen()->availableGeometry().right());
    EXPECT_LT(frame.left(), 10);
    // How far the window moved depends on the width of its borders, so the expected rectangle
    // starts from the measured left edge.
    const CRect normal(frame.left(), 10, frame.left() + 790, 600);
    // Closing while maximised keeps the restored rectangle and the flag.
    Frame()->showMaximized();
    // The change of window state must have been handled before the placement is read.
    QCoreApplication::processEvents();
    CFramePlacement p = Frame()->GetPlacement();
    EXPECT_TRUE(p.bMaximized);
    EXPECT_FALSE(p.bIconic);
    EXPECT_EQ(p.rcNormal, normal);
    // Exit comes before ReadSettings, since the placement is written when the program ends.
    Exit();
    auto stored = ReadSettings();
    EXPECT_EQ(stored->GetProfileString("Layout", "MDIFramePos"), CMainFrame::FormatFramePos(normal));
    // The default of -1 tells an entry that was never written from a stored 0.
    EXPECT_EQ(stored->GetProfileInt("Layout", "MDIFrameIsMaximazed", -1), 1);
    EXPECT_EQ(stored->GetProfileInt("Layout", "MDIFrameIsIconic", -1), 0);

    struct Case
    {
        const char* pos;
        int iconic, maximized;
        int show;
        CRect normal;
    };
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Iconic wins over maximised: with both set the window starts as SW_SHOWMINNOACTIVE. The last
    // row expects the default rectangle in place of the stored one.
    const Case cases[] = {
        {"0020 0030 0500 0400", 0, 1, SW_SHOWMAXIMIZED, {20, 30, 500, 400}},
        {"0020 0030 0500 0400", 1, 1, SW_SHOWMINNOACTIVE, {20, 30, 500, 400}},  // restores to maximised
        {"0020 0030 0500 0400", 7, 0, SW_SHOWMINNOACTIVE, {20, 30, 500, 400}},  // any non-zero is set
        // A rectangle on no screen (a monitor that is gone) is not used.
        {"-9000 -9000 -8000 -8000", 0, 0, SW_SHOWNORMAL, {10, 10, 800, 600}},
    };
    for (const Case& c : cases) {
        WriteSettings(std::string("[Layout]\nMDIFramePos=") + c.pos + "\nMDIFrameIsIconic=" + std::to_string(c.iconic) +
                      "\nMDIFrameIsMaximazed=" + std::to_string(c.maximized) + "\n");
        // The old object is destroyed first. Assigning the result of make_unique directly would
        // build the new application while the old one is still alive.
        m_pApp.reset();
        m_pApp = std::make_unique<CQuarnelApp>();
        m_pApp->m_bRegisterShellTypes = false;
        ASSERT_TRUE(Start());
        EXPECT_EQ(m_pApp->m_nCmdShow, c.show) << c.pos;
        // This compares the rectangle as it is loaded, before any move or shrinking that fits the
        // shown window to the screen.
        CFramePlacement loaded = CMainFrame::LoadPlacement();
        EXPECT_EQ(loaded.rcNormal, c.normal) << c.pos << " on a screen of " << screen.width();
        Exit();
    }
}

// The expected texts are the same under every system locale, so the formats are checked with fixed
// dates.
TEST(StatusBar, ClockShowsTheTimeOrTheDateInFixedForms)
{
    QN_DateTime t{1999, 7, 31, 15, 45, 7};
    EXPECT_EQ(CMainStatusBar::FormatClock("%I:%M %p", t), "03:45 PM");
    EXPECT_EQ(CMainStatusBar::FormatClock("%m/%d/%y", t), "07/31/99");
    // Hour 0 and hour 12 both show as 12 on a twelve-hour clock and differ only in AM and PM; a
    // plain remainder by 12 would print 00.
    EXPECT_EQ(CMainStatusBar::FormatClock("%I:%M %p", {2000, 1, 1, 0, 5, 0}), "12:05 AM");
    EXPECT_EQ(CMainStatusBar::FormatClock("%I:%M %p", {2000, 1, 1, 12, 0, 0}), "12:00 PM");
    // %% gives a single percent sign, and a letter the formatter does not know stays in the text
    // together with its percent sign.
    EXPECT_EQ(CMainStatusBar::FormatClock("%H:%M:%S %% %q", t), "15:45:07 % %q");
}

TEST_F(AppFixture, StatusBarPanesClockClickAndProgress)
{
    // The clock stands still at 15:45, so the pane's text is known. The former clock is kept and
    // put back at the end, because the setting outlives this test's windows.
    QN_Clock previous = QN_SetClock([] { return QN_DateTime{1999, 7, 31, 15, 45, 0}; });
    ASSERT_TRUE(Start());
    Frame()->resize(900, 600);
    QCoreApplication::processEvents();
    CMainStatusBar* bar = m_pApp->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetCount(), 6);
    EXPECT_EQ(bar->GetItemID(5), unsigned(ID_INDICATOR_CLOCK));
    EXPECT_EQ(bar->GetPaneText(0), QStringLiteral("For Help, press F1"));
    // The tick is called directly, so the test does not wait for a real timer.
    bar->OnTimer();
    EXPECT_EQ(bar->GetPaneText(5), QStringLiteral("03:45 PM"));

    // A click elsewhere changes nothing; a click on the clock shows the date at the next tick.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->GetItemRect(1).center());
    bar->OnTimer();
    EXPECT_EQ(bar->GetPaneText(5), QStringLiteral("03:45 PM"));
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->GetItemRect(5).center());
    // The click only switches the form. The pane still shows the time here, and the tick that
    // follows writes the date.
    EXPECT_EQ(bar->GetPaneText(5), QStringLiteral("03:45 PM"));
    bar->OnTimer();
    EXPECT_EQ(bar->GetPaneText(5), QStringLiteral("07/31/99"));

    bar->SetLevelPositionText(3, 120);
    EXPECT_EQ(bar->GetPaneText(1), QStringLiteral("Level : 3  Position : 120"));

    // The progress bar: hidden except during the operation, 0-50 after the caption.
    QProgressBar* progress = bar->GetProgressCtrl();
    EXPECT_FALSE(progress->isVisible());
    bar->BeginProgress(IDS_PROGRESS_IMPORT_STRATA);
    EXPECT_EQ(bar->GetPaneText(0), QStringLiteral("Importing strata:"));
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->minimum(), 0);
    EXPECT_EQ(progress->maximum(), 50);
    EXPECT_EQ(progress->width(), 150);
    // The bar has to start more than 5 pixels into the pane, which leaves room for the caption at
    // its left.
    EXPECT_GT(progress->x(), bar->GetItemRect(0).left() + 5);
    bar->SetProgressPos(25);
    EXPECT_EQ(progress->value(), 25);
    // 80 lies beyond the maximum of 50. QProgressBar ignores a value out of its range and would
    // stay at 25, so the status bar has to limit the number itself to reach 50.
    bar->SetProgressPos(80);
    EXPECT_EQ(progress->value(), 50);
    bar->EndProgress();
    EXPECT_FALSE(progress->isVisible());
    // The message pane ends up empty; the "For Help" text does not come back by itself.
    EXPECT_EQ(bar->GetPaneText(0), QString());
    QN_SetClock(previous);
}

// The command runs twice, first with a runner that picks a new font and then with one that
// cancels. The view counts the updates and keeps the last hint, which shows whether the views were
// told.
TEST_F(AppFixture, SetFontTakesFaceAndStyleKeepsTheSizeAndTellsEveryView)
{
    ASSERT_TRUE(Start());
    auto* view = new CPlaceholderView;  // records what reaches the document's views
    Docs().front()->AddView(view);
    // A height set by hand makes it visible later that the dialog left it alone.
    m_pApp->m_lfFont.lfHeight = -14;
    QStringList offered;
    // The runner stands in for the modal loop: it gets the dialog, works it as a user would, and
    // returns the result code. Without it the command would wait for input.
    CDialog::SetModalRunner([&](CDialog& dialog) {
        auto* font = qobject_cast<QN_FontDialog*>(&dialog);
        EXPECT_NE(font, nullptr);
        // An ASSERT would return without a value, which a lambda returning int can't do, so the
        // unexpected dialog is cancelled by hand.
        if (!font)
            return int(IDCANCEL);
        EXPECT_EQ(font->GetFaceName(), QStringLiteral("Liberation Sans"));  // starts at the font ("Arial")
        font->SelectFace(QStringLiteral("Liberation Serif"));
        // The styles are read after SelectFace, so they are those of Liberation Serif.
        offered = font->GetStyles();
        EXPECT_TRUE(font->SelectStyle(QStringLiteral("Bold")));
        font->SetUnderline(true);
        font->accept();
        return int(IDOK);
    });
    Frame()->ExecuteCommand(ID_VIEW_SET_FONT);
    // The runner holds references to locals of this test and must not stay installed after it.
    CDialog::SetModalRunner(nullptr);
    EXPECT_TRUE(offered.contains(QStringLiteral("Bold")));
    EXPECT_EQ(LogFontFaceName(m_pApp->m_lfFont), "Liberation Serif");
    EXPECT_EQ(m_pApp->m_lfFont.lfWeight, 700);
    EXPECT_EQ(m_pApp->m_lfFont.lfUnderline, 1);
    EXPECT_EQ(m_pApp->m_lfFont.lfHeight, -14);  // the size stays
    EXPECT_EQ(view->m_nLastHintFlags, QN_HINT_FONT);

    // Cancel changes nothing.
    LOGFONT before = m_pApp->m_lfFont;
    int updates = view->m_nUpdateCount;
    CDialog::SetModalRunner([](CDialog&) { return int(IDCANCEL); });
    Frame()->ExecuteCommand(ID_VIEW_SET_FONT);
    CDialog::SetModalRunner(nullptr);
    // Comparing the bytes covers every field at once, the face name's buffer included.
    EXPECT_EQ(std::memcmp(&before, &m_pApp->m_lfFont, sizeof before), 0);
    EXPECT_EQ(view->m_nUpdateCount, updates);
    delete view;
}

// What the dialog shows can differ from what it was given, and accept must not write the shown
// values back. A weight of 0 appears as Regular and stays 0; "Arial" appears as Liberation Sans
// and stays "Arial".
TEST(FontDialog, OpensAtTheCurrentFontAndOkWithoutAChangeChangesNothing)
{
    struct Case
    {
        const char* face;
        int weight;
        int italic;
        const char* shownFace;
        const char* style;
    };
    const Case cases[] = {
        {"Arial", 400, 0, "Liberation Sans", "Regular"},  // the stand-in's name is only shown
        {"Arial", 0, 0, "Liberation Sans", "Regular"},    // weight 0 is normal
        {"Arial", 700, 1, "Liberation Sans", "Bold Italic"},
        {"Liberation Serif", 700, 0, "Liberation Serif", "Bold"},
        {"DejaVu Sans", 400, 0, "DejaVu Sans", "Book"},
        {"DejaVu Sans", 400, 1, "DejaVu Sans", "Oblique"},
    };
    for (const Case& c : cases) {
        // Zeroing the whole structure gives the bytes behind the face name a known value for the
        // comparison below.
        LOGFONT lf{};
        SetLogFontFaceName(lf, c.face);
        lf.lfHeight = -10;
        lf.lfWeight = c.weight;
        lf.lfItalic = static_cast<uint8_t>(c.italic);
        const LOGFONT before = lf;
        QN_FontDialog dialog(&lf, CF_EFFECTS | CF_SCREENFONTS | CF_SCALABLEONLY);
        // The dialog is never shown here, so its contents are set up explicitly before they are
        // read.
        dialog.EnsureInitialized();
        EXPECT_EQ(dialog.GetFaceName(), QString::fromLatin1(c.shownFace)) << c.face;
        EXPECT_EQ(dialog.GetStyleName(), QString::fromLatin1(c.style)) << c.face << " " << c.weight;
        dialog.accept();
        EXPECT_EQ(std::memcmp(&before, &lf, sizeof lf), 0) << c.face << " " << c.weight;
    }
    // Changing only the style keeps the face the user had.
    LOGFONT lf{};
    SetLogFontFaceName(lf, "Arial");
    lf.lfWeight = 400;
    QN_FontDialog dialog(&lf, CF_EFFECTS | CF_SCREENFONTS | CF_SCALABLEONLY);
    ASSERT_TRUE(dialog.SelectStyle(QStringLiteral("Bold")));
    dialog.accept();
    // Only the weight goes from 400 to 700. The face stays the one passed in, not the Liberation
    // Sans on display.
    EXPECT_EQ(LogFontFaceName(lf), "Arial");
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(QN_FontStyles(QStringLiteral("Liberation Sans")),
              (QStringList{"Regular", "Italic", "Bold", "Bold Italic"}));
}

// QN_TakeChosenFont gets the chosen font and the one the chooser started with, and carries over
// only what differs between them. That keeps a substituted face from replacing the user's own.
TEST(FontDialog, APlatformChoosersResultKeepsWhatWasNotChanged)
{
    LOGFONT lf{};
    SetLogFontFaceName(lf, "Arial");
    lf.lfHeight = -13;
    lf.lfWeight = 400;
    const QFont start = QN_ChooserStartFont(lf);
    EXPECT_EQ(start.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(start.styleName(), QStringLiteral("Regular"));
    EXPECT_EQ(start.weight(), QFont::Normal);
    EXPECT_FALSE(start.italic());
    // Only the size chosen: face and style stay the band's own.
    QFont sized = start;
    sized.setPointSize(14);
    LOGFONT out = lf;
    // The two fonts differ in size alone, so face and weight stay, and even the 14 points chosen
    // do not touch the height of -13.
    QN_TakeChosenFont(sized, start, out);
    EXPECT_EQ(LogFontFaceName(out), "Arial");
    EXPECT_EQ(out.lfWeight, 400);
    EXPECT_EQ(out.lfHeight, -13);  // the height is the caller's
    // Another face and style are taken.
    QFont other = QFontDatabase::font(QStringLiteral("Liberation Serif"), QStringLiteral("Bold Italic"), 12);
    other.setUnderline(true);
    // Here family, style and underline all differ from the start font, so each of them reaches the
    // result.
    QN_TakeChosenFont(other, start, out);
    EXPECT_EQ(LogFontFaceName(out), "Liberation Serif");
    EXPECT_EQ(out.lfWeight, 700);
    EXPECT_EQ(out.lfItalic, 1);
    EXPECT_EQ(out.lfUnderline, 1);
}

TEST_F(AppFixture, TheFindWindowOpensActivatedAndEscapeClosesIt)
{
    ASSERT_TRUE(Start());
    // The main frame makes its Find window through this pointer, so it must be set before the
    // command runs.
    CMainFrame::s_createFindWindow = &CFindMiniFrame::CreateFor;
    Frame()->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    for (int round = 0; round < 2; ++round) {  // the first Find and a later one
        Frame()->ExecuteCommand(ID_LAYOUT_FIND);
        auto* find = qobject_cast<CFindMiniFrame*>(Frame()->GetFindWindow());
        ASSERT_NE(find, nullptr);
        // A tool window counts as active with its parent: wait for the activation itself.
        for (int i = 0; i < 100 && QApplication::activeWindow() != find; ++i)
            QTest::qWait(5);
        // The wait above gives up after 100 rounds of 5 ms, about half a second, so a window that
        // never becomes active fails here and does not hang the test.
        EXPECT_EQ(QApplication::activeWindow(), find) << round;
        QWidget* focus = QApplication::focusWidget();
        // The test sets no focus itself: opening the window has to put the keyboard into this
        // field, in the second round as well.
        EXPECT_EQ(focus, GetDlgItem(find->GetDialog(), IDC_FIND_FROM)) << round;
        ASSERT_NE(focus, nullptr);
        // Text is typed first, so that Escape has to close the window from a field that is in use.
        QTest::keyClicks(focus, QStringLiteral("Pit"));
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(find->isVisible()) << round;
        EXPECT_EQ(Frame()->GetFindWindow(), find);  // hidden, not gone
        // The main window gets the keyboard back, as the window manager gives it.
        Frame()->activateWindow();
        // The next round must start from an active main window, or the Find window's activation
        // would prove nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    }
}

TEST_F(AppFixture, SetColorsCopiesTheDialogsColoursAndRepaints)
{
    ASSERT_TRUE(Start());
    auto* view = new CPlaceholderView;
    Docs().front()->AddView(view);
    const auto previous = CQuarnelApp::s_runColorsDialog;
    // This replaces the colours dialog by a function that changes one entry and returns true, as
    // OK would. The command then has to copy the array into the application.
    CQuarnelApp::s_runColorsDialog = [](QWidget*, std::array<COLORREF, CQuarnelApp::ColorCount>& colors) {
        colors[2] = RGB(255, 0, 0);
        return true;
    };
    Frame()->ExecuteCommand(ID_VIEW_SET_COLORS);
    // The hook is shared by all tests and is put back before the checks.
    CQuarnelApp::s_runColorsDialog = previous;
    EXPECT_EQ(m_pApp->m_aColors[2], RGB(255, 0, 0));
    // Equality asks for exactly these two flags, with no other hint added.
    EXPECT_EQ(view->m_nLastHintFlags, QN_HINT_COLORS | QN_HINT_REPAINT);
    EXPECT_GE(m_ui.m_nWaitCount, 1);
    // A depth of 0 means that each wait that was begun has also been ended.
    EXPECT_EQ(m_ui.m_nWaitDepth, 0);
    delete view;
}

TEST_F(AppFixture, AboutBoxClosesWithOkOrEscapeAndChangesNothing)
{
    ASSERT_TRUE(Start());
    // Each key gets a dialog of its own, since the first one is closed by the time the second key
    // is tried.
    for (bool escape : {false, true}) {
        CAboutDialog about(Frame());
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        EXPECT_TRUE(about.windowTitle().contains(QStringLiteral("Quarnel")));
        if (escape)
            QTest::keyClick(&about, Qt::Key_Escape);
        else
            QTest::keyClick(&about, Qt::Key_Return);
        EXPECT_FALSE(about.isVisible());
        EXPECT_EQ(about.result(), escape ? QDialog::Rejected : QDialog::Accepted);
    }
    // There is still just the one document from the start, and it is unmodified, whichever key
    // closed the box.
    EXPECT_EQ(Docs().size(), 1u);
    EXPECT_FALSE(Docs().front()->GetDocument()->IsModified());
}

TEST_F(AppFixture, ScreenshotOfTheMainWindow)
{
    ASSERT_TRUE(Start());
    Frame()->resize(900, 640);
    QApplication::processEvents();
    // Without an active diagram window the picture is taken as it is; the count at the end would
    // then show the lack.
    if (CMDIChildWnd* child = Frame()->MDIGetActive()) {
        QSize area = Frame()->GetMdiArea()->viewport()->size();
        // From (8, 8) this leaves 52 pixels free at the right and 32 below, so the window's whole
        // frame is in the picture.
        child->setGeometry(8, 8, area.width() - 60, area.height() - 40);
    }
    m_pApp->GetStatusBar()->SetLevelPositionText(0, 0);
    QApplication::processEvents();
    // Written only into the screenshot folder, when one is asked for.
    widget_looks::SaveScreenshot(Frame(), QStringLiteral("main-window-with-diagram"));
    // The picture holds the menu bar, the toolbar, the status bar and the diagram window.
    EXPECT_TRUE(Frame()->menuBar()->isVisible());
    EXPECT_TRUE(m_pApp->GetMainFrame()->GetToolBar()->isVisible());
    EXPECT_TRUE(m_pApp->GetStatusBar()->isVisible());
    EXPECT_EQ(Frame()->GetChildFrames().size(), 1u);
}

namespace {

// Three quarters of the MDI area's client, each way.
QSize ThreeQuarters(CMainFrame* frame)
{
    const QSize area = frame->GetMdiArea()->viewport()->size();
    // Multiplying before dividing loses less to rounding: 803 gives 2409 / 4 = 602, while 803 / 4
    // * 3 would give 600.
    return QSize(area.width() * 3 / 4, area.height() * 3 / 4);
}

}  // namespace

TEST_F(AppFixture, NewDiagramWindowsTakeThreeQuartersOfTheClientAreaWhateverItsSize)
{
    // Started maximised on a large screen: the first window follows the shown client area.
    WriteSettings("[Layout]\nMDIFramePos=0010 0010 0800 0600\nMDIFrameIsMaximazed=1\n");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
    // The child window gets its size from the area as finally laid out, so pending events are
    // handled before measuring.
    QApplication::processEvents();
    ASSERT_EQ(Frame()->GetChildFrames().size(), 1u);
    EXPECT_EQ(Frame()->GetChildFrames()[0]->size(), ThreeQuarters(Frame()));
    // A large normal window.
    Frame()->showNormal();
    Frame()->setGeometry(20, 20, 1600, 1000);
    QApplication::processEvents();
    Frame()->ExecuteCommand(ID_FILE_NEW);
    QApplication::processEvents();
    const std::vector<CMDIChildWnd*> frames = Frame()->GetChildFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1]->size(), ThreeQuarters(Frame()));
    // Three quarters of the 1600 pixels is about 1200, while the 800 pixel window could give 600
    // at most. More than 1000 therefore proves that the new size was used.
    EXPECT_GT(frames[1]->width(), 1000);
}

TEST_F(AppFixture, CascadeKeepsAUsableSizeAndTheWindowMenuListsTheWindows)
{
    ASSERT_TRUE(Start());
    Frame()->setGeometry(20, 20, 1200, 900);
    Frame()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
    Frame()->ExecuteCommand(ID_FILE_NEW);
    Frame()->ExecuteCommand(ID_FILE_NEW);
    QApplication::processEvents();
    std::vector<CMDIChildWnd*> frames = Frame()->GetChildFrames();
    ASSERT_EQ(frames.size(), 3u);
    // One window is made far too small, so that Cascade has to set a new size and can't just keep
    // the old one.
    frames[0]->resize(150, 100);
    Frame()->ExecuteCommand(ID_WINDOW_CASCADE);
    QApplication::processEvents();
    // Starting at -1 lets the first window lie at (0, 0) and still pass the strict comparison;
    // each later one must be further right and further down.
    QPoint previous(-1, -1);
    for (CMDIChildWnd* f : frames) {
        EXPECT_EQ(f->size(), ThreeQuarters(Frame()));
        EXPECT_GT(f->pos().x(), previous.x());
        EXPECT_GT(f->pos().y(), previous.y());
        previous = f->pos();
    }
    EXPECT_EQ(Frame()->MDIGetActive(), frames[2]);  // the active one stays in front
    // Arranged by the user, the start-up window among them: the windows keep their places when
    // the main window changes size.
    std::vector<QRect> cascaded;
    for (CMDIChildWnd* f : frames)
        cascaded.push_back(f->geometry());
    // The main window grows from 1200 by 900. Windows still tied to three quarters of the area
    // would be resized with it.
    Frame()->resize(1500, 1000);
    QApplication::processEvents();
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i]->geometry(), cascaded[i]) << "window " << i;

    // The Window menu: its commands, then one checked entry per window, the active one checked.
    QMenu* window = nullptr;
    for (QAction* a : Frame()->menuBar()->actions())
        if (a->menu() && a->text() == QStringLiteral("&Window"))
            window = a->menu();
    ASSERT_NE(window, nullptr);
    // The signal is sent by hand, so the menu brings its window list up to date without being
    // opened on the screen.
    emit window->aboutToShow();
    QStringList listed;
    QAction* checked = nullptr;
    // Window entries are recognised as checkable actions without data. Other actions of the menu
    // are passed over, so the list below must match exactly.
    for (QAction* a : window->actions())
        if (a->isCheckable() && a->data().isNull()) {
            listed << a->text();
            if (a->isChecked())
                checked = a;
        }
    ASSERT_EQ(listed, (QStringList{"&1 Quarn1", "&2 Quarn2", "&3 Quarn3"}));
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->text(), QStringLiteral("&3 Quarn3"));
    for (QAction* a : window->actions())
        if (a->text() == QStringLiteral("&1 Quarn1"))
            a->trigger();
    EXPECT_EQ(Frame()->MDIGetActive(), frames[0]);

    // Ctrl+F6 and Ctrl+Shift+F6 step through the windows.
    QTest::keyClick(Frame(), Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(Frame()->MDIGetActive(), frames[1]);
    QTest::keyClick(Frame(), Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Frame()->MDIGetActive(), frames[0]);
    QTest::keyClick(Frame(), Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Frame()->MDIGetActive(), frames[2]);  // round from the first to the last
}

// Qt adds a maximised subwindow's title to the main window's in brackets, which would name the
// diagram twice. The title has to be the same in both states.
TEST_F(AppFixture, TheMainTitleWithAMaximisedWindowNamesTheDiagramOnce)
{
    ASSERT_TRUE(Start());
    Frame()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
    CMDIChildWnd* child = Frame()->GetChildFrames().front();
    child->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Quarnel - Quarn1"));
    child->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Quarnel - Quarn1"));
    // The diagram window's own title carries the name alone, without the program's.
    EXPECT_EQ(child->windowTitle(), QStringLiteral("Quarn1"));
    child->showMaximized();
    Frame()->ExecuteCommand(ID_FILE_NEW);  // a new window comes up maximised too
    QApplication::processEvents();
    // The main title follows the window that is now active, so the new diagram's name replaces the
    // first one's.
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Quarnel - Quarn2"));
}
