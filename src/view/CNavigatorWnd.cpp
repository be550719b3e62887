#include "view/CNavigatorWnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cstdlib>

#include "framework/CClientDC.h"
#include "framework/CPainterDC.h"
#include "view/CAdvancedView.h"
#include "view/QN_ViewCursors.h"

CNavigatorWnd::CNavigatorWnd(CAdvancedView* pView) : QWidget(nullptr), m_pView(pView)
{
    // Qt need not erase the background, as the picture covers the whole window at each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CNavigatorWnd::~CNavigatorWnd()
{
    if (m_pView)
        m_pView->OnNavigatorDestroyed();
}

bool CNavigatorWnd::Create(int left, int top, int right, int bottom)
{
    // A tool window of the view's main window: the window manager keeps it above that window
    // but not above the program's dialogs or other programs' windows.
    QWidget* owner = m_pView->window();
    setParent(owner == this ? nullptr : owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowCloseButtonHint);
    // On X11 the window's type tells the desktop which buttons to give it. Some (openbox) give
    // a utility window, as Qt types a tool window, minimise and maximise buttons whatever its
    // hints say, and cut the caption to make room for them; a toolbar gets a caption and a close
    // button. The utility type stays after it for desktops that do not know toolbars. Qt sets
    // the type on the native window only, so that is made first; other platforms ignore it.
    winId();
    setAttribute(Qt::WA_X11NetWmWindowTypeToolBar);
    // The window's caption (a window title, not a string of the string table).
    setWindowTitle(QStringLiteral("Navigator aid window"));
    setCursor(Qt::ArrowCursor);
    move(left, top);
    // The window keeps the size it is made with, but never so narrow that the desktop has to
    // cut its caption: the caption's text in a bold title font, with room for the close button.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 3 * titleBar;
    setFixedSize(std::max({1, right - left, captionWidth}), std::max(1, bottom - top));
    return true;
}

void CNavigatorWnd::CenterOnScreen()
{
    QScreen* screen = m_pView->window()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QPoint at = area.center() - QPoint(width() / 2, height() / 2);
    // The navigator of another view does not hide this one: each further one opens a caption's
    // height further down and to the right, as long as it stays on the screen.
    const int step = std::max(16, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    auto taken = [this, step](QPoint p) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && qobject_cast<CNavigatorWnd*>(w) && w->isVisible() && std::abs(w->x() - p.x()) < step / 2 &&
                std::abs(w->y() - p.y()) < step / 2)
                return true;
        return false;
    };
    while (taken(at) && area.contains(QRect(at + QPoint(step, step), size())))
        at += QPoint(step, step);
    move(at);
}

CPoint CNavigatorWnd::ToLogical(CPoint pt) const
{
    CClientDC dc(this);
    // Begin must come before OnPrepareDC, which picks the navigator mapping by the flag set here,
    // and End must run before returning, or the view would go on with the navigator's sizes.
    m_pView->BeginNavigatorDraw(&dc);
    m_pView->OnPrepareDC(&dc);
    CPoint result = dc.DPtoLP(pt);
    m_pView->EndNavigatorDraw(&dc);
    return result;
}

CRect CNavigatorWnd::ToDevice(CRect rc) const
{
    CClientDC dc(this);
    m_pView->BeginNavigatorDraw(&dc);
    m_pView->OnPrepareDC(&dc);
    dc.LPtoDP(&rc);
    m_pView->EndNavigatorDraw(&dc);
    // The y axis flips between the two systems, so top and bottom come out swapped until
    // normalized.
    rc.NormalizeRect();
    return rc;
}

CRect CNavigatorWnd::DiagramArea() const
{
    CRect area = GetClientRect();
    CClientDC dc(this);
    m_pView->BeginNavigatorDraw(&dc);
    m_pView->OnPrepareDC(&dc);
    dc.DPtoLP(&area);
    m_pView->EndNavigatorDraw(&dc);
    area.NormalizeRect();
    return area;
}

void CNavigatorWnd::SetViewRect(const CRect& rcNew)
{
    CRect area = DiagramArea();
    CRect rc = rcNew;
    rc.NormalizeRect();
    // The rectangle is shifted, not cut, so it keeps its size: in an area from 0 to 1000, 900 to
    // 1100 becomes 800 to 1000.
    if (rc.left < area.left)
        rc.OffsetRect(area.left - rc.left, 0);
    else if (rc.right > area.right)
        rc.OffsetRect(area.right - rc.right, 0);
    if (rc.top < area.top)
        rc.OffsetRect(0, area.top - rc.top);
    else if (rc.bottom > area.bottom)
        rc.OffsetRect(0, area.bottom - rc.bottom);
    m_rcView = rc;
    update();
}

