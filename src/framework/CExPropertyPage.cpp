/*
 * Gives property pages context help and moves their data between members and controls as pages
 * change. OnInitDialog must run after the derived page has made its controls; it assigns the help
 * ids, installs the event filter and opens the way for UpdateData. From then on OnSetActive loads
 * the controls and OnKillActive stores and checks them, both through DoDataExchange. Point lookup
 * and help-mode handling are borrowed from CExDialog.
 */
#include "framework/CExPropertyPage.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>

#include "framework/CDataExchange.h"
#include "framework/CExDialog.h"
#include "framework/CHelpService.h"
#include "framework/DialogControls.h"
#include "resources/QN_ResourceIds.h"

bool SetContextHelpIdProc(QWidget* pWindow, unsigned nTemplateId)
{
    // Replaces any id the control already had, unlike CExDialog, so a page that wants a different
    // one must set it after OnInitDialog. By the scheme, template 0x66 and control 5 give
    // 0x80660005.
    SetWindowContextHelpId(pWindow, QN_ControlHelpId(nTemplateId, GetDlgCtrlID(pWindow)));
    return true;
}

bool CExPropertyPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    for (QWidget* w : findChildren<QWidget*>()) {
        SetContextHelpIdProc(w, m_nTemplateId);
        w->installEventFilter(this);
    }
    // Set last: until here UpdateData returns true without calling DoDataExchange, which could
    // otherwise reach for controls that are not there.
    m_bControlsMade = true;
    return true;
}

bool CExPropertyPage::UpdateData(bool bSaveAndValidate)
{
    if (!m_bControlsMade)
        return true;
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return !dx.Failed();
}

bool CExPropertyPage::OnSetActive()
{
    // The first activation only clears the flag; later ones reload the controls from the members,
    // which may have changed meanwhile.
    if (m_bFirstSetActive)
        m_bFirstSetActive = false;
    else
        UpdateData(false);
    return true;
}

bool CExPropertyPage::OnKillActive() { return UpdateData(true); }

QLabel* CExPropertyPage::Label(const QString& text, unsigned nID, Qt::Alignment align)
{
    auto* label = new QLabel(text, this);
    label->setAlignment(align);
    SetDlgCtrlID(label, nID);
    return label;
}

QFrame* CExPropertyPage::Etched(QFrame::Shape shape)
{
    auto* line = new QFrame(this);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

bool CExPropertyPage::OnHelpInfo(QWidget* pControl)
{
    QWidget* target = pControl ? pControl : this;
    unsigned id = GetDlgCtrlID(target);
    // The id is computed afresh here, while OnContextMenu and OnHelpHitTest read the stored one;
    // an id changed after the start therefore affects those two but not F1.
    CHelpIdPairs pairs = {{id, QN_ControlHelpId(m_nTemplateId, id)}, {0, 0}};
    CHelpService::Get().WinHelp(target, HELP_WM_HELP, 0, &pairs);
    return true;
}

void CExPropertyPage::OnContextMenu(QWidget* pClicked, QPoint ptClient)
{
    QWidget* target = pClicked;
    if (pClicked == this) {
        target = CExDialog::ChildAt(this, ptClient);
        if (!target)
            target = this;
    }
    CHelpIdPairs pairs = {{GetDlgCtrlID(target), GetWindowContextHelpId(target)}, {0, 0}};
    CHelpService::Get().WinHelp(pClicked, HELP_CONTEXTMENU, 0, &pairs);
}

int CExPropertyPage::OnHelpHitTest(QPoint ptClient)
{
    QWidget* child = CExDialog::ChildAt(this, ptClient);
    if (m_nTemplateId == 0 || !child)
        return 0;
    CHelpIdPairs pairs = {{GetDlgCtrlID(child), GetWindowContextHelpId(child)}, {0, 0}};
    CHelpService::Get().WinHelp(child, HELP_WM_HELP, 0, &pairs);
    return -2;
}

void CExPropertyPage::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_F1 && pEvent->modifiers() == Qt::NoModifier) {
        OnHelpInfo(focusWidget());
        pEvent->accept();
        return;
    }
    CPropertyPage::keyPressEvent(pEvent);
}

void CExPropertyPage::contextMenuEvent(QContextMenuEvent* pEvent)
{
    // From the keyboard the request concerns the control with the focus.
    if (pEvent->reason() == QContextMenuEvent::Keyboard) {
        QWidget* focus = focusWidget();
        // For a focused control the point is not used. With no focus the page itself is passed,
        // and the lookup runs at (0, 0).
        OnContextMenu(focus ? focus : this, QPoint());
        return;
    }
    OnContextMenu(this, pEvent->pos());
}

bool CExPropertyPage::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (CExDialog::HelpModeEvent(this, pWatched, pEvent, [this](QWidget* pControl) { OnHelpInfo(pControl); }))
        return true;
    return CPropertyPage::eventFilter(pWatched, pEvent);
}
