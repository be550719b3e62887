/*
 * Shows a window onto a larger canvas by keeping a scroll offset in device pixels and shifting the
 * drawing contexts by it. SetScrollSizes turns logical sizes into pixels and lets UpdateBars
 * choose the bars and their ranges. Bar moves, ScrollToPosition and OnScrollBy end in
 * SetDevicePosition, which clamps the offset, makes the bars follow and requests a repaint. The
 * flag m_bSettingBars marks bar changes made by the code itself, so they are not taken for user
 * scrolling. In MM_SCALETOFIT the ranges are 0, which holds the offset at the origin.
 */
#include "framework/CScrollView.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <climits>

#include "framework/CClientDC.h"
#include "framework/CPainterDC.h"

CScrollView::CScrollView(QWidget* pParent) : CView(pParent)
{
    m_pHBar = new QScrollBar(Qt::Horizontal, this);
    m_pVBar = new QScrollBar(Qt::Vertical, this);
    m_pHBar->hide();
    m_pVBar->hide();
    m_pHBar->setFocusPolicy(Qt::NoFocus);
    m_pVBar->setFocusPolicy(Qt::NoFocus);
    connect(m_pHBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_bSettingBars)
            SetDevicePosition(QPoint(v, m_ptScroll.y()));
    });
    connect(m_pVBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_bSettingBars)
            SetDevicePosition(QPoint(m_ptScroll.x(), v));
    });
}

CScrollView::~CScrollView() = default;

void CScrollView::SetScrollSizes(int nMapMode, CSize sizeTotal, CSize sizePage, CSize sizeLine)
{
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    CClientDC dc(this);
    dc.SetMapMode(nMapMode == MM_SCALETOFIT ? MM_TEXT : nMapMode);
    m_totalDev = CSize(std::max(0, sizeTotal.cx), std::max(0, std::abs(sizeTotal.cy)));
    dc.LPtoDP(&m_totalDev);
    auto toDevice = [&dc](CSize s) {
        s = CSize(std::abs(s.cx), std::abs(s.cy));
        dc.LPtoDP(&s);
        return s;
    };
    // Without a page or line size, a tenth and a hundredth of the device total are used: 1000
    // pixels give 100 and 10. The minimum of 1 below keeps a small canvas from getting a distance
    // of 0.
    m_pageDev = (sizePage.cx || sizePage.cy) ? toDevice(sizePage) : CSize(m_totalDev.cx / 10, m_totalDev.cy / 10);
    m_lineDev = (sizeLine.cx || sizeLine.cy) ? toDevice(sizeLine) : CSize(m_totalDev.cx / 100, m_totalDev.cy / 100);
    m_pageDev = CSize(std::max(1, m_pageDev.cx), std::max(1, m_pageDev.cy));
    m_lineDev = CSize(std::max(1, m_lineDev.cx), std::max(1, m_lineDev.cy));
    UpdateBars();
    update();
}

CRect CScrollView::GetClientRect() const
{
    // isVisibleTo tells whether the bar would show if the view did, so the result holds even
    // before the view itself is shown.
    int w = width() - (m_pVBar->isVisibleTo(this) ? m_pVBar->sizeHint().width() : 0);
    int h = height() - (m_pHBar->isVisibleTo(this) ? m_pHBar->sizeHint().height() : 0);
    return CRect(0, 0, std::max(0, w), std::max(0, h));
}

int CScrollView::ScrollRangeX() const
{
    return m_nMapMode == MM_SCALETOFIT ? 0 : std::max(0, m_totalDev.cx - GetClientRect().Width());
}

int CScrollView::ScrollRangeY() const
{
    return m_nMapMode == MM_SCALETOFIT ? 0 : std::max(0, m_totalDev.cy - GetClientRect().Height());
}

