// A contemporary group: its member strata and a number label.
#pragma once

#include <string>

#include "model/QNCObject.h"

class QNCConRelation : public CObject, public QN_ElementId
{
    DECLARE_SERIAL(QNCConRelation)
public:
    QNCConRelation() = default;

    void Serialize(CArchive& ar) override;

    std::list<QNCStratum*> m_lstMembers;
    std::string m_strLabel;
    std::optional<QNConGroupPos> m_posGroup;
    int32_t m_nMark = 0;
};
