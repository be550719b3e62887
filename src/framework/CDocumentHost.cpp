#include "framework/CDocumentHost.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "framework/CDocManager.h"
#include "framework/CDocTemplate.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "framework/Cp1252.h"
#include "framework/MessageBoxes.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

const CCommandMap& CDocumentHost::GetThisCommandMap()
{
    static const CCommandMap map{&CCmdTarget::GetThisCommandMap(), "CDocumentHost", {
        CommandHandler(ID_FILE_CLOSE, &CDocumentHost::OnFileClose, "CDocument::OnFileClose"),
        CommandHandler(ID_FILE_SAVE, &CDocumentHost::OnFileSave, "CDocument::OnFileSave"),
        CommandHandler(ID_FILE_SAVE_AS, &CDocumentHost::OnFileSaveAs, "CDocument::OnFileSaveAs"),
    }};
    return map;
}

CDocumentHost::CDocumentHost(std::unique_ptr<CDocument> pDocument, CDocTemplate* pTemplate)
    : m_pDocument(std::move(pDocument)), m_pTemplate(pTemplate)
{
    m_pDocument->SetViews(this);
}

CDocumentHost::~CDocumentHost()
{
    // Views still attached (a template torn down with its windows) forget the document.
    std::vector<CView*> views = m_views;
    m_views.clear();
    for (CView* view : views)
        view->DetachFromDocument();
    m_pDocument->SetViews(nullptr);
}

void CDocumentHost::AddView(CView* pView)
{
    if (std::find(m_views.begin(), m_views.end(), pView) == m_views.end())
        m_views.push_back(pView);
    pView->AttachToDocument(this);
}

void CDocumentHost::RemoveView(CView* pView)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
    pView->DetachFromDocument();
}

std::vector<CMDIChildWnd*> CDocumentHost::GetFrames() const
{
    std::vector<CMDIChildWnd*> frames;
    for (CView* view : m_views)
        if (CMDIChildWnd* frame = view->GetParentFrame())
            if (std::find(frames.begin(), frames.end(), frame) == frames.end())
                frames.push_back(frame);
    return frames;
}

void CDocumentHost::UpdateAllViews(CView* pSender, long lHint, CObject* pHint)
{
    // A view may go away while others update: walk a copy and skip the ones gone.
    std::vector<CView*> views = m_views;
    for (CView* view : views)
        if (view != pSender && std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            view->OnUpdate(pSender, lHint, pHint);
}

void CDocumentHost::UpdateFrameCounts()
{
    std::vector<CMDIChildWnd*> frames = GetFrames();
    const std::string& title = m_pDocument->GetTitle();
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i]->SetFrameTitle(frames.size() == 1 ? title : title + ":" + std::to_string(i + 1));
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
        app->m_pMainWnd->OnUpdateFrameTitle();
}

void CDocumentHost::SetPathName(const std::string& path, bool bAddToRecent)
{
    m_pDocument->SetPathName(path);
    // Paths are the file system's bytes (UTF-8); the title is text of the program (Windows-1252).
    m_pDocument->SetTitle(QN_ToCp1252(QFileInfo(QFile::decodeName(path.c_str())).fileName()));
    if (bAddToRecent)
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(path);
    UpdateFrameCounts();
}

bool CDocumentHost::DoFileSave()
{
    // A document without a path (or one whose file became read-only) asks for a name.
    return DoSave(m_pDocument->GetPathName().empty() ? nullptr : &m_pDocument->GetPathName());
}

bool CDocumentHost::DoSave(const std::string* pPath, bool bReplace)
{
    std::string newName;
    if (pPath) {
        newName = *pPath;
    } else {
        newName = m_pDocument->GetPathName();
        if (bReplace && newName.empty()) {
            newName = m_pDocument->GetTitle();
            std::string ext = m_pTemplate->GetDocString(CDocTemplate::filterExt);
            // Titles are file names here: drop what a file name cannot hold.
            newName.erase(std::remove_if(newName.begin(), newName.end(), [](char c) { return c == '/'; }),
                          newName.end());
            if (!ext.empty() && newName.find('.') == std::string::npos) {
                for (char& c : ext)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                newName += ext;
            }
        }
        CDocManager* manager = AfxGetApp() ? AfxGetApp()->GetDocManager() : nullptr;
        if (!manager || !manager->DoPromptFileName(newName, false, m_pTemplate))
            return false;
    }
    newName = CDocManager::FullPath(newName);
    // The document's save writes a temporary file and replaces the target only on success, so
    // a failed save leaves any existing file as it was; it reports its own failures.
    if (!m_pDocument->OnSaveDocument(newName))
        return false;
    if (bReplace)
        SetPathName(newName);
    return true;
}

bool CDocumentHost::SaveModified()
{
    if (!m_pDocument->IsModified())
        return true;
    std::string name = m_pDocument->GetTitle();
    std::string prompt = QN_FormatString(IDS_ASK_TO_SAVE, {name});
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION, IDS_ASK_TO_SAVE)) {
    case IDCANCEL:
        return false;
    case IDYES:
        return DoFileSave();
    default:
        return true;
    }
}

bool CDocumentHost::CanCloseFrame(CMDIChildWnd* pFrame)
{
    for (CMDIChildWnd* frame : GetFrames())
        if (frame != pFrame)
            return true;  // another frame keeps the document open
    return SaveModified();
}

void CDocumentHost::OnCloseDocument()
{
    m_bClosing = true;
    for (CMDIChildWnd* frame : GetFrames())
        delete frame;  // destroys its views, which leave this host
    m_pDocument->DeleteContents();
    m_pTemplate->RemoveDocument(this);  // deletes this host and the document
}

void CDocumentHost::OnFrameDestroyed()
{
    if (m_bClosing)
        return;
    if (m_views.empty()) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocumentHost::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocumentHost::OnFileSave() { DoFileSave(); }

void CDocumentHost::OnFileSaveAs() { DoSave(nullptr); }
