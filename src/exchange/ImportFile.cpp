// File > Import, the document's part: asking for the text dataset and reading it into the new
// document (the application raises the import flag around File New; the new document's
// OnNewDocument calls these two and then lays the diagram out).
#include <istream>
#include <new>

#include "exchange/QN_FileReadBuffer.h"
#include "exchange/QN_ImportExportUI.h"
#include "platform/CUserException.h"
#include "model/CArchive.h"
#include "model/CQuarnelDoc.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

constexpr unsigned IDS_ALL_FILES_FILTER = 61442;  // "All Files (*.*)"

}  // namespace

bool CQuarnelDoc::PromptImportFileName(std::string& path)
{
    const std::vector<QN_FileFilter> filters = {
        {QN_LoadString(IDS_FILTER_LST), QN_LoadString(IDS_FILTER_LST_PATTERN)},
        {QN_LoadString(IDS_ALL_FILES_FILTER), "*.*"},
    };
    int nFilterIndex = 1;
    std::string chosen = path;
    if (!QN_GetImportExportUI().RunFileDialog(true, filters, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, chosen,
                                              nFilterIndex))
        return false;
    path = chosen;
    return true;
}

bool CQuarnelDoc::ImportFile(const std::string& path)
{
    QN_WaitCursor wait;
    QN_ImportExportUI& ui = QN_GetImportExportUI();
    QN_FileReadBuffer file;
    try {
        file.Open(path);
    } catch (const CFileException& e) {
        ui.ReportFileException(path, &e, false, IDS_IMPORT_FAILED);
        return false;
    }

    const bool bModified = IsModified();
    SetModifiedFlag(true);
    try {
        if (file.GetLength() != 0) {
            // Only a path with the dataset extension, in exactly that case, after its first
            // character, is read as a text dataset.
            std::string extension = QN_LoadString(IDS_FILTER_LST_PATTERN);
            if (!extension.empty() && extension[0] == '*')
                extension.erase(0, 1);
            const size_t at = path.find(extension);
            if (extension.empty() || at == std::string::npos || at == 0) {
                std::string text = QN_FormatString(IDS_IMPORT_FAILED, {path.substr(0, 259)});
                text += '\n';
                text += QN_LoadString(IDS_IMPORT_UNKNOWN_FORMAT);
                QN_UI().MessageBox(text, MB_OK | MB_ICONEXCLAMATION, IDS_IMPORT_FAILED);
                throw CUserException();
            }
            std::istream in(&file);
            ReadTextDataset(in, ui.GetProgress());
        }
        file.Close();
    } catch (const std::exception& e) {
        file.Abort();
        DeleteContents();
        ui.ReportFileException(path, &e, false, IDS_IMPORT_FAILED);
        return false;
    }
    SetModifiedFlag(bModified);
    return true;
}
