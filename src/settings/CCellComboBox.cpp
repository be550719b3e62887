/*
 * Edits one cell by way of the keyboard focus: losing it leads to EndEdit, which hands the result
 * to the list. Keys and the closing drop-down end the edit by moving the focus to the list.
 */
#include "settings/CCellComboBox.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "framework/DialogControls.h"
#include "resources/QN_ResourceIds.h"
#include "settings/CComboListCtrl.h"

CCellComboBox::CCellComboBox(CComboListCtrl* pList, int nItem, int nSubItem, const QStringList& choices, int nSel)
    : QComboBox(pList->viewport()), m_pList(pList), m_nItem(nItem), m_nSubItem(nSubItem), m_choices(choices), m_nSel(nSel)
{
    SetDlgCtrlID(this, IDC_CELL_COMBO);
    setEditable(false);
    setFont(pList->font());
    addItems(m_choices);  // in their order, not sorted
    // With an index out of range nothing is selected; the text is then empty and the list leaves
    // the cell unchanged.
    setCurrentIndex(nSel >= 0 && nSel < m_choices.size() ? nSel : -1);
}

void CCellComboBox::EndEdit()
{
    if (m_bEnded)
        return;
    // Set before anything else, because hiding the editor can take its focus and call EndEdit
    // again.
    m_bEnded = true;
    QString text = currentText();
    m_pList->OnEndLabelEdit(m_nItem, m_nSubItem, m_bEscape ? nullptr : &text);
    hide();
    // Deletion is put off because this can run inside the editor's own event handlers.
    deleteLater();
}

void CCellComboBox::hidePopup()
{
    QComboBox::hidePopup();
    if (!m_bEnded)
        m_pList->setFocus(Qt::OtherFocusReason);
}

void CCellComboBox::keyPressEvent(QKeyEvent* pEvent)
{
    switch (pEvent->key()) {
    case Qt::Key_Escape:
        // Must precede the focus change, which can run EndEdit at once and would otherwise store
        // the text.
        m_bEscape = true;
        m_pList->setFocus(Qt::OtherFocusReason);
        EndEdit();  // in case the focus did not move (no active window)
        pEvent->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_pList->setFocus(Qt::OtherFocusReason);
        EndEdit();
        pEvent->accept();
        return;
    default:
        QComboBox::keyPressEvent(pEvent);
    }
}

void CCellComboBox::focusOutEvent(QFocusEvent* pEvent)
{
    QComboBox::focusOutEvent(pEvent);
    // Opening the drop-down part moves the focus into it; that is not the end of the edit.
    if (pEvent->reason() == Qt::PopupFocusReason || (view() && view()->isVisible()))
        return;
    EndEdit();
}
