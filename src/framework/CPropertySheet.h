// CPropertySheet: a dialog of tabbed pages with OK and Cancel, and (by its flags) an Apply and a
// Help button. All pages make their controls when the sheet starts (it takes the size of the
// largest); changing the tab asks the page in front to let go (OnKillActive) first; OK asks
// it too, then every page that was made gets OnOK; Cancel gives them OnCancel. The buttons
// carry the control ids 1 (OK), 2 (Cancel), 12321 (Apply) and 9 (Help).
#pragma once

#include <QDialog>
#include <QPointer>
#include <vector>

#include "framework/CDialog.h"

class QStackedWidget;
class QTabBar;
class QPushButton;
class CPropertyPage;

enum : unsigned
{
    PSH_NOAPPLYNOW = 0x0080,
    PSH_HASHELP = 0x0200,
};

class CPropertySheet : public CDialog
{
    Q_OBJECT
public:
    explicit CPropertySheet(const QString& caption = QString(), QWidget* pParent = nullptr, int iSelectPage = 0);
    // Gives the pages back to their owner (they are not deleted with the sheet).
    ~CPropertySheet() override;

    // The sheet does not own its pages (they are usually members of the caller's object).
    void AddPage(CPropertyPage* pPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_nActive; }
    bool SetActivePage(int nPage);
    QPushButton* GetButton(unsigned nID) const;

    bool OnInitDialog() override;
    void accept() override;
    void reject() override;

    unsigned m_dwFlags = 0;

private:
    QTabBar* m_pTabs = nullptr;
    QStackedWidget* m_pStack = nullptr;
    std::vector<QPointer<CPropertyPage>> m_pages;  // a page destroyed first drops out
    int m_nActive = -1;
    int m_nSelectPage;
    bool m_bSwitching = false;
};
