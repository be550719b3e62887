// CCellComboBox: the drop-down list that edits one cell of a CComboListCtrl. It takes the
// keyboard focus when made; Enter takes the choice and Esc drops it (neither reaches the
// dialog); however it loses the focus it reports its text (none after Esc) to its list and
// then deletes itself.
#pragma once

#include <QComboBox>
#include <QStringList>

class CComboListCtrl;

class CCellComboBox : public QComboBox
{
    Q_OBJECT
public:
    CCellComboBox(CComboListCtrl* pList, int nItem, int nSubItem, const QStringList& choices, int nSel);

    int GetItem() const { return m_nItem; }
    int GetSubItem() const { return m_nSubItem; }
    // Reports the current text (or none after Esc) once and closes the editor.
    void EndEdit();

    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    CComboListCtrl* m_pList;
    int m_nItem;
    int m_nSubItem;
    QStringList m_choices;
    int m_nSel;
    bool m_bEscape = false;
    bool m_bEnded = false;
};
