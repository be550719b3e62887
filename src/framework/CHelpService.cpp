/*
 * Turns the numbers of help requests into pages of the help folder and shows them. A request
 * enters through WinHelp, which sorts it by command; ShowTopic looks the number up with GetTopic,
 * and ShowPage checks that the page exists before handing it to the help window. The lookup rests
 * on three constant tables, for single numbers, dialogs and ranges of message boxes. The service
 * in use and the folder are globals of the whole program, changed through Install and
 * SetHelpFolder.
 */
#include "framework/CHelpService.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <iterator>

#include "framework/CHelpWindow.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"

namespace {

CHelpService g_viewer;
// Points at g_viewer or an installed service, never at nullptr, so Get can dereference it
// unchecked.
CHelpService* g_pService = &g_viewer;
// Empty means that no folder was set, and GetHelpFolder works out the default.
QString g_folder;

// ----- the one table from context numbers to topics -----

struct Topic
{
    uint32_t id;
    const char* topic;
};

// Short name that keeps the table below readable; it turns a command id into its context number.
constexpr uint32_t C(unsigned commandId) { return QN_CommandHelpId(commandId); }

// Commands (0x10000 + command id), the property sheets' own buttons (0x10000 + button id; the
// dialog templates give OK and Cancel the plain help ids 1 and 2), and windows (0x20000 +
// resource id).
constexpr Topic kTopics[] = {
    {1, "dialogs.html#ok"},
    {2, "dialogs.html#cancel"},
    {QN_SheetButtonHelpId(IDOK), "dialogs.html#ok"},
    {QN_SheetButtonHelpId(IDCANCEL), "dialogs.html#cancel"},
    {QN_SheetButtonHelpId(IDHELP), "dialogs.html#help"},
    {QN_SheetButtonHelpId(ID_APPLY_NOW), "dialogs.html#ok"},

    {C(ID_FILE_NEW), "file.html#new"},
    {C(ID_FILE_OPEN), "file.html#open"},
    {C(ID_FILE_CLOSE), "file.html#close"},
    {C(ID_FILE_SAVE), "file.html#save"},
    {C(ID_FILE_SAVE_AS), "file.html#saveas"},
    {C(ID_FILE_IMPORT), "file.html#import"},
    {C(ID_FILE_EXPORT), "file.html#export"},
    {C(ID_FILE_PAGE_SETUP), "pagesetup.html"},
    {C(ID_FILE_PRINT), "printing.html#print"},
    {C(ID_FILE_PRINT_DIRECT), "printing.html#commandline"},
    {C(ID_FILE_PRINT_PREVIEW), "printing.html#preview"},
    {C(ID_FILE_PRINT_SETUP), "printing.html#setup"},
    {C(ID_FILE_MRU_FILE1), "file.html#recent"},
    {C(ID_FILE_MRU_FILE2), "file.html#recent"},
    {C(ID_FILE_MRU_FILE3), "file.html#recent"},
    {C(ID_FILE_MRU_FILE4), "file.html#recent"},
    {C(ID_APP_EXIT), "file.html#exit"},

    {C(ID_LAYOUT_UNDO), "layout.html#undo"},
    {C(ID_LAYOUT_REDO), "layout.html#redo"},
    {C(ID_LAYOUT_SELECT), "layout.html#select"},
    {C(ID_STRATUM_ADD), "layout.html#addstratum"},
    {C(ID_STRATUM_DELETE), "layout.html#delete"},
    {C(ID_STRATUM_PROPERTIES), "layout.html#properties"},
    {C(ID_RELATION_ADD), "createrelation.html"},
    {C(ID_RELATION_DELETE), "layout.html#delete"},
    {C(ID_RELATION_LATER), "layout.html#relations"},
    {C(ID_RELATION_EARLIER), "layout.html#relations"},
    {C(ID_RELATION_CONTEMPORARY), "layout.html#relations"},
    {C(ID_RELATION_EQUAL), "layout.html#relations"},
    {C(ID_LAYOUT_SETTINGS), "settings.html"},
    {C(ID_LAYOUT_GENERATE), "layout.html#generate"},
    {C(ID_LAYOUT_MERGE_RELATIONS), "layout.html#merge"},
    {C(ID_LAYOUT_FIND), "find.html"},
    {C(ID_DELETE_ELEMENT), "layout.html#delete"},
    {C(ID_DELETE_ELEMENT_KEY), "layout.html#delete"},
    {C(ID_MERGE_LATER), "layout.html#mergesplit"},
    {C(ID_MERGE_EARLIER), "layout.html#mergesplit"},
    {C(ID_SPLIT_LATER), "layout.html#mergesplit"},
    {C(ID_SPLIT_EARLIER), "layout.html#mergesplit"},
    {C(ID_ELEMENT_PROPERTIES), "layout.html#properties"},

    {C(ID_VIEW_GRID), "view.html#grid"},
    {C(ID_VIEW_RELATION_DIRECTION), "view.html#direction"},
    {C(ID_VIEW_ORTHOGONAL), "view.html#orthogonal"},
    {C(ID_VIEW_ZOOM_IN), "view.html#zoom"},
    {C(ID_VIEW_ZOOM_OUT), "view.html#zoom"},
    {C(ID_VIEW_NAVIGATE), "view.html#navigate"},
    {C(ID_VIEW_SET_FONT), "view.html#font"},
    {C(ID_VIEW_SET_COLORS), "colors.html"},
    {C(ID_VIEW_TOOLBAR), "view.html#bars"},
    {C(ID_VIEW_STATUS_BAR), "view.html#bars"},

    {C(ID_WINDOW_NEW), "window.html#new"},
    {C(ID_WINDOW_CASCADE), "window.html#arrange"},
    {C(ID_WINDOW_TILE), "window.html#arrange"},
    {C(ID_WINDOW_ARRANGE), "window.html#arrange"},
    {C(ID_NEXT_PANE), "window.html#panes"},
    {C(ID_PREV_PANE), "window.html#panes"},

    {C(ID_APP_ABOUT), "help.html#about"},
    {C(ID_HELP_INDEX), "help.html#index"},
    {C(ID_HELP_FINDER), "help.html#index"},
    {C(ID_HELP_USING), "help.html"},
    {C(ID_CONTEXT_HELP), "help.html#context"},
    {C(ID_HELP), "help.html#context"},
    {C(ID_DEFAULT_HELP), "help.html#context"},

    {C(ID_PAGE_CODE_APP_NAME), "pagesetup.html#codes"},
    {C(ID_PAGE_CODE_FILE_NAME), "pagesetup.html#codes"},
    {C(ID_PAGE_CODE_PAGE), "pagesetup.html#codes"},
    {C(ID_PAGE_CODE_PAGES), "pagesetup.html#codes"},
    {C(ID_PAGE_CODE_TIME), "pagesetup.html#codes"},
    {C(ID_PAGE_CODE_DATE), "pagesetup.html#codes"},
    {C(ID_STRATUM_CODE_APP_NAME), "settings.html#codes"},
    {C(ID_STRATUM_CODE_FILE_NAME), "settings.html#codes"},
    {C(ID_STRATUM_CODE_ID), "settings.html#codes"},
    {C(ID_STRATUM_CODE_NUMBER), "settings.html#codes"},
    {C(ID_STRATUM_CODE_TIME), "settings.html#codes"},
    {C(ID_STRATUM_CODE_DATE), "settings.html#codes"},

    {QN_ResourceHelpId(IDR_MAINFRAME), "index.html"},
    {QN_ResourceHelpId(IDR_QUARNTYPE), "diagram.html"},
};

// The page of each dialog, sheet page and window: its window (0x20000 + id) and its controls
// (((0x8000 | id) << 16) | control id, each at its own anchor "c<control id>") lead there.
struct DialogPage
{
    // The bare resource id, without the 0x20000 base or the 0x8000 bit; GetTopic compares it with
    // both forms of context number.
    unsigned id;
    // May carry an anchor. It is kept for the dialog as a whole and cut off for a single control.
    const char* page;
};
constexpr DialogPage kDialogPages[] = {
    {IDD_ABOUTBOX, "help.html#about"},
    {IDD_CREATE_RELATION, "createrelation.html"},
    {IDD_STRATUM_INFO, "stratuminfo.html"},
    {IDD_ERROR_INFO, "info.html"},
    {IDD_CON_RELATION, "conrelation.html"},
    {IDD_FIND, "find.html"},
    {IDD_EQUAL_STRATA, "equalstrata.html"},
    {IDD_SPLIT_STRATUM, "splitstratum.html"},
    {IDD_PROPS_RELATIONS, "settings.html#relations"},
    {IDD_HEURISTICS, "settings.html#heuristics"},
    {IDD_PROPS_CONCENTRATE, "settings.html"},
    {IDD_PROPS_PLACEMENT, "settings.html#placement"},
    {IDD_PROPS_NUMBERING, "settings.html#numbering"},
    {IDD_COLORS, "colors.html"},
    {IDD_PAGE_MARGINS, "pagesetup.html#margins"},
    {IDD_PAGE_HEADER_FOOTER, "pagesetup.html#headerfooter"},
};

// Message boxes (0x30000 + the box's help id, the prompt's string id): by the range the
// prompt's string id lies in; boxes without a help id of their own lead to the messages page.
struct PromptRange
{
    // Both ends belong to the range. A new string id placed between them gets the range's topic
    // without a change here, and the first range that fits wins.
    unsigned first, last;
    const char* topic;
};
constexpr PromptRange kPrompts[] = {
    {IDS_IMPORT_FAILED, IDS_IMPORT_UNKNOWN_FORMAT, "messages.html#import"},
    {IDS_EXPORT_NO_VIEW, IDS_EXPORT_CANCEL, "messages.html#export"},
    {IDS_FILE_DETAIL_ARCHIVE_GENERIC, IDS_FILE_DETAIL_ACCESS_SAVING, "messages.html#files"},
    {HID_MSG_UNDO_REDO_FAILED, IDS_REDO_FAILED, "messages.html#undo"},
    {IDS_PRINT_NO_PRINTER, IDS_PRINT_NO_PRINTER_DIRECT, "printing.html#messages"},
    {IDS_ERR_RELATION_LATER_EXISTS, IDS_ERR_SAME_LEVEL_NOT_NEIGHBOURS, "messages.html#editing"},
    {IDS_CYCLE_LATER, IDS_ERR_IMPORT_STRATUM_FAILED, "messages.html#editing"},
    {IDS_FAILED_TO_OPEN_DOC, IDS_ASK_TO_SAVE, "messages.html#files"},
    {IDS_UNREG_DONE, IDS_UNREG_FAILURE, "messages.html#unregister"},
    {IDS_REQUEST_REFUSED, IDS_REQUEST_REFUSED, "messages.html#request"},
    {IDS_PARSE_INT, IDS_PARSE_UINT, "messages.html#numbers"},
    {IDS_UNEXPECTED_FILE_FORMAT, IDS_UNEXPECTED_FILE_FORMAT, "messages.html#files"},
    {IDS_FILE_ERR_GENERIC, IDS_FILE_ERR_END_OF_FILE, "messages.html#files"},
};

QString Caption() { return QCoreApplication::applicationName(); }

// Where the "What's This?" menu opens. A click asks for the window under the pointer: the
// menu opens at the pointer. A request from the keyboard (Shift+F10, the menu key) names the
// control with the focus, wherever the pointer is: the menu opens over that control.
QPoint ContextMenuPosition(const QWidget* pWindow)
{
    const QPoint pointer = QCursor::pos();
    // With no window to measure against, the pointer is the only place known.
    if (!pWindow)
        return pointer;
    const QRect onScreen(pWindow->mapToGlobal(QPoint(0, 0)), pWindow->size());
    // For example, a control covering x 100 to 199 and y 50 to 69 on screen, with the pointer at
    // (500, 400), gets its menu near (150, 60).
    return onScreen.contains(pointer) ? pointer : pWindow->mapToGlobal(pWindow->rect().center());
}

}  // namespace

