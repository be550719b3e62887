/*
 * Turns F1, right clicks and help-mode clicks in a dialog into requests to the help service.
 * OnInitDialog prepares the controls by giving them help ids and routing their events through
 * eventFilter. The handlers then settle on one target control, with ChildAt for a point and
 * ControlOf for an inner widget, and pass its control id and help id to WinHelp. ChildAt,
 * ControlOf and HelpModeEvent are static and keep no state, so other windows can use them as well.
 */
#include "framework/CExDialog.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWhatsThis>

#include "framework/CHelpService.h"
#include "framework/DialogControls.h"
#include "resources/QN_ResourceIds.h"

namespace {

CHelpIdPairs Pair(const QWidget* target, uint32_t helpId)
{
    // The pair of zeros ends the list.
    return {{GetDlgCtrlID(target), helpId}, {0, 0}};
}

}  // namespace

namespace {

QWidget* DeepestChildAt(QWidget* pParent, QPoint ptClient)
{
    const QObjectList& children = pParent->children();
    // Later siblings lie on top in Qt, so the search runs backwards to meet the topmost first. It
    // tests geometry alone, which is why hidden controls are found too. The point is shifted at
    // each level: (50, 30) over a child at (40, 20) becomes (10, 10) inside it.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* child = qobject_cast<QWidget*>(*it);
        if (!child || child->isWindow() || !child->geometry().contains(ptClient))
            continue;
        QWidget* deeper = DeepestChildAt(child, ptClient - child->pos());
        return deeper ? deeper : child;
    }
    return nullptr;
}

bool IsCompositeControl(const QWidget* w)
{
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w);
}

}  // namespace

QWidget* CExDialog::ControlOf(QWidget* pWidget, const QWidget* pTop)
{
    QWidget* control = pWidget;
    // Climbs until a widget with a control id, the top or a window is reached, remembering the
    // last composite parent. From a list's viewport (id 0) the parent is a scroll area, so control
    // becomes the list; the list's own id then ends the loop. With no composite on the way, the
    // starting widget is returned.
    for (QWidget* w = pWidget; w && GetDlgCtrlID(w) == 0;) {
        QWidget* parent = w->parentWidget();
        if (!parent || parent == pTop || w->isWindow())
            break;
        if (IsCompositeControl(parent))
            control = parent;
        w = parent;
    }
    return control;
}

QWidget* CExDialog::ChildAt(QWidget* pParent, QPoint ptClient)
{
    QWidget* deepest = DeepestChildAt(pParent, ptClient);
    return deepest ? ControlOf(deepest, pParent) : nullptr;
}

bool CExDialog::HelpModeEvent(QWidget* pTop, QObject* pWatched, QEvent* pEvent,
                              const std::function<void(QWidget*)>& onHelp)
{
    auto* w = qobject_cast<QWidget*>(pWatched);
    if (!w)
        return false;
    if (pEvent->type() == QEvent::QueryWhatsThis) {
        // Accepting tells Qt that there is help here, even for a widget without a What's This text
        // of its own.
        pEvent->setAccepted(true);
        return true;
    }
    if (pEvent->type() == QEvent::WhatsThis) {
        // One click, one topic: the help mode ends before the topic opens.
        QWhatsThis::leaveWhatsThisMode();
        onHelp(ControlOf(w, pTop));
        return true;
    }
    return false;
}

bool CExDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    // Reaches only the controls that exist by now: one made later gets neither a help id nor the
    // event filter. An id already set is kept, even if it is 0.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (unsigned id = GetDlgCtrlID(w); id != 0 && !HasWindowContextHelpId(w))
            SetWindowContextHelpId(w, QN_ControlHelpId(m_nIDHelp, id));
        w->installEventFilter(this);
    }
    return true;
}

bool CExDialog::OnHelpInfo(QWidget* pControl)
{
    QWidget* target = pControl ? pControl : this;
    CHelpIdPairs pairs = Pair(target, GetWindowContextHelpId(target));
    CHelpService::Get().WinHelp(target, HELP_WM_HELP, 0, &pairs);
    return true;
}

void CExDialog::OnContextMenu(QWidget* pClicked, QPoint ptClient, bool bKeyboard)
{
    // A request from the keyboard has no point in the dialog: no help.
    if (bKeyboard || ptClient.x() < 0 || ptClient.y() < 0)
        return;
    QWidget* target = pClicked;
    if (pClicked == this) {
        target = ChildAt(this, ptClient);
        if (!target)
            target = this;
    }
    CHelpIdPairs pairs = Pair(target, GetWindowContextHelpId(target));
    CHelpService::Get().WinHelp(pClicked, HELP_CONTEXTMENU, 0, &pairs);
}

int CExDialog::OnHelpHitTest(QPoint ptClient)
{
    // Returns 0 when the dialog has no help id or the point hits no control, and -2 once the
    // request has been passed on.
    QWidget* child = ChildAt(this, ptClient);
    if (m_nIDHelp == 0 || !child)
        return 0;
    CHelpIdPairs pairs = Pair(child, GetWindowContextHelpId(child));
    CHelpService::Get().WinHelp(child, HELP_WM_HELP, 0, &pairs);
    return -2;
}

void CExDialog::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_F1 && pEvent->modifiers() == Qt::NoModifier) {
        // With no focused control this passes null, and OnHelpInfo falls back to the dialog
        // itself.
        OnHelpInfo(focusWidget());
        pEvent->accept();
        return;
    }
    CDialog::keyPressEvent(pEvent);
}

void CExDialog::contextMenuEvent(QContextMenuEvent* pEvent)
{
    bool keyboard = pEvent->reason() == QContextMenuEvent::Keyboard;
    if (keyboard) {
        pEvent->ignore();
        return;
    }
    OnContextMenu(this, pEvent->pos(), false);
}

bool CExDialog::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The help mode: a click on a control asks for its topic.
    if (HelpModeEvent(this, pWatched, pEvent, [this](QWidget* pControl) { OnHelpInfo(pControl); }))
        return true;
    return CDialog::eventFilter(pWatched, pEvent);
}
