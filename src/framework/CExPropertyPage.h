// CExPropertyPage: the base of the program's property pages with context help. When the page
// starts, every control on it gets the help id ((0x8000 | template id) << 16) | control id;
// F1 asks for the focused control's topic (computed from the template id), a right click (or
// the context-menu key, for the focused control) offers "What's This?". Derived pages make
// their controls and then call CExPropertyPage::OnInitDialog.
#pragma once

#include <QPoint>

#include "framework/CPropertyPage.h"

class CExPropertyPage : public CPropertyPage
{
    Q_OBJECT
public:
    CExPropertyPage() : CPropertyPage(0, 0), m_nTemplateId(0) {}
    CExPropertyPage(unsigned nIDTemplate, unsigned nIDCaption) : CPropertyPage(nIDTemplate, nIDCaption), m_nTemplateId(nIDTemplate) {}
    CExPropertyPage(const char* /*templateName*/, unsigned nIDCaption) : CPropertyPage(0, nIDCaption), m_nTemplateId(0) {}

    bool OnInitDialog() override;
    bool OnHelpInfo(QWidget* pControl);
    void OnContextMenu(QWidget* pClicked, QPoint ptClient);
    int OnHelpHitTest(QPoint ptClient);

    unsigned m_nTemplateId;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};

// Gives the window the help id ((0x8000 | template id) << 16) | its control id; true (go on).
bool SetContextHelpIdProc(QWidget* pWindow, unsigned nTemplateId);
