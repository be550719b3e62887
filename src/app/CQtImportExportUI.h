// The program's import and export services for the core (QN_ImportExportUI): the file dialog
// is CImportExportDialog over the main window, file failures are the application's
// ReportFileException, and progress goes to the main window's status bar.
#pragma once

#include "exchange/QN_ImportExportUI.h"

class CQtImportExportUI : public QN_ImportExportUI
{
public:
    bool RunFileDialog(bool bImport, const std::vector<QN_FileFilter>& filters, unsigned nFlags, std::string& path,
                       int& nFilterIndex) override;
    void ReportFileException(const std::string& path, const std::exception* pCause, bool bSaving,
                             unsigned nIDPrompt) override;
    QN_Progress* GetProgress() override;
};
