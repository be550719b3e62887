/*
 * Logs each call, then answers it from members the test sets beforehand, so no real dialog
 * appears.
 */
#include "support/FakeImportExportUI.h"

#include "platform/CUserException.h"
#include "model/CArchive.h"

// m_pPrevious is declared last, so the other members are ready before this object is installed.
FakeImportExportUI::FakeImportExportUI() : m_pPrevious(QN_SetImportExportUI(this)) {}

// Nested fakes must end in reverse order, or a destroyed one is installed again.
FakeImportExportUI::~FakeImportExportUI() { QN_SetImportExportUI(m_pPrevious); }

bool FakeImportExportUI::RunFileDialog(bool bImport, const std::vector<QN_FileFilter>& filters, unsigned nFlags,
                                       std::string& path, int& nFilterIndex)
{
    // Recorded before the answer, so cancelled dialogs count too and path still holds the proposed
    // name.
    m_dialogs.push_back({bImport, filters, nFlags, path});
    if (!m_bOk)
        return false;
    path = m_strPath;
    nFilterIndex = m_nFilterIndex;
    return true;
}

void FakeImportExportUI::ReportFileException(const std::string& path, const std::exception* pCause, bool bSaving,
                                             unsigned nIDPrompt)
{
    Report r{path, "other", 0, bSaving, nIDPrompt};
    // A null pCause fails both casts and stays "other" with cause 0.
    if (dynamic_cast<const CUserException*>(pCause))
        r.type = "user";
    if (auto* f = dynamic_cast<const CFileException*>(pCause)) {
        r.type = "file";
        r.cause = f->m_cause;
    }
    m_reports.push_back(r);
}
