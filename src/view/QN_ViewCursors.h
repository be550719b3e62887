// The diagram view's own mouse cursors and the navigator's hand. Each picture is painted by
// program at the screen's scale (1x, or 2x on a high-resolution screen, so it stays sharp):
// the arrow over a small stratum box (adding strata), over a double-headed arrow (dragging a
// bend node), over a move cross on a dotted box (dragging a stratum), over a dotted box holding
// 1 or 2 (the two picks of a new relation), the refused-drop circle with its bar, and the
// navigator's hand. All but the circle and the hand point with the arrow's tip.
#pragma once

#include <QCursor>
#include <QPixmap>
#include <QPoint>

enum class QN_ViewCursor
{
    Arrow,          // the desktop's own arrow
    AddStratum,     // 136
    DummyDrag,      // 149
    Refused,        // 150
    StratumDrag,    // 1342
    FirstStratum,   // 1343
    SecondStratum,  // 1344
    NavigatorHand,  // 133
};

// The logical size of every cursor picture (pixels at scale 1).
inline constexpr int QN_CursorSize = 32;

// The cursor's picture at that scale (1 or 2): QN_CursorSize x QN_CursorSize logical pixels
// with that device pixel ratio, transparent where the cursor shows the screen. Empty for Arrow.
QPixmap QN_CursorPixmap(QN_ViewCursor kind, int nScale);
// Where the cursor points, in logical pixels of its picture.
QPoint QN_CursorHotSpot(QN_ViewCursor kind);
// The cursor for the screens at hand: the desktop's arrow for Arrow, otherwise the picture at
// the application's device pixel ratio (rounded up to 1 or 2) with its hot spot. Made once.
const QCursor& QN_GetViewCursor(QN_ViewCursor kind);
