// CMainFrame: the program's main window: the MDI frame with its toolbar, the status bar of the
// program and, on first use, the Find tool window. It restores its placement and show state
// from "Layout" when it is made and saves them when it goes, and handles Layout > Find,
// View > Set Font and View > Set Colors (which change the application's settings and notify
// every diagram view), the help commands, and disables File > Page Setup while no view is
// active or a print preview shows.
#pragma once

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <functional>
#include <optional>
#include <string>

#include "framework/CMDIFrameWnd.h"
#include "platform/GdiTypes.h"

class CMainStatusBar;
class CToolBar;

// Where the window was: its normal (restored) rectangle and whether it was minimised or
// maximised (a window minimised from the maximised state has both).
struct CFramePlacement
{
    CRect rcNormal{10, 10, 800, 600};
    bool bIconic = false;
    bool bMaximized = false;
};

class CMainFrame : public CMDIFrameWnd
{
    Q_OBJECT
    DECLARE_COMMAND_MAP()
public:
    CMainFrame();
    ~CMainFrame() override;

    CMainStatusBar* GetStatusBar() const { return m_wndStatusBar; }
    CToolBar* GetToolBar() const { return m_wndToolBar; }
    QWidget* GetFindWindow() const { return m_pFindWindow; }

    // The Find tool window hides instead of closing.
    void HideFindWindow();
    // Makes the Find tool window (none when it cannot be made): a CFindMiniFrame, unless a test
    // puts in its own.
    static std::function<QWidget*(CMainFrame*)> s_createFindWindow;

    // ----- placement (pure, for the settings) -----
    // "MDIFramePos": four integers separated by blanks (the stored form is "%04d %04d %04d %04d"
    // at fixed places, but a coordinate of -1920 or 10000 does not fit those places); false when
    // the text does not hold four numbers.
    static bool ParseFramePos(const std::string& text, CRect* pRect);
    static std::string FormatFramePos(const CRect& rect);
    // The placement of the settings ("Layout"), its rectangle checked against the screens: one
    // that lies on no screen gives the default rectangle.
    static CFramePlacement LoadPlacement();
    static void SavePlacement(const CFramePlacement& placement);
    // The show state (SW_...) a stored placement starts with.
    static int ShowStateOf(const CFramePlacement& placement);
    // The placement of the window now.
    CFramePlacement GetPlacement() const;

    void ShowWindow(int nCmdShow) override;

    // ----- commands -----
    void OnFind();
    void OnUpdateFind(CCmdUI* pCmdUI);
    void OnSetFont();
    void OnSetColors();
    void OnUpdateFilePageSetup(CCmdUI* pCmdUI);
    // Set by the printing code while its preview shows.
    void SetPrintPreviewActive(bool bActive) { m_bPrintPreview = bActive; }

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void moveEvent(QMoveEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    CMainStatusBar* m_wndStatusBar = nullptr;
    CToolBar* m_wndToolBar = nullptr;
    QPointer<QWidget> m_pFindWindow;
    CFramePlacement m_placement;
    // From the window's top-left to its frame's, while the window is shown normally: the stored
    // rectangle starts at the frame (none where there is no frame, as offscreen).
    std::optional<QPoint> m_ptFrameOffset;
    void NoteFrameOffset();
    QPoint FrameOffset() const;
    bool m_bPrintPreview = false;
};
