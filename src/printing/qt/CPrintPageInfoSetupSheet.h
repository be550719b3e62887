// CPrintPageInfoSetupSheet: File > Page Setup, the "Page Setup" sheet on a document's page
// setup, with the Margins and the Header/Footer page. Opening copies the page setup into the
// pages; OK, and the pages' Print and Print preview buttons, check the page in front and copy
// the pages back (Cancel leaves the page setup alone). Print and Print preview then send their
// command to the main window, which prints or previews the active diagram.
#pragma once
#include <functional>
#include <memory>

#include "framework/CExPropertySheet.h"
#include "framework/QN_SheetBaseline.h"

class CPrintPageInfo;
class CPrintMarginsPage;
class CPrintHeaderFooterPage;

class CPrintPageInfoSetupSheet : public CExPropertySheet
{
    Q_OBJECT
public:
    CPrintPageInfoSetupSheet(unsigned nIDCaption, CPrintPageInfo* pPageInfo, QWidget* pParent = nullptr, int iSelectPage = 0);
    CPrintPageInfoSetupSheet(const QString& caption, CPrintPageInfo* pPageInfo, QWidget* pParent = nullptr, int iSelectPage = 0);
    ~CPrintPageInfoSetupSheet() override;

    // FALSE: the page setup into the pages; TRUE: the pages into the page setup.
    virtual void ExchangeData(bool bSave);
    virtual void CreatePages();
    virtual CPrintMarginsPage* CreateMarginsPage();
    virtual CPrintHeaderFooterPage* CreateHeaderFooterPage();
    int DoModal() override;
    // OK: false (the sheet stays) when the page in front refuses its values. When storing the
    // pages changed a value, the diagram that owns the page setup is marked modified.
    bool OnOK();
    void accept() override { OnOK(); }
    // Print (ID_FILE_PRINT) and Print preview (ID_FILE_PRINT_PREVIEW): what OK does, then the
    // command is posted to the main window. Always handled.
    bool OnCmdMsg(unsigned nID);

    CPrintMarginsPage* GetMarginsPage() const { return m_pMarginsPage.get(); }
    CPrintHeaderFooterPage* GetHeaderFooterPage() const { return m_pHeaderFooterPage.get(); }

    // Where the posted commands go (tests); empty: the application's main window.
    static std::function<void(unsigned)> s_postCommand;

private:
    std::unique_ptr<CPrintMarginsPage> m_pMarginsPage;
    std::unique_ptr<CPrintHeaderFooterPage> m_pHeaderFooterPage;
    CPrintPageInfo* m_pPageInfo;
    QN_SheetBaseline m_baseline;  // the page setup as OK stores it when nothing was changed
};
