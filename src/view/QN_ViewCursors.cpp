#include "view/QN_ViewCursors.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>

namespace {

// Every shape is drawn black over a white halo, so that it shows on dark and on light ground.
const QColor kInk = Qt::black;
const QColor kHalo = Qt::white;

// The arrow in the top-left corner, its tip on the pixel (0, 0).
void DrawArrow(QPainter& p)
{
    const QPolygonF arrow({{0, 0}, {0, 16}, {4, 12}, {7, 18}, {9, 17}, {6, 11}, {11, 11}});
    p.setPen(QPen(kInk, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(kHalo);
    p.drawPolygon(arrow);
}

// A line in ink with a halo on either side.
void DrawHaloLine(QPainter& p, QPointF a, QPointF b)
{
    p.setPen(QPen(kHalo, 3, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(a, b);
    p.setPen(QPen(kInk, 1, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(a, b);
}

// A filled arrowhead pointing at `tip` from the direction of `from`, `size` long, in `fill`
// with an outline in `outline`.
void DrawHead(QPainter& p, QPointF tip, QPointF from, double size, const QColor& fill, const QColor& outline)
{
    const QPointF d = tip - from;
    const double length = std::hypot(d.x(), d.y());
    const QPointF u = d / length, n(-u.y(), u.x());
    const QPolygonF head({tip, tip - u * size + n * (size * 0.7), tip - u * size - n * (size * 0.7)});
    p.setPen(QPen(outline, 1));
    p.setBrush(fill);
    p.drawPolygon(head);
}

// A white box in a dotted frame (black dots on a white line), for the cross or the digit to
// stand on whatever the ground.
void DrawDottedBox(QPainter& p, const QRectF& r)
{
    p.setBrush(kHalo);
    p.setPen(QPen(kHalo, 1));
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 1, Qt::DotLine));
    p.drawRect(r);
}

// Where the decorations of the arrow cursors go: below and right of the arrow.
const QRectF kBox(13, 16, 17, 14);

void DrawDecoration(QPainter& p, QN_ViewCursor kind)
{
    switch (kind) {
    case QN_ViewCursor::AddStratum:
        // A stratum: a small rounded box.
        p.setPen(QPen(kInk, 1));
        p.setBrush(kHalo);
        p.drawRoundedRect(QRectF(13, 20, 17, 8), 2, 2);
        break;
    case QN_ViewCursor::DummyDrag: {
        const QPointF left(13, 24), right(30, 24);
        DrawHaloLine(p, left + QPointF(3, 0), right - QPointF(3, 0));
        DrawHead(p, left, right, 5, kInk, kHalo);
        DrawHead(p, right, left, 5, kInk, kHalo);
        break;
    }
    case QN_ViewCursor::StratumDrag: {
        DrawDottedBox(p, kBox);
        const QPointF c(kBox.left() + 8, kBox.top() + 7);
        const double r = 6;
        p.setPen(QPen(kInk, 1));
        p.drawLine(c - QPointF(r - 2, 0), c + QPointF(r - 2, 0));
        p.drawLine(c - QPointF(0, r - 2), c + QPointF(0, r - 2));
        for (QPointF d : {QPointF(r, 0), QPointF(-r, 0), QPointF(0, r), QPointF(0, -r)})
            DrawHead(p, c + d, c, 2.5, kInk, kInk);
        break;
    }
    case QN_ViewCursor::FirstStratum:
    case QN_ViewCursor::SecondStratum: {
        DrawDottedBox(p, kBox);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(11);
        font.setBold(true);
        QPainterPath digit;
        digit.addText(0, 0, font, kind == QN_ViewCursor::FirstStratum ? QStringLiteral("1") : QStringLiteral("2"));
        const QRectF b = digit.boundingRect();
        digit.translate(kBox.center() - b.center());
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawPath(digit);
        break;
    }
    default:
        break;
    }
}

// The refused drop: a circle with a bar from its upper left to its lower right.
void DrawRefused(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(16, 16);
    const double r = 10, bar = r * std::sqrt(0.5);
    for (const auto& [color, width] : {std::pair{kHalo, 5.0}, std::pair{kInk, 3.0}}) {
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r, r);
        p.drawLine(c - QPointF(bar, bar), c + QPointF(bar, bar));
    }
}

// The navigator's hand, open, seen from its palm: four fingers, a thumb on the left.
void DrawHand(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(9, 14, 15, 13), 4, 4);
    const std::array<std::pair<double, double>, 4> fingers{{{9.5, 6}, {13, 4}, {16.5, 4.5}, {20, 7}}};
    for (const auto& [x, top] : fingers) {
        QPainterPath finger;
        finger.addRoundedRect(QRectF(x, top, 3.5, 18 - top), 1.75, 1.75);
        hand = hand.united(finger);
    }
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-2, -1.75, 9, 3.5), 1.75, 1.75);
    QTransform t;
    t.translate(5, 14);
    t.rotate(50);
    hand = hand.united(t.map(thumb));
    p.setPen(QPen(kInk, 1));
    p.setBrush(kHalo);
    p.drawPath(hand);
}

}  // namespace

QPixmap QN_CursorPixmap(QN_ViewCursor kind, int nScale)
{
    if (kind == QN_ViewCursor::Arrow)
        return QPixmap();
    const int scale = nScale >= 2 ? 2 : 1;
    QPixmap pixmap(QN_CursorSize * scale, QN_CursorSize * scale);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.scale(scale, scale);
        switch (kind) {
        case QN_ViewCursor::Refused:
        case QN_ViewCursor::NavigatorHand:
            // Smooth curves: half a pixel in, so that one-unit lines fall on whole pixels.
            p.translate(0.5, 0.5);
            kind == QN_ViewCursor::Refused ? DrawRefused(p) : DrawHand(p);
            break;
        default:
            // Sharp lines: unsmoothed one-unit lines at whole coordinates cover whole pixels,
            // the arrow's tip the pixel (0, 0).
            DrawDecoration(p, kind);
            p.setRenderHint(QPainter::Antialiasing, false);
            DrawArrow(p);  // over the decoration, as the pointing part
            break;
        }
    }
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

QPoint QN_CursorHotSpot(QN_ViewCursor kind)
{
    switch (kind) {
    case QN_ViewCursor::Refused: return QPoint(16, 16);
    case QN_ViewCursor::NavigatorHand: return QPoint(16, 16);
    default: return QPoint(0, 0);
    }
}

const QCursor& QN_GetViewCursor(QN_ViewCursor kind)
{
    static const QCursor arrow(Qt::ArrowCursor);
    if (kind == QN_ViewCursor::Arrow)
        return arrow;
    static std::array<QCursor, 8> cursors;
    static std::array<bool, 8> made{};
    const auto index = static_cast<size_t>(kind);
    if (!made[index]) {
        const int scale = qGuiApp && qGuiApp->devicePixelRatio() > 1.0 ? 2 : 1;
        const QPoint hot = QN_CursorHotSpot(kind);
        // Qt takes the hot spot in the picture's logical pixels.
        cursors[index] = QCursor(QN_CursorPixmap(kind, scale), hot.x(), hot.y());
        made[index] = true;
    }
    return cursors[index];
}