const char* const CHelpService::kContents = "index.html";

CHelpService& CHelpService::Get() { return *g_pService; }

// Keeps only the pointer: the caller still owns the service and must keep it alive until another
// is installed. Passing nullptr brings the built-in one back.
CHelpService* CHelpService::Install(CHelpService* pService)
{
    // The built-in service is reported as nullptr, so handing the result to Install later restores
    // exactly what was there before.
    CHelpService* previous = g_pService == &g_viewer ? nullptr : g_pService;
    g_pService = pService ? pService : &g_viewer;
    return previous;
}

QString CHelpService::GetHelpFolder()
{
    if (!g_folder.isEmpty())
        return g_folder;
    // Worked out at each call, which needs the application object to exist already.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
}

// An empty folder goes back to the default one beside the executable.
void CHelpService::SetHelpFolder(const QString& folder) { g_folder = folder; }

// Tries the number as a dialog control, then as an exact entry of kTopics, then as a window and
// last as a message box. The top bit settles the first case alone, so a control of an unlisted
// dialog gives an empty string and does not fall through to the other tables.
std::string CHelpService::GetTopic(uint32_t nContext)
{
    if (nContext & 0x80000000u) {
        // For example, 0x80650005 splits into dialog 0x65 (101) and control 5; the mask removes
        // the 0x8000 bit that marks such numbers.
        const unsigned dialog = (nContext >> 16) & 0x7FFFu, control = nContext & 0xFFFFu;
        for (const DialogPage& d : kDialogPages)
            if (d.id == dialog) {
                std::string page = d.page;
                // The page's own anchor gives way to the control's: control 5 on "colors.html" or
                // on "colors.html#top" leads to "colors.html#c5". Without a '#', find returns npos
                // and the whole name is kept.
                return page.substr(0, page.find('#')) + "#c" + std::to_string(control);
            }
        return std::string();
    }
    for (const Topic& t : kTopics)
        if (t.id == nContext)
            return t.topic;
    // Reached only by windows without an entry in kTopics. Here the page keeps its anchor, as the
    // request is for the dialog as a whole.
    if (nContext >= HID_BASE_RESOURCE && nContext < HID_BASE_PROMPT) {
        for (const DialogPage& d : kDialogPages)
            if (QN_ResourceHelpId(d.id) == nContext)
                return d.page;
    }
    if (nContext >= HID_BASE_PROMPT && nContext <= HID_BASE_PROMPT + 0xFFFFu) {
        const unsigned prompt = nContext - HID_BASE_PROMPT;
        for (const PromptRange& p : kPrompts)
            if (prompt >= p.first && prompt <= p.last)
                return p.topic;
        // A box whose string lies in no range still gets help, so numbers from HID_BASE_PROMPT up
        // to 0xFFFF above it never come back empty.
        return "messages.html";
    }
    return std::string();
}

