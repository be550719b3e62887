// What File > Import and File > Export need of the user interface besides message boxes: the
// import and export file dialog, the report of a failed file operation and the status bar's
// progress display. The program installs its Qt implementation at start-up; tests install a
// fake. Without one, the file dialog counts as cancelled, a file failure is shown in a plain
// message box and no progress is shown.
#pragma once

#include <exception>
#include <string>
#include <vector>

class QN_Progress;

// Flags of the file dialog, with the values the callers pass.
enum : unsigned
{
    OFN_OVERWRITEPROMPT = 0x00000002,
    OFN_HIDEREADONLY = 0x00000004,
    OFN_PATHMUSTEXIST = 0x00000800,
    OFN_FILEMUSTEXIST = 0x00001000,
    OFN_EXPLORER = 0x00080000,
};

// One entry of a file dialog's type list: its text and its pattern ("*.lst").
struct QN_FileFilter
{
    std::string m_strText;
    std::string m_strPattern;
};

class QN_ImportExportUI
{
public:
    virtual ~QN_ImportExportUI() = default;

    // The import (open) or export (save) file dialog, modal. path: in, the proposed file name
    // (may be empty); out, the chosen path. nFilterIndex: in, the 1-based type shown first;
    // out, the chosen one. True when the dialog ended with its OK button.
    virtual bool RunFileDialog(bool bImport, const std::vector<QN_FileFilter>& filters, unsigned nFlags,
                               std::string& path, int& nFilterIndex);
    // The message box of a failed file operation: the prompt (a string id with %1 for the
    // path) and the cause on a second line; nothing for a user exception, whose message was
    // shown already.
    virtual void ReportFileException(const std::string& path, const std::exception* pCause, bool bSaving,
                                     unsigned nIDPrompt);
    // The progress display of long reads and writes (none by default).
    virtual QN_Progress* GetProgress() { return nullptr; }
};

// The installed one (never null: the default stands in).
QN_ImportExportUI& QN_GetImportExportUI();
// Installs pUI (nullptr restores the default); returns the previous one.
QN_ImportExportUI* QN_SetImportExportUI(QN_ImportExportUI* pUI);
