/*
 * Holds the program's menus, toolbar and keyboard shortcuts as compile-time tables and hands out
 * read-only views of them. Small constexpr builders make the menu items; item arrays are nested
 * through spans into pop-ups, the pop-ups into bars, and the bars into one table keyed by resource
 * id. The lookup functions search that table and return pointers into it, so nothing is allocated
 * and a caller owns nothing. Because a span only refers to its array, each sub-menu array has to
 * be defined above the array that uses it.
 */
#include "resources/QN_Menus.h"

#include "resources/QN_ResourceIds.h"

namespace {

using K = QN_MenuItemKind;

// The text pointer is stored as given, so pass a string literal, which lives as long as the tables
// do.
constexpr QN_MenuItem Cmd(const char* text, unsigned id) { return {K::Command, text, id, {}}; }
constexpr QN_MenuItem Bar() { return {K::Separator, "", 0, {}}; }
// The span records the address and length of the array passed in. That array must have static
// storage, as the namespace-scope tables here do; a pop-up's id stays 0 because it sends no
// command.
constexpr QN_MenuItem Popup(const char* text, std::span<const QN_MenuItem> items)
{
    return {K::Popup, text, 0, items};
}
// One placeholder stands for the whole recent-file range. It carries the first id, 57616, and with
// QN_RECENT_FILE_COUNT at 4 the entries run to 57619.
constexpr QN_MenuItem RecentFiles() { return {K::RecentFiles, "", ID_FILE_MRU_FILE1, {}}; }

// ---- Menu bar without a diagram window ----

constexpr QN_MenuItem kMainFile[] = {
    Cmd("&New\tCtrl+N", ID_FILE_NEW),
    Cmd("&Open...\tCtrl+O", ID_FILE_OPEN),
    Bar(),
    Cmd("&Import...\tCtrl+I", ID_FILE_IMPORT),
    Bar(),
    Cmd("P&rint Setup...", ID_FILE_PRINT_SETUP),
    Bar(),
    RecentFiles(),
    Bar(),
    Cmd("E&xit", ID_APP_EXIT),
};

// The diagram window's View menu repeats these two ids, so one handler per command can serve both
// bars.
constexpr QN_MenuItem kMainView[] = {
    Cmd("&Toolbar", ID_VIEW_TOOLBAR),
    Cmd("&Status Bar", ID_VIEW_STATUS_BAR),
};

// The Help menu is the same in both menu bars.
constexpr QN_MenuItem kHelp[] = {
    Cmd("&Index", ID_HELP_INDEX),
    Cmd("&Using Help", ID_HELP_USING),
    Cmd("&Help Topics", ID_HELP_FINDER),
    Bar(),
    Cmd("&About ...", ID_APP_ABOUT),
};

// Position matters to QN_FindSubMenu: here View is index 1, while in kDiagramBar it is index 2
// because Layout comes before it.
constexpr QN_MenuItem kMainBar[] = {
    Popup("&File", kMainFile),
    Popup("&View", kMainView),
    Popup("&Help", kHelp),
};

// ---- Menu bar while a diagram window is active ----

constexpr QN_MenuItem kDiagramFile[] = {
    Cmd("&New\tCtrl+N", ID_FILE_NEW),
    Cmd("&Open...\tCtrl+O", ID_FILE_OPEN),
    Cmd("&Close", ID_FILE_CLOSE),
    Cmd("&Save\tCtrl+S", ID_FILE_SAVE),
    Cmd("Save &As...", ID_FILE_SAVE_AS),
    Bar(),
    Cmd("&Import...\tCtrl+I", ID_FILE_IMPORT),
    Cmd("&Export...\tCtrl+E", ID_FILE_EXPORT),
    Bar(),
    Cmd("Page Set&up...", ID_FILE_PAGE_SETUP),
    Cmd("&Print...\tCtrl+P", ID_FILE_PRINT),
    Cmd("Print Pre&view", ID_FILE_PRINT_PREVIEW),
    Cmd("P&rint Setup...", ID_FILE_PRINT_SETUP),
    Bar(),
    RecentFiles(),
    Bar(),
    Cmd("E&xit", ID_APP_EXIT),
};

// The Del after the tab is display text only. The key itself is bound in kAccelerators, where it
// sends ID_DELETE_ELEMENT_KEY and not ID_STRATUM_DELETE.
constexpr QN_MenuItem kStratum[] = {
    Cmd("&Add", ID_STRATUM_ADD),
    Cmd("&Delete\tDel", ID_STRATUM_DELETE),
    Cmd("&Properties", ID_STRATUM_PROPERTIES),
};

// Delete shows the same Del key as the stratum menu; one accelerator entry serves both, so the key
// does not tell them apart.
constexpr QN_MenuItem kRelation[] = {
    Cmd("&Add ...", ID_RELATION_ADD),
    Cmd("&Delete\tDel", ID_RELATION_DELETE),
    Cmd("&Earlier than", ID_RELATION_EARLIER),
    Cmd("&Later than", ID_RELATION_LATER),
    Cmd("&Contemporary", ID_RELATION_CONTEMPORARY),
    Cmd("E&qual", ID_RELATION_EQUAL),
};

// Undo and Redo get their text ("&Undo", a tab and the undo text, or "Cannot Undo") from their update
// handlers; the texts here are what the menu shows before the first update.
constexpr QN_MenuItem kLayout[] = {
    Cmd("&Undo", ID_LAYOUT_UNDO),
    Cmd("&Redo", ID_LAYOUT_REDO),
    Bar(),
    Cmd("S&elect\tEsc", ID_LAYOUT_SELECT),
    Popup("&Stratum", kStratum),
    Popup("Rel&ation", kRelation),
    Bar(),
    Cmd("Se&ttings ...", ID_LAYOUT_SETTINGS),
    Bar(),
    Cmd("&Generate", ID_LAYOUT_GENERATE),
    Cmd("&Merge relations", ID_LAYOUT_MERGE_RELATIONS),
    Cmd("&Find ...", ID_LAYOUT_FIND),
};

constexpr QN_MenuItem kDiagramView[] = {
    Cmd("&Grid", ID_VIEW_GRID),
    Cmd("&Relation direction", ID_VIEW_RELATION_DIRECTION),
    Cmd("&Orthogonal", ID_VIEW_ORTHOGONAL),
    Bar(),
    Cmd("Zoom &In", ID_VIEW_ZOOM_IN),
    Cmd("Zoom &Out", ID_VIEW_ZOOM_OUT),
    Cmd("&Navigate ...", ID_VIEW_NAVIGATE),
    Bar(),
    Cmd("Set &Font...", ID_VIEW_SET_FONT),
    Cmd("Set &Colors...", ID_VIEW_SET_COLORS),
    Bar(),
    Cmd("&Toolbar", ID_VIEW_TOOLBAR),
    Cmd("&Status Bar", ID_VIEW_STATUS_BAR),
};

constexpr QN_MenuItem kWindow[] = {
    Cmd("&New Window", ID_WINDOW_NEW),
    Cmd("&Cascade", ID_WINDOW_CASCADE),
    Cmd("&Tile", ID_WINDOW_TILE),
    Cmd("&Arrange Icons", ID_WINDOW_ARRANGE),
};

constexpr QN_MenuItem kDiagramBar[] = {
    Popup("&File", kDiagramFile),
    Popup("&Layout", kLayout),
    Popup("&View", kDiagramView),
    Popup("&Window", kWindow),
    Popup("&Help", kHelp),
};

// ---- Context menus of the diagram view; sub-menu 1 is the header and footer field-code menu ----

constexpr QN_MenuItem kContextGeneral[] = {
    Cmd("&Delete", ID_DELETE_ELEMENT),
    Cmd("&Add relation...", ID_RELATION_ADD),
    Bar(),
    Cmd("&Undo", ID_LAYOUT_UNDO),
    Cmd("&Redo", ID_LAYOUT_REDO),
    Cmd("&Print ...", ID_FILE_PRINT),
    Cmd("Page Set&up ...", ID_FILE_PAGE_SETUP),
    Bar(),
    Cmd("&Generate", ID_LAYOUT_GENERATE),
};

// These ids differ from those of kStratumFieldCodes even where the texts match: File Name is 32814
// here and 32843 there.
constexpr QN_MenuItem kPageFieldCodes[] = {
    Cmd("App Name", ID_PAGE_CODE_APP_NAME),
    Cmd("File Name", ID_PAGE_CODE_FILE_NAME),
    Bar(),
    Cmd("Page Number", ID_PAGE_CODE_PAGE),
    Cmd("Number of pages", ID_PAGE_CODE_PAGES),
    Bar(),
    Cmd("Current Time", ID_PAGE_CODE_TIME),
    Cmd("CurrentDate", ID_PAGE_CODE_DATE),
};

// The texts equal those of kContextSplit, so only the command id tells a merge from a split.
constexpr QN_MenuItem kContextMerge[] = {
    Cmd("&later relations", ID_MERGE_LATER),
    Cmd("&earlier relations", ID_MERGE_EARLIER),
};

constexpr QN_MenuItem kContextSplit[] = {
    Cmd("&later relations", ID_SPLIT_LATER),
    Cmd("&earlier relations", ID_SPLIT_EARLIER),
};

constexpr QN_MenuItem kContextStratum[] = {
    Cmd("Delete", ID_DELETE_ELEMENT),
    Cmd("&Add relation...", ID_RELATION_ADD),
    Popup("&Merge", kContextMerge),
    Popup("&Split", kContextSplit),
    Bar(),
    Cmd("&Undo", ID_LAYOUT_UNDO),
    Cmd("&Redo", ID_LAYOUT_REDO),
    Cmd("&Print ...", ID_FILE_PRINT),
    Cmd("Page Set&up ...", ID_FILE_PAGE_SETUP),
    Bar(),
    Cmd("&Generate", ID_LAYOUT_GENERATE),
    Bar(),
    Cmd("Pr&operties", ID_ELEMENT_PROPERTIES),
};

// The order must match the QN_CONTEXT_SUBMENU_ constants: general 0, field codes 1, stratum 2.
// Reordering or inserting an entry means changing those constants too.
constexpr QN_MenuItem kContextBar[] = {
    Popup("", kContextGeneral),
    Popup("", kPageFieldCodes),
    Popup("", kContextStratum),
};

// ---- Field-code menu of the new-stratum numbering page ----

constexpr QN_MenuItem kStratumFieldCodes[] = {
    Cmd("Application Name", ID_STRATUM_CODE_APP_NAME),
    Cmd("File Name", ID_STRATUM_CODE_FILE_NAME),
    Bar(),
    Cmd("Stratum ID", ID_STRATUM_CODE_ID),
    Cmd("Generated number", ID_STRATUM_CODE_NUMBER),
    Bar(),
    Cmd("Current Time", ID_STRATUM_CODE_TIME),
    Cmd("Current Date", ID_STRATUM_CODE_DATE),
};

// The single pop-up is reached as sub-menu 0 of its resource.
constexpr QN_MenuItem kStratumCodesBar[] = {
    Popup("", kStratumFieldCodes),
};

// Ids must stay unique, since QN_FindMenu stops at the first match and a second entry with the
// same id would never be found.
constexpr QN_Menu kMenus[] = {
    {IDR_MAINFRAME, kMainBar},
    {IDR_QUARNTYPE, kDiagramBar},
    {IDR_CONTEXT_MENU, kContextBar},
    {IDR_NEW_STRATUM_CODES_MENU, kStratumCodesBar},
};

// ---- Toolbar ----

constexpr QN_ToolbarButton kToolbar[] = {
    {ID_FILE_NEW, "New"},
    {ID_FILE_OPEN, "Open"},
    {ID_FILE_SAVE, "Save"},
    {0, ""},
    {ID_FILE_PRINT, "Print"},
    {ID_FILE_PRINT_PREVIEW, "Print Preview"},
    {0, ""},
    {ID_LAYOUT_UNDO, "Undo"},
    {ID_LAYOUT_REDO, "Redo"},
    {0, ""},
    {ID_LAYOUT_GENERATE, "Generate"},
    {0, ""},
    {ID_LAYOUT_SELECT, "Select"},
    {ID_STRATUM_ADD, "Add stratum"},
    {ID_RELATION_ADD, "Add relation"},
    {0, ""},
    {ID_VIEW_ZOOM_IN, "Zoom In"},
    {ID_VIEW_ZOOM_OUT, "Zoom Out"},
    {0, ""},
    {ID_CONTEXT_HELP, "Context help"},
    {ID_HELP_FINDER, "Help Topics"},
    {ID_APP_ABOUT, "About"},
};

// ---- Accelerators ----

constexpr QN_Accelerator kAccelerators[] = {
    {'N', QN_MOD_CTRL, ID_FILE_NEW},
    {'O', QN_MOD_CTRL, ID_FILE_OPEN},
    {'S', QN_MOD_CTRL, ID_FILE_SAVE},
    {'P', QN_MOD_CTRL, ID_FILE_PRINT},
    {'I', QN_MOD_CTRL, ID_FILE_IMPORT},
    {'E', QN_MOD_CTRL, ID_FILE_EXPORT},
    {'Z', QN_MOD_CTRL, ID_LAYOUT_UNDO},
    {'Y', QN_MOD_CTRL, ID_LAYOUT_REDO},
    {QN_KEY_DELETE, QN_MOD_NONE, ID_DELETE_ELEMENT_KEY},
    {QN_KEY_ESCAPE, QN_MOD_NONE, ID_LAYOUT_SELECT},
    {QN_KEY_F1, QN_MOD_NONE, ID_HELP},
    {QN_KEY_F1, QN_MOD_SHIFT, ID_CONTEXT_HELP},
    {QN_KEY_F6, QN_MOD_NONE, ID_NEXT_PANE},
    {QN_KEY_F6, QN_MOD_SHIFT, ID_PREV_PANE},
};

}  // namespace

