// The pending error: what a refused operation leaves in its document for the caller to show.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "model/CObject.h"

class QNCStratum;

enum QN_ErrorKind : int32_t
{
    QN_ERR_PLACEMENT = 1,       // placement refused; m_nLevel/m_nPosition suggest a place
    QN_ERR_RELATION_EXISTS = 2,
    QN_ERR_REVERSE_EXISTS = 3,
    QN_ERR_CONTEMPORARY = 4,
    QN_ERR_CYCLE = 5,           // m_pCycleStrata, m_pLinkKinds (and their labels)
    QN_ERR_IMPORT = 6,          // m_pMessages
};

class QN_Error : public CObject
{
    DECLARE_DYNAMIC(QN_Error)
public:
    QN_Error(int32_t nKind, const std::string& text);
    QN_Error(int32_t nKind, unsigned nStringId);
    ~QN_Error() override = default;

    // Kind 5: records the cycle's strata with their labels as they are now, so that the
    // report can still be shown after the strata were freed.
    void AddCycleStratum(QNCStratum* pStratum);
    void AddLinkKind(char kind);
    // Kind 5: one sentence per step of the cycle, from the recorded labels ("Stratum 'A' is
    // later than stratum 'B'"); a step of link kind '?' gives none.
    std::vector<std::string> CycleSentences() const;

    int32_t m_nKind;
    std::string m_strMessage;
    int32_t m_nLevel = 0;
    int32_t m_nPosition = 0;
    // The strata are only named: never read through these pointers after the report was made
    // (the cycle may have been rolled back since); use m_pCycleLabels.
    std::unique_ptr<std::list<QNCStratum*>> m_pCycleStrata;
    std::unique_ptr<std::list<std::string>> m_pCycleLabels;  // parallel to m_pCycleStrata
    std::unique_ptr<std::list<char>> m_pLinkKinds;
    std::unique_ptr<std::list<std::string>> m_pMessages;
};
