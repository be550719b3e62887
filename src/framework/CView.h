// CView: a window that shows one document, the base of the program's views. A view belongs to
// exactly one document (through the document's host, which keeps the list of its views) and
// sits in a pane of a child frame's splitter. The framework calls OnInitialUpdate once when
// the view is first shown and OnUpdate for every UpdateAllViews of the document that another
// view or the document sent; painting prepares a CDC over a QPainter (OnPrepareDC) and hands it
// to OnDraw, which derived views implement.
//
// A view is the first target on the command route: its command map comes before the
// document's. The base handles the next-pane and previous-pane commands of the splitter.
#pragma once

#include <QWidget>

#include "framework/CCmdTarget.h"

class CDC;
class CDocument;
class CDocumentHost;
class CMDIChildWnd;
class CObject;
class CSplitterWnd;

class CView : public QWidget, public CCmdTarget
{
    Q_OBJECT
    DECLARE_COMMAND_MAP()
public:
    explicit CView(QWidget* pParent = nullptr);
    ~CView() override;

    CDocument* GetDocument() const;
    CDocumentHost* GetDocumentHost() const { return m_pHost; }
    // The child frame holding the view, or none.
    CMDIChildWnd* GetParentFrame() const;
    // The splitter whose pane the view is, or none.
    CSplitterWnd* GetParentSplitter() const;

    // Called once after the view joined its document, before it is first shown. The base
    // calls OnUpdate(nullptr, 0, nullptr).
    virtual void OnInitialUpdate();
    // The document changed; the base repaints the whole view.
    virtual void OnUpdate(CView* pSender, long lHint, CObject* pHint);
    // Sets up the context for drawing; the base leaves MM_TEXT.
    virtual void OnPrepareDC(CDC* pDC);
    virtual void OnDraw(CDC* pDC) = 0;
    // The view gained or lost being its frame's active view.
    virtual void OnActivateView(bool bActivate, CView* pActivateView, CView* pDeactiveView);

    // F6 and Shift+F6: the next or previous pane of the splitter becomes active.
    void OnNextPaneCmd(unsigned nID);
    void OnUpdateNextPaneMenu(CCmdUI* pCmdUI);

    // Called by the document host.
    void AttachToDocument(CDocumentHost* pHost);
    void DetachFromDocument();

protected:
    // The help mode's click on the view opens the topic of its window (the frame's resource).
    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;

private:
    CDocumentHost* m_pHost = nullptr;
};
