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
class QN_NodeScratch;

// The node list holds an entry per node, from the element pool; the entries lie in list order,
// so a full walk of the list streams through them. The segment list is intrusive: a segment
// carries its links (its position).
using QNNodeList = std::list<QNCObject*, QN_PoolAllocator<QNCObject*>>;
using QNNodePos = QNNodeList::iterator;
struct QN_SubRelationHook
{
    QN_ListLinks<QNCSubRelation, QN_SubRelationHook> m_posSubRelation;
};
using QNRelationList = std::list<QNCRelation*>;
using QNRelationPos = QNRelationList::iterator;
using QNSubRelationList = QN_IntrusiveList<QNCSubRelation, QN_SubRelationHook>;
using QNSubRelationPos = QNSubRelationList::iterator;
using QNConGroupList = std::list<QNCConRelation*>;
using QNConGroupPos = QNConGroupList::iterator;

// An element's entry in its list, or none while the element is outside the list: the
// interface of std::optional of a list position in the space of the position alone (a list
// position is never the value-initialized one, which stands for none).
template <class It>
class QN_ListPos
{
public:
    QN_ListPos() = default;
    QN_ListPos(std::nullopt_t) {}
    QN_ListPos(It it) : m_it(it) {}
    QN_ListPos& operator=(std::nullopt_t)
    {
        m_it = It();
        return *this;
    }
    QN_ListPos& operator=(It it)
    {
        m_it = it;
        return *this;
    }

    bool has_value() const { return m_it != It(); }
    explicit operator bool() const { return has_value(); }
    It& operator*() { return m_it; }
    const It& operator*() const { return m_it; }
    It* operator->() { return &m_it; }
    const It* operator->() const { return &m_it; }
    const It& value() const
    {
        if (!has_value())
            throw std::bad_optional_access();
        return m_it;
    }
    void reset() { m_it = It(); }
    operator std::optional<It>() const { return has_value() ? std::optional<It>(m_it) : std::nullopt; }

private:
    It m_it{};
};

// Node flags.
enum : int32_t
{
    QN_NODE_PUSH_LEFT = 0x04,
    QN_NODE_PUSH_RIGHT = 0x08,
    QN_NODE_CHAINED = 0x10,       // chained to the node before it on its level
    QN_NODE_FLAGS_AT_PLACE = 0x0F, // a node created at a place
};

class QNCObject : public CObject, public QN_ElementId
{
    DECLARE_SERIAL(QNCObject)
public:
    QNCObject();
    QNCObject(int32_t nLevel, int32_t nPosition);
    ~QNCObject() override = default;

    void Serialize(CArchive& ar) override;

    // Bend nodes have no width.
    virtual int32_t GetWidth() const { return 0; }
    // The crossing-reduction weight from the order numbers (entry 1) of the neighbours in
    // scratch, left in the node's entries 0 and 2 there; nothing for a plain node.
    virtual void ComputeWeight(CQuarnelDoc* pDoc, uint32_t nFlags, uint32_t n, QN_NodeScratch& scratch);

    // The fields stand so that none is padded (model/Elements.cpp checks it). The working
    // values of the passes that visit bend nodes live beside the nodes (QN_NodeScratch), not
    // in them; strata have their own scratch array.
    int32_t m_nLevel;
    int32_t m_nPosition;
    int32_t m_nFlags;
    float m_fAngle;
    QN_ListPos<QNNodePos> m_posNode;
};
