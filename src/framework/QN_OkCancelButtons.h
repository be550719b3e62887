// The OK and Cancel buttons of a dialog, in the platform's button box: control ids IDOK and
// IDCANCEL, OK the default button, OK accepting and Cancel rejecting the dialog.
#pragma once

class QDialog;
class QDialogButtonBox;

// bAutoDefault false: neither button becomes the default when it has the focus, so Enter in
// the dialog always means OK.
QDialogButtonBox* QN_OkCancelButtons(QDialog* pDialog, bool bAutoDefault = true);
