// CMDIChildWnd: a diagram window inside the main window's MDI area. Its client is made by
// OnCreateClient — one view by default, a splitter of views in a derived frame — and it
// remembers which of its views is active. On the command route it comes after the active
// view and its document. Closing the last frame of a modified document asks to save it first;
// the document closes when its last frame is gone.
#pragma once

#include <QMdiSubWindow>

#include "framework/CCmdTarget.h"
#include "framework/CDocTemplate.h"

class CDocumentHost;
class CView;

// What a frame needs to make its views: the document and the view class.
struct CCreateContext
{
    CDocumentHost* pHost = nullptr;
    CClassInfo<CView> viewClass;
};

class CMDIChildWnd : public QMdiSubWindow, public CCmdTarget
{
    Q_OBJECT
    DECLARE_COMMAND_MAP()
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // Makes the client for the document; false when that failed.
    bool LoadFrame(unsigned nIDResource, const CCreateContext& context);
    unsigned GetResourceId() const { return m_nIDResource; }

    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* pView);
    CDocumentHost* GetActiveDocument() const;
    // A new view of the context's class for the context's document, child of pParent.
    static CView* CreateView(const CCreateContext& context, QWidget* pParent);
    // A view of the frame is going away.
    void OnViewDestroyed(CView* pView);

    // The caption; the document's host sets it (title, with ":n" when it has several frames).
    // While the frame is maximised its title shows in the main window's caption alone, so the
    // frame's own is cleared then (the MDI area would add it to the caption a second time).
    void SetFrameTitle(const std::string& title);
    QString GetFrameTitle() const { return m_strTitle; }

protected:
    // The client: the base makes one view and makes it the frame's widget.
    virtual bool OnCreateClient(const CCreateContext& context);
    void closeEvent(QCloseEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void ShowFrameTitle();

    unsigned m_nIDResource = 0;
    QString m_strTitle;
    CView* m_pActiveView = nullptr;
};
