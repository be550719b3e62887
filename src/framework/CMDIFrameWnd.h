// CMDIFrameWnd: the main window of a multiple-document program: a QMainWindow whose centre is
// an MDI area of child frames. It builds its menu bars, shortcuts and the actions behind menu
// items and toolbar buttons from the program's resource tables (one action per command id);
// shows the main menu while no child frame is open and the document menu while one is; routes
// every command along the chain
//     active view -> its document -> child frame -> application -> main frame
// (with no child frame: main frame -> application); keeps menu items and toolbar buttons
// enabled and checked through the update handlers; opens files dropped on it; and handles the
// Window commands, the bar toggles and the help commands. Diagram windows get the usual place:
// three quarters of the client area, each a step below and right of the one before (also for
// Window > Cascade); the Window menu lists the open windows, the active one checked, and
// Ctrl+F6 / Ctrl+Shift+F6 step to the next and previous window.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <map>
#include <string>
#include <vector>

#include "framework/CCmdTarget.h"

class QAction;
class QMdiArea;
class QMenu;
class QTimer;
class CMDIChildWnd;
class CView;
class CDocumentHost;
struct QN_MenuItem;

class CMDIFrameWnd : public QMainWindow, public CCmdTarget
{
    Q_OBJECT
    DECLARE_COMMAND_MAP()
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    // Builds the window from the resources: title (string nIDResource), the menu bars
    // nIDResource and nIDDocMenu, the accelerators, then OnCreate. False when OnCreate fails.
    bool LoadFrame(unsigned nIDResource, unsigned nIDDocMenu);
    // Destroys the window's contents: OnDestroy runs once, while the window still has its
    // placement; the object itself is deleted by its owner.
    void DestroyWindow();
    bool IsDestroyed() const { return m_bDestroyed; }

    QMdiArea* GetMdiArea() const { return m_pMdiArea; }
    // The place of the n-th diagram window (counted from 0) in the client area now, and in a
    // client area of the given size.
    QRect ChildPlace(int nIndex) const;
    static QRect ChildPlaceIn(QSize area, int nIndex);
    CMDIChildWnd* MDIGetActive() const;
    std::vector<CMDIChildWnd*> GetChildFrames() const;
    void AddChildFrame(CMDIChildWnd* pFrame);
    // The active view of the active child frame, or none.
    CView* GetActiveView() const;
    CDocumentHost* GetActiveDocument() const;

    // ----- commands -----
    // The action of a command id (made on first request).
    QAction* GetCommandAction(unsigned nID);
    // The targets a command goes through now, in order.
    std::vector<CCmdTarget*> GetCommandRoute() const;
    bool RouteCommand(unsigned nID, int nCode, CCmdUI* pCmdUI);
    // Runs a command as a menu item, toolbar button or key sends it: nothing happens when its
    // update handler disables it or no target handles it.
    void ExecuteCommand(unsigned nID);
    // Fills the item's state: its update handler's answer; without one, or when that left the
    // enabled state alone, enabled exactly when some target has a handler.
    void UpdateCommandUI(CCmdUI& cmdUI);
    // Brings every action's enabled, checked and text state up to date.
    void UpdateAllCommandUI();
    // Puts the menu bar of the current state in place (document menu while a child is active).
    void UpdateMenuBar();
    QMenu* GetMenuBarMenu(unsigned nIDMenu, int index) const;
    bool IsShowingDocumentMenu() const { return m_bDocMenuShown; }

    // Opens dropped files as documents when enabled.
    void DragAcceptFiles(bool bAccept = true) { setAcceptDrops(bAccept); }

    // A control bar that the View menu's toggles show and hide (id ID_VIEW_TOOLBAR or
    // ID_VIEW_STATUS_BAR).
    void RegisterControlBar(unsigned nID, QWidget* pBar);
    QWidget* GetControlBar(unsigned nID) const;
    // Saves and restores the toolbar's position and the bars' visibility under sections named
    // after the profile name ("<name>-Summary").
    void SaveBarState(const std::string& profileName);
    void LoadBarState(const std::string& profileName);
    // The window shows the given show state (SW_...).
    virtual void ShowWindow(int nCmdShow);
    // Sets the caption: the title, with the active document's title added.
    void OnUpdateFrameTitle();

    // The help context of the window now: its resource id, or the active child frame's.
    unsigned GetHelpResourceId() const;

    // ----- command handlers -----
    void OnWindowNew();
    void OnMDIWindowCmd(unsigned nID);
    void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);
    void OnBarCheck(unsigned nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    void OnHelpIndex();
    void OnHelpUsing();
    void OnHelpFinder();
    void OnHelp();
    void OnContextHelp();

protected:
    // Makes toolbar, status bar and the rest; 0 for success, -1 fails the frame.
    virtual int OnCreate();
    // The window is going away: save placement and bar state here.
    virtual void OnDestroy();

    void closeEvent(QCloseEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    bool event(QEvent* pEvent) override;

    QString m_strTitle;

private:
    QMenu* BuildMenu(const QN_MenuItem& popup, QWidget* pParent);
    void FillRecentFiles(QMenu* pMenu);
    void FillWindowList(QMenu* pMenu);
    void OnChildActivated();
    void PlaceChild(CMDIChildWnd* pFrame, int nIndex);
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

    QMdiArea* m_pMdiArea = nullptr;
    unsigned m_nIDResource = 0;
    unsigned m_nIDDocMenu = 0;
    std::vector<QMenu*> m_mainMenus;  // top-level pop-ups of the main menu
    std::vector<QMenu*> m_docMenus;   // of the document menu
    bool m_bDocMenuShown = false;
    std::map<unsigned, QAction*> m_actions;
    std::map<QMenu*, QAction*> m_recentPlace;  // menu -> the item the recent files go before
    std::vector<QMenu*> m_windowMenus;          // the menus that end with the window list
    // Windows placed before the client area had its size, with their number and the place
    // they were given: they take their place again whenever the area changes size, until
    // something else moves or sizes them.
    struct CProvisionalPlace
    {
        QPointer<CMDIChildWnd> frame;
        int index;
        QRect place;
    };
    std::vector<CProvisionalPlace> m_provisional;
    std::map<unsigned, QPointer<QWidget>> m_controlBars;
    QTimer* m_pIdleTimer = nullptr;
    bool m_bDestroyed = false;
};
