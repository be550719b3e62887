#include "app/CMainFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <cstdio>
#include <cstdlib>

#include "app/CFindMiniFrame.h"
#include "app/CMainStatusBar.h"
#include "app/CQuarnelApp.h"
#include "framework/QN_FontDialog.h"
#include "framework/QN_ScreenFit.h"
#include "app/ToolbarImages.h"
#include "framework/CToolBar.h"
#include "framework/CView.h"
#include "model/QN_Hint.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

std::function<QWidget*(CMainFrame*)> CMainFrame::s_createFindWindow = &CFindMiniFrame::CreateFor;

namespace {

std::string S(unsigned id) { return QN_LoadString(id); }

}  // namespace

const CCommandMap& CMainFrame::GetThisCommandMap()
{
    // Built once, at the first call, and linked to the base frame's map.
    static const CCommandMap map{&CMDIFrameWnd::GetThisCommandMap(), "CMainFrame", {
        CommandHandler(ID_LAYOUT_FIND, &CMainFrame::OnFind, "CMainFrame::OnFind"),
        UpdateHandler(ID_LAYOUT_FIND, &CMainFrame::OnUpdateFind, "CMainFrame::OnUpdateFind"),
        CommandHandler(ID_VIEW_SET_FONT, &CMainFrame::OnSetFont, "CMainFrame::OnSetFont"),
        CommandHandler(ID_VIEW_SET_COLORS, &CMainFrame::OnSetColors, "CMainFrame::OnSetColors"),
        UpdateHandler(ID_FILE_PAGE_SETUP, &CMainFrame::OnUpdateFilePageSetup, "CMainFrame::OnUpdateFilePageSetup"),
        // The framework's help commands.
        CommandHandler(ID_HELP_INDEX, &CMainFrame::OnHelpIndex, "CMDIFrameWnd::OnHelpIndex"),
        CommandHandler(ID_HELP_USING, &CMainFrame::OnHelpUsing, "CMDIFrameWnd::OnHelpUsing"),
        CommandHandler(ID_HELP_FINDER, &CMainFrame::OnHelpFinder, "CMDIFrameWnd::OnHelpFinder"),
        CommandHandler(ID_DEFAULT_HELP, &CMainFrame::OnHelpFinder, "CMDIFrameWnd::OnHelpFinder"),
        CommandHandler(ID_HELP, &CMainFrame::OnHelp, "CMDIFrameWnd::OnHelp"),
        CommandHandler(ID_CONTEXT_HELP, &CMainFrame::OnContextHelp, "CMDIFrameWnd::OnContextHelp"),
    }};
    return map;
}

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame()
{
    // Must be called while the object is still a CMainFrame: from a base class destructor, a
    // virtual call would no longer reach OnDestroy here and the placement would not be saved.
    DestroyWindow();
    // If Qt has already destroyed the Find window, the QPointer is null and the delete does
    // nothing.
    delete m_pFindWindow.data();
}

// ----- creation and destruction -----

int CMainFrame::OnCreate()
{
    m_wndToolBar = new CToolBar(this);
    if (!m_wndToolBar->LoadToolBar(IDR_MAINFRAME, QN_ToolbarImage))
        return -1;
    m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    RegisterControlBar(ID_VIEW_TOOLBAR, m_wndToolBar);

    m_wndStatusBar = new CMainStatusBar(this);
    if (!m_wndStatusBar->Create(this))
        return -1;
    RegisterControlBar(ID_VIEW_STATUS_BAR, m_wndStatusBar);

    m_placement = LoadPlacement();
    const CRect& r = m_placement.rcNormal;
    // The stored corner is the frame's (the caption's top-left), as it is on the desktop the
    // settings come from; the size is the window's own. The stored or default rectangle is
    // fitted to the screen it is on: at scale 2 the default 800 x 600 is larger than many
    // screens, and a stored one may come from a larger screen.
    resize(r.Width(), r.Height());
    move(r.left, r.top);
    QN_FitToScreen(this);
    if (CWinApp* app = AfxGetApp())
        app->m_nCmdShow = ShowStateOf(m_placement);

    LoadBarState(S(IDS_SECTION_LAYOUT));
    DragAcceptFiles(true);
    return 0;
}

void CMainFrame::OnDestroy()
{
    SavePlacement(GetPlacement());
    SaveBarState(S(IDS_SECTION_LAYOUT));
    if (m_pFindWindow)
        m_pFindWindow->hide();
}

// ----- placement -----

