// A later-than relation between two strata, with its path through bend nodes.
#pragma once

#include "model/QNCObject.h"

class QNCRelation : public CObject, public QN_ElementId
{
    DECLARE_SERIAL(QNCRelation)
public:
    QNCRelation() = default;
    QNCRelation(QNCStratum* pFrom, QNCStratum* pTo) : m_pFrom(pFrom), m_pTo(pTo) {}

    void Serialize(CArchive& ar) override;

    QNCStratum* m_pFrom = nullptr;  // the upper, later stratum
    QNCStratum* m_pTo = nullptr;    // the lower, earlier stratum
    std::vector<QNCDummy*> m_aDummies;             // from the upper stratum down
    std::vector<QNCSubRelation*> m_aSubRelations;  // from the upper stratum down
    std::optional<QNRelationPos> m_posRelation;
};
