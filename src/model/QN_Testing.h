// The switches and counters through which the tests compare the document's fast paths with
// their references. The program never uses them; the classes keep them private and let this
// one in, so that their own interfaces show only what the program uses.
#pragma once

#include <cstdint>

#include "model/CQuarnelDoc.h"
#include "model/QN_LevelSearch.h"
#include "model/QN_StratumOrder.h"

class QN_Testing
{
public:
    // Off, every track recompute runs in full, even for gaps already up to date.
    static void SetSkipFreshTracks(CQuarnelDoc& doc, bool bSkip) { doc.m_bSkipFreshTracks = bSkip; }
    // Off, Undo and Redo rebuild the whole level index, not only the levels they changed.
    static void SetKeepLevelIndex(CQuarnelDoc& doc, bool bKeep) { doc.m_bKeepLevelIndex = bKeep; }
    // Off, the order answers nothing and the cycle search decides every request.
    static void SetStratumOrderEnabled(QN_StratumOrder& order, bool bEnabled) { order.SetEnabled(bEnabled); }
    // Off, the level search's Start does nothing and every insertion walks.
    static void SetLevelSearchEnabled(QN_LevelSearch& search, bool bEnabled) { search.m_bEnabled = bEnabled; }
    // On, a placement also walks the level and counts the search's answers, and those that differ
    // from the walk (it still goes by the search's answer).
    static void CompareLevelSearchWithWalk(QN_LevelSearch& search, bool bCompare)
    {
        search.m_bCompareWithWalk = bCompare;
    }
    // The next list number a segment gets (near the end of the numbers, the renumbering shows).
    static void SetNextSubRelationSeq(CQuarnelDoc& doc, uint32_t n) { doc.m_nNextSubRelationSeq = n; }
    static uint64_t LevelSearchAnswers(const QN_LevelSearch& search) { return search.m_nAnswered; }
    static uint64_t LevelSearchDifferences(const QN_LevelSearch& search) { return search.m_nDiffered; }
};
