/*
 * Moves settings between a CDiagramProperties and the page objects through m_pSettings, with
 * ExchangeData doing the copying in both directions. DoModal loads the pages, records a baseline
 * and runs the sheet; OnOK stores the pages and compares the outcome with that baseline. The
 * settings are held by pointer, not owned, so they have to live as long as the sheet is in use.
 */
#include "settings/CDiagramPropertiesSetupSheet.h"

#include <algorithm>
#include <utility>

#include "model/CDiagramProperties.h"
#include "settings/CConcentratePropsPage.h"
#include "settings/CNewStratumPropsPage.h"
#include "settings/CPlacementPropsPage.h"
#include "settings/CRelationPropsPage.h"

CDiagramPropertiesSetupSheet::CDiagramPropertiesSetupSheet(unsigned nIDCaption, CDiagramProperties& settings,
                                                           QWidget* pParent, int iSelectPage)
    : CExPropertySheet(nIDCaption, pParent, iSelectPage), m_pSettings(&settings)
{
    // Virtual calls made during construction run this class's versions, whatever a derived class
    // overrides.
    CreatePages();
}

// Defined here because the header only forward-declares the page classes, and unique_ptr needs the
// complete types to delete them. The pages are gone before the base sheet's destructor runs.
CDiagramPropertiesSetupSheet::~CDiagramPropertiesSetupSheet()
{
    m_pRelationsPage.reset();
    m_pPlacementPage.reset();
    m_pConcentratePage.reset();
    m_pNewStratumPage.reset();
}

CRelationPropsPage* CDiagramPropertiesSetupSheet::CreateRelationsPage() { return new CRelationPropsPage; }
CPlacementPropsPage* CDiagramPropertiesSetupSheet::CreatePlacementPage() { return new CPlacementPropsPage; }
CConcentratePropsPage* CDiagramPropertiesSetupSheet::CreateConcentratePage() { return new CConcentratePropsPage; }
CNewStratumPropsPage* CDiagramPropertiesSetupSheet::CreateNewStratumPage() { return new CNewStratumPropsPage; }

void CDiagramPropertiesSetupSheet::CreatePages()
{
    m_pRelationsPage.reset(CreateRelationsPage());
    m_pPlacementPage.reset(CreatePlacementPage());
    m_pConcentratePage.reset(CreateConcentratePage());
    m_pNewStratumPage.reset(CreateNewStratumPage());
    // AddPage gets plain pointers; the unique_ptr members stay the owners, so a page must not be
    // reset while the sheet still uses it.
    AddPage(m_pRelationsPage.get());
    AddPage(m_pPlacementPage.get());
    AddPage(m_pNewStratumPage.get());
}

