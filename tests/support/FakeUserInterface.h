// A user interface for tests: records every message box and Info dialog, answers with a
// preset result, and counts wait cursors. Installs itself for its lifetime.
#pragma once

#include <string>
#include <vector>

#include "model/QN_UserInterface.h"

class FakeUserInterface : public QN_UserInterface
{
public:
    struct Box
    {
        std::string text;
        unsigned style;
        unsigned helpId;
    };

    FakeUserInterface();
    ~FakeUserInterface() override;

    int MessageBox(const std::string& text, unsigned style, unsigned helpId) override;
    int ShowErrorInfo(CQuarnelDoc& doc) override;
    void BeginWaitCursor() override { ++m_nWaitDepth; ++m_nWaitCount; }
    void EndWaitCursor() override { --m_nWaitDepth; }
    bool EditDiagramProperties(CDiagramProperties&) override { ++m_nPropertySheets; return m_bSheetResult; }
    bool EditPageSetup(CPrintPageInfo&) override { ++m_nPageSetups; return m_bSheetResult; }

    std::vector<Box> m_boxes;
    std::vector<std::string> m_infoMessages;  // the message of each error shown in the Info dialog
    int m_nBoxResult = IDOK;
    int m_nWaitDepth = 0;
    int m_nWaitCount = 0;
    int m_nPropertySheets = 0;
    int m_nPageSetups = 0;
    bool m_bSheetResult = false;

private:
    QN_UserInterface* m_pPrevious;
};
