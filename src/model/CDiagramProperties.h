// A diagram's layout and numbering settings: one copy holds the application's defaults,
// one belongs to each document and is stored at the end of its file.
#pragma once

#include <cstdint>
#include <string>

#include "model/CObject.h"

class QN_Profile;

class CDiagramProperties : public CObject
{
    DECLARE_SERIAL(CDiagramProperties)
public:
    enum { MaxPasses = 50 };

    CDiagramProperties();
    CDiagramProperties(const CDiagramProperties&) = default;
    CDiagramProperties& operator=(const CDiagramProperties&) = default;
    ~CDiagramProperties() override = default;

    // Writes or reads the settings record of the diagram file.
    void Serialize(CArchive& ar) override;
    // Opens the settings sheet on this object; true when it closed with OK.
    virtual bool EditSettings();
    virtual void SaveToRegistry(QN_Profile& profile, const std::string& section) const;
    virtual bool LoadFromRegistry(QN_Profile& profile, const std::string& section);

    bool m_bReduceRelations;
    int32_t m_nHeuristic[MaxPasses];
    int32_t m_nCrossingPasses;
    int32_t m_nHorzPlacement;
    bool m_bMergeRelations;
    int32_t m_nLevelIncrement;
    int32_t m_nMinLevelHeight;
    int32_t m_nMaxLevelHeight;
    int32_t m_nMinStrataInLevel;
    int32_t m_nMaxStrataInLevel;
    int32_t m_nConcentrate;
    bool m_bInsertLevel;
    int32_t m_nTopLevelCard;
    int32_t m_nBottomLevelCard;
    int32_t m_nConcentrateCard;
    std::string m_strNewLabel;
    std::string m_strNewComment;
    int32_t m_nNewValue;
    int32_t m_nNewValueStep;
};
