// Whether OK in a settings sheet changed what a diagram stores, and the diagram then marked
// modified, so that closing it asks to save.
//
// The baseline is the edited object as OK leaves it when nothing in the sheet was touched: a
// sheet may bring values into its own form on the way back (the page setup stores every
// length as whole twips in centimetres), and that alone is no change of the user's. After OK
// the object's stored record (what the diagram file holds of it) is compared with the
// baseline's.
#pragma once

#include <cstdint>
#include <vector>

class CObject;

class QN_SheetBaseline
{
public:
    // untouched: a copy of the edited object into which the sheet has put its pages back right
    // after filling them.
    void Take(CObject& untouched);
    // After OK stored the pages into the edited object: true when its record differs from the
    // baseline (or no baseline was taken); the open diagram that owns the object is then marked
    // modified.
    bool MarkIfChanged(CObject& stored) const;

    // What the diagram file holds of the object.
    static std::vector<uint8_t> StoredRecord(CObject& object);

private:
    std::vector<uint8_t> m_record;
    bool m_bTaken = false;
};
