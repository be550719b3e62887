// Context help: the help ids of controls and sheet buttons, and what the dialog, page and
// sheet bases ask the help service for.
#include <QContextMenuEvent>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <optional>
#include <set>

#include "AppFixture.h"
#include "app/CColorsDialog.h"
#include "framework/CExDialog.h"
#include "framework/CExPropertyPage.h"
#include "framework/CExPropertySheet.h"
#include "dialogs/CFindDialog.h"
#include "framework/CHelpWindow.h"
#include "framework/CToolBar.h"
#include "framework/CView.h"
#include "framework/DialogControls.h"
#include "model/CDiagramProperties.h"
#include "model/CPrintPageInfo.h"
#include "printing/qt/CPrintPageInfoSetupSheet.h"
#include "resources/QN_Menus.h"
#include "resources/QN_ResourceIds.h"
#include "settings/CDiagramPropertiesSetupSheet.h"
#include "support/WidgetLooks.h"

TEST(HelpIds, FollowTheSchemeIn32Bits)
{
    struct Case
    {
        unsigned dialog, control;
        uint32_t help;
    };
    const Case cases[] = {
        {28430, 1088, 0xEF0E0440u},  // the colours dialog's category list
        {28425, 7300, 0xEF091C84u},  // the relations page's control 7300
        {28423, 1100, 0xEF07044Cu},
        {28423, 1105, 0xEF070451u},
        {144, 1151, 0x8090047Fu},
        {0x18000, 5, 0x80000005u},   // the shift keeps the low 16 bits of 0x8000 | dialog id
    };
    for (const Case& c : cases)
        EXPECT_EQ(QN_ControlHelpId(c.dialog, c.control), c.help) << c.dialog << "/" << c.control;
    EXPECT_EQ(QN_SheetButtonHelpId(IDOK), 0x10001u);
    EXPECT_EQ(QN_CommandHelpId(ID_FILE_NEW), 0x10000u + 57600u);
    EXPECT_EQ(QN_ResourceHelpId(IDR_MAINFRAME), 0x20080u);
    EXPECT_EQ(QN_PromptHelpId(IDS_ASK_TO_SAVE), 0x30000u + 61699u);
}

namespace {

// A dialog of the colours dialog's kind: a list, a label without an id, OK with the template's
// own help id 1.
class ColoursLikeDialog : public CExDialog
{
public:
    ColoursLikeDialog() : CExDialog(IDD_COLORS, nullptr) {}
    bool OnInitDialog() override
    {
        auto* layout = new QVBoxLayout(this);
        label = new QLabel(QStringLiteral("Category"), this);
        SetWindowContextHelpId(label, 0);
        list = new QListWidget(this);
        SetDlgCtrlID(list, IDC_COLORS_CATEGORY);
        ok = new QPushButton(QStringLiteral("OK"), this);
        SetDlgCtrlID(ok, IDOK);
        SetWindowContextHelpId(ok, 1);
        layout->addWidget(label);
        layout->addWidget(list);
        layout->addSpacing(40);
        layout->addWidget(ok);
        return CExDialog::OnInitDialog();
    }
    QLabel* label = nullptr;
    QListWidget* list = nullptr;
    QPushButton* ok = nullptr;
};

}  // namespace

