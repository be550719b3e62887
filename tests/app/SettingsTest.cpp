// The application's settings: read at start-up with their defaults and corrections, written at
// exit, and the C locale of the program whatever the user's language.
#include <QGuiApplication>
#include <QPalette>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>

#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "AppFixture.h"
#include "app/CMainStatusBar.h"
#include "framework/CDialog.h"
#include "app/CQtUserInterface.h"
#include "framework/CView.h"
#include "framework/DialogControls.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_Error.h"
#include "printing/qt/CPrintMarginsPage.h"
#include "printing/qt/CPrintPageInfoSetupSheet.h"
#include "resources/QN_ResourceIds.h"
#include "settings/CDiagramPropertiesSetupSheet.h"
#include "settings/CRelationPropsPage.h"

// Most of these tests drive a whole run of the program through AppFixture: WriteSettings puts a
// settings file in place, Start loads it, Exit writes it back, and ReadSettings opens the result
// for Value to look up. The write has to come before Start and the read after Exit, or the test
// looks at the wrong state. Sheets that would block in a modal loop go through RunSheet, which
// hands the shown dialog to a script. The range test loads settings without Start, and the colour
// test needs no fixture because it calls the conversions directly.
extern bool g_bGermanLocale;

namespace {

std::string Value(QN_Profile& p, const char* section, const char* entry)
{
    // The fallback text keeps a missing entry apart from one stored with an empty value.
    return p.GetProfileString(section, entry, "<absent>");
}

// Runs Layout > Settings or File > Page Setup of the document through the program's own sheets,
// with the script in place of the sheet's modal loop.
void RunSheet(const std::function<void()>& command, const std::function<void(QDialog&)>& script)
{
    // qtUi lives on this stack frame, so the previous interface must be put back before the
    // function returns; otherwise QN_SetUI would leave a dangling pointer behind.
    CQtUserInterface qtUi;
    QN_UserInterface* previous = QN_SetUI(&qtUi);
    // The runner stands in for the modal loop: the dialog is shown without blocking, so the script
    // runs with real windows and geometry and has to finish with accept() or reject(). The
    // dialog's result is then translated into the IDOK or IDCANCEL that the calling command
    // expects.
    CDialog::SetModalRunner([&](CDialog& d) -> int {
        d.show();
        script(d);
        QApplication::processEvents();
        int result = d.result() == QDialog::Accepted ? IDOK : IDCANCEL;
        d.hide();
        return result;
    });
    command();
    // The runner holds references to this call's script, so it must not stay installed after the
    // command.
    CDialog::SetModalRunner(nullptr);
    QN_SetUI(previous);
}

}  // namespace

// The Info dialog, the Diagram settings sheet and the Page Setup sheet belong to the main
// window: the window manager keeps them above it, and they open centred over it.
TEST_F(AppFixture, TheCoresDialogsOpenOverTheMainWindow)
{
    ASSERT_TRUE(Start());
    Frame()->setGeometry(40, 30, 600, 480);
    Frame()->show();
    auto* doc = DynamicDowncast<CQuarnelDoc>(Docs().front()->GetDocument());
    ASSERT_NE(doc, nullptr);
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"Info", [doc] {
             // An error with one message line is set first, so that ReportError has something to
             // show.
             auto* error = new QN_Error(QN_ERR_IMPORT, 40013u);
             error->m_pMessages = std::make_unique<std::list<std::string>>(std::list<std::string>{"a line"});
             doc->SetError(error);
             doc->ReportError(true);
         }},
        {"Diagram settings", [doc] { doc->OnLayoutSettings(); }},
        {"Page Setup", [doc] { doc->OnFilePageSetup(); }},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        // The checks sit inside the script. Without this flag, a command that opened no dialog
        // would skip them all and still pass.
        bool ran = false;
        RunSheet(command, [&](QDialog& d) {
            ran = true;
            EXPECT_EQ(d.parentWidget(), Frame());
            // A failed ASSERT leaves only the script, not the test. The remaining commands are
            // still tried.
            ASSERT_NE(d.windowHandle(), nullptr);
            EXPECT_EQ(d.windowHandle()->transientParent(), Frame()->windowHandle());
            const QPoint offset = d.frameGeometry().center() - Frame()->frameGeometry().center();
            // The distance is |dx| + |dy|, so an offset of (2,-2) passes and (3,2) fails. The
            // slack allows for centres rounded to whole pixels and small placement differences.
            EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
            d.reject();
        });
        EXPECT_TRUE(ran);
    }
}

