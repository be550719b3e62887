/*
 * Switches off section resizing, clicking and moving, and overrides the double-click and cursor
 * handling of the base header.
 */
#include "settings/CFixedHeaderCtrl.h"

#include <QMouseEvent>

CFixedHeaderCtrl::CFixedHeaderCtrl(QWidget* pParent) : QHeaderView(Qt::Horizontal, pParent)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setSectionsMovable(false);
    setStretchLastSection(false);
    setHighlightSections(false);
}

// Accepted without calling the base, whose double-click handling therefore does not run.
void CFixedHeaderCtrl::mouseDoubleClickEvent(QMouseEvent* pEvent) { pEvent->accept(); }

bool CFixedHeaderCtrl::viewportEvent(QEvent* pEvent)
{
    // The dividers keep the arrow cursor.
    if (pEvent->type() == QEvent::CursorChange || pEvent->type() == QEvent::HoverMove) {
        viewport()->unsetCursor();
        // A cursor change ends here; a hover move still reaches the base.
        if (pEvent->type() == QEvent::CursorChange)
            return true;
    }
    return QHeaderView::viewportEvent(pEvent);
}