bool CMainFrame::ParseFramePos(const std::string& text, CRect* pRect)
{
    // strtol skips leading blanks, so the width of the fields does not matter, and base 10 reads
    // the padded "0010" as 10 rather than as octal 8. Text after the fourth number is ignored.
    // *pRect is written only when all four numbers are good.
    const char* p = text.c_str();
    long values[4];
    for (long& value : values) {
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
        // reject a good number.
        errno = 0;
        value = std::strtol(p, &end, 10);
        // end == p means that no digits were found. The limits matter where long has 64 bits, as
        // the values are cut to 32 below.
        if (end == p || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
            return false;
        p = end;
    }
    *pRect = CRect(int32_t(values[0]), int32_t(values[1]), int32_t(values[2]), int32_t(values[3]));
    return true;
}

std::string CMainFrame::FormatFramePos(const CRect& rect)
{
    char buffer[64];
    // Four is the least width, not the greatest: 10 gives "0010", -5 gives "-005", and 10000 keeps
    // its five digits. Four 32-bit numbers with their blanks need at most 48 bytes with the end
    // mark.
    std::snprintf(buffer, sizeof buffer, "%04d %04d %04d %04d", int(rect.left), int(rect.top), int(rect.right),
                  int(rect.bottom));
    return buffer;
}

CFramePlacement CMainFrame::LoadPlacement()
{
    CFramePlacement placement;
    CWinApp* app = AfxGetApp();
    if (!app)
        return placement;
    const std::string layout = S(IDS_SECTION_LAYOUT);
    std::string pos = app->GetProfileString(layout, S(IDS_VALUE_FRAME_POS));
    CRect stored;
    if (!pos.empty() && ParseFramePos(pos, &stored)) {
        // A rectangle that is not at least partly on a screen (a monitor that is gone) is not used.
        QRect rect(stored.left, stored.top, stored.Width(), stored.Height());
        bool onScreen = false;
        // With a single screen of 1920 by 1080, a stored "1930 0010 2700 0600" touches nothing and
        // the default stays. isValid() also turns down a rectangle whose right edge is not beyond
        // its left, or bottom not below its top.
        for (QScreen* screen : QGuiApplication::screens())
            if (rect.isValid() && screen->geometry().intersects(rect))
                onScreen = true;
        if (onScreen)
            placement.rcNormal = stored;
    }
    // The two flags are read even when the rectangle was turned down; a missing one counts as
    // false.
    placement.bIconic = app->GetProfileInt(layout, S(IDS_VALUE_FRAME_ICONIC), 0) != 0;
    placement.bMaximized = app->GetProfileInt(layout, S(IDS_VALUE_FRAME_MAXIMIZED), 0) != 0;
    return placement;
}

void CMainFrame::SavePlacement(const CFramePlacement& placement)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    const std::string layout = S(IDS_SECTION_LAYOUT);
    app->WriteProfileString(layout, S(IDS_VALUE_FRAME_POS), FormatFramePos(placement.rcNormal));
    app->WriteProfileInt(layout, S(IDS_VALUE_FRAME_ICONIC), placement.bIconic ? 1 : 0);
    app->WriteProfileInt(layout, S(IDS_VALUE_FRAME_MAXIMIZED), placement.bMaximized ? 1 : 0);
}

int CMainFrame::ShowStateOf(const CFramePlacement& placement)
{
    // Minimised is tested first because both flags can be set; ShowWindow then takes the maximised
    // part from m_placement.
    if (placement.bIconic)
        return SW_SHOWMINNOACTIVE;
    if (placement.bMaximized)
        return SW_SHOWMAXIMIZED;
    return SW_SHOWNORMAL;
}

void CMainFrame::moveEvent(QMoveEvent* pEvent)
{
    CMDIFrameWnd::moveEvent(pEvent);
    NoteFrameOffset();
}

void CMainFrame::resizeEvent(QResizeEvent* pEvent)
{
    CMDIFrameWnd::resizeEvent(pEvent);
    NoteFrameOffset();
}

void CMainFrame::showEvent(QShowEvent* pEvent)
{
    CMDIFrameWnd::showEvent(pEvent);
    NoteFrameOffset();
}

void CMainFrame::NoteFrameOffset()
{
    // A maximised window may lose its borders: only the normal state shows the frame the
    // normal rectangle has.
    if (isVisible() && windowState() == Qt::WindowNoState)
        m_ptFrameOffset = geometry().topLeft() - frameGeometry().topLeft();
}

QPoint CMainFrame::FrameOffset() const
{
    if (isVisible() && windowState() == Qt::WindowNoState)
        return geometry().topLeft() - frameGeometry().topLeft();
    if (m_ptFrameOffset)
        return *m_ptFrameOffset;
    // Never shown normally (started maximised): the frame it has now is the best guess.
    return isVisible() ? geometry().topLeft() - frameGeometry().topLeft() : QPoint();
}

