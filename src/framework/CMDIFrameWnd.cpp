/*
 * Runs the main window around an MDI area of diagram frames: it builds menus and shortcuts from
 * the resource tables, routes commands, and keeps titles, bars and window places up to date. The
 * tables' commands share one action per id, kept in m_actions; a triggered action passes through
 * ExecuteCommand to the first target on the route that handles it. The same route answers whether
 * a command is enabled, asked on a timer, when a menu opens and after a command. LoadFrame must
 * follow construction, and DestroyWindow sets m_bDestroyed, after which late signals change
 * nothing.
 */
#include "framework/CMDIFrameWnd.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QResizeEvent>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWhatsThis>

#include "framework/CDocTemplate.h"
#include "framework/CDocumentHost.h"
#include "framework/CHelpService.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CRecentFileList.h"
#include "framework/CStatusBar.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "framework/Cp1252.h"
#include "model/CDocument.h"
#include "resources/QN_Menus.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

// An update request for one action: its answer goes straight onto the action.
class CActionCmdUI : public CCmdUI
{
public:
    CActionCmdUI(unsigned nID, QAction* pAction) : CCmdUI(nID), m_pAction(pAction) {}
    // Called after the request has gone round the route. Check mark and text are touched only when
    // a handler set them, so other actions keep what they had.
    void Apply() const
    {
        m_pAction->setEnabled(m_bEnabled);
        // A negative value means that no handler spoke of a check mark, so the action is not made
        // checkable.
        if (m_nCheck >= 0) {
            m_pAction->setCheckable(true);
            m_pAction->setChecked(m_nCheck == 1);
        }
        if (m_bTextChanged)
            m_pAction->setText(QN_FromCp1252(m_strText));
    }

private:
    QAction* m_pAction;
};

// Turns an entry of the accelerator table into a Qt key: 'S' with QN_MOD_CTRL becomes Ctrl+S. A
// key it does not know gives an empty sequence, which LoadFrame leaves out, so a new special key
// in the table needs a case here.
QKeySequence KeyOf(const QN_Accelerator& acc)
{
    int key = 0;
    switch (acc.key) {
    case QN_KEY_ESCAPE: key = Qt::Key_Escape; break;
    case QN_KEY_DELETE: key = Qt::Key_Delete; break;
    case QN_KEY_F1: key = Qt::Key_F1; break;
    case QN_KEY_F6: key = Qt::Key_F6; break;
    default:
        if (acc.key >= 'A' && acc.key <= 'Z')
            key = Qt::Key_A + static_cast<int>(acc.key - 'A');
        break;
    }
    if (key == 0)
        return QKeySequence();
    int mods = 0;
    if (acc.modifiers & QN_MOD_SHIFT)
        mods |= Qt::SHIFT;
    if (acc.modifiers & QN_MOD_CTRL)
        mods |= Qt::CTRL;
    if (acc.modifiers & QN_MOD_ALT)
        mods |= Qt::ALT;
    return QKeySequence(key | mods);
}

// These two properties mark the menu entries that are made afresh at each opening, so that the old
// ones can be found and deleted without touching the fixed entries.
const char kRecentProperty[] = "quarnelRecentFile";
const char kWindowListProperty[] = "quarnelWindowList";
// Four times a second, so changes that no command announces still reach the menus and tool bars.
constexpr int kIdleUpdateMs = 250;
// A client area smaller than this has not been laid out yet.
constexpr QSize kUsableArea(200, 150);

}  // namespace

