#include "framework/QN_ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

QRect QN_FitToArea(const QRect& rect, const QRect& area, const QMargins& frame)
{
    const int width = std::max(1, std::min(rect.width(), area.width() - frame.left() - frame.right()));
    const int height = std::max(1, std::min(rect.height(), area.height() - frame.top() - frame.bottom()));
    const int left = std::max(area.left(), std::min(rect.left(), area.right() + 1 - frame.left() - frame.right() - width));
    const int top = std::max(area.top(), std::min(rect.top(), area.bottom() + 1 - frame.top() - frame.bottom() - height));
    return QRect(left, top, width, height);
}

QMargins QN_FrameMargins(const QWidget* pWindow)
{
    const QRect inner = pWindow->geometry();
    const QRect outer = pWindow->frameGeometry();
    if (pWindow->isVisible() && outer != inner)
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    // The frame is not known before the window shows.
    const int caption = pWindow->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, pWindow);
    const int border = pWindow->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, pWindow);
    return QMargins(border, caption, border, border);
}

void QN_FitToScreen(QWidget* pWindow)
{
    // pos() is the frame's corner once the window shows, and where move() put it before.
    const bool bPlaced = pWindow->isVisible() || pWindow->testAttribute(Qt::WA_Moved);
    const QRect rect(pWindow->pos(), pWindow->size());
    QScreen* screen = bPlaced ? QGuiApplication::screenAt(rect.center()) : nullptr;
    if (!screen)
        screen = pWindow->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = QN_FrameMargins(pWindow);
    const QRect fitted = QN_FitToArea(rect, area, frame);
    const bool bShrunk = fitted.size() != pWindow->size();
    if (bShrunk)
        pWindow->resize(fitted.size());
    if (!bPlaced) {
        // A window that only just fits the area must not be placed by a desktop that puts it
        // lower (openbox keeps new windows apart): it is centred on the area.
        if (bShrunk) {
            const QSize outer = pWindow->size().grownBy(frame);
            pWindow->move(area.left() + std::max(0, (area.width() - outer.width()) / 2),
                          area.top() + std::max(0, (area.height() - outer.height()) / 2));
        }
        return;
    }
    // A window whose minimum size is larger than the area keeps its top-left corner in it.
    const QPoint corner = QN_FitToArea(QRect(rect.topLeft(), pWindow->size()), area, frame).topLeft();
    if (corner != pWindow->pos())
        pWindow->move(corner);
}
