/*
 * Ties a widget to a document host, a child frame and a splitter pane. The host link has two
 * sides, the view's pointer and the host's list, and attaching or detaching changes both together.
 * Frame and splitter are not stored but searched for among the widget parents at each use, so a
 * view moved to another parent finds its new ones. Both searches give null for a view outside
 * them, and the callers test for that.
 */
#include "framework/CView.h"

#include <QFocusEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWhatsThis>

#include "framework/CDocumentHost.h"
#include "framework/CHelpService.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CPainterDC.h"
#include "framework/CSplitterWnd.h"
#include "resources/QN_ResourceIds.h"

const CCommandMap& CView::GetThisCommandMap()
{
    static const CCommandMap map{&CCmdTarget::GetThisCommandMap(), "CView", {
        CommandRangeHandler(ID_NEXT_PANE, ID_PREV_PANE, &CView::OnNextPaneCmd, "CView::OnNextPaneCmd"),
        UpdateRangeHandler(ID_NEXT_PANE, ID_PREV_PANE, &CView::OnUpdateNextPaneMenu, "CView::OnUpdateNextPaneMenu"),
    }};
    return map;
}

CView::CView(QWidget* pParent) : QWidget(pParent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the background before paintEvent, so a derived OnDraw must cover the whole
    // exposed area or old pixels stay.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CView::~CView()
{
    // The frame hears of it while the view still has its document. If Qt deletes the view as a
    // child of a dying frame, qobject_cast no longer finds a CMDIChildWnd and the call is skipped.
    if (CMDIChildWnd* frame = GetParentFrame())
        frame->OnViewDestroyed(this);
    DetachFromDocument();
}

void CView::AttachToDocument(CDocumentHost* pHost)
{
    if (m_pHost == pHost)
        return;
    DetachFromDocument();
    m_pHost = pHost;
    if (m_pHost)
        m_pHost->AddView(this);
}

void CView::DetachFromDocument()
{
    if (m_pHost) {
        // The pointer is cleared before RemoveView, so a nested detach finds nothing to do.
        CDocumentHost* host = m_pHost;
        m_pHost = nullptr;
        host->RemoveView(this);
    }
}

CDocument* CView::GetDocument() const { return m_pHost ? m_pHost->GetDocument() : nullptr; }

bool CView::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::QueryWhatsThis) {
        pEvent->accept();
        return true;
    }
    if (pEvent->type() == QEvent::WhatsThis) {
        // One click, one topic (see CToolBar::eventFilter).
        QWhatsThis::leaveWhatsThisMode();
        CMDIChildWnd* frame = GetParentFrame();
        CHelpService::Get().WinHelp(this, HELP_CONTEXT, QN_ResourceHelpId(frame ? frame->GetResourceId() : IDR_MAINFRAME));
        pEvent->accept();
        return true;
    }
    return QWidget::event(pEvent);
}

CMDIChildWnd* CView::GetParentFrame() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CMDIChildWnd*>(w))
            return frame;
    return nullptr;
}

CSplitterWnd* CView::GetParentSplitter() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* splitter = qobject_cast<CSplitterWnd*>(w))
            return splitter;
    return nullptr;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, long, CObject*) { update(); }

void CView::OnPrepareDC(CDC* pDC) { pDC->SetMapMode(MM_TEXT); }

void CView::OnActivateView(bool, CView*, CView*) {}

void CView::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    QRect clip = pEvent->rect();
    // Declared after the painter and the clip, the context is destroyed before them.
    CPainterDC dc(painter, &clip);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::focusInEvent(QFocusEvent* pEvent)
{
    QWidget::focusInEvent(pEvent);
    // The active view follows the keyboard focus, which a click or Tab can give.
    if (CMDIChildWnd* frame = GetParentFrame())
        frame->SetActiveView(this);
}

void CView::OnNextPaneCmd(unsigned nID)
{
    if (CSplitterWnd* splitter = GetParentSplitter())
        splitter->ActivateNext(nID == ID_PREV_PANE);
}

void CView::OnUpdateNextPaneMenu(CCmdUI* pCmdUI)
{
    CSplitterWnd* splitter = GetParentSplitter();
    pCmdUI->Enable(splitter && splitter->GetPaneCount() > 1);
}
