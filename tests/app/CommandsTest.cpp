// Command routing: every command of the menus, the toolbar and the accelerators has exactly
// one handler on its route, and the update handlers enable and check what they should.
#include <QAction>
#include <QMenu>
#include <map>
#include <set>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CQuarnelDocHost.h"
#include "framework/CSplitterWnd.h"
#include "framework/CView.h"
#include "model/CQuarnelDoc.h"
#include "resources/QN_Menus.h"
#include "resources/QN_ResourceIds.h"

namespace {

void CollectMenuIds(std::span<const QN_MenuItem> items, std::set<unsigned>& ids)
{
    for (const QN_MenuItem& item : items) {
        if (item.kind == QN_MenuItemKind::Command)
            ids.insert(item.id);
        else if (item.kind == QN_MenuItemKind::Popup)
            CollectMenuIds(item.items, ids);
    }
}

enum class Owner
{
    View,
    Document,
    ChildFrame,
    App,
    MainFrame,
};

// Who handles what: the view takes editing, layout, undo and redo, zoom, the display toggles,
// the navigator and printing (and the panes of its splitter); the document File > Close, Save,
// Save As, Page Setup and Layout > Settings; the main frame Find, Set Font, Set Colors, the
// bars, the windows and help; the application New, Open, Import, Export, Print Setup, Exit
// and About.
const std::map<unsigned, Owner> kOwners = {
    {ID_LAYOUT_UNDO, Owner::View}, {ID_LAYOUT_REDO, Owner::View}, {ID_LAYOUT_SELECT, Owner::View},
    {ID_STRATUM_ADD, Owner::View}, {ID_STRATUM_DELETE, Owner::View}, {ID_STRATUM_PROPERTIES, Owner::View},
    {ID_RELATION_ADD, Owner::View}, {ID_RELATION_DELETE, Owner::View}, {ID_RELATION_EARLIER, Owner::View},
    {ID_RELATION_LATER, Owner::View}, {ID_RELATION_CONTEMPORARY, Owner::View}, {ID_RELATION_EQUAL, Owner::View},
    {ID_LAYOUT_GENERATE, Owner::View}, {ID_LAYOUT_MERGE_RELATIONS, Owner::View}, {ID_VIEW_GRID, Owner::View},
    {ID_VIEW_RELATION_DIRECTION, Owner::View}, {ID_VIEW_ORTHOGONAL, Owner::View}, {ID_VIEW_ZOOM_IN, Owner::View},
    {ID_VIEW_ZOOM_OUT, Owner::View}, {ID_VIEW_NAVIGATE, Owner::View}, {ID_FILE_PRINT, Owner::View},
    {ID_FILE_PRINT_PREVIEW, Owner::View}, {ID_DELETE_ELEMENT_KEY, Owner::View}, {ID_NEXT_PANE, Owner::View},
    {ID_PREV_PANE, Owner::View},
    {ID_FILE_CLOSE, Owner::Document}, {ID_FILE_SAVE, Owner::Document}, {ID_FILE_SAVE_AS, Owner::Document},
    {ID_FILE_PAGE_SETUP, Owner::Document}, {ID_LAYOUT_SETTINGS, Owner::Document},
    {ID_FILE_NEW, Owner::App}, {ID_FILE_OPEN, Owner::App}, {ID_FILE_IMPORT, Owner::App}, {ID_FILE_EXPORT, Owner::App},
    {ID_FILE_PRINT_SETUP, Owner::App}, {ID_APP_EXIT, Owner::App}, {ID_APP_ABOUT, Owner::App},
    {ID_LAYOUT_FIND, Owner::MainFrame}, {ID_VIEW_SET_FONT, Owner::MainFrame}, {ID_VIEW_SET_COLORS, Owner::MainFrame},
    {ID_VIEW_TOOLBAR, Owner::MainFrame}, {ID_VIEW_STATUS_BAR, Owner::MainFrame}, {ID_WINDOW_NEW, Owner::MainFrame},
    {ID_WINDOW_CASCADE, Owner::MainFrame}, {ID_WINDOW_TILE, Owner::MainFrame}, {ID_WINDOW_ARRANGE, Owner::MainFrame},
    {ID_HELP_INDEX, Owner::MainFrame}, {ID_HELP_USING, Owner::MainFrame}, {ID_HELP_FINDER, Owner::MainFrame},
    {ID_CONTEXT_HELP, Owner::MainFrame}, {ID_HELP, Owner::MainFrame},
};

// The diagram view's own commands, which a window showing the placeholder view lacks.
const std::set<unsigned> kViewCommands = {
    ID_LAYOUT_UNDO, ID_LAYOUT_REDO, ID_LAYOUT_SELECT, ID_STRATUM_ADD, ID_STRATUM_DELETE, ID_STRATUM_PROPERTIES,
    ID_RELATION_ADD, ID_RELATION_DELETE, ID_RELATION_EARLIER, ID_RELATION_LATER, ID_RELATION_CONTEMPORARY,
    ID_RELATION_EQUAL, ID_LAYOUT_GENERATE, ID_LAYOUT_MERGE_RELATIONS, ID_VIEW_GRID, ID_VIEW_RELATION_DIRECTION,
    ID_VIEW_ORTHOGONAL, ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_NAVIGATE, ID_DELETE_ELEMENT_KEY,
};
// Commands whose handlers come with later subsystems: printing and print preview (the view's
// printing) and the export command (the application's).
const std::set<unsigned> kLaterSubsystems = {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_EXPORT};

}  // namespace

