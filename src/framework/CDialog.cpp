/*
 * Builds a dialog's controls late and once, runs it modally, and turns Shift+F1 and Shift+F10 into
 * What's This mode and a context menu request. DoModal and setVisible both pass through
 * EnsureInitialized, so the controls exist whichever is called first. A runner in g_runner is
 * shared by all dialogs and takes the place of exec().
 */
#include "framework/CDialog.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWhatsThis>

#include "model/QN_UserInterface.h"

namespace {
CDialog::Runner g_runner;
}  // namespace

CDialog::CDialog(unsigned nIDTemplate, QWidget* pParent) : QDialog(pParent), m_nIDHelp(nIDTemplate) {}

void CDialog::SetModalRunner(Runner runner) { g_runner = std::move(runner); }

void CDialog::EnsureInitialized()
{
    if (m_bInitialized)
        return;
    // Set before the call, so that an OnInitDialog which shows the dialog does not start it a
    // second time.
    m_bInitialized = true;
    OnInitDialog();
}

int CDialog::DoModal()
{
    EnsureInitialized();
    if (g_runner)
        return g_runner(*this);
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CDialog::setVisible(bool bVisible)
{
    if (bVisible)
        EnsureInitialized();
    QDialog::setVisible(bVisible);
}

void CDialog::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_F1 && pEvent->modifiers() == Qt::ShiftModifier) {
        QWhatsThis::enterWhatsThisMode();
        pEvent->accept();
        return;
    }
    if (QN_IsContextMenuKey(*pEvent)) {
        QWidget* focus = focusWidget();
        QN_OpenKeyboardContextMenu(focus ? focus : this);
        pEvent->accept();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

bool QN_IsContextMenuKey(const QKeyEvent& event)
{
    // Modifiers are compared for equality, so Ctrl+Shift+F10 does not count.
    return event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier;
}

void QN_OpenKeyboardContextMenu(QWidget* pWidget)
{
    if (!pWidget)
        return;
    const QPoint centre = pWidget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, pWidget->mapToGlobal(centre));
    QApplication::sendEvent(pWidget, &event);
}