TEST_F(AppFixture, DialogsAskForTheirControlsTopics)
{
    ColoursLikeDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(GetWindowContextHelpId(dialog.list), 0xEF0E0440u);

    // F1 on the focused list.
    dialog.list->setFocus();
    QTest::keyClick(dialog.list, Qt::Key_F1);
    ASSERT_EQ(m_help.m_calls.size(), 1u);
    EXPECT_EQ(m_help.m_calls[0].command, unsigned(HELP_WM_HELP));
    EXPECT_EQ(m_help.m_calls[0].pairs, (CHelpIdPairs{{1088, 0xEF0E0440u}, {0, 0}}));

    // A right click on the label concerns the label with its own help id; one on a blank part
    // of the dialog concerns the dialog itself.
    QPoint onLabel = dialog.label->geometry().center();
    QContextMenuEvent labelClick(QContextMenuEvent::Mouse, onLabel, dialog.mapToGlobal(onLabel));
    QCoreApplication::sendEvent(&dialog, &labelClick);
    ASSERT_EQ(m_help.m_calls.size(), 2u);
    EXPECT_EQ(m_help.m_calls[1].command, unsigned(HELP_CONTEXTMENU));
    EXPECT_EQ(m_help.m_calls[1].pairs.front(), (std::pair<uint32_t, uint32_t>{0, 0}));
    QPoint blank(dialog.list->geometry().center().x(), dialog.list->geometry().bottom() + 20);
    ASSERT_EQ(CExDialog::ChildAt(&dialog, blank), nullptr);
    QContextMenuEvent blankClick(QContextMenuEvent::Mouse, blank, dialog.mapToGlobal(blank));
    QCoreApplication::sendEvent(&dialog, &blankClick);
    ASSERT_EQ(m_help.m_calls.size(), 3u);
    EXPECT_EQ(m_help.m_calls[2].pairs.front().first, 0u);

    // The keyboard's context-menu request shows no help in a dialog.
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(-1, -1));
    QCoreApplication::sendEvent(&dialog, &keyboard);
    EXPECT_EQ(m_help.m_calls.size(), 3u);

    // OK keeps the help id its template gives it.
    dialog.ok->setFocus();
    QTest::keyClick(dialog.ok, Qt::Key_F1);
    ASSERT_EQ(m_help.m_calls.size(), 4u);
    EXPECT_EQ(m_help.m_calls[3].pairs.front(), (std::pair<uint32_t, uint32_t>{IDOK, 1}));
}

TEST_F(AppFixture, AListBoxOffersItsOwnTopicWhereverItIsClicked)
{
    CColorsDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The click lands on the list's inner viewport, which has no id of its own.
    QWidget* viewport = dialog.m_pCategories->viewport();
    const QPoint inside(5, viewport->height() - 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, inside, viewport->mapToGlobal(inside));
    QCoreApplication::sendEvent(viewport, &click);
    ASSERT_EQ(m_help.m_calls.size(), 1u);
    EXPECT_EQ(m_help.m_calls[0].command, unsigned(HELP_CONTEXTMENU));
    EXPECT_EQ(m_help.m_calls[0].pairs, (CHelpIdPairs{{IDC_COLORS_CATEGORY, 0xEF0E0440u}, {0, 0}}));
    EXPECT_EQ(CExDialog::ChildAt(&dialog, dialog.m_pItems->geometry().center()), dialog.m_pItems);

    // The help mode's click on the viewport of the item list.
    QWidget* items = dialog.m_pItems->viewport();
    QHelpEvent help(QEvent::WhatsThis, QPoint(5, 5), items->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(items, &help);
    ASSERT_EQ(m_help.m_calls.size(), 2u);
    EXPECT_EQ(m_help.m_calls[1].command, unsigned(HELP_WM_HELP));
    EXPECT_EQ(m_help.m_calls[1].pairs.front(), (std::pair<uint32_t, uint32_t>{IDC_COLORS_ITEMS, 0xEF0E0441u}));
}

namespace {

class RelationsLikePage : public CExPropertyPage
{
public:
    RelationsLikePage() : CExPropertyPage(IDD_PROPS_RELATIONS, 0) {}
    bool OnInitDialog() override
    {
        auto* layout = new QVBoxLayout(this);
        caption = new QLabel(QStringLiteral("Crossings"), this);
        SetDlgCtrlID(caption, IDC_RP_CROSSINGS_CAPTION);
        layout->addWidget(caption);
        return CExPropertyPage::OnInitDialog();
    }
    QLabel* caption = nullptr;
};

}  // namespace

TEST_F(AppFixture, PagesSetTheirHelpIdsAndSheetsHideTheirHelpButton)
{
    RelationsLikePage page;
    CExPropertySheet sheet(IDS_DIAGRAM_SETTINGS_CAPTION, nullptr);
    sheet.AddPage(&page);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    ASSERT_NE(page.caption, nullptr);  // made when the page came to the front
    EXPECT_EQ(GetWindowContextHelpId(page.caption), 0xEF091C84u);

    // Help hidden, no Apply; Cancel where Help would be and OK where Cancel would be.
    QPushButton* ok = sheet.GetButton(IDOK);
    QPushButton* cancel = sheet.GetButton(IDCANCEL);
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(sheet.GetButton(ID_APPLY_NOW), nullptr);
    ASSERT_NE(sheet.GetButton(IDHELP), nullptr);
    EXPECT_FALSE(sheet.GetButton(IDHELP)->isVisible());
    EXPECT_LT(ok->x(), cancel->x());
    EXPECT_GT(cancel->geometry().right(), page.geometry().right() - 20);

    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_F1);
    ASSERT_EQ(m_help.m_calls.size(), 1u);
    EXPECT_EQ(m_help.m_calls[0].pairs.front(), (std::pair<uint32_t, uint32_t>{IDOK, 0x10001u}));

    // F1 on a page's control: the id computed from the template.
    page.caption->setFocusPolicy(Qt::StrongFocus);
    page.caption->setFocus();
    QTest::keyClick(page.caption, Qt::Key_F1);
    ASSERT_EQ(m_help.m_calls.size(), 2u);
    EXPECT_EQ(m_help.m_calls[1].pairs.front(), (std::pair<uint32_t, uint32_t>{7300, 0xEF091C84u}));
    // The context-menu key on a page offers help for the focused control.
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(-1, -1));
    QCoreApplication::sendEvent(&page, &keyboard);
    ASSERT_EQ(m_help.m_calls.size(), 3u);
    EXPECT_EQ(m_help.m_calls[2].command, unsigned(HELP_CONTEXTMENU));
    EXPECT_EQ(m_help.m_calls[2].pairs.front().first, 7300u);
    sheet.reject();
}

