/*
 * Times a layout step from two clock readings.
 */
#include "layout/Alg_Base.h"

#include <ctime>

IMPLEMENT_DYNAMIC(Alg_Base, CObject)

void Alg_Base::StartTimer() { m_nStart = static_cast<int32_t>(std::clock()); }

void Alg_Base::StopTimer()
{
    m_nEnd = static_cast<int32_t>(std::clock());
    // std::clock gives -1 on failure; readings 100 and 250 leave 150 in m_nStart.
    if (m_nStart != -1 && m_nEnd != -1)
        m_nStart = m_nEnd - m_nStart;
}