// The map is built at the first call and names the base map, where the search goes on. The range
// entries depend on the numbering of the ids: whatever id lies between two bounds goes to the same
// handler, so renumbering the ids can change what is handled here.
const CCommandMap& CMDIFrameWnd::GetThisCommandMap()
{
    static const CCommandMap map{&CCmdTarget::GetThisCommandMap(), "CMDIFrameWnd", {
        CommandHandler(ID_WINDOW_NEW, &CMDIFrameWnd::OnWindowNew, "CMDIFrameWnd::OnWindowNew"),
        UpdateHandler(ID_WINDOW_NEW, &CMDIFrameWnd::OnUpdateMDIWindowCmd, "CMDIFrameWnd::OnUpdateMDIWindowCmd"),
        CommandRangeHandler(ID_WINDOW_ARRANGE, ID_WINDOW_TILE, &CMDIFrameWnd::OnMDIWindowCmd,
                            "CMDIFrameWnd::OnMDIWindowCmd"),
        UpdateRangeHandler(ID_WINDOW_ARRANGE, ID_WINDOW_TILE, &CMDIFrameWnd::OnUpdateMDIWindowCmd,
                           "CMDIFrameWnd::OnUpdateMDIWindowCmd"),
        CommandRangeHandler(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &CMDIFrameWnd::OnBarCheck, "CFrameWnd::OnBarCheck"),
        UpdateRangeHandler(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &CMDIFrameWnd::OnUpdateControlBarMenu,
                           "CFrameWnd::OnUpdateControlBarMenu"),
    }};
    return map;
}

CMDIFrameWnd::CMDIFrameWnd()
{
    m_pMdiArea = new QMdiArea(this);
    setCentralWidget(m_pMdiArea);
    // The viewport is watched, not the area itself, because the sub-windows are laid out within
    // the viewport; eventFilter waits for its size.
    m_pMdiArea->viewport()->installEventFilter(this);
    // The usual keys between diagram windows.
    for (auto [key, next] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_F6), true},
                             std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), false}}) {
        auto* step = new QAction(this);
        step->setShortcut(key);
        step->setShortcutContext(Qt::WindowShortcut);
        // The copy of next is needed: the loop's variable is gone by the time the key is pressed.
        connect(step, &QAction::triggered, this, [this, next = next] {
            if (next)
                m_pMdiArea->activateNextSubWindow();
            else
                m_pMdiArea->activatePreviousSubWindow();
        });
        addAction(step);
    }
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this] { OnChildActivated(); });
    m_pIdleTimer = new QTimer(this);
    m_pIdleTimer->setInterval(kIdleUpdateMs);
    // The timer is only prepared here; LoadFrame starts it once the menus and bars exist.
    connect(m_pIdleTimer, &QTimer::timeout, this, [this] { UpdateAllCommandUI(); });
}

CMDIFrameWnd::~CMDIFrameWnd()
{
    // Comes first, as it sets m_bDestroyed: activation signals sent while the frames are deleted
    // then find OnChildActivated switched off.
    DestroyWindow();
    // Child frames go before the rest of the window (they tell their documents).
    for (CMDIChildWnd* frame : GetChildFrames())
        delete frame;
}

// Builds in a fixed order: menus, then shortcuts, then the menu bar, then whatever OnCreate adds,
// and only then the first state update and the timer. On false the timer is not running and the
// caller has a window that is only partly set up.
bool CMDIFrameWnd::LoadFrame(unsigned nIDResource, unsigned nIDDocMenu)
{
    m_nIDResource = nIDResource;
    m_nIDDocMenu = nIDDocMenu;
    m_strTitle = QN_FromCp1252(QN_LoadString(nIDResource));
    setWindowTitle(m_strTitle);

    for (auto [id, menus] : {std::pair{nIDResource, &m_mainMenus}, std::pair{nIDDocMenu, &m_docMenus}}) {
        if (const QN_Menu* menu = QN_FindMenu(id))
            for (const QN_MenuItem& item : menu->items)
                if (item.kind == QN_MenuItemKind::Popup)
                    menus->push_back(BuildMenu(item, this));
    }
    // Shortcuts work wherever the focus is in the window, whichever menu bar is shown.
    std::map<unsigned, QList<QKeySequence>> keys;
    // Keys are collected by command first because setShortcuts replaces the whole list: set one at
    // a time, a command with two keys would keep only the second.
    for (const QN_Accelerator& acc : QN_Accelerators())
        if (QKeySequence seq = KeyOf(acc); !seq.isEmpty())
            keys[acc.id].push_back(seq);
    for (auto& [id, seqs] : keys) {
        QAction* action = GetCommandAction(id);
        action->setShortcuts(seqs);
        action->setShortcutContext(Qt::WindowShortcut);
        // The action belongs to the window as well as to its menu, so its key works even when the
        // other menu bar is showing.
        addAction(action);
    }
    UpdateMenuBar();
    if (OnCreate() == -1)
        return false;
    UpdateAllCommandUI();
    m_pIdleTimer->start();
    return true;
}