// Takes a topic in the form GetTopic returns, a file name with an optional anchor. The file is
// looked for before the window opens, so a missing page gives a message naming the path instead of
// an empty help window.
void CHelpService::ShowPage(QWidget* pWindow, const std::string& topic)
{
    // The anchor has to go first, since '#' and what follows are no part of the file name.
    const QString name = QString::fromStdString(topic.substr(0, topic.find('#')));
    const QString path = QDir(GetHelpFolder()).filePath(name);
    if (!QFileInfo(path).isFile()) {
        QMessageBox::warning(pWindow, Caption(),
                             QCoreApplication::translate("CHelpService", "Cannot find the help page %1.")
                                 .arg(QDir::toNativeSeparators(path)));
        return;
    }
    QUrl url = QUrl::fromLocalFile(path);
    // The anchor is set as the URL's fragment, without its '#'; left in the path it would be taken
    // for part of the name.
    if (size_t hash = topic.find('#'); hash != std::string::npos)
        url.setFragment(QString::fromStdString(topic.substr(hash + 1)));
    CHelpWindow::Open(url, QUrl::fromLocalFile(QDir(GetHelpFolder()).filePath(QString::fromLatin1(kContents))));
}

void CHelpService::ShowTopic(QWidget* pWindow, uint32_t nContext)
{
    const std::string topic = GetTopic(nContext);
    if (topic.empty()) {
        // The number is shown as eight hexadecimal digits with leading zeros, so 0x1E100 reads
        // 0x0001E100.
        QMessageBox::warning(pWindow, Caption(),
                             QCoreApplication::translate("CHelpService", "The help has no topic 0x%1.")
                                 .arg(nContext, 8, 16, QLatin1Char('0')));
        return;
    }
    ShowPage(pWindow, topic);
}