// Works on whatever m_pSettings points to, which lets DoModal store into a copy. A null page is
// skipped and its settings stay as they are.
void CDiagramPropertiesSetupSheet::ExchangeData(bool bSave)
{
    CDiagramProperties& s = *m_pSettings;
    // Each field on its own: the heuristics and the pass count are separate members here.
    if (CRelationPropsPage* p = m_pRelationsPage.get()) {
        if (bSave) {
            std::copy(std::begin(p->m_nHeuristic), std::end(p->m_nHeuristic), s.m_nHeuristic);
            s.m_nCrossingPasses = p->m_nCrossingPasses;
            s.m_bMergeRelations = p->m_bMerge != 0;
            s.m_bReduceRelations = p->m_bReduce != 0;
        } else {
            std::copy(std::begin(s.m_nHeuristic), std::end(s.m_nHeuristic), p->m_nHeuristic);
            p->m_nCrossingPasses = s.m_nCrossingPasses;
            p->m_bMerge = s.m_bMergeRelations;
            p->m_bReduce = s.m_bReduceRelations;
        }
    }
    if (CPlacementPropsPage* p = m_pPlacementPage.get()) {
        if (bSave) {
            s.m_nHorzPlacement = p->m_nHorzPlacement;
            s.m_nLevelIncrement = p->m_nLevelIncrement;
            // The page holds these as unsigned and the settings as signed. The casts undo each
            // other: a setting of -1 is 4294967295 in the page and -1 again here.
            s.m_nMinLevelHeight = static_cast<int32_t>(p->m_nMinLevelHeight);
            s.m_nMaxLevelHeight = static_cast<int32_t>(p->m_nMaxLevelHeight);
            s.m_nMinStrataInLevel = static_cast<int32_t>(p->m_nMinStrataInLevel);
            s.m_nMaxStrataInLevel = static_cast<int32_t>(p->m_nMaxStrataInLevel);
        } else {
            p->m_nHorzPlacement = s.m_nHorzPlacement;
            p->m_nLevelIncrement = s.m_nLevelIncrement;
            p->m_nMinLevelHeight = static_cast<unsigned>(s.m_nMinLevelHeight);
            p->m_nMaxLevelHeight = static_cast<unsigned>(s.m_nMaxLevelHeight);
            p->m_nMinStrataInLevel = static_cast<unsigned>(s.m_nMinStrataInLevel);
            p->m_nMaxStrataInLevel = static_cast<unsigned>(s.m_nMaxStrataInLevel);
        }
    }
    if (CConcentratePropsPage* p = m_pConcentratePage.get()) {
        if (bSave) {
            // The page counts modes from 0 and the setting is one higher: setting 3 loads as mode
            // 2 and is saved as 3. Both branches have to keep the same offset.
            s.m_nConcentrate = p->m_nMode + 1;
            s.m_nTopLevelCard = static_cast<int32_t>(p->m_nTopLevelCard);
            s.m_nBottomLevelCard = static_cast<int32_t>(p->m_nBottomLevelCard);
            s.m_nConcentrateCard = static_cast<int32_t>(p->m_nConcentrateCard);
            s.m_bInsertLevel = p->m_bInsertLevel != 0;
        } else {
            p->m_nMode = s.m_nConcentrate - 1;
            p->m_nTopLevelCard = static_cast<unsigned>(s.m_nTopLevelCard);
            p->m_nBottomLevelCard = static_cast<unsigned>(s.m_nBottomLevelCard);
            p->m_nConcentrateCard = static_cast<unsigned>(s.m_nConcentrateCard);
            p->m_bInsertLevel = s.m_bInsertLevel;
        }
    }
    if (CNewStratumPropsPage* p = m_pNewStratumPage.get()) {
        if (bSave) {
            s.m_strNewLabel = p->m_strLabel;
            s.m_strNewComment = p->m_strComment;
            s.m_nNewValue = p->m_nValue;
            s.m_nNewValueStep = p->m_nValueStep;
        } else {
            // The page receives the expanded texts, while saving writes the page's strings back as
            // they stand. A load and save without edits can therefore change these two settings.
            s.ExpandNewStratumTexts(p->m_strLabel, p->m_strComment, false, nullptr, 0);
            p->m_nValue = s.m_nNewValue;
            p->m_nValueStep = s.m_nNewValueStep;
        }
    }
}

int CDiagramPropertiesSetupSheet::DoModal()
{
    ExchangeData(false);
    // The baseline is the result of a load followed by a save, not the settings as found, so
    // differences that the round trip itself makes do not count as edits. m_pSettings points to
    // the copy only for that save.
    CDiagramProperties untouched(*m_pSettings);
    CDiagramProperties* edited = std::exchange(m_pSettings, &untouched);
    ExchangeData(true);
    // Has to be restored before the sheet runs: untouched is a local, and OnOK must write to the
    // caller's settings.
    m_pSettings = edited;
    m_baseline.Take(untouched);
    return CExPropertySheet::DoModal();
}

void CDiagramPropertiesSetupSheet::OnOK()
{
    CPropertyPage* active = GetActivePage();
    if (active && !active->OnKillActive())
        return;
    // Copying any earlier would miss what the front page has just stored.
    ExchangeData(true);
    m_baseline.MarkIfChanged(*m_pSettings);
    if (active)
        active->OnOK();
    // The qualified call matters: this class's accept calls OnOK and would recurse without end.
    QDialog::accept();
}
