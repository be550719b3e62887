/*
 * Gives the import and export code one place to reach the user interface. Calls go to the
 * installed object or, while that pointer is null, to a static default whose methods are the base
 * class's own.
 */
#include "exchange/QN_ImportExportUI.h"

#include <new>

#include "platform/CUserException.h"
#include "model/CArchive.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

QN_ImportExportUI g_default;
QN_ImportExportUI* g_pInstalled = nullptr;

}  // namespace

bool QN_ImportExportUI::RunFileDialog(bool, const std::vector<QN_FileFilter>&, unsigned, std::string&, int&)
{
    return false;
}

void QN_ImportExportUI::ReportFileException(const std::string& path, const std::exception* pCause, bool,
                                            unsigned nIDPrompt)
{
    // The casts yield null for a null pCause, so a missing cause shows just the prompt.
    if (dynamic_cast<const CUserException*>(pCause))
        return;
    // At most the first 259 bytes of the path are shown.
    std::string text = QN_FormatString(nIDPrompt, {path.substr(0, 259)});
    if (auto* file = dynamic_cast<const CFileException*>(pCause)) {
        text += '\n';
        text += file->GetErrorMessage();
    } else if (dynamic_cast<const std::bad_alloc*>(pCause)) {
        text += '\n';
        text += QN_LoadString(IDS_FAILED_MEMORY_ALLOC);
    }
    QN_UI().MessageBox(text, MB_OK | MB_ICONEXCLAMATION, nIDPrompt);
}

QN_ImportExportUI& QN_GetImportExportUI() { return g_pInstalled ? *g_pInstalled : g_default; }

// Ownership stays with the caller: nothing here deletes either object, and passing the returned
// pointer back restores the former state.
QN_ImportExportUI* QN_SetImportExportUI(QN_ImportExportUI* pUI)
{
    QN_ImportExportUI* previous = g_pInstalled;
    g_pInstalled = pUI;
    return previous;
}
