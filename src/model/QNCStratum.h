// A stratum: a labelled box.
#pragma once

#include <string>
#include <vector>

#include "model/QNCObject.h"

class QNCStratum : public QNCObject
{
    DECLARE_SERIAL(QNCStratum)
public:
    QNCStratum();
    QNCStratum(int32_t nLevel, int32_t nPosition);

    void Serialize(CArchive& ar) override;
    int32_t GetWidth() const override { return m_nWidth; }
    void ComputeWeight(CQuarnelDoc* pDoc, uint32_t nFlags, uint32_t n, QN_NodeScratch& scratch) override;

    // The member index is used only by equal sets.
    virtual std::string GetLabel(int nIndex = -1) const;
    virtual int SetLabel(const std::string& text, int nIndex = -1);
    virtual std::string GetComment(int nIndex = -1) const;
    virtual void SetComment(const std::string& text, int nIndex = -1);
    virtual std::string GetExportLabel(int nMaxLength, int nIndex = -1) const;
    // The width the labels give: the label's length + 4 (an equal set has its own rule).
    virtual int64_t GetLabelsWidth() const { return static_cast<int64_t>(m_strLabel.size()) + 4; }

    // Working values that the level assignment, the relation reduction and the text export
    // leave on the stratum; each user sizes it as it needs and nothing clears it.
    std::vector<uint32_t> m_aScratch;
    std::string m_strLabel;
    std::string m_strComment;
    int32_t m_nWidth;
    int32_t m_nRoundX;
    int32_t m_nRoundY;
    QNCConRelation* m_pConGroup;
    std::vector<QNCRelation*> m_aInRelations;   // relations whose m_pTo is this stratum
    std::vector<QNCRelation*> m_aOutRelations;  // relations whose m_pFrom is this stratum

protected:
    // The export form of one label: blanks as "_", the duplicate number as suffix, cut to
    // the maximum length (-1: no limit).
    static std::string MakeExportLabel(const std::string& label, uint32_t nDuplicate, int nMaxLength);
};
