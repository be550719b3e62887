#include "app/CQuarnelApp.h"

#include "app/CAboutDialog.h"
#include "app/CChildFrame.h"
#include "app/CColorsDialog.h"
#include "app/CMainFrame.h"
#include "app/CQuarnelDocHost.h"
#include "app/CQuarnelViewHost.h"
#include "app/CShellRequestServer.h"
#include "app/QN_AppIcon.h"
#include "app/QN_ShellIntegration.h"
#include "exchange/QN_ImportExportUI.h"
#include "app/CQtImportExportUI.h"
#include "framework/CDocManager.h"
#include "framework/CDocTemplate.h"
#include "framework/CDocumentHost.h"
#include "app/CQtUserInterface.h"
#include "framework/Cp1252.h"
#include "framework/MessageBoxes.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_AppDefaults.h"
#include "model/QN_FlagScope.h"
#include "model/QN_Profile.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"
#include "view/CQuarnelView.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

// The class of the views of a diagram window: the one place that names it.
using CDiagramView = CQuarnelView;

std::function<bool(QWidget*, std::array<COLORREF, CQuarnelApp::ColorCount>&)> CQuarnelApp::s_runColorsDialog = QN_RunColorsDialog;

const CCommandMap& CQuarnelApp::GetThisCommandMap()
{
    static const CCommandMap map{&CWinApp::GetThisCommandMap(), "CQuarnelApp", {
        CommandHandler(ID_APP_ABOUT, &CQuarnelApp::OnAppAbout, "CQuarnelApp::OnAppAbout"),
        CommandHandler(ID_FILE_IMPORT, &CQuarnelApp::OnFileImport, "CQuarnelApp::OnFileImport"),
        CommandHandler(ID_FILE_EXPORT, &CQuarnelApp::OnFileExport, "CQuarnelApp::OnFileExport"),
    }};
    return map;
}

CQuarnelApp* QN_GetApp() { return dynamic_cast<CQuarnelApp*>(AfxGetApp()); }

CQuarnelApp::CQuarnelApp()
    : m_defaultProperties(QN_Defaults().m_defaultProperties), m_nDefaultPositions(QN_Defaults().m_nDefaultPositions),
      m_nDefaultLevels(QN_Defaults().m_nDefaultLevels), m_bImport(QN_Defaults().m_bImport),
      m_bExport(QN_Defaults().m_bExport)
{
    // Nothing is read here: the settings come with InitInstance.
    m_defaultProperties = CDiagramProperties();
    m_bImport = false;
    m_bExport = false;
}

CQuarnelApp::~CQuarnelApp()
{
    DestroyMainWindow();
    m_pRequestServer.reset();
    if (m_pViewHost) {
        QN_SetViewHost(nullptr);
        m_pViewHost.reset();
    }
    if (m_pUserInterface) {
        QN_SetUI(nullptr);
        m_pUserInterface.reset();
    }
    if (m_pImportExportUI) {
        // Taken out only when it is still the one in place.
        if (QN_ImportExportUI* current = QN_SetImportExportUI(nullptr); current != m_pImportExportUI.get())
            QN_SetImportExportUI(current);
        m_pImportExportUI.reset();
    }
}

bool CQuarnelApp::InitInstance()
{
    CWinApp::InitInstance();
    // The core reaches the user through Qt, unless a test put its own in place.
    if (QN_UserInterface* installed = QN_SetUI(nullptr)) {
        QN_SetUI(installed);
    } else {
        m_pUserInterface = std::make_unique<CQtUserInterface>();
        QN_SetUI(m_pUserInterface.get());
    }
    m_pViewHost = std::make_unique<CQuarnelViewHost>(*this);
    QN_SetViewHost(m_pViewHost.get());
    // The program's icon, once for every window it opens (main window, diagrams, dialogs).
    QGuiApplication::setWindowIcon(QN_AppIcon());
    // The import and export reach the user through Qt's file dialog too, unless a test put
    // its own services in place.
    if (QN_ImportExportUI* installed = QN_SetImportExportUI(nullptr)) {
        QN_SetImportExportUI(installed);
    } else {
        m_pImportExportUI = std::make_unique<CQtImportExportUI>();
        QN_SetImportExportUI(m_pImportExportUI.get());
    }

    // Three-dimensional dialog controls are Qt's own look: nothing to switch on.
    // The settings store and the recent-file list of 4 entries.
    SetRegistryKey(QN_LoadString(IDS_REGISTRY_KEY));
    LoadStdProfileSettings(QN_RECENT_FILE_COUNT);
    // Colours, the "Layout" numbers, the font, the default diagram settings.
    LoadSettings();
    // A settings file that is there but could not be read is never written over: say so, once.
    if (auto* store = dynamic_cast<QN_IniProfile*>(&GetProfile()); store && store->GetReadError() != 0)
        AfxMessageBox(QN_FormatString(IDS_SETTINGS_NOT_SAVED, {QN_ToCp1252(QFile::decodeName(store->GetPath().c_str()))}),
                      MB_OK | MB_ICONEXCLAMATION, 0);
    // The document template.
    AddDocTemplate(std::make_unique<CDocTemplate>(IDR_QUARNTYPE,
                                                  CDocClassInfo::Of<CQuarnelDoc, CQuarnelDocHost>("CQuarnelDoc"),
                                                  CClassInfo<CMDIChildWnd>::Of<CChildFrame>("CChildFrame"),
                                                  CClassInfo<CView>::Of<CDiagramView>("CQuarnelView")));
    // The main window with toolbar and status bar, its placement restored.
    auto* frame = new CMainFrame;
    m_pMainWnd = frame;
    if (!frame->LoadFrame(IDR_MAINFRAME, IDR_QUARNTYPE)) {
        m_nExitCode = 1;
        return false;
    }
    // Dropped files, requests from the shell and other starts, the document type's
    // registration (not for a start that is to remove it).
    m_cmdInfo = CQuarnelCommandLineInfo();
    m_cmdInfo.ParseCommandLine(m_args);
    frame->DragAcceptFiles(true);
    m_pRequestServer = std::make_unique<CShellRequestServer>([this](const std::string& r) { return OnShellRequest(r); });
    m_pRequestServer->Listen();
    if (m_bRegisterShellTypes && m_cmdInfo.m_nShellCommand != CQuarnelCommandLineInfo::AppUnregister)
        QN_ShellIntegration().Register(QCoreApplication::applicationFilePath().toStdString(), true);
    // The command line.
    if (!ProcessShellCommand(m_cmdInfo))
        return false;
    // Show the main window as the settings (or the command line) say.
    frame->ShowWindow(m_nCmdShow);
    frame->OnUpdateFrameTitle();
    frame->UpdateAllCommandUI();
    return true;
}

int CQuarnelApp::ExitInstance()
{
    // The main window has written its placement and bar state already.
    SaveSettings();
    return CWinApp::ExitInstance();
}

void CQuarnelApp::OnAppAbout()
{
    CAboutDialog dialog(m_pMainWnd);
    dialog.DoModal();
}

void CQuarnelApp::OnFileImport()
{
    // The new document sees the flag in its OnNewDocument and imports instead of starting empty.
    QN_FlagScope importing(m_bImport, true);
    if (CDocManager* manager = GetDocManager())
        manager->OnFileNew();
}
