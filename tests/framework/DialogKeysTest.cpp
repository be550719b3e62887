// The keys of dialogs, property sheets and pages: Esc and Enter in a page act on its sheet,
// a sheet keeps one size whichever page is in front, Shift+F1 is the help mode and Shift+F10
// the keyboard's context menu.
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <gtest/gtest.h>

#include "framework/CPropertyPage.h"
#include "framework/CPropertySheet.h"
#include "model/QN_UserInterface.h"

namespace {

// A page with one edit, at least the given size.
class EditPage : public CPropertyPage
{
public:
    EditPage(const QString& caption, QSize minimum) : m_minimum(minimum) { SetCaption(caption); }
    bool OnInitDialog() override
    {
        auto* layout = new QVBoxLayout(this);
        m_pEdit = new QLineEdit(this);
        layout->addWidget(m_pEdit);
        setMinimumSize(m_minimum);
        return true;
    }
    QLineEdit* m_pEdit = nullptr;

private:
    QSize m_minimum;
};

struct Sheet : ::testing::Test
{
    EditPage small{QStringLiteral("Small"), QSize(200, 120)};
    EditPage large{QStringLiteral("Large"), QSize(420, 300)};
    CPropertySheet sheet{QStringLiteral("Sheet")};
    void SetUp() override
    {
        sheet.AddPage(&small);
        sheet.AddPage(&large);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    }
};

// Records the context-menu requests it gets.
class MenuProbe : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    std::vector<QContextMenuEvent::Reason> m_reasons;

protected:
    void contextMenuEvent(QContextMenuEvent* pEvent) override { m_reasons.push_back(pEvent->reason()); }
};

}  // namespace

TEST_F(Sheet, EscapeInAPageCancelsTheSheetAndEnterIsOk)
{
    small.m_pEdit->setFocus();
    QTest::keyClick(small.m_pEdit, Qt::Key_Escape);
    EXPECT_TRUE(small.isVisibleTo(&sheet));  // the page stays in its sheet
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        sheet.setResult(QDialog::Rejected);
        sheet.show();
        ASSERT_TRUE(sheet.SetActivePage(1));
        large.m_pEdit->setFocus();
        QTest::keyClick(large.m_pEdit, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_FALSE(sheet.isVisible()) << key;
        EXPECT_EQ(sheet.result(), QDialog::Accepted) << key;
        EXPECT_TRUE(large.isVisibleTo(&sheet)) << key;
    }
}

TEST_F(Sheet, KeepsOneSizeAndItsButtonsWhicheverPageIsInFront)
{
    EXPECT_TRUE(small.IsInitialized() && large.IsInitialized());
    QApplication::processEvents();
    const QSize size = sheet.size();
    const QRect ok = sheet.GetButton(IDOK)->geometry();
    EXPECT_GE(size.width(), 420);
    EXPECT_GE(size.height(), 300);
    ASSERT_TRUE(sheet.SetActivePage(1));
    QApplication::processEvents();
    EXPECT_EQ(sheet.size(), size);
    EXPECT_EQ(sheet.GetButton(IDOK)->geometry(), ok);
    ASSERT_TRUE(sheet.SetActivePage(0));
    QApplication::processEvents();
    EXPECT_EQ(sheet.size(), size);
}

TEST_F(Sheet, ShiftF1EntersTheHelpModeAndShiftF10AsksForTheContextMenu)
{
    small.m_pEdit->setFocus();
    QTest::keyClick(small.m_pEdit, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    QWhatsThis::leaveWhatsThisMode();

    auto* probe = new MenuProbe(&large);
    large.layout()->addWidget(probe);
    ASSERT_TRUE(sheet.SetActivePage(1));
    probe->setFocus();
    QTest::keyClick(probe, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(probe->m_reasons.size(), 1u);
    EXPECT_EQ(probe->m_reasons[0], QContextMenuEvent::Keyboard);
    // F10 alone is not the context menu.
    QTest::keyClick(probe, Qt::Key_F10);
    EXPECT_EQ(probe->m_reasons.size(), 1u);
}
