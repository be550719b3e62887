// An equal set: one box for several strata declared equal, listing all their labels.
#pragma once

#include "model/QNCStratum.h"

class QNCComposite : public QNCStratum
{
    DECLARE_SERIAL(QNCComposite)
public:
    QNCComposite() = default;
    QNCComposite(int32_t nLevel, int32_t nPosition);

    void Serialize(CArchive& ar) override;

    std::string GetLabel(int nIndex = -1) const override;
    int SetLabel(const std::string& text, int nIndex = -1) override;
    std::string GetComment(int nIndex = -1) const override;
    void SetComment(const std::string& text, int nIndex = -1) override;
    std::string GetExportLabel(int nMaxLength, int nIndex = -1) const override;

    int GetMemberCount() const { return static_cast<int>(m_aMemberLabels.size()); }
    // Removes member nIndex; an index that names no member changes nothing (returns false).
    bool RemoveMember(int nIndex);

    std::vector<std::string> m_aMemberLabels;
    std::vector<std::string> m_aMemberComments;
};