TEST_F(AppFixture, EveryCommandOfTheMenusToolbarAndAcceleratorsHasExactlyOneHandler)
{
    ASSERT_TRUE(Start());
    std::set<unsigned> ids;
    for (unsigned menu : {IDR_MAINFRAME, IDR_QUARNTYPE})
        CollectMenuIds(QN_FindMenu(menu)->items, ids);
    for (const QN_ToolbarButton& b : QN_ToolbarButtons())
        if (b.id)
            ids.insert(b.id);
    for (const QN_Accelerator& a : QN_Accelerators())
        ids.insert(a.id);

    const CCommandMap* viewMap = Template()->GetViewClass().commands;
    const bool placeholder = std::string(viewMap->className) == "CPlaceholderView";
    const std::pair<Owner, const CCommandMap*> route[] = {
        {Owner::View, viewMap},
        {Owner::Document, Template()->GetDocClass().hostCommands},
        {Owner::ChildFrame, Template()->GetFrameClass().commands},
        {Owner::App, &CQuarnelApp::GetThisCommandMap()},
        {Owner::MainFrame, &CMainFrame::GetThisCommandMap()},
    };
    for (unsigned id : ids) {
        auto owner = kOwners.find(id);
        ASSERT_NE(owner, kOwners.end()) << "command " << id << " has no owner in the table";
        int handlers = 0;
        std::string where;
        for (const auto& [who, map] : route)
            if (map->LookUpCommand(id)) {
                ++handlers;
                where += std::string(map->className) + " ";
                EXPECT_EQ(int(who), int(owner->second)) << "command " << id << " handled by " << map->className;
            }
        if (kLaterSubsystems.count(id) || (placeholder && kViewCommands.count(id)))
            EXPECT_LE(handlers, 1) << "command " << id << " handled by: " << where;
        else
            EXPECT_EQ(handlers, 1) << "command " << id << " handled by: " << where;
    }
    // Also the window's running route sees exactly what the table says.
    CCmdUI probe(ID_FILE_SAVE);
    EXPECT_TRUE(Frame()->RouteCommand(ID_FILE_SAVE, CN_COMMAND_PROBE, nullptr));
    EXPECT_TRUE(Frame()->RouteCommand(ID_APP_ABOUT, CN_COMMAND_PROBE, nullptr));
}

namespace {

bool Enabled(CMainFrame* frame, unsigned id)
{
    CCmdUI ui(id);
    frame->UpdateCommandUI(ui);
    return ui.m_bEnabled;
}

int Checked(CMainFrame* frame, unsigned id)
{
    CCmdUI ui(id);
    frame->UpdateCommandUI(ui);
    return ui.m_nCheck;
}

}  // namespace