void CScrollView::UpdateBars()
{
    const int barW = m_pVBar->sizeHint().width();
    const int barH = m_pHBar->sizeHint().height();
    bool needH = false, needV = false;
    if (m_nMapMode != MM_SCALETOFIT) {
        // A bar takes room from the other direction, so the width is tested again once the
        // vertical bar is decided. With a 200 by 100 widget, 16 pixel bars and a 190 by 120
        // canvas, the height needs a bar, and then 190 > 184 asks for the horizontal one too.
        needH = m_totalDev.cx > width();
        needV = m_totalDev.cy > height() - (needH ? barH : 0);
        needH = m_totalDev.cx > width() - (needV ? barW : 0);
    }
    m_bSettingBars = true;
    // Visibility is set before GetClientRect and the ranges are used, because both depend on which
    // bars show.
    m_pHBar->setVisible(needH);
    m_pVBar->setVisible(needV);
    CRect client = GetClientRect();
    if (needH)
        m_pHBar->setGeometry(0, client.Height(), client.Width(), barH);
    if (needV)
        m_pVBar->setGeometry(client.Width(), 0, barW, client.Height());
    // setRange can change a bar's value and signal it; the flag keeps that from moving the view
    // halfway through.
    m_pHBar->setRange(0, ScrollRangeX());
    m_pHBar->setPageStep(std::max(1, client.Width()));
    m_pHBar->setSingleStep(std::max(1, m_lineDev.cx));
    m_pVBar->setRange(0, ScrollRangeY());
    m_pVBar->setPageStep(std::max(1, client.Height()));
    m_pVBar->setSingleStep(std::max(1, m_lineDev.cy));
    m_bSettingBars = false;
    // The range may have shrunk under the position.
    QPoint clamped(std::clamp(m_ptScroll.x(), 0, ScrollRangeX()), std::clamp(m_ptScroll.y(), 0, ScrollRangeY()));
    if (clamped != m_ptScroll)
        SetDevicePosition(clamped);
    else {
        m_bSettingBars = true;
        m_pHBar->setValue(m_ptScroll.x());
        m_pVBar->setValue(m_ptScroll.y());
        m_bSettingBars = false;
    }
}

void CScrollView::SetDevicePosition(QPoint pt)
{
    pt = QPoint(std::clamp(pt.x(), 0, ScrollRangeX()), std::clamp(pt.y(), 0, ScrollRangeY()));
    if (pt == m_ptScroll)
        return;
    m_ptScroll = pt;
    m_bSettingBars = true;
    m_pHBar->setValue(pt.x());
    m_pVBar->setValue(pt.y());
    m_bSettingBars = false;
    update();
    OnScrollPositionChanged();
}

CPoint CScrollView::GetScrollPosition() const
{
    if (m_nMapMode == MM_SCALETOFIT)
        return CPoint();
    // Only the mapping mode is set, without the origin shift of OnPrepareDC, since the offset
    // itself is what gets converted.
    CClientDC dc(this);
    dc.SetMapMode(m_nMapMode);
    return dc.DPtoLP(CPoint(m_ptScroll.x(), m_ptScroll.y()));
}

void CScrollView::ScrollToPosition(CPoint pt)
{
    if (m_nMapMode == MM_SCALETOFIT)
        return;
    CClientDC dc(this);
    dc.SetMapMode(m_nMapMode);
    CPoint d = dc.LPtoDP(pt);
    SetDevicePosition(QPoint(d.x, d.y));
}

