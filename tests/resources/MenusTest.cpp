/*
 * Checks the menu, toolbar, accelerator and help-id tables against each other and against the
 * constants read from the resource header's source text. Two helpers walk the nested menu items,
 * and the tests compare the ids they gather with declarations, key bindings and expected lists.
 * The tables are only read and the tests share no state, so they can run in any order. A command
 * added to a menu or the toolbar usually needs a matching change in the expected lists here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HeaderConstants.h"
#include "resources/QN_Menus.h"
#include "resources/QN_ResourceIds.h"
#include "resources/QN_Strings.h"

namespace {

using test_resources::StartsWith;

// Calls f for each item in display order, going down into pop-ups. A pop-up is itself passed to f
// before its contents, so callers that want only commands must test the kind.
void ForEachItem(std::span<const QN_MenuItem> items, const std::function<void(const QN_MenuItem&)>& f)
{
    for (const QN_MenuItem& item : items) {
        f(item);
        if (item.kind == QN_MenuItemKind::Popup)
            ForEachItem(item.items, f);
    }
}

// Flattens a menu to the ids it can send, in display order and with repeats kept. Separators and
// pop-ups are left out; a recent-file entry adds just its own single id, not one for each file.
std::vector<unsigned> MenuCommandIds(std::span<const QN_MenuItem> items)
{
    std::vector<unsigned> ids;
    ForEachItem(items, [&](const QN_MenuItem& item) {
        if (item.kind == QN_MenuItemKind::Command || item.kind == QN_MenuItemKind::RecentFiles)
            ids.push_back(item.id);
    });
    return ids;
}

// Every command that a menu, the toolbar or an accelerator sends is declared exactly once among the ID_
// constants, and no two ID_ constants share a value.
TEST(Menus, EveryCommandIdIsDeclaredOnce)
{
    // Keyed by value, and a multimap so that two names with the same number both stay; a plain map
    // would hide the clash looked for below.
    std::multimap<uint32_t, std::string> byValue;
    // The underscore in the prefix matters: names such as IDS_, IDR_ and IDD_ do not match, so
    // they may reuse a command's number without failing here.
    for (const auto& [name, value] : test_resources::ResourceIdConstants())
        if (StartsWith(name, "ID_"))
            byValue.emplace(value, name);

    std::set<unsigned> used;
    for (const QN_Menu& menu : QN_Menus())
        for (unsigned id : MenuCommandIds(menu.items))
            used.insert(id);
    // Id 0 stands for a gap between toolbar buttons, not a command, so it needs no declaration.
    for (const QN_ToolbarButton& b : QN_ToolbarButtons())
        if (b.id != 0)
            used.insert(b.id);
    for (const QN_Accelerator& a : QN_Accelerators())
        used.insert(a.id);

    // A count of 0 means the command has no ID_ constant, 2 or more that several names claim it.
    for (unsigned id : used)
        EXPECT_EQ(byValue.count(id), 1u) << "command " << id;
    // The multimap is sorted by value, so equal values are neighbours and comparing each entry
    // with the next finds every clash. The last entry has no neighbour, and end() must not be
    // dereferenced.
    for (auto it = byValue.begin(); it != byValue.end(); ++it) {
        auto next = std::next(it);
        if (next != byValue.end()) {
            EXPECT_NE(it->first, next->first) << it->second << " and " << next->second << " share a value";
        }
    }
}

TEST(Menus, ResourcesAndSubMenus)
{
    for (unsigned id : {IDR_MAINFRAME, IDR_QUARNTYPE, IDR_CONTEXT_MENU, IDR_NEW_STRATUM_CODES_MENU}) {
        const QN_Menu* m = QN_FindMenu(id);
        ASSERT_NE(m, nullptr) << id;
        EXPECT_EQ(m->id, id);
    }
    // Lookups that find nothing give null: an id with no menu, a sub-menu index too large or
    // negative, and a sub-menu of an unknown menu.
    EXPECT_EQ(QN_FindMenu(130), nullptr);
    EXPECT_EQ(QN_FindSubMenu(IDR_CONTEXT_MENU, 3), nullptr);
    EXPECT_EQ(QN_FindSubMenu(IDR_CONTEXT_MENU, -1), nullptr);
    EXPECT_EQ(QN_FindSubMenu(999, 0), nullptr);

    const QN_MenuItem* general = QN_FindSubMenu(IDR_CONTEXT_MENU, QN_CONTEXT_SUBMENU_GENERAL);
    const QN_MenuItem* codes = QN_FindSubMenu(IDR_CONTEXT_MENU, QN_CONTEXT_SUBMENU_FIELD_CODES);
    const QN_MenuItem* stratum = QN_FindSubMenu(IDR_CONTEXT_MENU, QN_CONTEXT_SUBMENU_STRATUM);
    ASSERT_TRUE(general && codes && stratum);
    // Comparing vectors fixes the order as well as the contents, so moving an item in the menu
    // fails here too.
    EXPECT_EQ(MenuCommandIds(general->items),
              (std::vector<unsigned>{ID_DELETE_ELEMENT, ID_RELATION_ADD, ID_LAYOUT_UNDO, ID_LAYOUT_REDO, ID_FILE_PRINT,
                                     ID_FILE_PAGE_SETUP, ID_LAYOUT_GENERATE}));
    EXPECT_EQ(MenuCommandIds(codes->items),
              (std::vector<unsigned>{ID_PAGE_CODE_APP_NAME, ID_PAGE_CODE_FILE_NAME, ID_PAGE_CODE_PAGE, ID_PAGE_CODE_PAGES,
                                     ID_PAGE_CODE_TIME, ID_PAGE_CODE_DATE}));
    EXPECT_EQ(MenuCommandIds(stratum->items),
              (std::vector<unsigned>{ID_DELETE_ELEMENT, ID_RELATION_ADD, ID_MERGE_LATER, ID_MERGE_EARLIER, ID_SPLIT_LATER,
                                     ID_SPLIT_EARLIER, ID_LAYOUT_UNDO, ID_LAYOUT_REDO, ID_FILE_PRINT, ID_FILE_PAGE_SETUP,
                                     ID_LAYOUT_GENERATE, ID_ELEMENT_PROPERTIES}));

    const QN_MenuItem* stratumCodes = QN_FindSubMenu(IDR_NEW_STRATUM_CODES_MENU, 0);
    ASSERT_NE(stratumCodes, nullptr);
    // The size must be asserted before the fixed indexes below are read. Eight entries with
    // separators at 2 and 5 make groups of two, two and two.
    ASSERT_EQ(stratumCodes->items.size(), 8u);
    // Separators after "File Name" and after "Generated number".
    EXPECT_EQ(stratumCodes->items[2].kind, QN_MenuItemKind::Separator);
    EXPECT_EQ(stratumCodes->items[5].kind, QN_MenuItemKind::Separator);
    EXPECT_STREQ(stratumCodes->items[4].text, "Generated number");
}

// Separators only between items; pop-ups are never empty; at most one mnemonic per text.
TEST(Menus, WellFormed)
{
    // A std::function, captured by reference, so that the lambda can call itself for nested
    // pop-ups. The second argument grows into a path such as "menu 5 > &File", which tells where a
    // failure lies.
    std::function<void(std::span<const QN_MenuItem>, const std::string&)> check =
        [&](std::span<const QN_MenuItem> items, const std::string& where) {
            // Must come first, since front() and back() need at least one item. A failed ASSERT
            // leaves only this call of the lambda, so the other menus are still checked.
            ASSERT_FALSE(items.empty()) << where;
            EXPECT_NE(items.front().kind, QN_MenuItemKind::Separator) << where;
            EXPECT_NE(items.back().kind, QN_MenuItemKind::Separator) << where;
            for (size_t i = 0; i < items.size(); ++i) {
                const QN_MenuItem& item = items[i];
                ASSERT_NE(item.text, nullptr) << where;
                if (i > 0 && item.kind == QN_MenuItemKind::Separator) {
                    EXPECT_NE(items[i - 1].kind, QN_MenuItemKind::Separator) << where << " item " << i;
                }
                const std::string text = item.text;
                int mnemonics = 0;
                // "&&" shows a literal ampersand and is skipped as a pair; any other '&' marks a
                // mnemonic. "A && &B" therefore counts 1.
                for (size_t k = 0; k < text.size(); ++k)
                    if (text[k] == '&') {
                        if (k + 1 < text.size() && text[k + 1] == '&')
                            ++k;
                        else
                            ++mnemonics;
                    }
                EXPECT_LE(mnemonics, 1) << where << ": " << text;
                if (item.kind == QN_MenuItemKind::Command) {
                    EXPECT_NE(item.id, 0u) << where << ": " << text;
                }
                if (item.kind == QN_MenuItemKind::Popup)
                    check(item.items, where + " > " + text);
            }
        };
    for (const QN_Menu& menu : QN_Menus())
        check(menu.items, "menu " + std::to_string(menu.id));
}

// The accelerator column of a menu text names a key of the accelerator table that sends the same
// command. The Del key is the one exception by design: it sends the view's delete of the selection
// (ID_DELETE_ELEMENT_KEY), which deletes the stratum or the relation the two "&Delete\tDel" items name.
TEST(Menus, AcceleratorTextsMatchTheTable)
{
    // Gives the command bound to exactly this key and modifier set, or 0 when there is none. Menu
    // commands have nonzero ids, as the WellFormed test checks, so 0 never passes for a match.
    auto lookup = [](unsigned key, unsigned mods) -> unsigned {
        for (const QN_Accelerator& a : QN_Accelerators())
            if (a.key == key && a.modifiers == mods)
                return a.id;
        return 0;
    };
    int checked = 0;
    for (const QN_Menu& menu : QN_Menus())
        ForEachItem(menu.items, [&](const QN_MenuItem& item) {
            const std::string text = item.text;
            const size_t tab = text.find('\t');
            // Texts without a tab show no accelerator and are passed over, so a key that is bound
            // but not shown in the menu is no failure.
            if (item.kind != QN_MenuItemKind::Command || tab == std::string::npos)
                return;
            const std::string keyText = text.substr(tab + 1);
            ++checked;
            // "Ctrl+" is five characters, so a total of six leaves one key character: "Ctrl+S"
            // looks up 'S' at index 5. The cast to unsigned char keeps the character from turning
            // into a huge unsigned number if char is signed.
            if (keyText.size() == 6 && keyText.rfind("Ctrl+", 0) == 0) {
                EXPECT_EQ(lookup(static_cast<unsigned char>(keyText[5]), QN_MOD_CTRL), item.id) << text;
            } else if (keyText == "Esc") {
                EXPECT_EQ(lookup(QN_KEY_ESCAPE, QN_MOD_NONE), item.id) << text;
            } else if (keyText == "Del") {
                EXPECT_EQ(lookup(QN_KEY_DELETE, QN_MOD_NONE), ID_DELETE_ELEMENT_KEY) << text;
            } else {
                // A new form of key text, such as one with Shift, fails until a branch for it is
                // added, rather than going unchecked.
                ADD_FAILURE() << "unknown accelerator text in " << text;
            }
        });
    // Guards against passing with nothing compared, for example if the menu texts lost their tabs.
    EXPECT_GT(checked, 10);

    // No key combination is bound twice.
    std::set<std::pair<unsigned, unsigned>> keys;
    for (const QN_Accelerator& a : QN_Accelerators()) {
        // insert() reports false when the pair is already there. The same key with different
        // modifiers is a different pair and is allowed.
        EXPECT_TRUE(keys.insert({a.key, a.modifiers}).second) << "key " << a.key << " mods " << a.modifiers;
    }
}

TEST(Menus, MenuBars)
{
    const QN_Menu* noDoc = QN_FindMenu(IDR_MAINFRAME);
    const QN_Menu* diagram = QN_FindMenu(IDR_QUARNTYPE);
    ASSERT_TRUE(noDoc && diagram);

    std::vector<std::string> titles;
    for (const QN_MenuItem& p : diagram->items)
        titles.push_back(p.text);
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Layout", "&View", "&Window", "&Help"}));

    // Every command of the menu bar without a diagram is in the diagram window's menu bar too.
    const std::vector<unsigned> diagramIds = MenuCommandIds(diagram->items);
    // The check runs one way only: the diagram's bar may hold further commands. A set is enough
    // because order and repeats do not matter here.
    const std::set<unsigned> inDiagram(diagramIds.begin(), diagramIds.end());
    for (unsigned id : MenuCommandIds(noDoc->items))
        EXPECT_TRUE(inDiagram.count(id)) << id;

    // Each File menu holds the recent-file list once, starting at the first recent-file command.
    for (const QN_Menu* m : {noDoc, diagram}) {
        // items[0] is taken as the File menu, which the title check above confirms for the
        // diagram's bar.
        int recent = 0;
        ForEachItem(m->items[0].items, [&](const QN_MenuItem& item) {
            if (item.kind == QN_MenuItemKind::RecentFiles) {
                ++recent;
                EXPECT_EQ(item.id, ID_FILE_MRU_FILE1);
            }
        });
        EXPECT_EQ(recent, 1) << "menu " << m->id;
    }
    // Ties the list length to the declared ids: the last of QN_RECENT_FILE_COUNT consecutive ids,
    // counted from the first, must be the fourth constant.
    EXPECT_EQ(ID_FILE_MRU_FILE1 + QN_RECENT_FILE_COUNT - 1, ID_FILE_MRU_FILE4);
}

TEST(Toolbar, ButtonsAndTips)
{
    std::vector<unsigned> ids;
    for (const QN_ToolbarButton& b : QN_ToolbarButtons())
        ids.push_back(b.id);
    // The zeros are the gaps between button groups, so this pins the grouping along with the
    // order.
    EXPECT_EQ(ids, (std::vector<unsigned>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW,
                                          0, ID_LAYOUT_UNDO, ID_LAYOUT_REDO, 0, ID_LAYOUT_GENERATE, 0, ID_LAYOUT_SELECT,
                                          ID_STRATUM_ADD, ID_RELATION_ADD, 0, ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, 0,
                                          ID_CONTEXT_HELP, ID_HELP_FINDER, ID_APP_ABOUT}));
    // The program's own buttons (below the framework's ids) have a prompt and a tool tip.
    for (unsigned id : ids) {
        if (id != 0 && id < IDS_APP_TITLE) {
            EXPECT_FALSE(QN_CommandPrompt(id).empty()) << id;
            EXPECT_FALSE(QN_CommandTip(id).empty()) << id;
        }
    }
}

TEST(HelpIds, ControlSheetAndBaseNumbers)
{
    // Expected values are written as numbers so that a change to an id or to the formula shows up.
    // A control's help id has 0x8000 | dialog id in the high half and the control id in the low
    // half: 0xEF0E0440 splits into 0xEF0E and 0x0440. The other kinds add the id to a base:
    // 0x10000 for commands and sheet buttons, 0x20000 for resources, 0x30000 for prompts.
    struct Case { uint32_t got; uint32_t expected; };
    const Case cases[] = {
        {QN_ControlHelpId(IDD_COLORS, IDC_COLORS_CATEGORY), 0xEF0E0440},
        {QN_ControlHelpId(IDD_PROPS_RELATIONS, IDC_RP_CROSSINGS_CAPTION), 0xEF091C84},
        {QN_ControlHelpId(IDD_EQUAL_STRATA, IDC_REL_EARLIER_CAPTION), 0xEF07044C},
        {QN_ControlHelpId(IDD_EQUAL_STRATA, IDC_REL_CONTEMPORARY_LIST), 0xEF070451},
        {QN_ControlHelpId(IDD_PAGE_MARGINS, IDC_PM_TOP), 0xD6601B5C},
        // Only the low 16 bits of 0x8000 | dialog id survive the shift; the control id is 16-bit.
        {QN_ControlHelpId(0x18000 | IDD_ERROR_INFO, IDC_INFO_DETAILS), 0x80970410},
        {QN_ControlHelpId(IDD_ERROR_INFO, 0xFFFFFFFFu), 0x8097FFFF},
        {QN_SheetButtonHelpId(1 /* OK */), 0x10001},
        {QN_CommandHelpId(ID_LAYOUT_GENERATE), 0x10000 + 32790},
        {QN_ResourceHelpId(IDD_FIND), 0x20000 + 28420},
        {QN_PromptHelpId(IDS_IMPORT_FAILED), 0x30000 + 1900},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << std::hex << c.expected;
}

}  // namespace
