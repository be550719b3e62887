/*
 * Presents Qt's file dialog through platform-style flags, filters and result codes, for either
 * importing or exporting. The constructor fixes the mode, filters and proposed name; DoModal then
 * applies the texts and blocks until the user decides, after which path and type are read from the
 * dialog's own selection. m_filters holds the very strings handed to Qt, which is what lets a
 * 1-based index and a selected filter be turned into each other.
 */
#include "exchange/qt/CImportExportDialog.h"

#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <utility>

#include "framework/Cp1252.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

QString Text(unsigned id, const char* fallback) { return QN_FromCp1252(QN_LoadStringOr(id, fallback)); }

// Qt matches "*.*" only against names with a dot; the platform's all-files pattern means every
// file, so the dialog shows the entry's text but filters with "*".
QString QtFilter(const QN_FileFilter& f)
{
    QString text = QN_FromCp1252(f.m_strText);
    if (f.m_strPattern == "*.*" && text.endsWith(QStringLiteral("(*.*)"))) {
        // The five characters of "(*.*)" go, so "All files (*.*)" becomes "All files (*)". A text
        // that does not end that way is passed on unchanged, even when its pattern is "*.*".
        text.chop(5);
        text += QStringLiteral("(*)");
    }
    return text;
}

}  // namespace

CImportExportDialog::CImportExportDialog(bool bImport, const std::string& defaultExt, const std::string& fileName,
                                         unsigned nFlags, const std::vector<QN_FileFilter>& filters,
                                         QWidget* pParent)
    : QFileDialog(pParent), m_bImport(bImport)
{
    m_strTitle = bImport ? Text(IDS_IMPORT_TITLE, "Import") : Text(IDS_EXPORT_TITLE, "Export");
    setWindowTitle(m_strTitle);
    // Merged before the file mode and the overwrite option are chosen, since both are derived from
    // m_nFlags rather than from the caller's nFlags; accept() reads it again later.
    m_nFlags = nFlags | (bImport ? OFN_FILEMUSTEXIST | OFN_HIDEREADONLY : OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
    m_nFlags |= OFN_EXPLORER;

    // OnInitDialog finds labels and controls as child widgets, which exist only in Qt's own
    // dialog.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(bImport ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode((m_nFlags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // An open dialog never asks about replacing; a save dialog does when told to.
    setOption(QFileDialog::DontConfirmOverwrite, bImport || !(m_nFlags & OFN_OVERWRITEPROMPT));
    for (const QN_FileFilter& f : filters)
        m_filters << QtFilter(f);
    if (!m_filters.isEmpty())
        setNameFilters(m_filters);
    // Both ".txt" and "txt" give the suffix "txt".
    if (!defaultExt.empty())
        setDefaultSuffix(QString::fromStdString(defaultExt[0] == '.' ? defaultExt.substr(1) : defaultExt));
    // Paths cross as UTF-8 here and in GetPathName, whereas the filter texts and labels are
    // converted from code page 1252.
    if (!fileName.empty())
        selectFile(QString::fromStdString(fileName));
}

CImportExportDialog::~CImportExportDialog() = default;

bool CImportExportDialog::OnInitDialog()
{
    setWindowTitle(m_strTitle);
    if (m_bImport) {
        setLabelText(QFileDialog::Accept, Text(IDS_IMPORT_OK, "&Import"));
        setLabelText(QFileDialog::Reject, Text(IDS_IMPORT_CANCEL, "Cancel"));
        setLabelText(QFileDialog::LookIn, Text(IDS_IMPORT_LOOK_IN, "Look &in:"));
        setLabelText(QFileDialog::FileName, Text(IDS_IMPORT_FILE_NAME, "File &name:"));
        setLabelText(QFileDialog::FileType, Text(IDS_IMPORT_FILE_TYPE, "Files of &type:"));
    } else {
        setLabelText(QFileDialog::Accept, Text(IDS_EXPORT_OK, "&Export"));
        setLabelText(QFileDialog::Reject, Text(IDS_EXPORT_CANCEL, "Cancel"));
        setLabelText(QFileDialog::LookIn, Text(IDS_EXPORT_LOOK_IN, "Look &in:"));
        setLabelText(QFileDialog::FileName, Text(IDS_EXPORT_FILE_NAME, "File &name:"));
        setLabelText(QFileDialog::FileType, Text(IDS_EXPORT_FILE_TYPE, "Files of &type:"));
    }
    // Qt's dialog gives only the file name's label a buddy; a label without one shows its "&"
    // instead of underlining the letter. The other two take the control beside them.
    const std::pair<const char*, const char*> buddies[] = {{"lookInLabel", "lookInCombo"},
                                                           {"fileTypeLabel", "fileTypeCombo"},
                                                           {"fileNameLabel", "fileNameEdit"}};
    for (const auto& [labelName, controlName] : buddies) {
        // The lookup goes by the object names inside Qt's dialog. A name that is not found gives
        // null and its pair is skipped, which costs only the keyboard shortcut.
        auto* label = findChild<QLabel*>(QLatin1String(labelName));
        auto* control = findChild<QWidget*>(QLatin1String(controlName));
        if (label && control && !label->buddy())
            label->setBuddy(control);
    }
    return true;
}

int CImportExportDialog::DoModal()
{
    OnInitDialog();
    // An accepted dialog with no selected file counts as cancelled, so IDOK implies that there was
    // a path to read.
    return exec() == QDialog::Accepted && !selectedFiles().isEmpty() ? IDOK : IDCANCEL;
}

std::string CImportExportDialog::GetPathName() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? std::string() : files.front().toStdString();
}

int CImportExportDialog::GetFilterIndex() const
{
    // indexOf gives -1 for an unknown filter, which becomes 0; the third filter, at position 2,
    // becomes 3. Of two identical filter texts the first is reported.
    return static_cast<int>(m_filters.indexOf(selectedNameFilter())) + 1;
}

void CImportExportDialog::SetFilterIndex(int nIndex)
{
    // An index outside the list, including the 0 that GetFilterIndex can return, leaves the
    // current selection alone.
    if (nIndex >= 1 && nIndex <= m_filters.size())
        selectNameFilter(m_filters.at(nIndex - 1));
}

void CImportExportDialog::accept()
{
    // A save dialog refuses a name in a folder that does not exist (Qt's own dialog would
    // accept it and leave the failure to the writer).
    if (!m_bImport && (m_nFlags & OFN_PATHMUSTEXIST)) {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            const QFileInfo info(files.front());
            // A name that is itself a folder passes through, because Qt's accept handles it by
            // opening that folder. Otherwise the parent must exist: "/a/b/x.txt" is refused when
            // "/a/b" is missing.
            if (!info.isDir() && !info.absoluteDir().exists()) {
                QMessageBox::warning(this, windowTitle(),
                                     QFileDialog::tr("%1\nDirectory not found.\nPlease verify the "
                                                     "correct directory name was given.")
                                         .arg(info.absolutePath()));
                // Returning without the base call keeps the dialog open, so the name can be
                // corrected.
                return;
            }
        }
    }
    QFileDialog::accept();
}
