// The program's user interface for the core (QN_UserInterface) over Qt: message boxes with
// the application name as caption and F1 for the box's help topic, the Info dialog, and the
// wait cursor. The two property sheets are supplied by the dialogs that show them (until then
// they do nothing).
#pragma once

#include <functional>

#include "model/QN_UserInterface.h"

class QWidget;

class CQtUserInterface : public QN_UserInterface
{
public:
    CQtUserInterface();
    ~CQtUserInterface() override;

    int MessageBox(const std::string& text, unsigned style, unsigned helpId) override;
    int ShowErrorInfo(CQuarnelDoc& doc) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    bool EditDiagramProperties(CDiagramProperties& props) override;
    bool EditPageSetup(CPrintPageInfo& info) override;

    std::function<int(CQuarnelDoc&)> m_showErrorInfo;
    std::function<bool(CDiagramProperties&)> m_editDiagramProperties;
    std::function<bool(CPrintPageInfo&)> m_editPageSetup;

private:
    int m_nWaitDepth = 0;
};
