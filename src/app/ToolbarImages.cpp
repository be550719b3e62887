/*
 * Draws the toolbar's button pictures with QPainter on a transparent 16 x 16 pixmap and hands them
 * out as icons. A switch on the command id picks the drawing, and small helpers supply the shapes
 * that several pictures share. They all work on one painter and pass on its state: a helper that
 * changes the pen puts black back, while brush and font stay as the last step left them. A drawing
 * therefore sets the brush it needs before it fills a shape.
 */
#include "app/ToolbarImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "resources/QN_ResourceIds.h"

namespace {

constexpr int kSize = 16;

void Page(QPainter& p)
{
    p.setBrush(Qt::white);
    QPolygon page({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)});
    p.drawPolygon(page);
    // These two lines are the fold of the cut corner; they meet at (10, 4).
    p.drawLine(10, 1, 10, 4);
    p.drawLine(10, 4, 13, 4);
}

// The grip ends 6 pixels right of and below the centre: for (7, 8) that is (13, 14), still inside
// the image.
void Magnifier(QPainter& p, int cx, int cy)
{
    p.setBrush(QColor(220, 240, 255));
    p.drawEllipse(QPoint(cx, cy), 4, 4);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(cx + 3, cy + 3, cx + 6, cy + 6);
    // The plus and minus signs of the zoom pictures are drawn after this call and rely on the thin
    // black pen.
    p.setPen(Qt::black);
}

// The left arrow is the right one mirrored about x = 8, each x becoming 16 - x: the tail moves
// from 3 to 13, the tip from 14 to 2.
void Arrow(QPainter& p, bool right)
{
    QPainterPath path;
    if (right) {
        path.moveTo(3, 11);
        path.cubicTo(3, 5, 8, 4, 11, 6);
    } else {
        path.moveTo(13, 11);
        path.cubicTo(13, 5, 8, 4, 5, 6);
    }
    // Without this the open curve would be filled with the brush set last.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 160), 2));
    p.drawPath(path);
    // The head is filled without an outline, which the 2 pixel pen would make larger.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 160));
    if (right)
        p.drawPolygon(QPolygon({QPoint(9, 2), QPoint(14, 6), QPoint(9, 10)}));
    else
        p.drawPolygon(QPolygon({QPoint(7, 2), QPoint(2, 6), QPoint(7, 10)}));
    p.setPen(Qt::black);
}

void Stratum(QPainter& p, QRect r)
{
    p.setBrush(QColor(192, 192, 192));
    p.drawRoundedRect(r, 2, 2);
}

void Text(QPainter& p, const QString& s, QColor color)
{
    QFont f = p.font();
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(color);
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, s);
    p.setPen(Qt::black);
}

}  // namespace

QIcon QN_ToolbarImage(unsigned nID, const char*)
{
    QPixmap pixmap(kSize, kSize);
    // A new pixmap has undefined contents until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::black);
    switch (nID) {
    case ID_FILE_NEW:
        Page(p);
        break;
    case ID_FILE_OPEN:
        p.setBrush(QColor(240, 200, 80));
        p.drawPolygon(QPolygon({QPoint(1, 4), QPoint(6, 4), QPoint(7, 6), QPoint(14, 6), QPoint(14, 14), QPoint(1, 14)}));
        break;
    case ID_FILE_SAVE:
        p.setBrush(QColor(60, 60, 160));
        p.drawRect(2, 2, 12, 12);
        p.setBrush(Qt::white);
        p.drawRect(4, 2, 8, 5);
        p.drawRect(5, 10, 6, 4);
        break;
    case ID_FILE_PRINT:
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 8, 6);
        p.setBrush(QColor(180, 180, 180));
        p.drawRect(1, 7, 14, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 11, 8, 4);
        break;
    case ID_FILE_PRINT_PREVIEW:
        Page(p);
        Magnifier(p, 7, 8);
        break;
    case ID_LAYOUT_UNDO:
        Arrow(p, false);
        break;
    case ID_LAYOUT_REDO:
        Arrow(p, true);
        break;
    case ID_LAYOUT_GENERATE:
        Stratum(p, QRect(5, 1, 6, 4));
        Stratum(p, QRect(1, 11, 6, 4));
        Stratum(p, QRect(9, 11, 6, 4));
        // The lines start at the upper box's bottom edge, 1 + 4 = 5, in its middle, 5 + 3 = 8, and
        // end on the lower boxes' top edge at 11, in their middles 4 and 12.
        p.drawLine(8, 5, 4, 11);
        p.drawLine(8, 5, 12, 11);
        break;
    case ID_LAYOUT_SELECT:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon({QPoint(4, 1), QPoint(4, 13), QPoint(7, 10), QPoint(10, 15), QPoint(12, 14),
                                QPoint(9, 9), QPoint(13, 9)}));
        break;
    case ID_STRATUM_ADD:
        Stratum(p, QRect(1, 5, 10, 6));
        p.setPen(QPen(QColor(0, 128, 0), 2));
        p.drawLine(13, 1, 13, 7);
        p.drawLine(10, 4, 16, 4);
        break;
    case ID_RELATION_ADD:
        Stratum(p, QRect(3, 1, 10, 4));
        Stratum(p, QRect(3, 11, 10, 4));
        p.setPen(QPen(QColor(160, 0, 0), 2));
        p.drawLine(8, 5, 8, 11);
        break;
    case ID_VIEW_ZOOM_IN:
        Magnifier(p, 6, 6);
        p.drawLine(4, 6, 8, 6);
        p.drawLine(6, 4, 6, 8);
        break;
    case ID_VIEW_ZOOM_OUT:
        Magnifier(p, 6, 6);
        p.drawLine(4, 6, 8, 6);
        break;
    case ID_CONTEXT_HELP:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon({QPoint(1, 1), QPoint(1, 11), QPoint(4, 8), QPoint(6, 13), QPoint(8, 12),
                                QPoint(6, 7), QPoint(10, 7)}));
        p.setPen(QColor(0, 0, 160));
        {
            QFont f = p.font();
            f.setPixelSize(10);
            f.setBold(true);
            p.setFont(f);
        }
        p.drawText(QRect(8, 0, 8, 10), Qt::AlignCenter, QStringLiteral("?"));
        break;
    case ID_HELP_FINDER:
        Text(p, QStringLiteral("?"), QColor(0, 0, 160));
        break;
    case ID_APP_ABOUT:
        Text(p, QStringLiteral("i"), QColor(0, 0, 160));
        break;
    default:
        return QIcon();
    }
    // The painter has to let go of the pixmap before the icon takes it.
    p.end();
    return QIcon(pixmap);
}