void CMDIFrameWnd::DestroyWindow()
{
    // A second call, such as the destructor's after an explicit one, returns here, so OnDestroy
    // runs once.
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    if (m_pIdleTimer)
        m_pIdleTimer->stop();
    OnDestroy();
    hide();
}

// Hook for a derived frame to make its bars; -1 makes LoadFrame fail.
int CMDIFrameWnd::OnCreate() { return 0; }

void CMDIFrameWnd::OnDestroy() {}

// Builds one menu and, by calling itself, the menus inside it. Each is a child of its parent menu
// or of the window, which deletes it.
QMenu* CMDIFrameWnd::BuildMenu(const QN_MenuItem& popup, QWidget* pParent)
{
    auto* menu = new QMenu(QN_FromCp1252(popup.text), pParent);
    for (const QN_MenuItem& item : popup.items) {
        switch (item.kind) {
        case QN_MenuItemKind::Command: {
            // The action is shared by every place that shows the command, so enabling it once
            // changes them together. Its text is shared too: the last menu built decides it.
            QAction* action = GetCommandAction(item.id);
            action->setText(QN_FromCp1252(item.text));
            menu->addAction(action);
            break;
        }
        case QN_MenuItemKind::Separator:
            menu->addSeparator();
            break;
        case QN_MenuItemKind::Popup:
            menu->addMenu(BuildMenu(item, menu));
            break;
        case QN_MenuItemKind::RecentFiles: {
            // An invisible anchor: the recent files are put in before it when the menu opens.
            auto* anchor = new QAction(menu);
            anchor->setVisible(false);
            menu->addAction(anchor);
            m_recentPlace[menu] = anchor;
            break;
        }
        }
    }
    // The Window menu (the one with Cascade) ends with the list of the open windows.
    if (menu->actions().contains(GetCommandAction(ID_WINDOW_CASCADE)))
        m_windowMenus.push_back(menu);
    // The changing entries go in first and the states are brought up to date last, just before the
    // menu shows. The handler is attached to submenus too, so a recent file list inside one is
    // filled when that submenu opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        if (m_recentPlace.count(menu))
            FillRecentFiles(menu);
        if (std::find(m_windowMenus.begin(), m_windowMenus.end(), menu) != m_windowMenus.end())
            FillWindowList(menu);
        UpdateAllCommandUI();
    });
    return menu;
}

// Throws the old list away and writes a new one, since windows may have come, gone or changed
// title since the menu was last open.
void CMDIFrameWnd::FillWindowList(QMenu* pMenu)
{
    // actions() returns a list of its own, so deleting entries does not disturb the loop, and a
    // deleted action leaves the menu by itself.
    for (QAction* old : pMenu->actions())
        if (old->property(kWindowListProperty).isValid())
            delete old;
    const std::vector<CMDIChildWnd*> frames = GetChildFrames();
    if (frames.empty())
        return;
    // The separator is marked as well; otherwise another would pile up at each opening.
    pMenu->addSeparator()->setProperty(kWindowListProperty, true);
    CMDIChildWnd* active = MDIGetActive();
    int number = 0;
    for (CMDIChildWnd* frame : frames) {
        ++number;
        // The first nine get their digit as mnemonic.
        const QString text = (number <= 9 ? QStringLiteral("&%1 %2") : QStringLiteral("%1 %2")).arg(number).arg(frame->GetFrameTitle());
        QAction* entry = pMenu->addAction(text);
        entry->setProperty(kWindowListProperty, true);
        entry->setCheckable(true);
        entry->setChecked(frame == active);
        // The frame may be closed while the entry still exists, so the entry holds a pointer that
        // turns null.
        QPointer<CMDIChildWnd> target(frame);
        connect(entry, &QAction::triggered, this, [this, target] {
            if (target) {
                // A minimised window is restored first, so that choosing it brings it back into
                // view.
                if (target->isMinimized())
                    target->showNormal();
                m_pMdiArea->setActiveSubWindow(target);
            }
        });
    }
}

