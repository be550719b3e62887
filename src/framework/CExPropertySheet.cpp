/*
 * Adds context help to property sheets, for the sheet's own buttons rather than the controls on
 * its pages. The constructors set the sheet's flags, OnInitDialog adds the title bar's "?" and
 * hides the Help button, and the key and menu events end in WinHelp with an id derived from the
 * target's control id.
 */
#include "framework/CExPropertySheet.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "framework/CExDialog.h"
#include "framework/CHelpService.h"
#include "framework/Cp1252.h"
#include "framework/DialogControls.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

// The flags are added with |= so that any the base class has set stay; each constructor has to
// repeat this.
CExPropertySheet::CExPropertySheet() { m_dwFlags |= PSH_HASHELP | PSH_NOAPPLYNOW; }

CExPropertySheet::CExPropertySheet(unsigned nIDCaption, QWidget* pParent, int iSelectPage)
    : CPropertySheet(QN_FromCp1252(QN_LoadString(nIDCaption)), pParent, iSelectPage)
{
    m_dwFlags |= PSH_HASHELP | PSH_NOAPPLYNOW;
}

CExPropertySheet::CExPropertySheet(const QString& caption, QWidget* pParent, int iSelectPage)
    : CPropertySheet(caption, pParent, iSelectPage)
{
    m_dwFlags |= PSH_HASHELP | PSH_NOAPPLYNOW;
}

bool CExPropertySheet::OnInitDialog()
{
    // The base runs first, since the buttons have to exist before Help can be looked up and
    // hidden.
    bool result = CPropertySheet::OnInitDialog();
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    // The buttons sit right-aligned in a row: with Help hidden, Cancel moves into its place and
    // OK into Cancel's (there is no Apply button).
    if (QPushButton* help = GetButton(IDHELP))
        help->hide();
    return result;
}

bool CExPropertySheet::OnHelpInfo(QWidget* pControl)
{
    QWidget* target = pControl ? pControl : this;
    unsigned id = GetDlgCtrlID(target);
    // The topic depends on the control id alone: no template id enters it, and a help id stored on
    // the widget is not read.
    CHelpIdPairs pairs = {{id, QN_SheetButtonHelpId(id)}, {0, 0}};
    CHelpService::Get().WinHelp(target, HELP_WM_HELP, 0, &pairs);
    return true;
}

void CExPropertySheet::OnContextMenu(QWidget* pClicked, QPoint ptClient)
{
    QWidget* target = pClicked;
    if (pClicked == this) {
        // A click the sheet receives itself is traced to the control under the point; where there
        // is none, the sheet is the target.
        target = CExDialog::ChildAt(this, ptClient);
        if (!target)
            target = this;
    }
    unsigned id = GetDlgCtrlID(target);
    CHelpIdPairs pairs = {{id, QN_SheetButtonHelpId(id)}, {0, 0}};
    CHelpService::Get().WinHelp(pClicked, HELP_CONTEXTMENU, 0, &pairs);
}

void CExPropertySheet::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_F1 && pEvent->modifiers() == Qt::NoModifier) {
        OnHelpInfo(focusWidget());
        pEvent->accept();
        return;
    }
    CPropertySheet::keyPressEvent(pEvent);
}

void CExPropertySheet::contextMenuEvent(QContextMenuEvent* pEvent)
{
    if (pEvent->reason() == QContextMenuEvent::Keyboard) {
        QWidget* focus = focusWidget();
        // A focused control is used directly and the empty point is ignored; only the fallback to
        // the sheet looks it up, as (0, 0).
        OnContextMenu(focus ? focus : this, QPoint());
        return;
    }
    OnContextMenu(this, pEvent->pos());
}
