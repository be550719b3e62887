/*
 * Runs a child frame from the making of its view to the farewell to its document. LoadFrame has
 * OnCreateClient build the view through CreateView, which attaches it to the document host, and
 * then makes it active. On closing, the host is asked first; if it agrees the frame is deleted,
 * and the destructor destroys the views before it tells the host. A change of window state
 * refreshes this caption and the main window's.
 */
#include "framework/CMDIChildWnd.h"

#include <QCloseEvent>

#include "framework/CDocumentHost.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CView.h"
#include "framework/Cp1252.h"

const CCommandMap& CMDIChildWnd::GetThisCommandMap()
{
    static const CCommandMap map{&CCmdTarget::GetThisCommandMap(), "CMDIChildWnd", {}};
    return map;
}

CMDIChildWnd::CMDIChildWnd()
{
    setAttribute(Qt::WA_DeleteOnClose);
}

CMDIChildWnd::~CMDIChildWnd()
{
    // The views go first, so that the document knows they are gone before it hears of the frame.
    CDocumentHost* host = GetActiveDocument();
    // The host was fetched above because it is found through the views; the active view is cleared
    // before they are deleted, so that GetActiveView gives null meanwhile.
    m_pActiveView = nullptr;
    delete widget();
    if (host)
        host->OnFrameDestroyed();
}

bool CMDIChildWnd::LoadFrame(unsigned nIDResource, const CCreateContext& context)
{
    m_nIDResource = nIDResource;
    return OnCreateClient(context);
}

bool CMDIChildWnd::OnCreateClient(const CCreateContext& context)
{
    CView* view = CreateView(context, this);
    if (!view)
        return false;
    setWidget(view);
    SetActiveView(view);
    return true;
}

CView* CMDIChildWnd::CreateView(const CCreateContext& context, QWidget* pParent)
{
    if (!context.viewClass.create || !context.pHost)
        return nullptr;
    CView* view = context.viewClass.create();
    view->setParent(pParent);
    context.pHost->AddView(view);
    return view;
}

void CMDIChildWnd::SetActiveView(CView* pView)
{
    if (pView == m_pActiveView)
        return;
    // The member changes before either call, so both views already find the new active view in the
    // frame; the old one is told first.
    CView* previous = m_pActiveView;
    m_pActiveView = pView;
    if (previous)
        previous->OnActivateView(false, pView, previous);
    if (pView)
        pView->OnActivateView(true, pView, previous);
}

void CMDIChildWnd::OnViewDestroyed(CView* pView)
{
    if (m_pActiveView == pView)
        m_pActiveView = nullptr;
}

CDocumentHost* CMDIChildWnd::GetActiveDocument() const
{
    if (m_pActiveView)
        return m_pActiveView->GetDocumentHost();
    // Any view of the frame tells the document.
    for (CView* view : findChildren<CView*>())
        if (view->GetDocumentHost())
            return view->GetDocumentHost();
    return nullptr;
}

void CMDIChildWnd::SetFrameTitle(const std::string& title)
{
    m_strTitle = QN_FromCp1252(title);
    ShowFrameTitle();
}

void CMDIChildWnd::ShowFrameTitle()
{
    const QString shown = isMaximized() ? QString() : m_strTitle;
    if (windowTitle() != shown)
        setWindowTitle(shown);
}

void CMDIChildWnd::changeEvent(QEvent* pEvent)
{
    QMdiSubWindow::changeEvent(pEvent);
    if (pEvent->type() != QEvent::WindowStateChange)
        return;
    ShowFrameTitle();
    // The main window's caption names the active diagram once, maximised or not.
    if (auto* main = qobject_cast<CMDIFrameWnd*>(window()))
        main->OnUpdateFrameTitle();
}

void CMDIChildWnd::closeEvent(QCloseEvent* pEvent)
{
    CDocumentHost* host = GetActiveDocument();
    if (host && !host->CanCloseFrame(this)) {
        // Ignoring the event keeps the frame open; otherwise the base closes it, and
        // WA_DeleteOnClose leads to the destructor.
        pEvent->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(pEvent);
}
