/*
 * Creates the button box as a child of the dialog, which thereby owns it, and wires both buttons.
 */
#include "framework/QN_OkCancelButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "framework/CWinApp.h"
#include "framework/DialogControls.h"
#include "model/QN_UserInterface.h"

QDialogButtonBox* QN_OkCancelButtons(QDialog* pDialog, bool bAutoDefault)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, pDialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    SetDlgCtrlID(ok, IDOK);
    SetDlgCtrlID(cancel, IDCANCEL);
    ok->setDefault(true);
    // Push buttons in a dialog are auto-default from the start, so a focused Cancel would
    // otherwise take Enter.
    if (!bAutoDefault) {
        ok->setAutoDefault(false);
        cancel->setAutoDefault(false);
    }
    // OK runs as one command, so a failed accept is rolled back.
    QObject::connect(buttons, &QDialogButtonBox::accepted, pDialog, [pDialog] { AfxAcceptDialog(pDialog); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, pDialog, &QDialog::reject);
    return buttons;
}
