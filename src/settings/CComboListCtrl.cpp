/*
 * Shows rows of cells and lets the second column be edited through a drop-down list. A click on
 * the row that is already current leads from mousePressEvent through HitTestCell to ShowCellCombo;
 * the editor later reports back to OnEndLabelEdit. Scrolling ends the edit, so any scrolling
 * needed to show the cell comes before the editor is made.
 */
#include "settings/CComboListCtrl.h"

#include <QMouseEvent>
#include <QScrollBar>

#include "settings/CCellComboBox.h"
#include "settings/CFixedHeaderCtrl.h"

CComboListCtrl::CComboListCtrl(QWidget* pParent) : QTreeWidget(pParent)
{
    m_pHeader = new CFixedHeaderCtrl(this);
    setHeader(m_pHeader);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
}

int CComboListCtrl::HitTestCell(QPoint point, int* pColumn) const
{
    QModelIndex index = indexAt(point);
    int column = index.isValid() ? header()->logicalIndexAt(point.x()) : -1;
    if (!index.isValid() || column < 0) {
        if (pColumn)
            *pColumn = -1;
        return -1;
    }
    if (pColumn)
        *pColumn = column;
    // Callers use this as a top-level item number, which holds only while no row has children.
    return index.row();
}

CCellComboBox* CComboListCtrl::ShowCellCombo(int nItem, int nColumn, const QStringList& choices, int nSel)
{
    QTreeWidgetItem* item = topLevelItem(nItem);
    if (!item)
        return nullptr;
    scrollToItem(item);
    QRect row = visualItemRect(item);
    if (!row.isValid() || row.top() < 0 || row.bottom() > viewport()->height())
        return nullptr;
    if (nColumn < 0 || nColumn >= columnCount() || columnWidth(nColumn) < 10)
        return nullptr;
    int x = header()->sectionViewportPosition(nColumn);
    if (x < 0 || x > viewport()->width()) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x);
        // Read again, since the scrolling has moved the column.
        x = header()->sectionViewportPosition(nColumn);
    }
    int left = x + 4;
    // With x 50, a column 100 wide and a viewport of 120, left is 54 and right is cut from 151 to
    // 120, so the editor is 66 wide.
    int right = std::min(left + columnWidth(nColumn) - 3, viewport()->width());
    auto* combo = new CCellComboBox(this, nItem, nColumn, choices, nSel);
    combo->setGeometry(left, row.top(), std::max(right - left, 1), row.height());
    combo->show();
    combo->setFocus(Qt::OtherFocusReason);
    m_pCombo = combo;
    return combo;
}

void CComboListCtrl::OnEndLabelEdit(int nItem, int nSubItem, const QString* pText)
{
    QTreeWidgetItem* item = topLevelItem(nItem);
    // A null text means Esc was pressed, an empty one that nothing was chosen; both keep the old
    // cell text.
    if (item && pText && !pText->isEmpty())
        item->setText(nSubItem, *pText);
}

void CComboListCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    // Read before the base class handles the press, which can make the clicked row current.
    // Otherwise the first click on a row would already open the editor instead of just selecting
    // it.
    QTreeWidgetItem* focusedBefore = currentItem();
    QTreeWidget::mousePressEvent(pEvent);
    if (pEvent->button() != Qt::LeftButton)
        return;
    int column = -1;
    int row = HitTestCell(pEvent->position().toPoint(), &column);
    if (row < 0)
        return;
    QTreeWidgetItem* item = topLevelItem(row);
    if (item != focusedBefore) {
        setCurrentItem(item);
        return;
    }
    // A cell text that is not among the choices gives -1, and the editor opens with nothing
    // selected.
    if (column == 1)
        ShowCellCombo(row, column, m_choices, m_choices.indexOf(item->text(1)));
}

void CComboListCtrl::scrollContentsBy(int dx, int dy)
{
    // Scrolling ends an edit in progress.
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    // Done before the contents move, so the editor does not stay behind over another cell. If the
    // focus change has already ended the edit, this second call does nothing; with the drop-down
    // part open, it is this call that ends it.
    if (m_pCombo)
        m_pCombo->EndEdit();
    QTreeWidget::scrollContentsBy(dx, dy);
}
