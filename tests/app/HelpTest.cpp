// Context help: the help ids of controls and sheet buttons, and what the dialog, page and
// sheet bases ask the help service for.
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "AppFixture.h"
#include "app/CColorsDialog.h"
#include "app/CExDialog.h"
#include "app/CExPropertyPage.h"
#include "app/CExPropertySheet.h"
#include "framework/CToolBar.h"
#include "framework/DialogControls.h"
#include "resources/QN_ResourceIds.h"

TEST(HelpIds, FollowTheSchemeIn32Bits)
{
    struct Case
    {
        unsigned dialog, control;
        uint32_t help;
    };
    const Case cases[] = {
        {28430, 1088, 0xEF0E0440u},  // the colours dialog's category list
        {28425, 7300, 0xEF091C84u},  // the relations page's control 7300
        {28423, 1100, 0xEF07044Cu},
        {28423, 1105, 0xEF070451u},
        {144, 1151, 0x8090047Fu},
        {0x18000, 5, 0x80000005u},   // the shift keeps the low 16 bits of 0x8000 | dialog id
    };
    for (const Case& c : cases)
        EXPECT_EQ(QN_ControlHelpId(c.dialog, c.control), c.help) << c.dialog << "/" << c.control;
    EXPECT_EQ(QN_SheetButtonHelpId(IDOK), 0x10001u);
    EXPECT_EQ(QN_CommandHelpId(ID_FILE_NEW), 0x10000u + 57600u);
    EXPECT_EQ(QN_ResourceHelpId(IDR_MAINFRAME), 0x20080u);
    EXPECT_EQ(QN_PromptHelpId(IDS_ASK_TO_SAVE), 0x30000u + 61699u);
}

namespace {

// A dialog of the colours dialog's kind: a list, a label without an id, OK with the template's
// own help id 1.
class ColoursLikeDialog : public CExDialog
{
public:
    ColoursLikeDialog() : CExDialog(IDD_COLORS, nullptr) {}
    bool OnInitDialog() override
    {
        auto* layout = new QVBoxLayout(this);
        label = new QLabel(QStringLiteral("Category"), this);
        SetWindowContextHelpId(label, 0);
        list = new QListWidget(this);
        SetDlgCtrlID(list, IDC_COLORS_CATEGORY);
        ok = new QPushButton(QStringLiteral("OK"), this);
        SetDlgCtrlID(ok, IDOK);
        SetWindowContextHelpId(ok, 1);
        layout->addWidget(label);
        layout->addWidget(list);
        layout->addSpacing(40);
        layout->addWidget(ok);
        return CExDialog::OnInitDialog();
    }
    QLabel* label = nullptr;
    QListWidget* list = nullptr;
    QPushButton* ok = nullptr;
};

}  // namespace

TEST_F(AppFixture, DialogsAskForTheirControlsTopics)
{
    ColoursLikeDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(GetWindowContextHelpId(dialog.list), 0xEF0E0440u);

    // F1 on the focused list.
    dialog.list->setFocus();
    QTest::keyClick(dialog.list, Qt::Key_F1);
    ASSERT_EQ(m_help.m_calls.size(), 1u);
    EXPECT_EQ(m_help.m_calls[0].command, unsigned(HELP_WM_HELP));
    EXPECT_EQ(m_help.m_calls[0].pairs, (CHelpIdPairs{{1088, 0xEF0E0440u}, {0, 0}}));

    // A right click on the label concerns the label with its own help id; one on a blank part
    // of the dialog concerns the dialog itself.
    QPoint onLabel = dialog.label->geometry().center();
    QContextMenuEvent labelClick(QContextMenuEvent::Mouse, onLabel, dialog.mapToGlobal(onLabel));
    QCoreApplication::sendEvent(&dialog, &labelClick);
    ASSERT_EQ(m_help.m_calls.size(), 2u);
    EXPECT_EQ(m_help.m_calls[1].command, unsigned(HELP_CONTEXTMENU));
    EXPECT_EQ(m_help.m_calls[1].pairs.front(), (std::pair<uint32_t, uint32_t>{0, 0}));
    QPoint blank(dialog.list->geometry().center().x(), dialog.list->geometry().bottom() + 20);
    ASSERT_EQ(CExDialog::ChildAt(&dialog, blank), nullptr);
    QContextMenuEvent blankClick(QContextMenuEvent::Mouse, blank, dialog.mapToGlobal(blank));
    QCoreApplication::sendEvent(&dialog, &blankClick);
    ASSERT_EQ(m_help.m_calls.size(), 3u);
    EXPECT_EQ(m_help.m_calls[2].pairs.front().first, 0u);

    // The keyboard's context-menu request shows no help in a dialog.
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(-1, -1));
    QCoreApplication::sendEvent(&dialog, &keyboard);
    EXPECT_EQ(m_help.m_calls.size(), 3u);

    // OK keeps the help id its template gives it.
    dialog.ok->setFocus();
    QTest::keyClick(dialog.ok, Qt::Key_F1);
    ASSERT_EQ(m_help.m_calls.size(), 4u);
    EXPECT_EQ(m_help.m_calls[3].pairs.front(), (std::pair<uint32_t, uint32_t>{IDOK, 1}));
}

