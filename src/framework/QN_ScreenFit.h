// Fitting a top-level window into the free area of its screen (the screen less its panels), so
// that no part of it, its caption and borders included, lies off the screen: a size in logical
// pixels that fits at scale 1 is twice as large on the screen at scale 2.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// A window's rectangle (top-left the corner of its frame, size the window's own, without the
// window manager's frame) made to fit the area with a frame of the given widths around it: no
// larger than the area less the frame, and moved in where the frame would stick out. A rectangle
// that fits stays as it is.
QRect QN_FitToArea(const QRect& rect, const QRect& area, const QMargins& frame);

// The widths of the window manager's frame around a top-level window: the real ones while the
// window shows with a frame, otherwise a caption's height above and a border's width on the
// other sides, from the style (room enough for the frames desktops draw).
QMargins QN_FrameMargins(const QWidget* pWindow);

// Makes a top-level window fit the free area of its screen (QN_FitToArea), never below its
// minimum size. A window that was placed (moved) is moved in as well, on the screen its middle
// is on. One that is still to be placed is left to the window manager, on the screen Qt will
// show it on, unless it had to be made smaller: then it is centred on the area.
void QN_FitToScreen(QWidget* pWindow);