// Shift+F10 on a page opens the "What's This?" menu over the focused control, wherever the
// pointer is; a right click opens it at the pointer.
TEST_F(AppFixture, TheWhatsThisMenuOpensAtTheFocusedControlFromTheKeyboard)
{
    RelationsLikePage page;
    CExPropertySheet sheet(IDS_DIAGRAM_SETTINGS_CAPTION, nullptr);
    sheet.AddPage(&page);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    page.caption->setFocusPolicy(Qt::StrongFocus);
    page.caption->setFocus();
    const QRect caption(page.caption->mapToGlobal(QPoint(0, 0)), page.caption->size());

    CHelpService service;  // the program's own, which shows the menu
    CHelpService* previous = CHelpService::Install(&service);
    std::optional<QPoint> menuAt;
    auto closeMenu = [&menuAt] {
        QTimer::singleShot(0, [&menuAt] {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                menuAt = menu->pos();
                menu->close();
            }
        });
    };
    const QPoint far = sheet.geometry().bottomRight() + QPoint(40, 40);
    QCursor::setPos(far);
    closeMenu();
    QTest::keyClick(page.caption, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(menuAt.has_value());
    EXPECT_TRUE(caption.contains(*menuAt)) << menuAt->x() << "," << menuAt->y();

    // A right click on the page (on the caption's right end): at the pointer.
    menuAt.reset();
    const QPoint onPage = caption.topRight() + QPoint(-2, 2);
    QCursor::setPos(onPage);
    closeMenu();
    QContextMenuEvent click(QContextMenuEvent::Mouse, page.mapFromGlobal(onPage), onPage);
    QCoreApplication::sendEvent(&page, &click);
    ASSERT_TRUE(menuAt.has_value());
    EXPECT_EQ(*menuAt, onPage);
    CHelpService::Install(previous);
    sheet.reject();
}

