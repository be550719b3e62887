/*
 * Passes the core's requests on to the file dialog, the application and its status bar, keeping no
 * state of its own between calls.
 */
#include "app/CQtImportExportUI.h"

#include "app/CMainStatusBar.h"
#include "app/CQuarnelApp.h"
#include "exchange/qt/CImportExportDialog.h"
#include "framework/CMDIFrameWnd.h"
#include "model/QN_UserInterface.h"

bool CQtImportExportUI::RunFileDialog(bool bImport, const std::vector<QN_FileFilter>& filters, unsigned nFlags,
                                      std::string& path, int& nFilterIndex)
{
    CQuarnelApp* app = QN_GetApp();
    CImportExportDialog dialog(bImport, std::string(), path, nFlags, filters, app ? app->m_pMainWnd : nullptr);
    dialog.SetFilterIndex(nFilterIndex);
    // The caller's path and filter index preset the dialog and are assigned below only after OK;
    // on false, nothing was chosen.
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    nFilterIndex = dialog.GetFilterIndex();
    return true;
}

void CQtImportExportUI::ReportFileException(const std::string& path, const std::exception* pCause, bool bSaving,
                                            unsigned nIDPrompt)
{
    CQuarnelApp::ReportFileException(path, pCause, bSaving, nIDPrompt);
}

QN_Progress* CQtImportExportUI::GetProgress()
{
    CQuarnelApp* app = QN_GetApp();
    // Null when there is no application, so a caller has to check before reporting progress.
    return app ? app->GetStatusBar() : nullptr;
}
