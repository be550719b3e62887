// The program's menus, context menus, toolbar and accelerator table as plain data. The GUI builds its
// menu bar, pop-up menus, toolbar and shortcuts from these tables; the command ids are those of
// resources/QN_ResourceIds.h, and each command's prompt and tool tip come from the string table under
// the command's id.
//
// Menu texts are Windows-1252 bytes with the & mnemonic and, after a tab, the accelerator column.
#pragma once

#include <cstddef>
#include <span>

enum class QN_MenuItemKind
{
    Command,      // a command item: text and command id
    Separator,    // a bar
    Popup,        // a sub-menu: text and items
    RecentFiles,  // the place of the recent-file list; id is the first recent-file command
};

struct QN_MenuItem
{
    QN_MenuItemKind kind;
    const char* text;                    // empty for separators and the recent-file place
    unsigned id;                         // command id; 0 for separators and pop-ups
    std::span<const QN_MenuItem> items;  // the sub-menu of a pop-up
};

// A menu resource: for a menu bar its pop-ups in order; for a context-menu resource its sub-menus,
// addressed by index (pop-ups whose own text is never shown and is empty).
struct QN_Menu
{
    unsigned id;
    std::span<const QN_MenuItem> items;
};

// Every menu resource: IDR_MAINFRAME (the menu bar without a diagram window), IDR_QUARNTYPE (the menu
// bar while a diagram window is active), IDR_CONTEXT_MENU and IDR_NEW_STRATUM_CODES_MENU.
std::span<const QN_Menu> QN_Menus();
// The menu resource with that id, or nullptr.
const QN_Menu* QN_FindMenu(unsigned menuId);
// Sub-menu `index` of a menu resource (a context-menu resource's sub-menus are its top-level pop-ups),
// or nullptr when the menu or the index does not exist.
const QN_MenuItem* QN_FindSubMenu(unsigned menuId, int index);

// Toolbar IDR_MAINFRAME, buttons in order; id 0 is a gap between button groups.
struct QN_ToolbarButton
{
    unsigned id;
    const char* name;  // what the button shows, for its image; empty for a gap
};
std::span<const QN_ToolbarButton> QN_ToolbarButtons();

// Accelerator table IDR_MAINFRAME. The key is an upper-case letter ('A' to 'Z') or one of the QN_KEY_
// codes; the modifiers are QN_MOD_ flags.
inline constexpr unsigned QN_KEY_ESCAPE = 0x1B;
inline constexpr unsigned QN_KEY_DELETE = 0x2E;
inline constexpr unsigned QN_KEY_F1 = 0x70;
inline constexpr unsigned QN_KEY_F6 = 0x75;

inline constexpr unsigned QN_MOD_NONE = 0;
inline constexpr unsigned QN_MOD_SHIFT = 1;
inline constexpr unsigned QN_MOD_CTRL = 2;
inline constexpr unsigned QN_MOD_ALT = 4;

struct QN_Accelerator
{
    unsigned key;
    unsigned modifiers;
    unsigned id;
};
std::span<const QN_Accelerator> QN_Accelerators();
