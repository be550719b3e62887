#include "framework/CClientDC.h"

#include <QWidget>

#include "framework/CPainterDC.h"

CClientDC::CClientDC(const QWidget* pWidget) : CNullDC(CPainterDC::CapsOf(pWidget)) {}

bool CClientDC::GetClipBox(CRect* pRect) const
{
    if (!pRect)
        return false;
    CRect box(0, 0, m_caps.horzRes, m_caps.vertRes);
    DPtoLP(&box);
    *pRect = box;
    return m_caps.horzRes > 0 && m_caps.vertRes > 0;
}