// Rebuilds the recent file entries from the application's list. With no application or no list the
// menu simply has none.
void CMDIFrameWnd::FillRecentFiles(QMenu* pMenu)
{
    for (QAction* old : pMenu->actions())
        if (old->property(kRecentProperty).isValid())
            delete old;
    CWinApp* app = AfxGetApp();
    CRecentFileList* list = app ? app->GetRecentFileList() : nullptr;
    if (!list)
        return;
    QAction* anchor = m_recentPlace[pMenu];
    for (int i = 0; i < list->GetCount(); ++i) {
        unsigned id = list->GetCommandId(i);
        auto* action = new QAction(QN_FromCp1252(list->GetMenuText(i)), pMenu);
        action->setProperty(kRecentProperty, id);
        // The entry runs the list's command id through the usual route. These actions are made
        // here and do not enter m_actions, so UpdateAllCommandUI does not visit them.
        connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
        // Inserting each one before the same hidden anchor keeps the list's order: the first stays
        // on top.
        pMenu->insertAction(anchor, action);
    }
}

// Returns the one action of a command, making it on first request. Its string resource holds the
// status bar prompt and, after a line feed, the tool tip: "Saves the diagram\nSave" gives the
// prompt "Saves the diagram" and the tip and first text "Save". BuildMenu later replaces that text
// with the menu's own.
QAction* CMDIFrameWnd::GetCommandAction(unsigned nID)
{
    auto it = m_actions.find(nID);
    if (it != m_actions.end())
        return it->second;
    auto* action = new QAction(this);
    std::string prompt = QN_LoadString(nID);
    size_t lf = prompt.find('\n');
    // Without a line feed lf is npos, and the whole string is the prompt.
    action->setStatusTip(QN_FromCp1252(prompt.substr(0, lf)));
    if (lf != std::string::npos) {
        QString tip = QN_FromCp1252(prompt.substr(lf + 1));
        action->setToolTip(tip);
        action->setText(tip);
    }
    action->setData(nID);
    connect(action, &QAction::triggered, this, [this, nID] { ExecuteCommand(nID); });
    m_actions[nID] = action;
    return action;
}

// Shows the document menus while a child frame is current and the main menus otherwise, also when
// the resource gave no document menus.
void CMDIFrameWnd::UpdateMenuBar()
{
    bool doc = MDIGetActive() != nullptr && !m_docMenus.empty();
    // The second test lets the first call through, when the bar is still empty although the flag
    // already matches. Skipping the rest otherwise avoids rebuilding the bar at each change of
    // window.
    if (doc == m_bDocMenuShown && !menuBar()->actions().isEmpty())
        return;
    m_bDocMenuShown = doc;
    // Clearing takes the menus off the bar without deleting them; the window owns them and both
    // sets are used again.
    menuBar()->clear();
    for (QMenu* menu : doc ? m_docMenus : m_mainMenus)
        menuBar()->addMenu(menu);
}

// An id other than that of the document menu selects the main menus; an index outside the set
// gives nullptr.
QMenu* CMDIFrameWnd::GetMenuBarMenu(unsigned nIDMenu, int index) const
{
    const std::vector<QMenu*>& menus = nIDMenu == m_nIDDocMenu ? m_docMenus : m_mainMenus;
    return index >= 0 && index < static_cast<int>(menus.size()) ? menus[static_cast<size_t>(index)] : nullptr;
}

// Gives nullptr when there is no current sub-window or when it is not a diagram frame.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    // The current sub-window stays current while another top-level window has the focus.
    return qobject_cast<CMDIChildWnd*>(m_pMdiArea->currentSubWindow());
}

