/*
 * Turns a menu resource's tree into Qt menus and runs them. Each command's id travels in its
 * action's data, so the tracking function can return the id of whichever action was picked.
 */
#include "settings/QN_FieldCodeMenu.h"

#include <QAction>
#include <QMenu>

#include "framework/Cp1252.h"
#include "resources/QN_Menus.h"

namespace {

QN_PopupMenuRunner g_runner;

void AddItems(QMenu* menu, const QN_MenuItem& popup)
{
    for (const QN_MenuItem& item : popup.items) {
        switch (item.kind) {
        case QN_MenuItemKind::Separator:
            menu->addSeparator();
            break;
        case QN_MenuItemKind::Popup:
            // Nested pop-ups recurse, so a command at any depth carries its id.
            AddItems(menu->addMenu(QN_FromCp1252(item.text)), item);
            break;
        case QN_MenuItemKind::Command: {
            QAction* action = menu->addAction(QN_FromCp1252(item.text));
            action->setData(item.id);
            break;
        }
        default:
            break;
        }
    }
}

}  // namespace

QMenu* QN_LoadPopupMenu(unsigned nMenuId, int nIndex, QWidget* pParent)
{
    auto* menu = new QMenu(pParent);
    // An unknown sub-menu gives an empty menu, not null.
    if (const QN_MenuItem* popup = QN_FindSubMenu(nMenuId, nIndex))
        AddItems(menu, *popup);
    return menu;
}

unsigned QN_TrackPopupMenu(QMenu& menu, QPoint ptScreen)
{
    // A runner, when set, replaces the modal loop entirely.
    if (g_runner)
        return g_runner(menu, ptScreen);
    QAction* chosen = menu.exec(ptScreen);
    return chosen ? chosen->data().toUInt() : 0;
}

void QN_SetPopupMenuRunner(QN_PopupMenuRunner runner) { g_runner = std::move(runner); }
