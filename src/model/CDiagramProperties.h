// A diagram's layout and numbering settings: one copy holds the application's defaults,
// one belongs to each document and is stored at the end of its file.
#pragma once

#include <cstdint>
#include <string>

#include "model/CObject.h"

class CDocument;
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

    // Writes or reads the settings record of the diagram file. Values read are kept as stored,
    // except the lower bounds the layout needs (at least one stratum per level, no negative level
    // step, levels at least two rows high), which get the settings store's corrections.
    void Serialize(CArchive& ar) override;
    // Opens the settings sheet on this object; true when it closed with OK.
    virtual bool EditSettings();
    // Writes every setting under the section of the settings store, unchecked.
    virtual void SaveToRegistry(QN_Profile& profile, const std::string& section) const;
    // Reads every setting from the section: a missing value takes its default (the label
    // template then is "&n"), an out-of-range one is corrected. Returns true.
    virtual bool LoadFromRegistry(QN_Profile& profile, const std::string& section);

    // The label and comment of a new stratum. Without bExpand, the two templates as they are.
    // With it, the templates with their field codes replaced: &F the document's title (empty
    // without a document), &A the program's name, &ID the number nId, &N the next generated
    // number, &D the date, &T the time; when &N occurred in either, the generated number then
    // advances by its step (once per call).
    void ExpandNewStratumTexts(std::string& strLabel, std::string& strComment, bool bExpand,
                               const CDocument* pDoc, int nId);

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