// The order of creation gives the windows steady numbers in the Window menu and steady places in a
// cascade. The result is a copy, so callers may delete frames while going through it.
std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildFrames() const
{
    std::vector<CMDIChildWnd*> frames;
    for (QMdiSubWindow* w : m_pMdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* frame = qobject_cast<CMDIChildWnd*>(w))
            frames.push_back(frame);
    return frames;
}

void CMDIFrameWnd::AddChildFrame(CMDIChildWnd* pFrame)
{
    m_pMdiArea->addSubWindow(pFrame);
    // The frame is already in the list, so the first one gets index 0.
    PlaceChild(pFrame, static_cast<int>(m_pMdiArea->subWindowList().size()) - 1);
    connect(pFrame, &QObject::destroyed, this, [this] {
        // Called while the sub-window is going away: update once it is gone.
        QTimer::singleShot(0, this, [this] { OnChildActivated(); });
    });
}

QRect CMDIFrameWnd::ChildPlace(int nIndex) const
{
    // Before the main window is first laid out the client area has no size yet: estimate it
    // from the main window's own size.
    QSize area = m_pMdiArea->viewport()->size();
    // The size taken off, 16 by 120, is a rough allowance for what surrounds the client area.
    // PlaceChild remembers windows placed this way, and eventFilter corrects them once the true
    // size is known.
    if (!isVisible() || area.width() < kUsableArea.width() || area.height() < kUsableArea.height())
        area = size() - QSize(16, 120);
    return ChildPlaceIn(area, nIndex);
}

// Gives a window three quarters of the area and shifts it 24 pixels per index. In an area of 1000
// by 600 the size is 750 by 450, leaving 250 by 150 free: index 3 lands at (72, 72), index 7 at
// (168, 18), since 168 has wrapped round 150.
QRect CMDIFrameWnd::ChildPlaceIn(QSize area, int nIndex)
{
    const int step = 24;
    const QSize size(std::max(area.width() * 3 / 4, 240), std::max(area.height() * 3 / 4, 160));
    // The steps wrap round within the quarter of the area that the size leaves free.
    const QPoint at(nIndex * step % std::max(step, area.width() - size.width()),
                    nIndex * step % std::max(step, area.height() - size.height()));
    return QRect(at, size);
}

void CMDIFrameWnd::PlaceChild(CMDIChildWnd* pFrame, int nIndex)
{
    const QRect place = ChildPlace(nIndex);
    pFrame->setGeometry(place);
    // Before the first show the place rests on an estimate, so it is noted with its index for
    // eventFilter to work out again.
    if (!isVisible())
        m_provisional.push_back({pFrame, nIndex, place});
}

// Watches for the client area's resize without consuming the event, which goes on to the base
// class in any case.
bool CMDIFrameWnd::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The client area got its size (on the first show, maximised or not, and later): the
    // windows placed before it had one keep three quarters of it, until something moves them.
    if (pWatched == m_pMdiArea->viewport() && pEvent->type() == QEvent::Resize && !m_provisional.empty()) {
        const QSize area = static_cast<QResizeEvent*>(pEvent)->size();
        if (area.width() >= kUsableArea.width() && area.height() >= kUsableArea.height()) {
            // A frame that is gone, maximised, minimised or no longer where it was put has been
            // taken over by someone else and is dropped for good.
            std::erase_if(m_provisional, [](const CProvisionalPlace& p) {
                return !p.frame || p.frame->geometry() != p.place || p.frame->isMaximized() || p.frame->isMinimized();
            });
            for (CProvisionalPlace& p : m_provisional) {
                // The new place is stored as well as applied; compared with the old one, the
                // window would look moved at the next resize and stop following.
                p.place = ChildPlaceIn(area, p.index);
                p.frame->setGeometry(p.place);
            }
        }
    }
    return QMainWindow::eventFilter(pWatched, pEvent);
}

CView* CMDIFrameWnd::GetActiveView() const
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveView() : nullptr;
}

CDocumentHost* CMDIFrameWnd::GetActiveDocument() const
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveDocument() : nullptr;
}

