/*
 * Gives a diagram window a splitter of up to 2 x 2 panes as its client and activates the top left
 * view.
 */
#include "app/CChildFrame.h"

#include "framework/CSplitterWnd.h"
#include "framework/CView.h"

const CCommandMap& CChildFrame::GetThisCommandMap()
{
    static const CCommandMap map{&CMDIChildWnd::GetThisCommandMap(), "CChildFrame", {}};
    return map;
}

bool CChildFrame::OnCreateClient(const CCreateContext& context)
{
    m_wndSplitter = new CSplitterWnd(this, 2, 2, CSize(10, 10), context);
    CView* first = m_wndSplitter->GetPane(0, 0);
    // Without a first view the splitter is deleted and the member reset, so GetSplitter never
    // returns a dangling pointer.
    if (!first) {
        delete m_wndSplitter;
        m_wndSplitter = nullptr;
        return false;
    }
    setWidget(m_wndSplitter);
    SetActiveView(first);
    return true;
}