std::span<const QN_Menu> QN_Menus() { return kMenus; }

// Linear search over the four resources. The pointer refers to the static table and stays valid
// for the whole run.
const QN_Menu* QN_FindMenu(unsigned menuId)
{
    for (const QN_Menu& m : kMenus)
        if (m.id == menuId)
            return &m;
    return nullptr;
}

// The index counts the top-level items of the resource, and nullptr covers an unknown menu, an
// index out of range and an item that is no pop-up.
const QN_MenuItem* QN_FindSubMenu(unsigned menuId, int index)
{
    const QN_Menu* m = QN_FindMenu(menuId);
    // The null test has to come first, because the size is read through m. IDR_CONTEXT_MENU has
    // three items, so index 2 passes and 3 or -1 gives nullptr.
    if (!m || index < 0 || static_cast<size_t>(index) >= m->items.size())
        return nullptr;
    // Binding by reference matters: the address returned below must point into the static table,
    // not at a local copy.
    const QN_MenuItem& item = m->items[static_cast<size_t>(index)];
    // A command or separator has no items to show, so it is refused even when its index is valid.
    return item.kind == QN_MenuItemKind::Popup ? &item : nullptr;
}

// Entries with id 0 are gaps between groups, so a caller must test for them before treating an id
// as a command.
std::span<const QN_ToolbarButton> QN_ToolbarButtons() { return kToolbar; }

// Match key and modifiers together: F1 alone is ID_HELP, while F1 with Shift is ID_CONTEXT_HELP.
std::span<const QN_Accelerator> QN_Accelerators() { return kAccelerators; }
