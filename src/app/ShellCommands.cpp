// CQuarnelApp: the command line and the requests of the shell.
#include <cerrno>

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>

#include "app/CMainFrame.h"
#include "app/CQuarnelApp.h"
#include "app/QN_ShellIntegration.h"
#include "app/QN_ShellRequest.h"
#include "framework/CDocManager.h"
#include "framework/CDocTemplate.h"
#include "framework/CDocumentHost.h"
#include "framework/MessageBoxes.h"
#include "model/QN_Profile.h"
#include "view/QN_PrintJob.h"
#include "resources/QN_ResourceIds.h"
#include "view/CQuarnelView.h"

namespace {

// Prints a document through its view as the shell's print request does (no dialog), on the
// named printer or the default one, then closes it when it was opened for this. False when
// nothing could be printed (the file or the printer failed; a message said why).
bool PrintDocument(CQuarnelApp& app, const std::string& path, const std::string& printer)
{
    CDocManager* manager = app.GetDocManager();
    if (!manager)
        return false;
    CDocumentHost* open = nullptr;
    for (const auto& t : manager->GetTemplates())
        if (!open)
            open = t->FindByPath(path);
    CDocument* doc = app.OpenDocumentFile(path);
    if (!doc)
        return false;
    CDocumentHost* host = nullptr;
    for (const auto& t : manager->GetTemplates())
        if (!host)
            host = t->FindHost(doc);
    QN_PrintResult result = QN_PrintResult::Failed;
    for (CView* v : host ? host->GetViews() : std::vector<CView*>())
        if (auto* view = dynamic_cast<CQuarnelView*>(v)) {
            result = QN_FilePrint(*view, true, app.m_pMainWnd, printer);
            break;
        }
    if (!open && host)
        host->OnCloseDocument();
    return result != QN_PrintResult::Failed;
}

}  // namespace

bool CQuarnelApp::ProcessShellCommand(CQuarnelCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CQuarnelCommandLineInfo::FileNew:
        // A new diagram that cannot be made does not end the program.
        OnFileNew();
        if (!m_pMainWnd)
            m_nExitCode = 1;
        return m_pMainWnd != nullptr;

    case CQuarnelCommandLineInfo::FileOpen:
        // A file that does not open (a message said why) ends the start with a failure status.
        if (OpenDocumentFile(info.m_strFileName) != nullptr)
            return true;
        m_nExitCode = 1;
        return false;

    case CQuarnelCommandLineInfo::FilePrint:
    case CQuarnelCommandLineInfo::FilePrintTo:
        // Print and end; the window never shows. A print that failed ends with a failure status.
        m_nCmdShow = SW_HIDE;
        if (!PrintDocument(*this, CDocManager::FullPath(info.m_strFileName),
                           info.m_nShellCommand == CQuarnelCommandLineInfo::FilePrintTo ? info.m_strPrinterName
                                                                                        : std::string()))
            m_nExitCode = 1;
        return false;

    case CQuarnelCommandLineInfo::FileDDE: {
        // Start hidden and wait for requests; a request given with the switch is the first.
        m_nCmdShow = SW_HIDE;
        std::string request = info.GetShellRequest();
        if (!request.empty()) {
            // A request that no instance takes (a control character in the file name, a name
            // too long) leaves nothing to wait for: say why and end with a failure status
            // rather than stay hidden.
            if (!QN_ShellRequest::Parse(request)) {
                AfxMessageBox(IDS_REQUEST_REFUSED, MB_OK | MB_ICONEXCLAMATION);
                m_nExitCode = 1;
                return false;
            }
            OnShellRequest(request);
            // A start that only printed ends.
            if (info.m_bPrint || info.m_bPrintTo)
                return false;
        }
        return true;
    }

    case CQuarnelCommandLineInfo::AppUnregister: {
        bool ok = QN_ShellIntegration().Unregister(m_bRegisterShellTypes);
        // The settings go too (the exit writes them again, as it writes every value).
        if (auto* store = dynamic_cast<QN_IniProfile*>(&GetProfile()); store && !store->GetPath().empty()) {
            // The path is the file system's bytes (the configuration folder may have a name that
            // is no UTF-8), so it is removed as it stands.
            if (::unlink(store->GetPath().c_str()) != 0 && errno != ENOENT)
                ok = false;
        }
        if (!info.m_bRunEmbedded)
            AfxMessageBox(ok ? IDS_UNREG_DONE : IDS_UNREG_FAILURE, MB_OK | MB_ICONINFORMATION, 0);
        if (!ok)
            m_nExitCode = 1;
        return false;
    }
    }
    return false;
}

bool CQuarnelApp::OnShellRequest(const std::string& text)
{
    std::optional<QN_ShellRequest> request = QN_ShellRequest::Parse(text);
    if (!request)
        return false;
    switch (request->verb) {
    case QN_ShellRequest::Open: {
        bool ok = OpenDocumentFile(request->path) != nullptr;
        // A hidden start shows its window with the first document.
        if (m_pMainWnd && m_pMainWnd->isHidden()) {
            m_nCmdShow = SW_SHOWNORMAL;
            m_pMainWnd->ShowWindow(m_nCmdShow);
        }
        if (m_pMainWnd) {
            m_pMainWnd->raise();
            m_pMainWnd->activateWindow();
        }
        return ok;
    }
    case QN_ShellRequest::Print:
    case QN_ShellRequest::PrintTo: {
        m_cmdInfo.m_strPrinterName = request->printer;
        m_cmdInfo.m_strDriverName = request->driver;
        m_cmdInfo.m_strPortName = request->port;
        m_cmdInfo.m_nShellCommand = request->verb == QN_ShellRequest::PrintTo ? CQuarnelCommandLineInfo::FilePrintTo
                                                                               : CQuarnelCommandLineInfo::FilePrint;
        bool ok = PrintDocument(*this, request->path,
                                request->verb == QN_ShellRequest::PrintTo ? request->printer : std::string());
        // A program started only to print ends when nothing else is open.
        if (m_pMainWnd && m_pMainWnd->isHidden() && GetDocManager() && GetDocManager()->GetOpenDocumentCount() == 0)
            m_pMainWnd->close();
        return ok;
    }
    }
    return false;
}
