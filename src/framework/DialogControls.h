// Control ids and context-help ids on widgets. Dialogs give each control the id its template
// gives it (a widget property, and the object name "c<id>" that tests look for) and a help id
// for context help; these functions set and read them.
#pragma once

#include <cstdint>

class QWidget;

void SetDlgCtrlID(QWidget* pControl, unsigned nID);
// The control's id, 0 for none.
unsigned GetDlgCtrlID(const QWidget* pControl);
// The descendant of the dialog with that control id, or none.
QWidget* GetDlgItem(const QWidget* pDialog, unsigned nID);

void SetWindowContextHelpId(QWidget* pWindow, uint32_t nHelpId);
// The window's help id, 0 for none.
uint32_t GetWindowContextHelpId(const QWidget* pWindow);
// Whether a help id was given to the window (0 included).
bool HasWindowContextHelpId(const QWidget* pWindow);
