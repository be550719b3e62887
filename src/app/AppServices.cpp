// CQuarnelApp: the services other parts of the program use.
#include <algorithm>
#include <new>

#include "app/CMainFrame.h"
#include "app/CQuarnelApp.h"
#include "framework/CDocManager.h"
#include "framework/CDocTemplate.h"
#include "framework/CDocumentHost.h"
#include "framework/CFile.h"
#include "framework/CMDIChildWnd.h"
#include "platform/CUserException.h"
#include "framework/CView.h"
#include "framework/MessageBoxes.h"
#include "model/CArchive.h"
#include "model/CQuarnelDoc.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

// Sends one notice to the views of every open diagram, passing sender and hint on unchanged.
// Documents of other types are left out. The collected pointers are plain ones, so a view must not
// destroy a document while it handles the notice.
void CQuarnelApp::UpdateAllDiagramViews(CView* pSender, long lHint, CObject* pHint)
{
    CDocManager* manager = GetDocManager();
    if (!manager)
        return;
    // The documents first, then the notices: a view may change the list while it updates.
    std::vector<CDocument*> documents;
    for (const auto& templ : manager->GetTemplates())
        for (CDocumentHost* host : templ->GetDocuments())
            if (DynamicDowncast<CQuarnelDoc>(host->GetDocument()))
                documents.push_back(host->GetDocument());
    for (CDocument* doc : documents)
        doc->UpdateAllViews(pSender, lHint, pHint);
}

// Null while there is no main window, and also when the main window is of another class.
CMainFrame* CQuarnelApp::GetMainFrame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }

CMainStatusBar* CQuarnelApp::GetStatusBar() const
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetStatusBar() : nullptr;
}

CView* CQuarnelApp::GetActiveDiagramView() const
{
    CMDIFrameWnd* main = m_pMainWnd;
    if (!main)
        return nullptr;
    // The main window has no view of its own: the active frame's.
    CMDIChildWnd* child = main->MDIGetActive();
    return child ? child->GetActiveView() : nullptr;
}

// Goes through the active frame's document rather than its view, and gives null as soon as one
// step of the way is missing. The type is not checked here: a caller that needs a CQuarnelDoc has
// to cast, as the export command does.
CDocument* CQuarnelApp::GetActiveDiagramDocument() const
{
    CMDIFrameWnd* main = m_pMainWnd;
    CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
    CDocumentHost* host = child ? child->GetActiveDocument() : nullptr;
    return host ? host->GetDocument() : nullptr;
}

// The caller owns the file returned and gives it back through ReleaseFile, which ends the writing
// and deletes the object. When opening fails nothing is left to release; pError is handed to Open
// for the reason.
CFile* CQuarnelApp::GetFile(const std::string& fileName, unsigned nOpenFlags, CFileException* pError)
{
    auto* file = new CMirrorFile;
    if (!file->Open(fileName, nOpenFlags, pError)) {
        delete file;
        return nullptr;
    }
    return file;
}

void CQuarnelApp::ReleaseFile(CFile* pFile, bool bAbort)
{
    if (!pFile)
        return;
    if (bAbort) {
        pFile->Abort();
    } else {
        // Close can still fail, for example while the last data is written. The object is deleted
        // first and the exception then goes on, so that the caller can report it.
        try {
            pFile->Close();
        } catch (...) {
            delete pFile;
            throw;
        }
    }
    delete pFile;
}

// Builds the prompt with the path filled in and, where the cause is known, a second line with the
// reason. A CUserException gives an empty text.
std::string CQuarnelApp::FormatFileException(const std::string& path, const std::exception* pCause, bool bSaving,
                                             unsigned nIDPrompt)
{
    if (dynamic_cast<const CUserException*>(pCause))
        return std::string();
    // Zero means no second line. It stays so for a null cause, for exception types not tested
    // below and for causes that fall to a default branch.
    unsigned detail = 0;
    if (auto* archive = dynamic_cast<const CArchiveException*>(pCause)) {
        switch (archive->m_cause) {
        case CArchiveException::genericException: detail = IDS_FILE_DETAIL_ARCHIVE_GENERIC; break;
        case CArchiveException::readOnly: detail = IDS_FILE_DETAIL_READ_ONLY_ARCHIVE; break;
        case CArchiveException::endOfFile: detail = IDS_FILE_DETAIL_END_OF_FILE; break;
        case CArchiveException::writeOnly: detail = IDS_FILE_DETAIL_WRITE_ONLY_ARCHIVE; break;
        case CArchiveException::badIndex:
        case CArchiveException::badClass:
        case CArchiveException::badSchema: detail = IDS_FILE_DETAIL_BAD_FORMAT; break;
        default: break;
        }
    } else if (auto* file = dynamic_cast<const CFileException*>(pCause)) {
        switch (file->m_cause) {
        case CFileException::genericException:
        case CFileException::tooManyOpenFiles:
        case CFileException::invalidFile:
        case CFileException::directoryFull:
        case CFileException::badSeek:
        case CFileException::hardIO: detail = IDS_FILE_DETAIL_FILE_GENERIC; break;
        case CFileException::fileNotFound:
        case CFileException::badPath: detail = IDS_FILE_DETAIL_NOT_FOUND; break;
        case CFileException::accessDenied:
            // The one cause whose text depends on the direction: the same refusal reads
            // differently when saving and when opening.
            detail = bSaving ? IDS_FILE_DETAIL_ACCESS_SAVING : IDS_FILE_DETAIL_ACCESS_READING;
            break;
        case CFileException::diskFull: detail = IDS_FILE_DETAIL_DISK_FULL; break;
        default: break;
        }
    } else if (dynamic_cast<const std::bad_alloc*>(pCause)) {
        detail = IDS_FAILED_MEMORY_ALLOC;
    }
    // Only the first 259 bytes of the path are shown; a path of 300 bytes loses its last 41, the
    // file name's end included.
    std::string text = QN_FormatString(nIDPrompt, {path.substr(0, 259)});
    if (detail != 0)
        text += "\n" + QN_LoadString(detail);
    return text;
}

void CQuarnelApp::ReportFileException(const std::string& path, const std::exception* pCause, bool bSaving,
                                      unsigned nIDPrompt)
{
    // Tested here as well, because FormatFileException would return an empty text and the box
    // would appear without a message.
    if (dynamic_cast<const CUserException*>(pCause))
        return;  // its message was shown already
    AfxMessageBox(FormatFileException(path, pCause, bSaving, nIDPrompt), MB_OK | MB_ICONEXCLAMATION, nIDPrompt);
}