TEST_F(AppFixture, OkInTheSettingsOrPageSetupSheetMarksTheDiagramModifiedWhenAValueChanged)
{
    ASSERT_TRUE(Start());
    auto* doc = DynamicDowncast<CQuarnelDoc>(Docs().front()->GetDocument());
    ASSERT_NE(doc, nullptr);
    auto settings = [doc] { doc->OnLayoutSettings(); };
    auto pageSetup = [doc] { doc->OnFilePageSetup(); };
    // Builds a script for one slider value. The value is captured by copy because the script runs
    // long after this call has returned. The cast to a reference throws if the command opened some
    // other sheet.
    auto passes = [](int value) {
        return [value](QDialog& d) {
            auto& sheet = dynamic_cast<CDiagramPropertiesSetupSheet&>(d);
            qobject_cast<QSlider*>(GetDlgItem(sheet.GetRelationsPage(), IDC_RP_PASSES))->setValue(value);
            sheet.accept();
        };
    };
    // A null text leaves the margin field untouched, so the script presses OK and nothing else.
    auto topMargin = [](const char* text) {
        return [text](QDialog& d) {
            auto& sheet = dynamic_cast<CPrintPageInfoSetupSheet&>(d);
            if (text)
                qobject_cast<QLineEdit*>(GetDlgItem(sheet.GetMarginsPage(), IDC_PM_TOP))->setText(text);
            sheet.accept();
        };
    };
    struct Case
    {
        const char* what;
        std::function<void()> command;
        std::function<void(QDialog&)> script;
        bool modified;
    };
    // Read before any case runs, because the second case changes it in the document. QSlider
    // clamps to its range, so passesNow + 3 must lie within the slider's limits for that case to
    // work.
    const int passesNow = doc->m_Properties.m_nCrossingPasses;
    // The cases share one document and their order counts: the unchanged OK has to run while the
    // document still holds passesNow. After the next case the same script would be a real change.
    const Case cases[] = {
        {"settings, OK unchanged", settings, passes(passesNow), false},
        {"settings, OK with other passes", settings, passes(passesNow + 3), true},
        {"settings, Cancel", settings, [](QDialog& d) { d.reject(); }, false},
        // The left margin of 2 cm (1134 twips) comes back as 1133 from any OK: no change of the user's.
        {"page setup, OK unchanged", pageSetup, topMargin(nullptr), false},
        {"page setup, OK with another top margin", pageSetup, topMargin("3.5"), true},
        {"page setup, Cancel", pageSetup, [](QDialog& d) { d.reject(); }, false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, or the flag set by an earlier change would carry over into the
        // cases that expect false.
        doc->SetModifiedFlag(false);
        RunSheet(c.command, c.script);
        EXPECT_EQ(doc->IsModified(), c.modified) << c.what;
    }
    // The Cancel that follows the change must leave the accepted value standing, neither undoing
    // it nor adding to it.
    EXPECT_EQ(doc->m_Properties.m_nCrossingPasses, passesNow + 3);
    // 3.5 / 2.54 * 1440 is 1984.25 twips, stored as 1984. The mask compares the low 24 bits and
    // leaves the top byte out.
    EXPECT_EQ(doc->m_PageInfo.m_dwTopMargin & 0xFFFFFF, 1984u);  // 3.5 cm
}

TEST_F(AppFixture, StartUpWithAnEmptySettingsFolderMakesOneEmptyDiagramAndExitWritesTheDefaults)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(Docs().size(), 1u);
    auto* doc = DynamicDowncast<CQuarnelDoc>(Docs().front()->GetDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "Quarn1");
    EXPECT_EQ(doc->m_nWidth, 50);
    EXPECT_EQ(doc->m_nLevels, 15);
    EXPECT_TRUE(doc->m_lstNodes.empty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(Frame()->isVisible());
    // The default placement, (10, 10) to (800, 600), as far left as the test's screen of 800
    // pixels lets its frame go.
    const CRect placement(Frame()->frameGeometry().left(), 10, Frame()->frameGeometry().left() + 790, 600);
    EXPECT_LT(placement.left, 10);
    EXPECT_TRUE(Frame()->IsShowingDocumentMenu());
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Quarnel - Quarn1"));
    // Nothing is written before the exit.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(SettingsPath())));

    // The file did not exist a moment ago, so whatever is read below was written by this exit.
    Exit();
    auto stored = ReadSettings();
    // The face name comes first, then the thirteen LOGFONT numbers in structure order: height -10,
    // width 0, two angles, weight 400, and so on.
    EXPECT_EQ(Value(*stored, "Layout", "Font"), "Arial,-10,0,0,0,400,0,0,0,0,0,0,0,0");
    EXPECT_EQ(Value(*stored, "Layout", "Positions"), "50");
    EXPECT_EQ(Value(*stored, "Layout", "Levels"), "15");
    EXPECT_EQ(Value(*stored, "Layout", "Grid"), "1");
    EXPECT_EQ(Value(*stored, "Layout", "Relation direction"), "1");
    EXPECT_EQ(Value(*stored, "Layout", "3dLook"), "1");
    EXPECT_EQ(Value(*stored, "Layout", "MDIFramePos"), CMainFrame::FormatFramePos(placement));
    EXPECT_EQ(Value(*stored, "Layout", "MDIFrameIsIconic"), "0");
    EXPECT_EQ(Value(*stored, "Layout", "MDIFrameIsMaximazed"), "0");
    EXPECT_EQ(Value(*stored, "Colors", "Stratum rectangle colour"), "RGB(0,0,0)");
    EXPECT_EQ(Value(*stored, "Colors", "Selected label text colour"), "RGB(0,255,255)");
    EXPECT_EQ(Value(*stored, "Colors", "Grid colour"), "RGB(128,128,128)");
    EXPECT_EQ(Value(*stored, "Colors", "Selected Stratum Background colour"), "RGB(255,0,255)");
    // The diagram's default colour follows the platform's palette, so the expected text is worked
    // out here instead of being fixed.
    QColor window = QGuiApplication::palette().color(QPalette::Base);
    EXPECT_EQ(Value(*stored, "Colors", "Diagram"), CQuarnelApp::FormatColor(RGB(window.red(), window.green(), window.blue())));
    EXPECT_EQ(Value(*stored, "Colors", "Background colour"), "<absent>");
    EXPECT_NE(Value(*stored, "Diagram settings", "crossings reduction passes"), "<absent>");
    EXPECT_NE(Value(*stored, "Layout-Summary", "State"), "<absent>");  // the toolbar's place
}

TEST_F(AppFixture, SettingsWrittenAtExitReadBackUnchanged)
{
    // Several values differ from the defaults on purpose (70 positions, not 50; 20 levels, not 15;
    // grid 0, not 1). An entry ignored on load would be written back as its default and show up in
    // the comparison. The frame position lies within the test's 800 pixel wide screen.
    const std::string text =
        "[Colors]\n"
        "Stratum rectangle colour=RGB(1,2,3)\n"
        "Selected stratum rectangle colour=RGB(4,5,6)\n"
        "Label text colour=RGB(7,8,9)\n"
        "Selected label text colour=RGB(10,11,12)\n"
        "Relation colour=RGB(13,14,15)\n"
        "Selected relation colour=RGB(16,17,18)\n"
        "Contemporary relation label colour=RGB(19,20,21)\n"
        "Selected contemporary relation colour=RGB(22,23,24)\n"
        "Grid colour=RGB(25,26,27)\n"
        "Diagram=RGB(250,240,230)\n"
        "Unselected Stratum Background colour=RGB(28,29,30)\n"
        "Selected Stratum Background colour=RGB(31,32,33)\n"
        "[Layout]\n"
        "Positions=70\n"
        "Levels=20\n"
        "Grid=0\n"
        "Relation direction=0\n"
        "3dLook=5\n"
        "Font=Liberation Serif,-12,0,0,0,700,1,0,0,0,0,0,0,0\n"
        "MDIFramePos=0100 0050 0700 0550\n"
        "MDIFrameIsIconic=0\n"
        "MDIFrameIsMaximazed=0\n"
        "[Diagram settings]\n"
        "crossings reduction passes=7\n"
        "new stratum label text=S&N\n"
        "[Recent File List]\n"
        "File1=/tmp/one.qn\n"
        "File2=/tmp/two.qn\n";
    WriteSettings(text);
    ASSERT_TRUE(Start());
    // Diagram is the tenth colour in the text above, hence index 9.
    EXPECT_EQ(m_pApp->m_aColors[9], RGB(250, 240, 230));
    EXPECT_EQ(m_pApp->m_nDefaultPositions, 70);
    // The number is kept as it was stored; it is not reduced to 0 or 1.
    EXPECT_EQ(m_pApp->m_b3dLook, 5);
    EXPECT_EQ(LogFontFaceName(m_pApp->m_lfFont), "Liberation Serif");
    EXPECT_EQ(m_pApp->m_lfFont.lfWeight, 700);
    EXPECT_EQ(m_pApp->m_defaultProperties.m_nCrossingPasses, 7);
    auto* doc = DynamicDowncast<CQuarnelDoc>(Docs().front()->GetDocument());
    EXPECT_EQ(doc->m_nWidth, 70);  // a new diagram takes the stored default extent
    EXPECT_EQ(doc->m_nLevels, 20);
    // Without the exit, ReadSettings would find the input file still untouched and the comparison
    // would prove nothing.
    Exit();

    std::vector<QN_MemoryProfile::Section> before = QN_IniProfile::Parse(text);
    auto after = ReadSettings();
    // Walks the entries of the input only, so the program may add entries of its own, and their
    // order in the file does not matter. An entry lost on the way reads as "<absent>" and fails.
    for (const auto& section : before)
        for (const auto& entry : section.entries)
            EXPECT_EQ(after->GetProfileString(section.name, entry.name, "<absent>"), entry.value)
                << section.name << " / " << entry.name;
}

TEST_F(AppFixture, ADamagedSettingsFileGivesTheDefaults)
{
    std::string junk = "\x01\x02[[[Layout\nPositions\n=\xff\xfe\x00\x00garbage]]\n[Colors\nDiagram=(\n";
    // The explicit length is needed because the piece starts with NUL bytes; without it the string
    // would end at the first one and add nothing.
    junk += std::string("\0\0\x80\x81", 4);
    WriteSettings(junk);
    ASSERT_TRUE(Start());
    // The expected values are the same defaults that an empty settings folder gives.
    EXPECT_EQ(m_pApp->m_nDefaultPositions, 50);
    EXPECT_EQ(m_pApp->m_nDefaultLevels, 15);
    EXPECT_EQ(m_pApp->m_aColors[3], RGB(0, 255, 255));
    EXPECT_EQ(LogFontFaceName(m_pApp->m_lfFont), "Arial");
    EXPECT_EQ(m_pApp->m_lfFont.lfHeight, -10);
    EXPECT_EQ(m_pApp->m_lfFont.lfWeight, 400);
    EXPECT_EQ(Docs().size(), 1u);
}

TEST_F(AppFixture, OutOfRangeValuesAreCorrectedOnLoad)
{
    struct Case
    {
        const char* positions;
        const char* levels;
        int expectedPositions;
        int expectedLevels;
    };
    // Raised to the lower bounds; 100000 stays; beyond the sanity bounds (1,000,000 positions,
    // 100,000 levels) a value is cut, so that a damaged file cannot make new diagrams allocate
    // without limit.
    const Case cases[] = {
        {"3", "0", 10, 2},
        {"100000", "99999", 100000, 99999},
        {"2000000000", "99999999", 1000000, 100000},
        {"-5", "-2147483648", 10, 2},
    };
    // One application object loads all the files in turn. Neighbouring cases expect different
    // numbers, so a value left over from the previous load would be noticed.
    for (const Case& c : cases) {
        WriteSettings(std::string("[Layout]\nPositions=") + c.positions + "\nLevels=" + c.levels +
                      "\nFont=,,12\n");
        m_pApp->SetRegistryKey("Varnix");
        m_pApp->LoadSettings();
        EXPECT_EQ(m_pApp->m_nDefaultPositions, c.expectedPositions) << c.positions;
        EXPECT_EQ(m_pApp->m_nDefaultLevels, c.expectedLevels) << c.levels;
        // Two commas and 12: no face, height 0 -> -10, width 12, weight 0 -> 400.
        EXPECT_EQ(LogFontFaceName(m_pApp->m_lfFont), "");
        EXPECT_EQ(m_pApp->m_lfFont.lfHeight, -10);
        EXPECT_EQ(m_pApp->m_lfFont.lfWidth, 12);
        EXPECT_EQ(m_pApp->m_lfFont.lfWeight, 400);
    }
    // LOGFONT's face name has room for 32 characters including the terminator, so 31 of the 40
    // remain.
    WriteSettings("[Layout]\nFont=" + std::string(40, 'F') + "\n");
    m_pApp->SetRegistryKey("Varnix");
    m_pApp->LoadSettings();
    EXPECT_EQ(LogFontFaceName(m_pApp->m_lfFont), std::string(31, 'F'));
}

TEST(AppSettings, ColourTextForm)
{
    // No case below parses to this colour, so a result of RGB(9,9,9) can only be the fallback.
    const COLORREF def = RGB(9, 9, 9);
    struct Case
    {
        const char* text;
        COLORREF expected;
    };
    // 300 is 256 + 44, so 44 remains, and the low byte of -1 is 255. An opening bracket and two
    // commas are required; spaces around the numbers and a missing closing bracket are accepted.
    const Case cases[] = {
        {"RGB(0,255,255)", RGB(0, 255, 255)},
        {"RGB(300,-1,7)", RGB(44, 255, 7)},  // each number cut to its low byte
        {"RGB(10,20)", def},                 // a missing comma: the default
        {"(1,2,3)", RGB(1, 2, 3)},           // what stands before "(" does not matter
        {"", def},
        {"RGB 1,2,3", def},
        {"RGB( 4 , 5 ,6 trailing", RGB(4, 5, 6)},
        {"RGB(99999999999999999999,1,1)", RGB(0, 1, 1)},  // saturates, no undefined behaviour
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQuarnelApp::ParseColor(c.text, def), c.expected) << c.text;
    EXPECT_EQ(CQuarnelApp::FormatColor(RGB(0, 255, 255)), "RGB(0,255,255)");
}

TEST_F(AppFixture, NumbersAndTimesDoNotFollowTheUsersLocale)
{
    if (!g_bGermanLocale)
        GTEST_SKIP() << "no de_DE locale could be made on this machine";
    // The environment asks for German; the program runs in the C locale all the same.
    EXPECT_STREQ(std::getenv("LC_ALL"), "de_DE.UTF-8");
    // A null locale only asks for the current setting. The question is worth asking because Qt's
    // application object adopts the environment's locale on Unix.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", 2.5);
    EXPECT_STREQ(buffer, "2.5");
    // 2.5 is exact in binary, so comparing for equality is sound. Under a German locale strtod
    // would stop at the point and return 2.
    EXPECT_EQ(std::strtod("2.5", nullptr), 2.5);

    // Even with the C library switched to German on purpose, the program's own forms stay.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    std::snprintf(buffer, sizeof buffer, "%.1f", 2.5);
    EXPECT_STREQ(buffer, "2,5");  // the C library's form has changed ...
    // The month counts from 1 here, unlike tm_mon: 7 is printed as 07. Hour 15 becomes 03 PM.
    QN_DateTime t{1999, 7, 31, 15, 45, 0};
    EXPECT_EQ(CMainStatusBar::FormatClock("%I:%M %p", t), "03:45 PM");  // ... the clock's has not
    EXPECT_EQ(CMainStatusBar::FormatClock("%m/%d/%y", t), "07/31/99");
    // Each number is padded with zeros to four characters, the sign included, so -8 becomes -008.
    EXPECT_EQ(CMainFrame::FormatFramePos(CRect(-8, 10, 1000, 20)), "-008 0010 1000 0020");
    // The locale belongs to the whole process; left in German, it would reach the tests that run
    // afterwards.
    std::setlocale(LC_ALL, "C");
}

TEST_F(AppFixture, ASettingsFileThatCannotBeReadIsReportedOnceAtStartAndLeftAsItIs)
{
    const std::string path = SettingsPath();
    const struct
    {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"too large", [&] { WriteSettings(std::string(5 << 20, ';')); }},
        {"a folder", [&] { QDir().mkpath(QString::fromStdString(path)); }},
        {"a FIFO", [&] {
             // mkfifo does not create missing parent folders. A plain open of a FIFO for reading
             // waits for a writer, so this case would also reveal a start-up that hangs.
             QDir().mkpath(m_config.filePath(QStringLiteral("Varnix")));
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left a folder or a file under this name. The first call
        // removes a folder, the second anything else.
        QDir(QString::fromStdString(path)).removeRecursively();
        QFile::remove(QString::fromStdString(path));
        c.make();
        struct stat before {};
        // Also catches a make() that failed, since an ASSERT inside it returns only from the
        // lambda.
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        // Destroys the old application before the next is built; assigning make_unique alone would
        // have both alive for a moment.
        m_pApp.reset();
        m_pApp = std::make_unique<CQuarnelApp>();
        m_pApp->m_bRegisterShellTypes = false;
        m_ui.m_boxes.clear();
        ASSERT_TRUE(Start());
        ASSERT_EQ(m_ui.m_boxes.size(), 1u);
        EXPECT_EQ(m_ui.m_boxes[0].text,
                  "The settings file " + path + " cannot be read.\nSettings will not be saved this session.");
        Exit();
        // The exit must not repeat the message given at the start.
        EXPECT_EQ(m_ui.m_boxes.size(), 1u);
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        // A file replaced by a new one of the same name would normally have another inode number,
        // and one rewritten in place would probably differ in size.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
    }
    // A file that can be read says nothing.
    QDir(QString::fromStdString(path)).removeRecursively();
    QFile::remove(QString::fromStdString(path));
    WriteSettings("[Layout]\nPositions=60\n");
    m_pApp.reset();
    m_pApp = std::make_unique<CQuarnelApp>();
    m_pApp->m_bRegisterShellTypes = false;
    m_ui.m_boxes.clear();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(m_ui.m_boxes.empty());
}