bool CScrollView::OnScroll(unsigned nScrollCode, int nPos, bool bDoScroll)
{
    int64_t x = m_ptScroll.x(), y = m_ptScroll.y();
    auto step = [nPos](unsigned code, int64_t v, int64_t line, int64_t page) -> int64_t {
        switch (code) {
        case SB_TOP: return 0;
        // INT_MAX stands for the far end; the clamp below cuts it to the range.
        case SB_BOTTOM: return INT_MAX;
        case SB_LINEUP: return v - line;
        case SB_LINEDOWN: return v + line;
        case SB_PAGEUP: return v - page;
        case SB_PAGEDOWN: return v + page;
        case SB_THUMBTRACK: return nPos;
        default: return v;
        }
    };
    CRect client = GetClientRect();
    x = step(nScrollCode & 0xFF, x, m_lineDev.cx, std::max(1, client.Width()));
    y = step((nScrollCode >> 8) & 0xFF, y, m_lineDev.cy, std::max(1, client.Height()));
    // Working in 64 bits until after the clamp keeps the sums from overflowing. At 90 with a page
    // of 200 and a range of 250, SB_PAGEDOWN gives 290, cut to 250, and OnScrollBy gets 160.
    x = std::clamp<int64_t>(x, 0, ScrollRangeX());
    y = std::clamp<int64_t>(y, 0, ScrollRangeY());
    return OnScrollBy(CSize(int32_t(x - m_ptScroll.x()), int32_t(y - m_ptScroll.y())), bDoScroll);
}

bool CScrollView::OnScrollBy(CSize sizeScroll, bool bDoScroll)
{
    int64_t x = std::clamp<int64_t>(int64_t(m_ptScroll.x()) + sizeScroll.cx, 0, ScrollRangeX());
    int64_t y = std::clamp<int64_t>(int64_t(m_ptScroll.y()) + sizeScroll.cy, 0, ScrollRangeY());
    QPoint pt{int(x), int(y)};
    if (pt == m_ptScroll)
        return false;
    if (bDoScroll)
        SetDevicePosition(pt);
    return true;
}

void CScrollView::PrepareMapping(CDC* pDC, int nMapMode, CSize totalLog, CSize totalDev) const
{
    if (nMapMode == MM_SCALETOFIT) {
        pDC->ScaleToFit(totalLog, totalDev);
        return;
    }
    pDC->SetMapMode(nMapMode);
    pDC->SetViewportOrg(-m_ptScroll.x(), -m_ptScroll.y());
}

void CScrollView::OnPrepareDC(CDC* pDC) { PrepareMapping(pDC, m_nMapMode, m_totalLog, m_totalDev); }

CPoint CScrollView::ClientToLogical(CPoint pt)
{
    CClientDC dc(this);
    // OnPrepareDC is virtual, so a derived view's own mapping is used for the conversion.
    OnPrepareDC(&dc);
    return dc.DPtoLP(pt);
}

CPoint CScrollView::LogicalToClient(CPoint pt)
{
    CClientDC dc(this);
    OnPrepareDC(&dc);
    return dc.LPtoDP(pt);
}

void CScrollView::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    CRect c = GetClientRect();
    QRect client(0, 0, c.Width(), c.Height());
    // With both bars shown, neither covers the rectangle in the lower right corner, so it is
    // filled here.
    if (m_pHBar->isVisibleTo(this) && m_pVBar->isVisibleTo(this))
        painter.fillRect(QRect(client.width(), client.height(), width() - client.width(), height() - client.height()),
                         palette().window());
    QRect clip = pEvent->rect() & client;
    if (clip.isEmpty())
        return;
    {
        // The block ends the device context before the overlay uses the painter, whose clip is
        // then set to the painted area.
        CPainterDC dc(painter, &clip);
        OnPrepareDC(&dc);
        OnDraw(&dc);
    }
    painter.setClipRect(clip);
    PaintOverlay(painter);
}

void CScrollView::resizeEvent(QResizeEvent* pEvent)
{
    CView::resizeEvent(pEvent);
    OnSize();
}

void CScrollView::OnSize() { UpdateBars(); }

void CScrollView::wheelEvent(QWheelEvent* pEvent)
{
    QScrollBar* bar = (pEvent->modifiers() & Qt::ShiftModifier) ? m_pHBar : m_pVBar;
    // The bar handles the wheel and its valueChanged moves the view; with no bar the event is left
    // to the parent.
    if (bar->isVisibleTo(this))
        QApplication::sendEvent(bar, pEvent);
    else
        pEvent->ignore();
}
