// The document's pending error.
#include "model/CQuarnelDoc.h"
#include "model/QN_UserInterface.h"
#include "resources/QN_Strings.h"

void CQuarnelDoc::SetError(QN_Error* pError)
{
    // Takes ownership of pError and frees the error it replaces.
    m_pError.reset(pError);
    m_bErrorFetched = false;
}

void CQuarnelDoc::SetError(int32_t nKind, unsigned nMessageId, const std::string* inserts, int nCount)
{
    SetError(new QN_Error(nKind, QN_FormatMessage(QN_LoadString(nMessageId), inserts, nCount)));
}

bool CQuarnelDoc::GetError(QN_Error*& pError)
{
    pError = m_pError.get();
    if (!pError)
        return false;
    // The first call for an error returns false and later ones true, until SetError starts over;
    // the document keeps ownership either way.
    const bool wasFetched = m_bErrorFetched;
    m_bErrorFetched = true;
    return wasFetched;
}

int CQuarnelDoc::ReportError(bool bDelete)
{
    if (!m_pError)
        return 0;
    int result;
    if (m_pError->m_nKind == QN_ERR_CYCLE || m_pError->m_nKind == QN_ERR_IMPORT)
        result = QN_UI().ShowErrorInfo(*this);
    else
        result = QN_UI().MessageBox(m_pError->m_strMessage, MB_OK, 0);
    // Cleared only after the display, since ShowErrorInfo is handed the document rather than the
    // error.
    if (bDelete)
        m_pError.reset();
    return result;
}

void CQuarnelDoc::DeleteError() { m_pError.reset(); }
