/*
 * Resets a document, derives its title from its path and passes update notices to the attached
 * views, if there are any.
 */
#include "model/CDocument.h"

IMPLEMENT_DYNAMIC(CDocument, CObject)

bool CDocument::OnNewDocument()
{
    // Runs first, so a modified flag set by an override is cleared below.
    DeleteContents();
    m_strPathName.clear();
    m_bModified = false;
    return true;
}

void CDocument::SetPathName(const std::string& path)
{
    m_strPathName = path;
    auto slash = path.find_last_of('/');
    m_strTitle = slash == std::string::npos ? path : path.substr(slash + 1);
}

void CDocument::UpdateAllViews(CView* pSender, long lHint, CObject* pHint)
{
    if (m_pViews)
        m_pViews->UpdateAllViews(pSender, lHint, pHint);
}