TEST_F(AppFixture, AListBoxOffersItsOwnTopicWhereverItIsClicked)
{
    CColorsDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The click lands on the list's inner viewport, which has no id of its own.
    QWidget* viewport = dialog.m_pCategories->viewport();
    const QPoint inside(5, viewport->height() - 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, inside, viewport->mapToGlobal(inside));
    QCoreApplication::sendEvent(viewport, &click);
    ASSERT_EQ(m_help.m_calls.size(), 1u);
    EXPECT_EQ(m_help.m_calls[0].command, unsigned(HELP_CONTEXTMENU));
    EXPECT_EQ(m_help.m_calls[0].pairs, (CHelpIdPairs{{IDC_COLORS_CATEGORY, 0xEF0E0440u}, {0, 0}}));
    EXPECT_EQ(CExDialog::ChildAt(&dialog, dialog.m_pItems->geometry().center()), dialog.m_pItems);

    // The help mode's click on the viewport of the item list.
    QWidget* items = dialog.m_pItems->viewport();
    QHelpEvent help(QEvent::WhatsThis, QPoint(5, 5), items->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(items, &help);
    ASSERT_EQ(m_help.m_calls.size(), 2u);
    EXPECT_EQ(m_help.m_calls[1].command, unsigned(HELP_WM_HELP));
    EXPECT_EQ(m_help.m_calls[1].pairs.front(), (std::pair<uint32_t, uint32_t>{IDC_COLORS_ITEMS, 0xEF0E0441u}));
}

namespace {

class RelationsLikePage : public CExPropertyPage
{
public:
    RelationsLikePage() : CExPropertyPage(IDD_PROPS_RELATIONS, 0) {}
    bool OnInitDialog() override
    {
        auto* layout = new QVBoxLayout(this);
        caption = new QLabel(QStringLiteral("Crossings"), this);
        SetDlgCtrlID(caption, IDC_RP_CROSSINGS_CAPTION);
        layout->addWidget(caption);
        return CExPropertyPage::OnInitDialog();
    }
    QLabel* caption = nullptr;
};

}  // namespace

TEST_F(AppFixture, PagesSetTheirHelpIdsAndSheetsHideTheirHelpButton)
{
    RelationsLikePage page;
    CExPropertySheet sheet(IDS_DIAGRAM_SETTINGS_CAPTION, nullptr);
    sheet.AddPage(&page);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    ASSERT_NE(page.caption, nullptr);  // made when the page came to the front
    EXPECT_EQ(GetWindowContextHelpId(page.caption), 0xEF091C84u);

    // Help hidden, no Apply; Cancel where Help would be and OK where Cancel would be.
    QPushButton* ok = sheet.GetButton(IDOK);
    QPushButton* cancel = sheet.GetButton(IDCANCEL);
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(sheet.GetButton(ID_APPLY_NOW), nullptr);
    ASSERT_NE(sheet.GetButton(IDHELP), nullptr);
    EXPECT_FALSE(sheet.GetButton(IDHELP)->isVisible());
    EXPECT_LT(ok->x(), cancel->x());
    EXPECT_GT(cancel->geometry().right(), page.geometry().right() - 20);

    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_F1);
    ASSERT_EQ(m_help.m_calls.size(), 1u);
    EXPECT_EQ(m_help.m_calls[0].pairs.front(), (std::pair<uint32_t, uint32_t>{IDOK, 0x10001u}));

    // F1 on a page's control: the id computed from the template.
    page.caption->setFocusPolicy(Qt::StrongFocus);
    page.caption->setFocus();
    QTest::keyClick(page.caption, Qt::Key_F1);
    ASSERT_EQ(m_help.m_calls.size(), 2u);
    EXPECT_EQ(m_help.m_calls[1].pairs.front(), (std::pair<uint32_t, uint32_t>{7300, 0xEF091C84u}));
    // The context-menu key on a page offers help for the focused control.
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(-1, -1));
    QCoreApplication::sendEvent(&page, &keyboard);
    ASSERT_EQ(m_help.m_calls.size(), 3u);
    EXPECT_EQ(m_help.m_calls[2].command, unsigned(HELP_CONTEXTMENU));
    EXPECT_EQ(m_help.m_calls[2].pairs.front().first, 7300u);
    sheet.reject();
}

TEST_F(AppFixture, HelpCommandsOfTheMainWindow)
{
    ASSERT_TRUE(Start());
    // The help mode's click on a toolbar button asks for the command's topic.
    CToolBar* toolbar = Frame()->GetToolBar();
    QWidget* save = toolbar->widgetForAction(Frame()->GetCommandAction(ID_FILE_SAVE));
    ASSERT_NE(save, nullptr);
    QHelpEvent whatsThis(QEvent::WhatsThis, QPoint(2, 2), save->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(save, &whatsThis);
    ASSERT_EQ(m_help.m_calls.size(), 1u);
    EXPECT_EQ(m_help.m_calls[0].command, unsigned(HELP_CONTEXT));
    EXPECT_EQ(m_help.m_calls[0].data, QN_CommandHelpId(ID_FILE_SAVE));
    m_help.m_calls.clear();

    Frame()->ExecuteCommand(ID_HELP);
    Frame()->ExecuteCommand(ID_HELP_FINDER);
    Frame()->ExecuteCommand(ID_HELP_INDEX);
    ASSERT_EQ(m_help.m_calls.size(), 3u);
    EXPECT_EQ(m_help.m_calls[0].command, unsigned(HELP_CONTEXT));
    EXPECT_EQ(m_help.m_calls[0].data, QN_ResourceHelpId(IDR_QUARNTYPE));  // a diagram window is active
    EXPECT_EQ(m_help.m_calls[1].command, unsigned(HELP_FINDER));
    EXPECT_EQ(m_help.m_calls[2].command, unsigned(HELP_INDEX));
}
