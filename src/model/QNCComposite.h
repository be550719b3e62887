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

    // The narrowest width the editor gives a set with these labels, that of a set made by the
    // equal merge: 2 + the sum of (label length + 2). A set built member by member from an
    // empty one is 2 wider; sets read from older files may be narrower.
    int64_t GetLabelsWidth() const override;
    // The width after member nIndex's label is replaced by one of nLength bytes, after it is
    // removed, or after a member labelled with nLength bytes is appended. Each member operation
    // changes the width by the change of the labels' width, applied to the width raised to
    // that of the labels first: a member operation never leaves a set narrower than its
    // labels, and keeps the width of every set that is not.
    int64_t WidthAfterRelabel(int nIndex, size_t nLength) const;
    int64_t WidthAfterRemove(int nIndex) const;
    int64_t WidthAfterAppend(size_t nLength) const;

    std::vector<std::string> m_aMemberLabels;
    std::vector<std::string> m_aMemberComments;
};