// Carries out a request at once, on the caller's thread of control; message boxes belong to
// pWindow. Which of nData and pPairs is read depends on the command, and the other is ignored.
void CHelpService::WinHelp(QWidget* pWindow, unsigned nCommand, uint32_t nData, const CHelpIdPairs* pPairs)
{
    switch (nCommand) {
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
        ShowTopic(pWindow, nData);
        break;
    case HELP_WM_HELP:
        // Only the first pair counts, so the caller puts the control asked about at the front. A
        // help id of 0 means the control has no help: nothing opens and no message appears. That
        // also covers a list holding just the closing pair of zeros.
        if (pPairs && !pPairs->empty() && pPairs->front().second != 0)
            ShowTopic(pWindow, pPairs->front().second);
        break;
    case HELP_CONTEXTMENU:
        if (pPairs && !pPairs->empty() && pPairs->front().second != 0) {
            QMenu menu(pWindow);
            QAction* whatsThis = menu.addAction(QCoreApplication::translate("CHelpService", "What's This?"));
            // exec waits until the menu closes and returns nullptr when it is dismissed, which
            // differs from whatsThis, so no page opens then.
            if (menu.exec(ContextMenuPosition(pWindow)) == whatsThis)
                ShowTopic(pWindow, pPairs->front().second);
        }
        break;
    case HELP_INDEX:
    case HELP_FINDER:
        ShowPage(pWindow, kContents);
        break;
    case HELP_HELPONHELP:
        ShowPage(pWindow, "help.html");
        break;
    // HELP_QUIT and unknown commands end here and do nothing; a help window already open stays
    // open.
    default:
        break;
    }
}
