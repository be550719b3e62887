// CImportExportDialog: the file dialog of File > Import (an open dialog) and File > Export (a
// save dialog). It is Qt's file dialog with its own title, its own texts on the two buttons
// and the three labels, and a few fixed flags, so that it reads "Import" or "Export" instead
// of "Open" or "Save As". Callers give it the type list and the proposed file name and read
// the chosen path and the 1-based index of the chosen type afterwards.
//
// Qt's own widget dialog is used (not the desktop's), because only it shows the texts.
#pragma once

#include <QFileDialog>
#include <string>
#include <vector>

#include "exchange/QN_ImportExportUI.h"

class CImportExportDialog : public QFileDialog
{
    Q_OBJECT
public:
    // bImport: an open dialog that only takes an existing file; otherwise a save dialog that
    // refuses a folder that does not exist. nFlags are the caller's OFN_ flags; the dialog
    // adds OFN_FILEMUSTEXIST | OFN_HIDEREADONLY for import, OFN_PATHMUSTEXIST |
    // OFN_HIDEREADONLY for export. The default extension, when given, is added to a typed
    // name without one.
    CImportExportDialog(bool bImport, const std::string& defaultExt, const std::string& fileName, unsigned nFlags,
                        const std::vector<QN_FileFilter>& filters, QWidget* pParent = nullptr);
    ~CImportExportDialog() override;

    // Sets the title and the five texts (from the string table, built-in texts when it has
    // none); DoModal calls it before showing the dialog.
    virtual bool OnInitDialog();
    // Runs the dialog; IDOK or IDCANCEL.
    int DoModal();

    bool IsImport() const { return m_bImport; }
    unsigned GetFlags() const { return m_nFlags; }
    // The chosen path (file system encoding), empty when none.
    std::string GetPathName() const;
    // The 1-based index of the chosen type (0 when none is selected).
    int GetFilterIndex() const;
    // Shows the type of that 1-based index first.
    void SetFilterIndex(int nIndex);

public slots:
    void accept() override;

private:
    bool m_bImport;
    unsigned m_nFlags;
    QString m_strTitle;
    QStringList m_filters;
};
