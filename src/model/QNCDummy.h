// A bend node of relation paths on a level that the relations cross.
#pragma once

#include "model/QNCObject.h"
#include "model/QN_RefArray.h"

class QNCDummy : public QNCObject
{
    DECLARE_SERIAL(QNCDummy)
public:
    QNCDummy() = default;
    QNCDummy(int32_t nLevel, int32_t nPosition) : QNCObject(nLevel, nPosition) {}

    void Serialize(CArchive& ar) override;
    void ComputeWeight(CQuarnelDoc* pDoc, uint32_t nFlags, uint32_t n, QN_NodeScratch& scratch) override;

    QN_RefArray<QNCSubRelation*> m_aSubRelations;
};
