/*
 * Takes the error's text as given or loads it by string id, and records a cycle in lists created
 * at the first entry, so a null list means that nothing was added.
 */
#include "model/QN_Error.h"

#include "model/QNCStratum.h"
#include "resources/QN_Strings.h"

IMPLEMENT_DYNAMIC(QN_Error, CObject)

QN_Error::QN_Error(int32_t nKind, const std::string& text) : m_nKind(nKind), m_strMessage(text) {}

QN_Error::QN_Error(int32_t nKind, unsigned nStringId) : m_nKind(nKind), m_strMessage(QN_LoadString(nStringId)) {}

void QN_Error::AddCycleStratum(QNCStratum* pStratum)
{
    if (!m_pCycleStrata)
        m_pCycleStrata = std::make_unique<std::list<QNCStratum*>>();
    if (!m_pCycleLabels)
        m_pCycleLabels = std::make_unique<std::list<std::string>>();
    // A null stratum still adds an empty label, which keeps the two lists parallel.
    m_pCycleStrata->push_back(pStratum);
    m_pCycleLabels->push_back(pStratum ? pStratum->GetLabel(-1) : std::string());
}

void QN_Error::AddLinkKind(char kind)
{
    if (!m_pLinkKinds)
        m_pLinkKinds = std::make_unique<std::list<char>>();
    m_pLinkKinds->push_back(kind);
}
