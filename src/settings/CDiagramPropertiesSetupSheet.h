// CDiagramPropertiesSetupSheet: Layout > Settings, the "Diagram settings" sheet on a diagram's
// CDiagramProperties. It works on copies: opening copies the settings into the pages, the pages
// edit their members, and only OK copies every page back (Cancel leaves the settings alone).
// It shows the relations, the placement and the numbering page; the concentrate page is made
// and exchanged but never shown.
#pragma once

#include <memory>

#include "framework/CExPropertySheet.h"
#include "framework/QN_SheetBaseline.h"

class CDiagramProperties;
class CRelationPropsPage;
class CPlacementPropsPage;
class CConcentratePropsPage;
class CNewStratumPropsPage;

class CDiagramPropertiesSetupSheet : public CExPropertySheet
{
    Q_OBJECT
public:
    CDiagramPropertiesSetupSheet(unsigned nIDCaption, CDiagramProperties& settings, QWidget* pParent = nullptr,
                                 int iSelectPage = 0);
    ~CDiagramPropertiesSetupSheet() override;

    // FALSE copies the settings into the pages, TRUE the pages into the settings.
    virtual void ExchangeData(bool bSave);
    virtual void CreatePages();
    virtual CRelationPropsPage* CreateRelationsPage();
    virtual CPlacementPropsPage* CreatePlacementPage();
    virtual CConcentratePropsPage* CreateConcentratePage();
    virtual CNewStratumPropsPage* CreateNewStratumPage();

    int DoModal() override;
    // OK: the page in front stores its controls (refusing keeps the sheet open), then every
    // page is copied into the settings; when that changed a value, the diagram that owns the
    // settings is marked modified (they are saved with it).
    void OnOK();
    void accept() override { OnOK(); }

    CRelationPropsPage* GetRelationsPage() const { return m_pRelationsPage.get(); }
    CPlacementPropsPage* GetPlacementPage() const { return m_pPlacementPage.get(); }
    CConcentratePropsPage* GetConcentratePage() const { return m_pConcentratePage.get(); }
    CNewStratumPropsPage* GetNewStratumPage() const { return m_pNewStratumPage.get(); }

private:
    std::unique_ptr<CRelationPropsPage> m_pRelationsPage;
    std::unique_ptr<CPlacementPropsPage> m_pPlacementPage;
    std::unique_ptr<CConcentratePropsPage> m_pConcentratePage;
    std::unique_ptr<CNewStratumPropsPage> m_pNewStratumPage;
    CDiagramProperties* m_pSettings;
    QN_SheetBaseline m_baseline;  // the settings as OK stores them when nothing was changed
};
