// One segment of relation paths between two nodes, shared by merged relations.
#pragma once

#include "model/QNCObject.h"
#include "model/QN_RefArray.h"

// A level and a centre column: the end of a segment as track assignment sees it.
struct QN_LevelPoint
{
    int32_t level = 0;
    int32_t centre = 0;
    bool operator==(const QN_LevelPoint&) const = default;
};

// An entry of the track list of one track assignment: its number is its place in the list.
struct QN_TrackEntry
{
    int32_t m_nNumber = 0;
};

class QNCSubRelation : public CObject, public QN_ElementId, public QN_SubRelationHook
{
    DECLARE_SERIAL(QNCSubRelation)
public:
    QNCSubRelation() = default;
    QNCSubRelation(QNCObject* pEndA, QNCObject* pEndB) : m_pEndA(pEndA), m_pEndB(pEndB) {}

    void Serialize(CArchive& ar) override;

    // The two ends as (level, centre), centre = position + width / 2; the upper point is the
    // end with the smaller level, end A when both levels are equal.
    bool GetEndPoints(QN_LevelPoint& upper, QN_LevelPoint& lower) const;
    // The track assignment keeps each segment's entry of its track list beside the sweep and
    // stores the number in m_nTrack when it ends, so the stored track is always the one to draw.
    int32_t GetTrack() const { return m_nTrack; }

    QNCObject* m_pEndA = nullptr;
    QNCObject* m_pEndB = nullptr;
    QN_RefArray<QNCRelation*> m_aRelations;
    int32_t m_nTrack = 0;
    // Stamped by the document when the segment joins its list, so that ordering by it is
    // ordering by list position (the document numbers the list afresh where a number does
    // not fit, and when the numbers run out).
    uint32_t m_nListSeq = 0;
};
