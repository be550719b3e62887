// CComboListCtrl: a report-view list whose second column is edited in place with a drop-down
// list of fixed choices. A click on column 1 of the row that already has the focus opens the
// editor over the cell; a click on any other row only selects and focuses it. Columns cannot
// be resized.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QTreeWidget>

#include "settings/CCellComboBox.h"

class CFixedHeaderCtrl;

class CComboListCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CComboListCtrl(QWidget* pParent = nullptr);

    void SetChoices(const QStringList& choices) { m_choices = choices; }
    const QStringList& GetChoices() const { return m_choices; }
    CFixedHeaderCtrl* GetFixedHeader() const { return m_pHeader; }

    // The row under the viewport point and its column (-1 for either when none).
    int HitTestCell(QPoint point, int* pColumn) const;
    // Opens the editor over the cell, or none when the row cannot be shown or the column does
    // not exist or is narrower than 10 pixels.
    CCellComboBox* ShowCellCombo(int nItem, int nColumn, const QStringList& choices, int nSel);
    // The open editor, if any.
    CCellComboBox* GetCellCombo() const { return m_pCombo; }
    // The editor's result: a non-empty text replaces the cell's text.
    void OnEndLabelEdit(int nItem, int nSubItem, const QString* pText);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QStringList m_choices;
    CFixedHeaderCtrl* m_pHeader;
    QPointer<CCellComboBox> m_pCombo;
};
