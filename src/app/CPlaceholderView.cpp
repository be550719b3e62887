/*
 * Fills the clip area with one background colour and keeps counts of paints and updates, plus the
 * flags of the latest hint.
 */
#include "app/CPlaceholderView.h"

#include "app/CQuarnelApp.h"
#include "platform/CDC.h"
#include "model/QN_Hint.h"

const CCommandMap& CPlaceholderView::GetThisCommandMap()
{
    static const CCommandMap map{&CView::GetThisCommandMap(), "CPlaceholderView", {}};
    return map;
}

CPlaceholderView::CPlaceholderView(QWidget* pParent) : CView(pParent) {}

void CPlaceholderView::OnUpdate(CView* pSender, long lHint, CObject* pHint)
{
    ++m_nUpdateCount;
    const QN_Hint* hint = DynamicDowncast<QN_Hint>(pHint);
    // A null hint or one of another class resets this to 0, so flags from an earlier update do not
    // linger.
    m_nLastHintFlags = hint ? hint->m_nFlags : 0;
    CView::OnUpdate(pSender, lHint, pHint);
}

void CPlaceholderView::OnDraw(CDC* pDC)
{
    ++m_nPaintCount;
    CRect clip;
    pDC->GetClipBox(&clip);
    clip.NormalizeRect();
    CQuarnelApp* app = QN_GetApp();
    pDC->FillSolidRect(clip, app ? app->m_aColors[9] : RGB(255, 255, 255));
}