void CNavigatorWnd::InvalidatePicture()
{
    m_bPictureValid = false;
    update();
}

void CNavigatorWnd::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    m_bPictureValid = false;
}

void CNavigatorWnd::paintEvent(QPaintEvent*)
{
    if (!m_bPictureValid || m_picture.size() != size()) {
        // The diagram picture is cached: moving the frame does not draw the diagram again.
        m_picture = QImage(size(), QImage::Format_RGB32);
        m_picture.setDevicePixelRatio(1.0);
        // The picture takes the window's resolution, in dots per metre: 96 dpi gives 3780.
        m_picture.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
        m_picture.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
        m_picture.fill(Qt::white);
        QPainter painter(&m_picture);
        CPainterDC dc(painter);
        m_pView->BeginNavigatorDraw(&dc);
        m_pView->OnPrepareDC(&dc);
        m_pView->OnDraw(&dc);
        m_pView->EndNavigatorDraw(&dc);
        m_bPictureValid = true;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
    CRect r = ToDevice(m_rcView);
    // The frame: not-XOR with red shows red on white and can be drawn over any picture.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.setPen(QPen(QColor(255, 0, 0), 0));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the width passed, so 49 is passed for a frame
    // 50 wide.
    painter.drawRect(QRect(r.left, r.top, std::max(0, r.Width() - 1), std::max(0, r.Height() - 1)));
}

CPoint CNavigatorWnd::Confine(QPoint pt) const
{
    if (m_bDragging) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires.
        pt.setX(std::clamp(pt.x(), m_rcConfine.left, std::max(m_rcConfine.left, m_rcConfine.right)));
        pt.setY(std::clamp(pt.y(), m_rcConfine.top, std::max(m_rcConfine.top, m_rcConfine.bottom)));
    }
    return CPoint(pt.x(), pt.y());
}

void CNavigatorWnd::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    QPoint p = pEvent->position().toPoint();
    CPoint pt = ToLogical(CPoint(p.x(), p.y()));
    CRect rc = m_rcView;
    rc.NormalizeRect();
    // The test is in logical units and counts the edges as inside; a press elsewhere starts no
    // drag.
    if (!(pt.x >= rc.left && pt.x <= rc.right && pt.y >= rc.top && pt.y <= rc.bottom))
        return;
    m_ptLast = pt;
    m_bDragging = true;
    setCursor(QN_GetViewCursor(QN_ViewCursor::NavigatorHand));
    // The pointer is kept where the frame stays inside the client area.
    CRect r = ToDevice(m_rcView);
    CRect c = GetClientRect();
    // With a client 150 wide, a frame from 20 to 60 and a press at 30, the pointer may go from 10
    // to 120, which puts the frame exactly at either edge.
    m_rcConfine = CRect(p.x() + c.left - r.left, p.y() + c.top - r.top, p.x() + c.right - r.right,
                        p.y() + c.bottom - r.bottom);
}

void CNavigatorWnd::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (!m_bDragging)
        return;
    CPoint pt = ToLogical(Confine(pEvent->position().toPoint()));
    CRect rc = m_rcView;
    rc.OffsetRect(pt.x - m_ptLast.x, pt.y - m_ptLast.y);
    SetViewRect(rc);
    // Each move is measured from the previous one, so the last point must advance with the frame.
    m_ptLast = pt;
    if (!m_pView->m_bScrollOnDrop)
        ScrollViewToRect();
}

void CNavigatorWnd::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (!m_bDragging || pEvent->button() != Qt::LeftButton)
        return;
    // The point is converted before the drag flag is cleared, because Confine limits it only
    // during a drag.
    CPoint pt = ToLogical(Confine(pEvent->position().toPoint()));
    m_bDragging = false;
    setCursor(Qt::ArrowCursor);
    CRect rc = m_rcView;
    rc.OffsetRect(pt.x - m_ptLast.x, pt.y - m_ptLast.y);
    SetViewRect(rc);
    ScrollViewToRect();
}

void CNavigatorWnd::ScrollViewToRect()
{
    // The frame's corner nearest the diagram's origin: its visual top-left.
    int32_t x = std::abs(m_rcView.left) < std::abs(m_rcView.right) ? m_rcView.left : m_rcView.right;
    // Since y runs downwards from 0 into negatives, a frame from -500 to -200 gives -200, its
    // upper edge on screen.
    int32_t y = std::abs(m_rcView.top) < std::abs(m_rcView.bottom) ? m_rcView.top : m_rcView.bottom;
    m_pView->ScrollToPosition(CPoint(x, y));
}

void CNavigatorWnd::closeEvent(QCloseEvent* pEvent)
{
    // Ignoring the event keeps the window alive, with its picture, for the next showing.
    pEvent->ignore();
    m_pView->HideNavigator();
}
