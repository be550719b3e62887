// CExDialog: the base of the program's dialogs that offer context help for their controls: the
// "?" button in the title bar, F1 on the focused control, a right click (the "What's This?"
// menu) and the main window's help mode each ask the help service for the control's pop-up
// topic. A control's help id is its own (SetWindowContextHelpId); controls that have none get
// the scheme's ((0x8000 | dialog id) << 16) | control id when the dialog starts, so a derived
// dialog makes its controls, sets the help ids its template gives differently (0 for labels),
// and then calls CExDialog::OnInitDialog.
#pragma once

#include <QPoint>

#include <functional>

#include "framework/CDialog.h"

class CExDialog : public CDialog
{
    Q_OBJECT
public:
    CExDialog() : CDialog(0, nullptr) {}
    CExDialog(const char* /*templateName*/, QWidget* pParent) : CDialog(0, pParent) {}
    CExDialog(unsigned nIDTemplate, QWidget* pParent) : CDialog(nIDTemplate, pParent) {}

    bool OnInitDialog() override;

    // The handlers (WM_HELP, WM_CONTEXTMENU, WM_HELPHITTEST); true when they answered.
    bool OnHelpInfo(QWidget* pControl);
    void OnContextMenu(QWidget* pClicked, QPoint ptClient, bool bKeyboard);
    int OnHelpHitTest(QPoint ptClient);

    // The control at the point (client coordinates), hidden and disabled ones included: the
    // deepest descendant there, or the control it is an inner part of (a list's viewport, a
    // spin box's edit); none when the point is on the widget itself.
    static QWidget* ChildAt(QWidget* pParent, QPoint ptClient);
    // The control a widget below pTop belongs to: itself, or the list, spin box or combo box
    // it is an inner part of (those parts have no control id of their own).
    static QWidget* ControlOf(QWidget* pWidget, const QWidget* pTop);
    // The help mode's events (the title bar's "?" or Shift+F1) on a widget of pTop: true when
    // the event was one, which onHelp answered for the control clicked.
    static bool HelpModeEvent(QWidget* pTop, QObject* pWatched, QEvent* pEvent,
                              const std::function<void(QWidget*)>& onHelp);

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};
