// The program's user interface for the core (QN_UserInterface) over Qt: message boxes with
// the application name as caption and F1 for the box's help topic, and the wait cursor. The
// Info dialog and the two property sheets are supplied by the dialogs that show them (until
// then the Info dialog is a message box with the error's text and the sheets do nothing).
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
