// The editing session of `quarnel-bench edit` and bench/bm_edit.cpp: the document's editing
// operations at random places of an opened diagram, each followed by its Undo and Redo, with
// the median wall time of each kind.
#pragma once

#include <cstdint>

class CQuarnelDoc;

// Median milliseconds of each kind; Undo and Redo over all the operations timed.
struct EditMedians
{
    double createStratum = 0;
    double createRelation = 0;
    double deleteRelation = 0;
    double deleteStratum = 0;
    double moveStratum = 0;       // within its level
    double moveStratumLevel = 0;  // to another level
    double modifyStratum = 0;
    double undo = 0;
    double redo = 0;
    int failures = 0;  // kinds that found no place to succeed in a round, and failed undos or redos
    int refusals = 0;  // drawn places the operation refused (drawn again, untimed)
};

// Runs nRounds rounds on the document (each kind once per round, at a place drawn from the
// seed) and returns the medians. The same diagram and seed give the same sequence of edits.
EditMedians RunEditSession(CQuarnelDoc& doc, uint64_t nSeed, int nRounds);
