// A node: anything placed at a level and position (strata, equal sets, bend nodes).
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <vector>

#include "model/CObject.h"
#include "model/QN_ElementId.h"
#include "model/QN_IntrusiveList.h"

class CQuarnelDoc;
class QNCObject;
class QNCRelation;
class QNCSubRelation;
class QNCConRelation;
class QNCStratum;

// The node and segment lists are intrusive: an element carries its links (its position).
struct QN_NodeHook
{
    QN_ListLinks<QNCObject, QN_NodeHook> m_posNode;
};
struct QN_SubRelationHook
{
    QN_ListLinks<QNCSubRelation, QN_SubRelationHook> m_posSubRelation;
};
using QNNodeList = QN_IntrusiveList<QNCObject, QN_NodeHook>;
using QNNodePos = QNNodeList::iterator;
using QNRelationList = std::list<QNCRelation*>;
using QNRelationPos = QNRelationList::iterator;
using QNSubRelationList = QN_IntrusiveList<QNCSubRelation, QN_SubRelationHook>;
using QNSubRelationPos = QNSubRelationList::iterator;
using QNConGroupList = std::list<QNCConRelation*>;
using QNConGroupPos = QNConGroupList::iterator;

// Node flags.
enum : int32_t
{
    QN_NODE_PUSH_LEFT = 0x04,
    QN_NODE_PUSH_RIGHT = 0x08,
    QN_NODE_CHAINED = 0x10,       // chained to the node before it on its level
    QN_NODE_FLAGS_AT_PLACE = 0x0F, // a node created at a place
};

class QNCObject : public CObject, public QN_ElementId, public QN_NodeHook
{
    DECLARE_SERIAL(QNCObject)
public:
    QNCObject();
    QNCObject(int32_t nLevel, int32_t nPosition);
    ~QNCObject() override = default;

    void Serialize(CArchive& ar) override;

    // Bend nodes have no width.
    virtual int32_t GetWidth() const { return 0; }
    // The crossing-reduction weight, left in m_aScratch[0]; nothing for a plain node.
    virtual void ComputeWeight(CQuarnelDoc* pDoc, uint32_t nFlags, uint32_t n);

    int32_t m_nLevel;
    int32_t m_nPosition;
    int32_t m_nFlags;
    std::vector<uint32_t> m_aScratch;
    float m_fAngle;
};
