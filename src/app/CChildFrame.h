// CChildFrame: a diagram window. Its client is a dynamic splitter of up to two rows and two
// columns of views of the one diagram (minimum pane 10 x 10 pixels); the first view is of the
// document template's view class, and every pane opened later is another view of it.
#pragma once

#include "framework/CMDIChildWnd.h"

class CSplitterWnd;

class CChildFrame : public CMDIChildWnd
{
    Q_OBJECT
    DECLARE_COMMAND_MAP()
public:
    CChildFrame() = default;
    CSplitterWnd* GetSplitter() const { return m_wndSplitter; }

protected:
    bool OnCreateClient(const CCreateContext& context) override;

private:
    CSplitterWnd* m_wndSplitter = nullptr;
};