TEST_F(AppFixture, HelpCommandsOfTheMainWindow)
{
    ASSERT_TRUE(Start());
    // The help mode's click on a toolbar button asks for the command's topic.
    CToolBar* toolbar = Frame()->GetToolBar();
    QWidget* save = toolbar->widgetForAction(Frame()->GetCommandAction(ID_FILE_SAVE));
    ASSERT_NE(save, nullptr);
    QHelpEvent whatsThis(QEvent::WhatsThis, QPoint(2, 2), save->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(save, &whatsThis);
    ASSERT_EQ(m_help.m_calls.size(), 1u);
    EXPECT_EQ(m_help.m_calls[0].command, unsigned(HELP_CONTEXT));
    EXPECT_EQ(m_help.m_calls[0].data, QN_CommandHelpId(ID_FILE_SAVE));
    m_help.m_calls.clear();

    Frame()->ExecuteCommand(ID_HELP);
    Frame()->ExecuteCommand(ID_HELP_FINDER);
    Frame()->ExecuteCommand(ID_HELP_INDEX);
    ASSERT_EQ(m_help.m_calls.size(), 3u);
    EXPECT_EQ(m_help.m_calls[0].command, unsigned(HELP_CONTEXT));
    EXPECT_EQ(m_help.m_calls[0].data, QN_ResourceHelpId(IDR_QUARNTYPE));  // a diagram window is active
    EXPECT_EQ(m_help.m_calls[1].command, unsigned(HELP_FINDER));
    EXPECT_EQ(m_help.m_calls[2].command, unsigned(HELP_INDEX));
}

// Shift+F1 and one click: that click asks for its topic, and the help mode is over, so that
// the next click does its work again. On a toolbar button, the diagram view, and a dialog's
// control (the dialog's "?" button).
TEST_F(AppFixture, TheHelpModeEndsAfterOneClick)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
    CToolBar* toolbar = Frame()->GetToolBar();
    QWidget* save = toolbar->widgetForAction(Frame()->GetCommandAction(ID_FILE_SAVE));
    QWidget* zoomIn = toolbar->widgetForAction(Frame()->GetCommandAction(ID_VIEW_ZOOM_IN));
    auto* view = Frame()->findChild<CView*>();
    ASSERT_TRUE(save && zoomIn && view);
    int zoomed = 0;
    QObject::connect(Frame()->GetCommandAction(ID_VIEW_ZOOM_IN), &QAction::triggered, [&zoomed] { ++zoomed; });

    for (QWidget* target : {save, static_cast<QWidget*>(view)}) {
        SCOPED_TRACE(target->metaObject()->className());
        m_help.m_calls.clear();
        Frame()->ExecuteCommand(ID_CONTEXT_HELP);
        ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        EXPECT_EQ(m_help.m_calls.size(), 1u);
        EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
        // The next click works: Zoom In zooms and asks for no topic.
        const int before = zoomed;
        QTest::mouseClick(zoomIn, Qt::LeftButton, {}, zoomIn->rect().center());
        EXPECT_EQ(zoomed, before + 1);
        EXPECT_EQ(m_help.m_calls.size(), 1u);
        QWhatsThis::leaveWhatsThisMode();
    }

    CColorsDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    m_help.m_calls.clear();
    QWhatsThis::enterWhatsThisMode();
    QWidget* items = dialog.m_pItems->viewport();
    QTest::mouseClick(items, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(m_help.m_calls.size(), 1u);
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    QWhatsThis::leaveWhatsThisMode();
    dialog.reject();
}

// ----- the help pages and the table that leads to them -----

namespace {

// The build puts the pages into "help" beside the program; the test programs live one folder
// below it.
QString BuiltHelpFolder() { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../help")); }

// Why a topic does not open: its page is missing, or the anchor it names is not in the page
// (control anchors "c<id>" may be missing: the dialog's page opens at its top).
std::string CheckTopic(uint32_t id)
{
    const std::string topic = CHelpService::GetTopic(id);
    if (topic.empty())
        return "no topic";
    const size_t hash = topic.find('#');
    QFile page(QDir(BuiltHelpFolder()).filePath(QString::fromStdString(topic.substr(0, hash))));
    if (!page.open(QIODevice::ReadOnly))
        return topic + ": no such page";
    const QByteArray html = page.readAll();
    if (!html.contains("<title>"))
        return topic + ": the page has no title";
    if (hash != std::string::npos && topic[hash + 1] != 'c' &&
        !html.contains(QByteArray("name=\"") + QByteArray::fromStdString(topic.substr(hash + 1)) + '"'))
        return topic + ": no such anchor";
    return std::string();
}

void CollectCommands(std::span<const QN_MenuItem> items, std::set<uint32_t>& ids)
{
    for (const QN_MenuItem& item : items) {
        if (item.kind == QN_MenuItemKind::Popup)
            CollectCommands(item.items, ids);
        else if (item.kind == QN_MenuItemKind::RecentFiles)
            for (int i = 0; i < QN_RECENT_FILE_COUNT; ++i)
                ids.insert(QN_CommandHelpId(item.id + unsigned(i)));
        else if (item.id)
            ids.insert(QN_CommandHelpId(item.id));
    }
}

// Every help id the widgets of a window carry, and its sheet's buttons' ones.
void CollectControls(QWidget* window, std::set<uint32_t>& ids)
{
    for (QWidget* w : window->findChildren<QWidget*>())
        if (HasWindowContextHelpId(w) && GetWindowContextHelpId(w) != 0)
            ids.insert(GetWindowContextHelpId(w));
    if (auto* sheet = qobject_cast<CExPropertySheet*>(window))
        for (unsigned button : {unsigned(IDOK), unsigned(IDCANCEL), IDHELP})
            if (sheet->GetButton(button))
                ids.insert(QN_SheetButtonHelpId(button));
}

void ShowEveryPage(CPropertySheet& sheet)
{
    sheet.show();
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        sheet.SetActivePage(i);
}

}  // namespace

TEST_F(AppFixture, EveryHelpIdTheProgramAsksForOpensATopic)
{
    ASSERT_TRUE(Start());
    std::set<uint32_t> ids;
    // Commands of the menus, context menus, toolbar and keys; the windows.
    for (const QN_Menu& menu : QN_Menus())
        CollectCommands(menu.items, ids);
    for (const QN_ToolbarButton& b : QN_ToolbarButtons())
        if (b.id)
            ids.insert(QN_CommandHelpId(b.id));
    for (const QN_Accelerator& a : QN_Accelerators())
        ids.insert(QN_CommandHelpId(a.id));
    ids.insert(QN_CommandHelpId(ID_FILE_PRINT_DIRECT));
    ids.insert(QN_ResourceHelpId(IDR_MAINFRAME));
    ids.insert(QN_ResourceHelpId(IDR_QUARNTYPE));
    // The controls of the dialogs and sheet pages, as they carry them.
    {
        CColorsDialog colours;
        colours.show();
        CollectControls(&colours, ids);
        CFindDialog find;
        find.show();
        CollectControls(&find, ids);
        CPrintPageInfo pageInfo;
        CPrintPageInfoSetupSheet pageSetup(IDS_SECTION_PAGE_SETUP, &pageInfo);
        ShowEveryPage(pageSetup);
        CollectControls(&pageSetup, ids);
        CDiagramProperties settings;
        CDiagramPropertiesSetupSheet diagramSettings(IDS_DIAGRAM_SETTINGS_CAPTION, settings);
        ShowEveryPage(diagramSettings);
        CollectControls(&diagramSettings, ids);
        pageSetup.reject();
        diagramSettings.reject();
    }
    // Every dialog the templates name (the element dialogs need a diagram to open).
    for (unsigned dialog : {IDD_ABOUTBOX, IDD_CREATE_RELATION, IDD_STRATUM_INFO, IDD_ERROR_INFO, IDD_CON_RELATION,
                            IDD_EQUAL_STRATA, IDD_SPLIT_STRATUM, IDD_HEURISTICS})
        ids.insert(QN_ControlHelpId(dialog, 1000));
    // Message boxes: those without a help id of their own, and the prompts that are one.
    for (unsigned prompt : {0u, IDS_ASK_TO_SAVE, IDS_FAILED_TO_OPEN_DOC, IDS_FAILED_TO_SAVE_DOC, IDS_IMPORT_FAILED,
                            IDS_EXPORT_FAILED, HID_MSG_UNDO_REDO_FAILED, IDS_ERR_SELECT_FROM, IDS_ERR_SELECT_TO,
                            IDS_ERR_REFLEXIVE_SELECT_OTHER, IDS_ERR_RELATION_TYPE_UNDEFINED, IDS_PARSE_NUMBER,
                            IDS_PARSE_NUMBER_RANGE, IDS_PARSE_INT_RANGE, IDS_UNEXPECTED_FILE_FORMAT,
                            IDS_FILE_ERR_DISK_FULL, IDS_PRINT_NO_PRINTER, IDS_PRINT_MANY_PAGES, IDS_PRINT_NO_ROOM,
                            IDS_PRINT_NO_DEFAULT_PRINTER, IDS_PRINT_NO_PRINTER_DIRECT, IDS_REQUEST_REFUSED})
        ids.insert(QN_PromptHelpId(prompt));
    ASSERT_GT(ids.size(), 150u);
    for (uint32_t id : ids) {
        SCOPED_TRACE(QString::number(id, 16).toStdString());
        EXPECT_EQ(CheckTopic(id), "");
    }
    // A number that names nothing of the program has no topic.
    EXPECT_EQ(CHelpService::GetTopic(QN_ControlHelpId(4711, 5)), "");
    EXPECT_EQ(CHelpService::GetTopic(QN_CommandHelpId(1234)), "");
}

TEST(HelpTopics, ControlsLeadToTheirDialogsPageAtTheControl)
{
    EXPECT_EQ(CHelpService::GetTopic(0xEF0E0440u), "colors.html#c1088");
    EXPECT_EQ(CHelpService::GetTopic(QN_ControlHelpId(IDD_PAGE_MARGINS, IDC_PM_TOP)), "pagesetup.html#c7004");
    EXPECT_EQ(CHelpService::GetTopic(HID_COLORS_SET_DEFAULT), "colors.html#c1075");
    EXPECT_EQ(CHelpService::GetTopic(QN_ResourceHelpId(IDD_FIND)), "find.html");
    EXPECT_EQ(CHelpService::GetTopic(QN_CommandHelpId(ID_FILE_EXPORT)), "file.html#export");
    EXPECT_EQ(CHelpService::GetTopic(QN_PromptHelpId(IDS_EXPORT_EMPTY_DIAGRAM)), "messages.html#export");
    EXPECT_EQ(CHelpService::GetTopic(QN_PromptHelpId(61700)), "messages.html");
}

TEST_F(AppFixture, HelpWindowShowsTheTopicAndTheContents)
{
    CHelpService::SetHelpFolder(BuiltHelpFolder());
    CHelpService viewer;  // the program's own, not the fixture's recorder
    viewer.WinHelp(nullptr, HELP_CONTEXT, QN_CommandHelpId(ID_FILE_SAVE));
    CHelpWindow* window = CHelpWindow::Current();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Browser()->source().fileName(), QStringLiteral("file.html"));
    EXPECT_EQ(window->Browser()->source().fragment(), QStringLiteral("save"));
    EXPECT_TRUE(window->Browser()->toPlainText().contains(QStringLiteral("Save As")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("File menu"));

    // Index and Help Topics: the contents, in the same window; F1 on a dialog control: its page.
    viewer.WinHelp(nullptr, HELP_FINDER, 0);
    EXPECT_EQ(CHelpWindow::Current(), window);
    EXPECT_EQ(window->Browser()->source().fileName(), QStringLiteral("index.html"));
    const CHelpIdPairs pairs = {{IDC_COLORS_CATEGORY, 0xEF0E0440u}, {0, 0}};
    viewer.WinHelp(nullptr, HELP_WM_HELP, 0, &pairs);
    EXPECT_EQ(window->Browser()->source().fileName(), QStringLiteral("colors.html"));
    viewer.WinHelp(nullptr, HELP_HELPONHELP, 0);
    EXPECT_EQ(window->Browser()->source().fileName(), QStringLiteral("help.html"));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CHelpWindow::Current(), nullptr);
    CHelpService::SetHelpFolder(QString());
}

// The help window on the diagram window's topic, readable at the normal and at a doubled font,
// and its picture when QUARNEL_SCREENSHOT_DIR names a folder.
TEST_F(AppFixture, ScreenshotOfTheHelpWindowIsReadable)
{
    CHelpService::SetHelpFolder(BuiltHelpFolder());
    CHelpService viewer;
    for (bool large : {false, true}) {
        std::optional<widget_looks::ScopedLargeFont> font;
        if (large)
            font.emplace();
        viewer.WinHelp(nullptr, HELP_CONTEXT, QN_ResourceHelpId(IDR_QUARNTYPE));
        CHelpWindow* window = CHelpWindow::Current();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->Browser()->toPlainText().contains(QStringLiteral("Edit modes")));
        widget_looks::ExpectReadable(window, large ? "help-window (large font)" : "help-window");
        if (!large)
            widget_looks::SaveScreenshot(window, QStringLiteral("help-window"));
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CHelpService::SetHelpFolder(QString());
}

// Shown again, a help window larger than the screen (as its default size is at scale 2) opens
// within the screen's free area, caption and borders included.
TEST_F(AppFixture, TheHelpWindowOpensWithinTheScreen)
{
    CHelpService::SetHelpFolder(BuiltHelpFolder());
    CHelpService viewer;
    viewer.WinHelp(nullptr, HELP_INDEX, 0);
    CHelpWindow* window = CHelpWindow::Current();
    ASSERT_NE(window, nullptr);
    const QRect available = window->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window->frameGeometry()));
    window->hide();
    window->setGeometry(-40, 100, available.width() + 200, available.height() + 300);
    viewer.WinHelp(nullptr, HELP_CONTEXT, QN_CommandHelpId(ID_FILE_SAVE));
    ASSERT_EQ(CHelpWindow::Current(), window);
    QApplication::processEvents();
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(available.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << " x "
                                           << frame.height();
    EXPECT_GT(window->height(), available.height() / 2);
    delete window;
    CHelpService::SetHelpFolder(QString());
}