// Also runs, by way of a zero timer, after a frame was destroyed, when there may be no active
// child left; the calls below cope with that.
void CMDIFrameWnd::OnChildActivated()
{
    if (m_bDestroyed)
        return;
    UpdateMenuBar();
    OnUpdateFrameTitle();
    UpdateAllCommandUI();
}

// ----- command routing -----

std::vector<CCmdTarget*> CMDIFrameWnd::GetCommandRoute() const
{
    // Order decides who gets a command first. With a child frame it is view, document, child
    // frame, application, main window; without one, main window, then application. A handler in a
    // view therefore overrides one for the same id further along.
    std::vector<CCmdTarget*> route;
    CWinApp* app = AfxGetApp();
    if (CMDIChildWnd* child = MDIGetActive()) {
        if (CView* view = child->GetActiveView()) {
            route.push_back(view);
            if (CDocumentHost* host = view->GetDocumentHost())
                route.push_back(host);
        } else if (CDocumentHost* host = child->GetActiveDocument()) {
            route.push_back(host);
        }
        route.push_back(child);
        if (app)
            route.push_back(app);
        // The route is asked for in const functions, but the targets must be able to act, hence
        // the cast.
        route.push_back(const_cast<CMDIFrameWnd*>(this));
    } else {
        route.push_back(const_cast<CMDIFrameWnd*>(this));
        if (app)
            route.push_back(app);
    }
    return route;
}

// Offers the command or request to each target in turn and stops at the first that takes it.
// Nothing is touched after that, which matters because a command may close the very view or frame
// that handled it.
bool CMDIFrameWnd::RouteCommand(unsigned nID, int nCode, CCmdUI* pCmdUI)
{
    for (CCmdTarget* target : GetCommandRoute())
        if (target->OnCmdMsg(nID, nCode, pCmdUI))
            return true;
    return false;
}

void CMDIFrameWnd::UpdateCommandUI(CCmdUI& cmdUI)
{
    // An update handler may set only a check mark or a text. Unless one also decided the enabled
    // state, the command counts as enabled when a probe finds a handler for it on the route, so
    // commands that nobody handles turn grey.
    bool updated = RouteCommand(cmdUI.m_nID, CN_UPDATE_COMMAND_UI, &cmdUI);
    if (!updated || !cmdUI.m_bEnableChanged)
        cmdUI.Enable(RouteCommand(cmdUI.m_nID, CN_COMMAND_PROBE, nullptr));
}

// Every command of the actions made here passes through this check. It asks for the state again
// because the one shown on the action can be out of date, for instance when a key is pressed
// between two ticks of the timer.
void CMDIFrameWnd::ExecuteCommand(unsigned nID)
{
    if (m_bDestroyed)
        return;
    // Asking whether the command is enabled and showing the new state afterwards belong to
    // the command: they too may run out of memory.
    AfxRunCommand([&] {
        CCmdUI state(nID);
        UpdateCommandUI(state);
        if (!state.m_bEnabled)
            return;
        // The command may delete this window, as exiting can, so the members are read afterwards
        // only if the pointer still holds.
        QPointer<CMDIFrameWnd> self(this);
        RouteCommand(nID, CN_COMMAND, nullptr);
        if (self && !self->m_bDestroyed)
            UpdateAllCommandUI();
    });
}

void CMDIFrameWnd::UpdateAllCommandUI()
{
    if (m_bDestroyed)
        return;
    // Each action gets a fresh request, so no answer carries over from one command to the next.
    for (auto& [id, action] : m_actions) {
        CActionCmdUI ui(id, action);
        UpdateCommandUI(ui);
        ui.Apply();
    }
}

// ----- window commands -----

void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* child = MDIGetActive();
    CDocumentHost* host = child ? child->GetActiveDocument() : nullptr;
    if (!host)
        return;
    CDocTemplate* templ = host->GetDocTemplate();
    // The template makes the frame first and then shows and fills it; a null frame means creation
    // failed and leaves nothing to do.
    if (CMDIChildWnd* frame = templ->CreateNewFrame(host))
        templ->InitialUpdateFrame(frame, host);
}