CFramePlacement CMainFrame::GetPlacement() const
{
    CFramePlacement placement;
    QRect normal = isVisible() || !normalGeometry().isEmpty() ? normalGeometry() : geometry();
    if (normal.isEmpty())
        normal = geometry();
    // The stored corner is the frame's, where the next start puts it.
    normal.moveTopLeft(normal.topLeft() - FrameOffset());
    placement.rcNormal = CRect(normal.x(), normal.y(), normal.x() + normal.width(), normal.y() + normal.height());
    Qt::WindowStates state = windowState();
    placement.bIconic = state.testFlag(Qt::WindowMinimized);
    // Minimised: maximised too when it restores to the maximised state.
    placement.bMaximized = state.testFlag(Qt::WindowMaximized);
    return placement;
}

void CMainFrame::ShowWindow(int nCmdShow)
{
    // The state is set before show(), so the window does not appear at full size first. Other show
    // states go to the base class.
    if (nCmdShow == SW_SHOWMINNOACTIVE || nCmdShow == SW_SHOWMINIMIZED) {
        // Restoring a window minimised from the maximised state maximises it again.
        setWindowState(m_placement.bMaximized ? (Qt::WindowMinimized | Qt::WindowMaximized) : Qt::WindowMinimized);
        show();
        return;
    }
    CMDIFrameWnd::ShowWindow(nCmdShow);
}

// ----- commands -----

void CMainFrame::OnFind()
{
    // The window is made once and then reused. If the factory gives null, the next call tries
    // again.
    if (!m_pFindWindow && s_createFindWindow) {
        m_pFindWindow = s_createFindWindow(this);
        if (m_pFindWindow) {
            QRect frame = geometry();
            QSize size = m_pFindWindow->sizeHint();
            // Centres the window on the frame: with the centre at (400, 300) and a size hint of
            // 200 by 100, its corner goes to (300, 250). This happens only when it is made, so a
            // place the user gives it later is kept.
            m_pFindWindow->move(frame.center() - QPoint(size.width() / 2, size.height() / 2));
        }
    }
    if (m_pFindWindow && !m_pFindWindow->isVisible()) {
        m_pFindWindow->show();
        // The user means to type the label now: the tool window takes the keyboard.
        m_pFindWindow->raise();
        m_pFindWindow->activateWindow();
    }
}

void CMainFrame::OnUpdateFind(CCmdUI* pCmdUI) { pCmdUI->Enable(!(m_pFindWindow && m_pFindWindow->isVisible())); }

void CMainFrame::HideFindWindow()
{
    if (m_pFindWindow)
        m_pFindWindow->hide();
}

void CMainFrame::OnSetFont()
{
    CQuarnelApp* app = QN_GetApp();
    if (!app)
        return;
    // The dialog edits this copy, so leaving it without OK changes nothing.
    LOGFONT lf = app->m_lfFont;
    QN_FontDialog dialog(&lf, CF_EFFECTS | CF_SCREENFONTS | CF_PRINTERFONTS | CF_SCALABLEONLY, nullptr, this);
    if (dialog.DoModal() != IDOK)
        return;
    // Everything but the height, which is the font size the dialog does not offer.
    int32_t height = app->m_lfFont.lfHeight;
    // This overwrites the height too, so the saved one is put back next. Both steps come before
    // the views are told, so that they find the finished font.
    app->m_lfFont = lf;
    app->m_lfFont.lfHeight = height;
    QN_Hint hint;
    hint.m_nFlags = QN_HINT_FONT;
    app->UpdateAllDiagramViews(nullptr, 0, &hint);
}

void CMainFrame::OnSetColors()
{
    CQuarnelApp* app = QN_GetApp();
    if (!app || !CQuarnelApp::s_runColorsDialog)
        return;
    std::array<COLORREF, CQuarnelApp::ColorCount> colors = app->m_aColors;
    if (!CQuarnelApp::s_runColorsDialog(this, colors))
        return;
    QN_WaitCursor wait;
    // The new colours are stored before the hint goes out, since the views may read them while
    // they handle it.
    app->m_aColors = colors;
    QN_Hint hint;
    hint.m_nFlags = QN_HINT_COLORS | QN_HINT_REPAINT;
    app->UpdateAllDiagramViews(nullptr, 0, &hint);
}

void CMainFrame::OnUpdateFilePageSetup(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetActiveView() != nullptr && !m_bPrintPreview);
}