TEST_F(AppFixture, BesideAModalDialogTheHelpWindowBelongsToTheDialog)
{
    CHelpService::SetHelpFolder(BuiltHelpFolder());
    CHelpService viewer;
    {
        // A modal dialog blocks input to every other window: the help window must be its own.
        QDialog dialog;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        const CHelpIdPairs pairs = {{IDC_COLORS_CATEGORY, 0xEF0E0440u}, {0, 0}};
        viewer.WinHelp(&dialog, HELP_WM_HELP, 0, &pairs);
        ASSERT_NE(CHelpWindow::Current(), nullptr);
        EXPECT_EQ(CHelpWindow::Current()->parentWidget(), &dialog);
        EXPECT_TRUE(CHelpWindow::Current()->isWindow());
    }
    // It goes with the dialog; the next request makes a new one.
    EXPECT_EQ(CHelpWindow::Current(), nullptr);
    viewer.WinHelp(nullptr, HELP_INDEX, 0);
    ASSERT_NE(CHelpWindow::Current(), nullptr);
    EXPECT_EQ(CHelpWindow::Current()->parentWidget(), nullptr);
    delete CHelpWindow::Current();
    CHelpService::SetHelpFolder(QString());
}

TEST_F(AppFixture, HelpModeOnTheDiagramViewAsksForTheDiagramWindowsTopic)
{
    ASSERT_TRUE(Start());
    CView* view = Frame()->findChild<CView*>();
    ASSERT_NE(view, nullptr);
    QHelpEvent query(QEvent::QueryWhatsThis, QPoint(5, 5), view->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(view, &query);
    EXPECT_TRUE(query.isAccepted());
    QHelpEvent click(QEvent::WhatsThis, QPoint(5, 5), view->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(view, &click);
    ASSERT_EQ(m_help.m_calls.size(), 1u);
    EXPECT_EQ(m_help.m_calls[0].command, unsigned(HELP_CONTEXT));
    EXPECT_EQ(m_help.m_calls[0].data, QN_ResourceHelpId(IDR_QUARNTYPE));
    EXPECT_EQ(CHelpService::GetTopic(m_help.m_calls[0].data), "diagram.html");
}
