/*
 * Builds, tracks and tears down the open documents of one kind. OpenDocumentFile drives creation:
 * CreateNewDocument puts a host into m_docs, CreateNewFrame gives it a window, the document fills
 * itself, and InitialUpdateFrame updates and shows the views. m_docs owns the hosts and each host
 * owns its document, so the raw pointers handed out die with RemoveDocument. A close starts in the
 * host's OnCloseDocument, which deletes the frames and then calls RemoveDocument.
 */
#include "framework/CDocTemplate.h"

#include <QMdiArea>
#include <algorithm>

#include "framework/CDocManager.h"
#include "framework/CDocumentHost.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "model/CDocument.h"
#include "resources/QN_Strings.h"

CDocTemplate::CDocTemplate(unsigned nIDResource, CDocClassInfo docClass, CClassInfo<CMDIChildWnd> frameClass,
                           CClassInfo<CView> viewClass)
    : m_nIDResource(nIDResource), m_docClass(docClass), m_frameClass(frameClass), m_viewClass(viewClass)
{
}

CDocTemplate::~CDocTemplate()
{
    // Documents still open at the end go without questions (their frames first).
    while (!m_docs.empty()) {
        // OnCloseDocument ends in RemoveDocument, which erases this host from m_docs; without that
        // the loop would not end.
        CDocumentHost* host = m_docs.back().get();
        host->OnCloseDocument();
    }
}

std::string CDocTemplate::GetDocString(DocStringIndex index) const
{
    std::string all = QN_LoadString(m_nIDResource);
    size_t start = 0;
    // Each pass steps over one newline, so fields count from 0. With "\nQuarn\nQuarn", docName (1)
    // moves start to 1, the next newline is at 6, and the result is "Quarn". An index past the
    // last field gives an empty string.
    for (int i = 0; i < index; ++i) {
        start = all.find('\n', start);
        if (start == std::string::npos)
            return std::string();
        ++start;
    }
    size_t end = all.find('\n', start);
    return all.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

CDocumentHost* CDocTemplate::CreateNewDocument()
{
    std::unique_ptr<CDocument> doc(m_docClass.createDocument());
    m_docs.emplace_back(m_docClass.createHost(std::move(doc), this));
    return m_docs.back().get();
}

CMDIChildWnd* CDocTemplate::CreateNewFrame(CDocumentHost* pHost)
{
    CWinApp* app = AfxGetApp();
    CMDIFrameWnd* main = app ? app->m_pMainWnd : nullptr;
    if (!main)
        return nullptr;
    CMDIChildWnd* frame = m_frameClass.create();
    CCreateContext context{pHost, m_viewClass};
    main->AddChildFrame(frame);
    if (!frame->LoadFrame(m_nIDResource, context)) {
        delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CMDIChildWnd* pFrame, CDocumentHost* pHost, bool bMakeVisible)
{
    // Views of the document's other frames are left out, as they have had their initial update.
    // The loop walks the host's own list, so OnInitialUpdate must not add or remove views.
    for (CView* view : pHost->GetViews())
        if (view->GetParentFrame() == pFrame)
            view->OnInitialUpdate();
    pHost->UpdateFrameCounts();
    if (bMakeVisible) {
        pFrame->show();
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
            app->m_pMainWnd->GetMdiArea()->setActiveSubWindow(pFrame);
        if (CView* view = pFrame->GetActiveView())
            view->setFocus();
    }
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
        app->m_pMainWnd->OnUpdateFrameTitle();
}

CDocument* CDocTemplate::OpenDocumentFile(const std::string* pPath, bool bMakeVisible)
{
    CDocumentHost* host = CreateNewDocument();
    CDocument* doc = host->GetDocument();
    CMDIChildWnd* frame = nullptr;
    try {
        frame = CreateNewFrame(host);
    } catch (...) {
        RemoveDocument(host);
        throw;
    }
    if (!frame) {
        RemoveDocument(host);
        return nullptr;
    }
    bool ok = false;
    try {
        if (!pPath) {
            // The title first: a new document's own steps (the import) may replace it.
            doc->SetTitle(GetDocString(docName) + std::to_string(m_nUntitledCount + 1));
            ok = doc->OnNewDocument();
            // The count grows only on success: after two new documents the next is titled Quarn3,
            // and if that one fails, the one after it is Quarn3 again.
            if (ok)
                ++m_nUntitledCount;
        } else {
            ok = doc->OnOpenDocument(*pPath);
            // Set after the load, so a file that fails to open does not reach the recent files.
            if (ok)
                host->SetPathName(*pPath);
        }
        if (ok)
            InitialUpdateFrame(frame, host, bMakeVisible);
    } catch (...) {
        // Out of memory on the way (the import's layout, the first update of the views): the
        // half-made document and its window go, and the caller reports it.
        host->OnCloseDocument();
        throw;
    }
    if (!ok) {
        // The document's steps reported the failure; its window goes with it.
        host->OnCloseDocument();
        return nullptr;
    }
    return doc;
}

std::vector<CDocumentHost*> CDocTemplate::GetDocuments() const
{
    std::vector<CDocumentHost*> docs;
    for (const auto& host : m_docs)
        docs.push_back(host.get());
    return docs;
}

CDocumentHost* CDocTemplate::FindHost(const CDocument* pDocument) const
{
    for (const auto& host : m_docs)
        if (host->GetDocument() == pDocument)
            return host.get();
    return nullptr;
}

CDocumentHost* CDocTemplate::FindByPath(const std::string& path) const
{
    // Both sides go through FullPath, so the comparison is between full paths; documents not yet
    // saved have no path and are skipped.
    std::string full = CDocManager::FullPath(path);
    for (const auto& host : m_docs)
        if (!host->GetDocument()->GetPathName().empty() &&
            CDocManager::FullPath(host->GetDocument()->GetPathName()) == full)
            return host.get();
    return nullptr;
}

void CDocTemplate::RemoveDocument(CDocumentHost* pHost)
{
    auto it = std::find_if(m_docs.begin(), m_docs.end(), [&](const auto& p) { return p.get() == pHost; });
    if (it == m_docs.end())
        return;
    // The host leaves the list before it is destroyed, so a lookup made during its destruction no
    // longer finds it.
    std::unique_ptr<CDocumentHost> owned = std::move(*it);
    m_docs.erase(it);
    owned.reset();
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
        app->m_pMainWnd->OnUpdateFrameTitle();
}

bool CDocTemplate::SaveAllModified()
{
    for (CDocumentHost* host : GetDocuments())
        if (!host->SaveModified())
            return false;
    return true;
}

void CDocTemplate::CloseAllDocuments()
{
    // Each close erases from m_docs, so the loop needs the copy that GetDocuments returns.
    for (CDocumentHost* host : GetDocuments())
        host->OnCloseDocument();
}
