// The data exchange of the property page base: a page loads its members into its controls when
// it is made and each time it comes back to the front, and stores and checks them when it leaves
// the front; a value that fails its check keeps the page in front with one message.
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "framework/CDataExchange.h"
#include "framework/CExPropertyPage.h"
#include "framework/CPropertySheet.h"
#include "framework/DialogControls.h"
#include "support/FakeUserInterface.h"

namespace {

constexpr unsigned kEdit = 1001;

// One number from 0 to 50 in an edit.
class NumberPage : public CExPropertyPage
{
public:
    explicit NumberPage(const QString& caption) { SetCaption(caption); }
    bool OnInitDialog() override
    {
        auto* layout = new QVBoxLayout(this);
        m_pEdit = new QLineEdit(this);
        SetDlgCtrlID(m_pEdit, kEdit);
        layout->addWidget(m_pEdit);
        CExPropertyPage::OnInitDialog();
        UpdateData(false);
        return true;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kEdit, m_nValue);
        DDV_MinMaxInt(pDX, m_nValue, 0, 50);
    }
    int m_nValue = 7;
    QLineEdit* m_pEdit = nullptr;
};

}  // namespace

TEST(ExPropertyPage, LoadsOnEveryReturnToTheFrontAndStoresAndChecksOnLeaving)
{
    FakeUserInterface ui;
    NumberPage first(QStringLiteral("First")), second(QStringLiteral("Second"));
    EXPECT_TRUE(first.UpdateData(true)) << "before its controls exist a page exchanges nothing";
    CPropertySheet sheet(QStringLiteral("Sheet"));
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    ASSERT_NE(first.m_pEdit, nullptr);
    EXPECT_EQ(first.m_pEdit->text(), QStringLiteral("7"));

    first.m_pEdit->setText(QStringLiteral("12"));
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(first.m_nValue, 12);
    first.m_nValue = 30;
    ASSERT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(first.m_pEdit->text(), QStringLiteral("30"));

    first.m_pEdit->setText(QStringLiteral("99"));
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(ui.m_boxes.size(), 1u);
}