void CMDIFrameWnd::OnMDIWindowCmd(unsigned nID)
{
    switch (nID) {
    case ID_WINDOW_CASCADE: {
        // Each window at its usual place and size, in the order they were opened, the active
        // one last, on top. The user has arranged them: from now on they keep their places
        // (the start-up window's cascaded place may equal its provisional one).
        m_provisional.clear();
        // Read before the windows are moved, since raising and restoring them can change which one
        // is active.
        CMDIChildWnd* active = MDIGetActive();
        std::vector<CMDIChildWnd*> frames;
        for (CMDIChildWnd* frame : GetChildFrames())
            if (frame != active && !frame->isMinimized())
                frames.push_back(frame);
        if (active && !active->isMinimized())
            frames.push_back(active);
        int index = 0;
        for (CMDIChildWnd* frame : frames) {
            // A maximised window is restored first, so that the geometry given next applies to it
            // as a normal window.
            if (frame->isMaximized())
                frame->showNormal();
            // The index counts only the windows placed, so minimised ones leave no gap in the
            // cascade.
            frame->setGeometry(ChildPlace(index++));
            frame->raise();
        }
        if (active)
            m_pMdiArea->setActiveSubWindow(active);
        break;
    }
    case ID_WINDOW_TILE:
        // Forgetting the provisional places keeps a later resize from pulling tiled windows back
        // to their start-up positions.
        m_provisional.clear();
        m_pMdiArea->tileSubWindows();
        break;
    case ID_WINDOW_ARRANGE: {
        // The minimised windows in a row along the bottom edge, from the left.
        int x = 0;
        int bottom = m_pMdiArea->viewport()->height();
        for (CMDIChildWnd* frame : GetChildFrames()) {
            if (!frame->isMinimized())
                continue;
            QSize size = frame->size();
            // Each window starts where the one before ended: three of width 160 stand at x 0, 160
            // and 320, their lower edges on the bottom line.
            frame->move(x, bottom - size.height());
            x += size.width();
        }
        break;
    }
    default:
        break;
    }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

// The id is that of the command that shows and hides the bar, so OnBarCheck, the check mark and
// the saved state find it by the same number.
void CMDIFrameWnd::RegisterControlBar(unsigned nID, QWidget* pBar) { m_controlBars[nID] = pBar; }

QWidget* CMDIFrameWnd::GetControlBar(unsigned nID) const
{
    auto it = m_controlBars.find(nID);
    return it == m_controlBars.end() ? nullptr : it->second.data();
}

// Asks isHidden, not isVisible: a bar in a window not yet shown is invisible without having been
// hidden, and the toggle would go the wrong way.
void CMDIFrameWnd::OnBarCheck(unsigned nID)
{
    if (QWidget* bar = GetControlBar(nID))
        bar->setHidden(!bar->isHidden());
}

void CMDIFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    QWidget* bar = GetControlBar(pCmdUI->m_nID);
    pCmdUI->Enable(bar != nullptr);
    pCmdUI->SetCheck(bar && !bar->isHidden() ? 1 : 0);
}

// Stores the layout of the bars as one text and the visibility of each registered bar as a number
// of its own, in the section "<profileName>-Summary" that LoadBarState reads.
void CMDIFrameWnd::SaveBarState(const std::string& profileName)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    std::string section = profileName + "-Summary";
    // saveState returns binary data; base64 makes it text that fits a profile string.
    app->WriteProfileString(section, "State", saveState().toBase64().toStdString());
    for (auto& [id, bar] : m_controlBars)
        if (bar)
            app->WriteProfileInt(section, "Visible" + std::to_string(id), bar->isHidden() ? 0 : 1);
}

void CMDIFrameWnd::LoadBarState(const std::string& profileName)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    std::string section = profileName + "-Summary";
    std::string state = app->GetProfileString(section, "State");
    // Qt checks the state it reads; a damaged text only leaves the bars where they are.
    constexpr size_t kMaxState = 64 * 1024;
    // A text longer than 65536 characters is ignored, and the bars keep their present layout.
    if (!state.empty() && state.size() <= kMaxState)
        restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)));
    // Comes after restoreState, which sets visibility too, so the separate flags have the last
    // word. A bar without a stored flag is shown, the default being 1.
    for (auto& [id, bar] : m_controlBars)
        if (bar)
            bar->setHidden(app->GetProfileInt(section, "Visible" + std::to_string(id), 1) == 0);
}

