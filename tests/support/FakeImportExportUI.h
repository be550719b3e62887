// The import and export services for tests: the file dialog answers with a preset path and
// type, and every file-failure report is recorded. Installs itself for its lifetime.
#pragma once

#include <string>
#include <vector>

#include "exchange/QN_ImportExportUI.h"

class FakeImportExportUI : public QN_ImportExportUI
{
public:
    struct Dialog
    {
        bool bImport;
        std::vector<QN_FileFilter> filters;
        unsigned nFlags;
        std::string proposed;  // the file name the dialog was given
    };
    struct Report
    {
        std::string path;
        std::string type;  // "user", "file" or "other"
        int cause;         // the CFileException cause, 0 for others
        bool bSaving;
        unsigned nIDPrompt;
    };

    FakeImportExportUI();
    ~FakeImportExportUI() override;

    bool RunFileDialog(bool bImport, const std::vector<QN_FileFilter>& filters, unsigned nFlags, std::string& path,
                       int& nFilterIndex) override;
    void ReportFileException(const std::string& path, const std::exception* pCause, bool bSaving,
                             unsigned nIDPrompt) override;

    bool m_bOk = true;          // the dialog's answer
    std::string m_strPath;      // the path it gives
    int m_nFilterIndex = 1;     // the type it gives
    std::vector<Dialog> m_dialogs;
    std::vector<Report> m_reports;

private:
    QN_ImportExportUI* m_pPrevious;
};
