// The pop-up menus of field codes that the numbering page and the header and footer page open
// beside their code buttons: a menu resource's sub-menu as a QMenu whose actions carry their
// command ids. Tests replace the modal menu loop with a runner that picks an action.
#pragma once

#include <QPoint>
#include <functional>

class QMenu;
class QWidget;

// Sub-menu nIndex of menu resource nMenuId, owned by the parent.
QMenu* QN_LoadPopupMenu(unsigned nMenuId, int nIndex, QWidget* pParent);
// Shows the menu at the screen point; the command id chosen, 0 for none.
unsigned QN_TrackPopupMenu(QMenu& menu, QPoint ptScreen);

using QN_PopupMenuRunner = std::function<unsigned(QMenu&, QPoint)>;
// nullptr restores the real menu loop.
void QN_SetPopupMenuRunner(QN_PopupMenuRunner runner);