void CMDIFrameWnd::ShowWindow(int nCmdShow)
{
    switch (nCmdShow) {
    case SW_HIDE: hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: showMinimized(); break;
    case SW_SHOWMAXIMIZED: showMaximized(); break;
    // Codes without a case of their own show the window in the ordinary way.
    default: show(); break;
    }
}

// With a document open the caption is the program's title, " - " and the document's title; without
// one, the program's title alone.
void CMDIFrameWnd::OnUpdateFrameTitle()
{
    CDocumentHost* host = GetActiveDocument();
    if (host)
        setWindowTitle(m_strTitle + QStringLiteral(" - ") + QN_FromCp1252(host->GetDocument()->GetTitle()));
    else
        setWindowTitle(m_strTitle);
}

// Lets F1 help follow the current window: a child frame's resource id, or the main window's when
// no child is open.
unsigned CMDIFrameWnd::GetHelpResourceId() const
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetResourceId() : m_nIDResource;
}

// ----- help -----

void CMDIFrameWnd::OnHelpIndex() { CHelpService::Get().WinHelp(this, HELP_INDEX, 0); }
void CMDIFrameWnd::OnHelpUsing() { CHelpService::Get().WinHelp(this, HELP_HELPONHELP, 0); }
void CMDIFrameWnd::OnHelpFinder() { CHelpService::Get().WinHelp(this, HELP_FINDER, 0); }
void CMDIFrameWnd::OnHelp()
{
    // The id becomes a window context number, which GetTopic finds in its tables.
    CHelpService::Get().WinHelp(this, HELP_CONTEXT, QN_ResourceHelpId(GetHelpResourceId()));
}
void CMDIFrameWnd::OnContextHelp() { QWhatsThis::enterWhatsThisMode(); }

// ----- window events -----

void CMDIFrameWnd::closeEvent(QCloseEvent* pEvent)
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // The user can still cancel here. The question is settled for all documents before any is
        // closed, so a cancelled exit leaves everything open.
        if (!app->SaveAllModified()) {
            pEvent->ignore();
            return;
        }
        app->CloseAllDocuments();
        pEvent->accept();
        QCoreApplication::quit();
        return;
    }
    // A frame that is not the application's main window just closes, without ending the program.
    QMainWindow::closeEvent(pEvent);
}

void CMDIFrameWnd::dragEnterEvent(QDragEnterEvent* pEvent)
{
    if (pEvent->mimeData()->hasUrls())
        for (const QUrl& url : pEvent->mimeData()->urls())
            if (url.isLocalFile()) {
                // One local file among the URLs is enough to accept the drag; without this, Qt
                // would deliver no drop. dropEvent skips the others.
                pEvent->acceptProposedAction();
                return;
            }
}

void CMDIFrameWnd::dropEvent(QDropEvent* pEvent)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    activateWindow();
    for (const QUrl& url : pEvent->mimeData()->urls())
        if (url.isLocalFile())
            app->OpenDocumentFile(url.toLocalFile().toStdString());
    pEvent->acceptProposedAction();
}

// Diverts the status tips that Qt sends as the pointer moves over menu entries and buttons.
bool CMDIFrameWnd::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::StatusTip) {
        // Command prompts go into the status bar's message pane; no prompt shows the idle text.
        if (auto* bar = qobject_cast<CStatusBar*>(GetControlBar(ID_VIEW_STATUS_BAR))) {
            QString tip = static_cast<QStatusTipEvent*>(pEvent)->tip();
            bar->SetPaneText(0, tip.isEmpty() ? QN_FromCp1252(QN_LoadString(IDS_IDLE_MESSAGE)) : tip);
            // Reporting the event as handled keeps the base class from showing the prompt a second
            // way. Without a registered status bar it does get the event.
            return true;
        }
    }
    return QMainWindow::event(pEvent);
}