TEST_F(AppFixture, UpdateHandlersEnableAndCheckWhatTheyShould)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    // With a diagram window.
    EXPECT_TRUE(Enabled(frame, ID_FILE_SAVE));
    EXPECT_TRUE(Enabled(frame, ID_FILE_CLOSE));
    EXPECT_TRUE(Enabled(frame, ID_FILE_PAGE_SETUP));
    EXPECT_TRUE(Enabled(frame, ID_WINDOW_NEW));
    EXPECT_TRUE(Enabled(frame, ID_WINDOW_TILE));
    EXPECT_FALSE(Enabled(frame, ID_NEXT_PANE));  // one pane only
    frame->SetPrintPreviewActive(true);
    EXPECT_FALSE(Enabled(frame, ID_FILE_PAGE_SETUP));
    frame->SetPrintPreviewActive(false);

    // The bars: checked while shown.
    EXPECT_EQ(Checked(frame, ID_VIEW_TOOLBAR), 1);
    EXPECT_EQ(Checked(frame, ID_VIEW_STATUS_BAR), 1);
    frame->ExecuteCommand(ID_VIEW_TOOLBAR);
    EXPECT_EQ(Checked(frame, ID_VIEW_TOOLBAR), 0);
    EXPECT_TRUE(frame->GetControlBar(ID_VIEW_TOOLBAR)->isHidden());
    EXPECT_FALSE(frame->GetCommandAction(ID_VIEW_TOOLBAR)->isChecked());  // the menu item follows
    frame->ExecuteCommand(ID_VIEW_TOOLBAR);
    EXPECT_EQ(Checked(frame, ID_VIEW_TOOLBAR), 1);

    // Find: enabled unless its window is showing.
    QWidget* findWindow = nullptr;
    CMainFrame::s_createFindWindow = [&](CMainFrame*) { return findWindow = new QWidget(nullptr, Qt::Tool); };
    EXPECT_TRUE(Enabled(frame, ID_LAYOUT_FIND));
    frame->ExecuteCommand(ID_LAYOUT_FIND);
    ASSERT_NE(findWindow, nullptr);
    EXPECT_TRUE(findWindow->isVisible());
    EXPECT_FALSE(Enabled(frame, ID_LAYOUT_FIND));
    frame->HideFindWindow();
    EXPECT_TRUE(Enabled(frame, ID_LAYOUT_FIND));
    frame->ExecuteCommand(ID_LAYOUT_FIND);
    EXPECT_EQ(frame->GetFindWindow(), findWindow);  // made once, shown again
    CMainFrame::s_createFindWindow = nullptr;

    // Without a diagram window: the document's commands have no handler and are disabled; so is
    // Page Setup, whose update handler finds no view.
    frame->ExecuteCommand(ID_FILE_CLOSE);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Docs().empty());
    EXPECT_FALSE(frame->IsShowingDocumentMenu());
    EXPECT_FALSE(Enabled(frame, ID_FILE_SAVE));
    EXPECT_FALSE(frame->GetCommandAction(ID_FILE_SAVE)->isEnabled());  // the toolbar button too
    EXPECT_FALSE(Enabled(frame, ID_FILE_PAGE_SETUP));
    EXPECT_FALSE(Enabled(frame, ID_WINDOW_NEW));
    EXPECT_FALSE(Enabled(frame, ID_WINDOW_CASCADE));
    EXPECT_TRUE(Enabled(frame, ID_FILE_NEW));
    EXPECT_TRUE(Enabled(frame, ID_FILE_OPEN));
    EXPECT_TRUE(Enabled(frame, ID_APP_ABOUT));
    EXPECT_FALSE(Enabled(frame, ID_LAYOUT_UNDO));
    // A disabled command does nothing when it comes anyway (a stale button, a key).
    frame->ExecuteCommand(ID_FILE_SAVE);
    EXPECT_TRUE(m_ui.m_boxes.empty());
    frame->ExecuteCommand(ID_FILE_NEW);
    EXPECT_EQ(Docs().size(), 1u);
    EXPECT_EQ(Docs().front()->GetDocument()->GetTitle(), "Quarn2");
}
