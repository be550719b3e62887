// CPrintInfo: what one print job or print preview tells the view's printing steps and the page
// setup: the page range, the page being printed, the area to draw on the page (logical units of
// the printer context) and one pointer the job's parts may leave for each other.
#pragma once

#include "platform/GdiTypes.h"

struct CPrintInfo
{
    unsigned m_nMinPage = 1;
    unsigned m_nMaxPage = 0xFFFF;  // the job's highest page number (16 bits)
    unsigned m_nFromPage = 1;      // the range the user chose
    unsigned m_nToPage = 0xFFFF;
    unsigned m_nCurPage = 1;
    bool m_bPreview = false;
    CRect m_rectDraw;              // the page's drawable area, logical units
    void* m_lpUserData = nullptr;  // the page setup during a job

    void SetMaxPage(unsigned nMaxPage) { m_nMaxPage = nMaxPage & 0xFFFF; }
    unsigned GetMaxPage() const { return m_nMaxPage; }
};
