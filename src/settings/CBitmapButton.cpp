/*
 * Paints a small arrow button from palette colours, without loading a picture. CurrentBitmap
 * reduces the button's condition to one letter, and paintEvent derives frame, arrow and focus mark
 * from it.
 */
#include "settings/CBitmapButton.h"

#include <QPainter>
#include <QPolygon>

#include "resources/QN_ResourceIds.h"

CBitmapButton::CBitmapButton(QWidget* pParent) : QAbstractButton(pParent)
{
    setFocusPolicy(Qt::StrongFocus);
}

bool CBitmapButton::AutoLoad(const QString& caption)
{
    if (caption != QString::fromLatin1(QN_BITMAP_SPREV.data(), static_cast<int>(QN_BITMAP_SPREV.size())))
        return false;
    m_strName = caption;
    setText(QString());
    setFixedSize(sizeHint());
    update();
    return true;
}

char CBitmapButton::CurrentBitmap() const
{
    // The order of the tests sets the priority: a disabled button shows 'X' even while pushed, and
    // a focused one held down shows 'D', not 'F'.
    if (!isEnabled())
        return 'X';
    if (isDown() || m_bPushed)
        return 'D';
    if (hasFocus())
        return 'F';
    return 'U';
}

void CBitmapButton::SetPushed(bool bPushed)
{
    // Kept apart from Qt's own down state, which ends when the mouse button is released.
    m_bPushed = bPushed;
    update();
}

void CBitmapButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    char state = CurrentBitmap();
    QRect r = rect();
    p.fillRect(r, pal.color(QPalette::Button));
    // A raised frame, sunken while pushed.
    QColor tl = state == 'D' ? pal.color(QPalette::Shadow) : pal.color(QPalette::Light);
    QColor br = state == 'D' ? pal.color(QPalette::Light) : pal.color(QPalette::Shadow);
    p.setPen(tl);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(br);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    int shift = state == 'D' ? 1 : 0;
    QPoint c = r.center() + QPoint(shift, shift);
    // At 20 by 16 the centre is (9, 7), giving corners (7, 3), (11, 7) and (7, 11); pushed, each
    // moves one pixel right and down.
    QPolygon arrow({c + QPoint(-2, -4), c + QPoint(2, 0), c + QPoint(-2, 4)});
    p.setPen(Qt::NoPen);
    p.setBrush(state == 'X' ? pal.color(QPalette::Disabled, QPalette::ButtonText) : pal.color(QPalette::ButtonText));
    p.drawPolygon(arrow);
    if (state == 'F') {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(pal.color(QPalette::ButtonText), 1, Qt::DotLine));
        // The outline is drawn one pixel beyond the rectangle's width and height, so taking off 3
        // there leaves the same two-pixel margin as the 2 at left and top.
        p.drawRect(r.adjusted(2, 2, -3, -3));
    }
}
