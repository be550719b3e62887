/*
 * Adds a navigator window, a second mapping for it and stepped scrolling to the scroll view.
 * Scrolling and resizing end in SyncNavigator, which hands the visible area to the navigator. The
 * navigator in turn brackets its use of this view's mapping with BeginNavigatorDraw and
 * EndNavigatorDraw, which swap the map mode and total sizes that drawing and OnPrepareDC read.
 * Line and page requests are split into small line scrolls when smooth scrolling is on.
 */
#include "view/CAdvancedView.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThread>

#include "framework/CClientDC.h"
#include "view/CNavigatorWnd.h"

CAdvancedView::CAdvancedView(QWidget* pParent) : CScrollView(pParent) {}

// The navigator is created without a Qt parent, so the view has to delete it.
CAdvancedView::~CAdvancedView()
{
    delete m_pNavigator;  // its destructor clears m_pNavigator
    m_pNavigator = nullptr;
}

bool CAdvancedView::ShowNavigator()
{
    if (!m_pNavigator) {
        auto* navigator = new CNavigatorWnd(this);
        // The member is set only after Create succeeds, so a failed window is never kept and the
        // next call tries again.
        if (!navigator->Create(0, 0, 150, 150)) {
            delete navigator;
            return false;
        }
        m_pNavigator = navigator;
        navigator->CenterOnScreen();
    }
    // The frame is placed before the window is shown, so the first paint already has the current
    // area.
    SyncNavigator();
    if (!m_pNavigator->isVisible())
        m_pNavigator->show();
    return true;
}

bool CAdvancedView::HideNavigator()
{
    if (!m_pNavigator)
        return false;
    m_pNavigator->hide();
    return true;
}

void CAdvancedView::UpdateNavigator()
{
    if (!m_pNavigator)
        return;
    m_pNavigator->InvalidatePicture();
    SyncNavigator();
}

void CAdvancedView::BeginNavigatorDraw(CDC*)
{
    // There is one set of saved values, so the brackets must not nest: a second begin would save
    // the navigator's values over the view's own.
    m_nSavedMapMode = m_nMapMode;
    m_savedTotalDev = m_totalDev;
    m_savedTotalLog = m_totalLog;
    m_bNavigatorDrawing = true;
    if (m_pNavigator) {
        CRect client = m_pNavigator->GetClientRect();
        m_totalDev = CSize(client.Width(), client.Height());
    }
    m_nMapMode = MM_SCALETOFIT;
    // A negative height makes y grow upwards. With a total of 1000 by 2000 and a client of 150 by
    // 150, logical (500, -1000) lands on pixel (75, 75).
    if (m_totalLog.cy > 0)
        m_totalLog.cy = -m_totalLog.cy;
}

void CAdvancedView::EndNavigatorDraw(CDC*)
{
    m_nMapMode = m_nSavedMapMode;
    m_totalDev = m_savedTotalDev;
    m_totalLog = m_savedTotalLog;
    m_bNavigatorDrawing = false;
}

void CAdvancedView::OnPrepareDC(CDC* pDC)
{
    if (!m_bNavigatorDrawing) {
        CScrollView::OnPrepareDC(pDC);
        return;
    }
    // Origins stay at zero, ignoring the scroll position, because the navigator shows the whole
    // diagram.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    pDC->SetWindowExt(m_totalLog);
    pDC->SetViewportExt(m_totalDev);
}

void CAdvancedView::SyncNavigator()
{
    if (!m_pNavigator)
        return;
    CRect client = GetClientRect();
    // Where the diagram is smaller than the window, the area stops at the diagram's edge: a client
    // 800 pixels wide with a diagram of 500 gives a right edge of 500.
    client.right = std::min(client.right, client.left + m_totalDev.cx);
    client.bottom = std::min(client.bottom, client.top + m_totalDev.cy);
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.DPtoLP(&client);
    m_pNavigator->SetViewRect(client);
}

bool CAdvancedView::OnScrollBy(CSize sizeScroll, bool bDoScroll)
{
    // The position-change hook keeps the navigator in step; inside a handler it waits for the end.
    return CScrollView::OnScrollBy(sizeScroll, bDoScroll);
}

void CAdvancedView::OnScrollPositionChanged()
{
    if (!m_bInScrollHandler)
        SyncNavigator();
}

void CAdvancedView::OnSize()
{
    // The flag holds back the position hook while the base class adjusts the scrolling; one sync
    // follows when the sizes are settled.
    m_bInScrollHandler = true;
    CScrollView::OnSize();
    m_bInScrollHandler = false;
    SyncNavigator();
}

