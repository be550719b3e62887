// The hint passed to UpdateAllViews: what changed in the document.
#pragma once

#include <cstdint>
#include <list>

#include "model/CObject.h"

class QNCObject;
class QNCRelation;

// Each value is a bit of its own, so values can be combined: repaint with extent is 0x03.
enum : int32_t
{
    QN_HINT_REPAINT = 0x01,
    QN_HINT_EXTENT = 0x02,
    QN_HINT_SELECT_NODE = 0x08,
    QN_HINT_SELECT_RELATION = 0x20,
    QN_HINT_COLORS = 0x40,
    QN_HINT_FONT = 0x80,
};

class QN_Hint : public CObject
{
    DECLARE_DYNAMIC(QN_Hint)
public:
    QN_Hint() = default;
    ~QN_Hint() override = default;

    int32_t m_nFlags = 0;
    int32_t m_nWidth = 0;
    int32_t m_nLevels = 0;
    // Plain pointers: destroying the hint frees the list entries, not the nodes or relations.
    std::list<QNCObject*> m_lstNodes;
    std::list<QNCRelation*> m_lstRelations;
};
