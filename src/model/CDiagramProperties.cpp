#include "model/CDiagramProperties.h"

#include "model/QN_UserInterface.h"

IMPLEMENT_SERIAL(CDiagramProperties, CObject, 1)

CDiagramProperties::CDiagramProperties()
    : m_bReduceRelations(false),
      m_nCrossingPasses(4),
      m_nHorzPlacement(1),
      m_bMergeRelations(false),
      m_nLevelIncrement(0),
      m_nMinLevelHeight(2),
      m_nMaxLevelHeight(4),
      m_nMinStrataInLevel(5),
      m_nMaxStrataInLevel(100),
      m_nConcentrate(1),
      m_bInsertLevel(true),
      m_nTopLevelCard(2),
      m_nBottomLevelCard(2),
      m_nConcentrateCard(2),
      m_strNewLabel("&id"),
      m_nNewValue(1),
      m_nNewValueStep(1)
{
    for (int32_t& h : m_nHeuristic)
        h = 1;
}

bool CDiagramProperties::EditSettings() { return QN_UI().EditDiagramProperties(*this); }

// The settings record and the registry values come with the file format.
void CDiagramProperties::Serialize(CArchive&) {}
void CDiagramProperties::SaveToRegistry(QN_Profile&, const std::string&) const {}
bool CDiagramProperties::LoadFromRegistry(QN_Profile&, const std::string&) { return true; }
