// CScrollView: a view on a logical canvas larger than its window. It keeps the mapping mode,
// the canvas's total size in logical and device units and the page and line scroll distances,
// shows scroll bars where the canvas does not fit, and prepares every drawing context with the
// mapping shifted by the scroll position. The canvas's top-left corner is the logical origin;
// in MM_HIENGLISH the canvas lies at y <= 0.
//
// MM_SCALETOFIT maps the whole total logical size onto the client area (no scrolling).
//
// The client area is the widget without its scroll bars; client points are widget points.
#pragma once

#include <QPoint>

#include "platform/CDC.h"
#include "framework/CView.h"

class QScrollBar;

// The scale-to-fit mapping mode of the scroll view (not a device context mode: the view
// prepares an anisotropic mapping for it).
inline constexpr int MM_SCALETOFIT = -1;

// Scroll-bar request codes (the horizontal and vertical bytes of OnScroll's code).
enum : unsigned
{
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_LEFT = 6,
    SB_BOTTOM = 7,
    SB_RIGHT = 7,
    SB_NONE = 0xFF,
};

class CScrollView : public CView
{
    Q_OBJECT
public:
    explicit CScrollView(QWidget* pParent = nullptr);
    ~CScrollView() override;

    // The mapping mode, the canvas's logical size and the page and line distances in logical
    // units; a zero page or line size takes the default (a tenth of the total, a tenth of the page).
    void SetScrollSizes(int nMapMode, CSize sizeTotal, CSize sizePage = CSize(), CSize sizeLine = CSize());
    int GetMapMode() const { return m_nMapMode; }
    CSize GetTotalSize() const { return m_totalLog; }
    CSize GetTotalDeviceSize() const { return m_totalDev; }
    CSize GetPageDeviceSize() const { return m_pageDev; }
    CSize GetLineDeviceSize() const { return m_lineDev; }

    // The logical point at the client area's top-left corner.
    CPoint GetScrollPosition() const;
    CPoint GetDeviceScrollPosition() const { return CPoint(m_ptScroll.x(), m_ptScroll.y()); }
    // Scrolls so that the logical point is at the top-left corner (as near as the range allows).
    void ScrollToPosition(CPoint pt);
    // The client area in client pixels (the widget without its scroll bars).
    CRect GetClientRect() const;

    // The scroll steps: the code carries the horizontal request in its low byte and the vertical
    // one in its high byte (SB_NONE for none). True when something scrolled (or would).
    virtual bool OnScroll(unsigned nScrollCode, int nPos, bool bDoScroll = true);
    virtual bool OnScrollBy(CSize sizeScroll, bool bDoScroll = true);

    // The mapping of the view: its mode with the origin shifted by the scroll position.
    void OnPrepareDC(CDC* pDC) override;
    // The same mapping for the canvas of a given mode (used by derived views that switch it).
    void PrepareMapping(CDC* pDC, int nMapMode, CSize totalLog, CSize totalDev) const;

    // Client pixels to logical units and back, with the view's own preparation.
    CPoint ClientToLogical(CPoint pt);
    CPoint LogicalToClient(CPoint pt);

protected:
    // Called after every change of the scroll position, however it came about.
    virtual void OnScrollPositionChanged() {}
    // Painting: the derived view's OnDraw on the client area, then PaintOverlay with the same painter.
    void paintEvent(QPaintEvent* pEvent) override;
    virtual void PaintOverlay(class QPainter&) {}
    void resizeEvent(QResizeEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    // A size message is being handled (derived views bracket their own work around it).
    virtual void OnSize();
    void UpdateBars();

    int m_nMapMode = MM_TEXT;
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;

private:
    void SetDevicePosition(QPoint pt);
    int ScrollRangeX() const;
    int ScrollRangeY() const;

    QPoint m_ptScroll;
    QScrollBar* m_pHBar = nullptr;
    QScrollBar* m_pVBar = nullptr;
    bool m_bSettingBars = false;
};
