/*
 * Runs a set of pages behind a tab bar and a stack that are kept on the same index. AddPage
 * collects the pages, and OnInitDialog then puts them in the stack, makes their controls and
 * brings the first one to the front. Later changes go through SetActivePage, whether they come
 * from code or from a click on a tab, so the page in front can refuse. The pages are held by weak
 * pointers, which is why the loops test each one for null.
 */
#include "framework/CPropertySheet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "framework/CPropertyPage.h"
#include "framework/DialogControls.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_ResourceIds.h"

CPropertySheet::CPropertySheet(const QString& caption, QWidget* pParent, int iSelectPage)
    : CDialog(0, pParent), m_nSelectPage(iSelectPage)
{
    setWindowTitle(caption);
}

CPropertySheet::~CPropertySheet()
{
    // The stack became the parent of the pages it was given and would delete them with itself.
    // Taking them out here, before the child widgets are destroyed, leaves them to their owner.
    for (const QPointer<CPropertyPage>& page : m_pages)
        if (page && page->parent()) {
            if (m_pStack)
                m_pStack->removeWidget(page);
            page->setParent(nullptr);
        }
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (pPage)
        m_pages.push_back(pPage);
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)].data() : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(m_nActive); }

QPushButton* CPropertySheet::GetButton(unsigned nID) const
{
    return qobject_cast<QPushButton*>(GetDlgItem(this, nID));
}

bool CPropertySheet::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    m_pTabs = new QTabBar(this);
    m_pStack = new QStackedWidget(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(m_pStack, 1);
    for (CPropertyPage* page : m_pages) {
        if (!page)
            continue;
        m_pTabs->addTab(page->GetCaption());
        m_pStack->addWidget(page);
    }
    // Every page makes its controls now, so that the sheet is sized once to its largest page
    // and keeps that size (and its buttons their place) whichever tab is in front.
    for (CPropertyPage* page : m_pages)
        if (page)
            page->InitializePage();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    struct Button
    {
        unsigned id;
        const char* text;
        bool shown;
    };
    const Button list[] = {
        {IDOK, "OK", true},
        {IDCANCEL, "Cancel", true},
        {ID_APPLY_NOW, "&Apply", (m_dwFlags & PSH_NOAPPLYNOW) == 0},
        {IDHELP, "Help", (m_dwFlags & PSH_HASHELP) != 0},
    };
    for (const Button& b : list) {
        if (!b.shown)
            continue;
        auto* button = new QPushButton(tr(b.text), this);
        SetDlgCtrlID(button, b.id);
        buttons->addWidget(button);
        if (b.id == IDOK) {
            button->setDefault(true);
            connect(button, &QPushButton::clicked, this, &CPropertySheet::accept);
        } else if (b.id == IDCANCEL) {
            connect(button, &QPushButton::clicked, this, &CPropertySheet::reject);
        }
    }
    layout->addLayout(buttons);
    // Connected after the tabs were added, since adding the first tab already emits
    // currentChanged. If the page in front refuses, the tab bar has moved already and is set back;
    // m_bSwitching keeps that from coming in here again.
    connect(m_pTabs, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_bSwitching && !SetActivePage(index)) {
            m_bSwitching = true;
            m_pTabs->setCurrentIndex(m_nActive);
            m_bSwitching = false;
        }
    });
    // A start page out of range moves to the nearest one: 5 of 3 pages gives index 2. Without
    // pages the index is 0 and SetActivePage answers false.
    SetActivePage(std::clamp(m_nSelectPage, 0, std::max(0, GetPageCount() - 1)));
    return true;
}

bool CPropertySheet::SetActivePage(int nPage)
{
    CPropertyPage* next = GetPage(nPage);
    if (!next)
        return false;
    if (nPage == m_nActive)
        return true;
    // The old page is asked before anything changes, so a refusal leaves index, tab and stack
    // alone. On the first call m_nActive is -1 and there is no page to ask.
    if (CPropertyPage* current = GetActivePage(); current && !current->OnKillActive())
        return false;
    next->InitializePage();
    m_nActive = nPage;
    if (m_pStack) {
        m_bSwitching = true;
        m_pTabs->setCurrentIndex(nPage);
        m_pStack->setCurrentIndex(nPage);
        m_bSwitching = false;
    }
    next->OnSetActive();
    return true;
}

void CPropertySheet::accept()
{
    // A refusal keeps the sheet open before any page has received OnOK.
    if (CPropertyPage* current = GetActivePage(); current && !current->OnKillActive())
        return;
    for (CPropertyPage* page : m_pages)
        if (page && page->IsInitialized())
            page->OnOK();
    QDialog::accept();
}

void CPropertySheet::reject()
{
    for (CPropertyPage* page : m_pages)
        if (page && page->IsInitialized())
            page->OnCancel();
    QDialog::reject();
}
