// CExPropertyPage: the base of the program's property pages with context help. When the page
// starts, every control on it gets the help id ((0x8000 | template id) << 16) | control id;
// F1 asks for the focused control's topic (computed from the template id), a right click (or
// the context-menu key, for the focused control) offers "What's This?". Derived pages make
// their controls and then call CExPropertyPage::OnInitDialog.
//
// A page whose members are exchanged with its controls (DoDataExchange) loads them again each
// time it comes to the front but the first (OnInitDialog has loaded them), and stores and checks
// them when it leaves the front; a failed check keeps it in front.
#pragma once

#include <QFrame>
#include <QPoint>

#include "framework/CPropertyPage.h"

class CDataExchange;
class QLabel;

class CExPropertyPage : public CPropertyPage
{
    Q_OBJECT
public:
    CExPropertyPage() : CPropertyPage(0, 0), m_nTemplateId(0) {}
    CExPropertyPage(unsigned nIDTemplate, unsigned nIDCaption) : CPropertyPage(nIDTemplate, nIDCaption), m_nTemplateId(nIDTemplate) {}
    CExPropertyPage(const char* /*templateName*/, unsigned nIDCaption) : CPropertyPage(0, nIDCaption), m_nTemplateId(0) {}

    bool OnInitDialog() override;
    // Runs DoDataExchange between the members and the controls; false when a check failed.
    // Nothing happens before the controls are made.
    virtual bool UpdateData(bool bSaveAndValidate);
    virtual void DoDataExchange(CDataExchange*) {}
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnHelpInfo(QWidget* pControl);
    void OnContextMenu(QWidget* pClicked, QPoint ptClient);
    int OnHelpHitTest(QPoint ptClient);

    unsigned m_nTemplateId;

protected:
    // A static text with its control id; an etched line (QFrame::HLine or VLine).
    QLabel* Label(const QString& text, unsigned nID, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    QFrame* Etched(QFrame::Shape shape);

    void keyPressEvent(QKeyEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool m_bControlsMade = false;
    bool m_bFirstSetActive = true;
};

// Gives the window the help id ((0x8000 | template id) << 16) | its control id; true (go on).
bool SetContextHelpIdProc(QWidget* pWindow, unsigned nTemplateId);