// Splits one request into equal line scrolls plus one for the remainder. A page of 100 pixels in
// 12 steps gives twelve scrolls of 8 and a last one of 4.
bool CAdvancedView::SteppedScroll(bool bHorizontal, unsigned nRequest, int nPos)
{
    const bool bPage = nRequest == SB_PAGEUP || nRequest == SB_PAGEDOWN;
    const bool bForward = nRequest == SB_LINEDOWN || nRequest == SB_PAGEDOWN;
    int distance;
    if (bPage) {
        CRect client = GetClientRect();
        distance = bHorizontal ? client.Width() : client.Height();
    } else {
        distance = bHorizontal ? m_lineDev.cx : m_lineDev.cy;
    }
    const int steps = std::max(1, bPage ? m_nPageSteps : m_nLineSteps);
    const int each = distance / steps;
    const int remainder = distance % steps;
    // The low byte holds the horizontal request and the high byte the vertical one; 0xFF leaves
    // that axis alone.
    const unsigned code = bHorizontal ? (0xFF00u | (bForward ? SB_LINERIGHT : SB_LINELEFT))
                                      : ((unsigned(bForward ? SB_LINEDOWN : SB_LINEUP) << 8) | 0xFFu);
    CSize savedLine = m_lineDev;
    bool bAny = false;
    QElapsedTimer timer;
    for (int i = 0; i <= steps; ++i) {
        int size = i < steps ? each : remainder;
        if (i == steps && remainder == 0)
            break;
        if (i > 0) {
            // Only the rest of the delay is slept: with a delay of 10 ms, a step that took 4 ms
            // waits 6, and a slower one than 10 does not wait.
            qint64 wait = m_nStepDelay - timer.elapsed();
            if (wait > 0)
                QThread::msleep(static_cast<unsigned long>(wait));
        }
        timer.start();
        if (bHorizontal)
            m_lineDev.cx = size;
        else
            m_lineDev.cy = size;
        bool moved = CScrollView::OnScroll(code, nPos, true);
        // The real line size comes back before any exit from the loop, since later requests
        // compute their distance from it.
        m_lineDev = savedLine;
        if (!moved)
            break;
        bAny = true;
    }
    return bAny;
}

bool CAdvancedView::OnScroll(unsigned nScrollCode, int nPos, bool bDoScroll)
{
    const unsigned h = nScrollCode & 0xFF, v = (nScrollCode >> 8) & 0xFF;
    // Line and page codes are 0 to 3, so thumb, top and bottom requests and the 0xFF filler fall
    // through to the base class.
    if (m_bSmoothScroll && h <= SB_PAGEDOWN)
        return SteppedScroll(true, h, nPos);
    if (m_bSmoothScroll && v <= SB_PAGEDOWN)
        return SteppedScroll(false, v, nPos);
    return CScrollView::OnScroll(nScrollCode, nPos, bDoScroll);
}

void CAdvancedView::keyPressEvent(QKeyEvent* pEvent)
{
    auto vertical = [](unsigned code) { return (code << 8) | 0xFFu; };
    auto horizontal = [](unsigned code) { return 0xFF00u | code; };
    switch (pEvent->key()) {
    case Qt::Key_PageUp: OnScroll(vertical(SB_PAGEUP), 0, true); break;
    case Qt::Key_PageDown: OnScroll(vertical(SB_PAGEDOWN), 0, true); break;
    case Qt::Key_Home:
        OnScroll(vertical(SB_TOP), 0, true);
        OnScroll(horizontal(SB_LEFT), 0, true);
        break;
    case Qt::Key_End:
        OnScroll(vertical(SB_BOTTOM), 0, true);
        OnScroll(horizontal(SB_RIGHT), 0, true);
        break;
    case Qt::Key_Left: OnScroll(horizontal(SB_LINELEFT), 0, true); break;
    case Qt::Key_Up: OnScroll(vertical(SB_LINEUP), 0, true); break;
    case Qt::Key_Right: OnScroll(horizontal(SB_LINERIGHT), 0, true); break;
    case Qt::Key_Down: OnScroll(vertical(SB_LINEDOWN), 0, true); break;
    default: CScrollView::keyPressEvent(pEvent); return;
    }
}

bool CAdvancedView::event(QEvent* pEvent)
{
    return CScrollView::event(pEvent);
}
