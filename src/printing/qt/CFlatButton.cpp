/*
 * Draws a push button that stays flat until the mouse is over it, then shows a raised frame. Mouse
 * events light the frame and start a timer, which polls the cursor and flattens the button once it
 * has left. Both sides share the hover flag and the cached frame colours; paintEvent reads the
 * colours and adds the face, the focus rectangle and either a picture or the text.
 */
#include "printing/qt/CFlatButton.h"

#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "resources/QN_ResourceIds.h"

namespace {
// The system's 3-D colours are solid.
QColor Opaque(const QColor& c) { return QColor(c.rgb()); }
}  // namespace

CFlatButton::CFlatButton(QWidget* pParent) : QPushButton(pParent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);  // the drawing covers the whole button
    // Makes move events arrive with no mouse button held down.
    setMouseTracking(true);
    ReadSystemColors();
    // Frame colours equal to the face make the frame invisible, so the face colour must have been
    // read before.
    m_clrTopLeft = m_clrBottomRight = m_clrFace;
    m_timer.setInterval(60);
    connect(&m_timer, &QTimer::timeout, this, &CFlatButton::OnTimer);
}

void CFlatButton::ReadSystemColors()
{
    m_clrText = palette().color(QPalette::ButtonText);
    m_clrFace = palette().color(QPalette::Button);
}

// Draws the picture in code; an unknown id gives a null image, for which paintEvent shows no
// content.
QImage CFlatButton::LoadBitmap(int nBitmapID)
{
    // Four lines of text, aligned left, centred or right, on a white ground.
    int align;
    switch (nBitmapID) {
    case IDB_ALIGN_LEFT: align = 0; break;
    case IDB_ALIGN_CENTER: align = 1; break;
    case IDB_ALIGN_RIGHT: align = 2; break;
    default: return QImage();
    }
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    for (int i = 0; i < 4; ++i) {
        int length = i % 2 ? 8 : 12;
        // Lines are 12 and 8 pixels long in turn. Right-aligned they start at 2 and 6 and both end
        // at 13; centred they start at 2 and 4. Pixel (0, 0) stays white, which paintEvent relies
        // on.
        int x = align == 0 ? 2 : align == 1 ? (16 - length) / 2 : 14 - length;
        p.drawLine(x, 3 + 3 * i, x + length - 1, 3 + 3 * i);
    }
    return image;
}

void CFlatButton::OnMouseMove()
{
    // Already lit: the timer is running, and further moves cause no repaint.
    if (m_bHover)
        return;
    m_timer.start();
    m_bHover = true;
    m_clrTopLeft = Opaque(palette().color(QPalette::Light));
    m_clrBottomRight = Opaque(palette().color(QPalette::Shadow));
    update();
}

void CFlatButton::OnTimer()
{
    // Compared in screen coordinates, as the cursor may be anywhere. While it is inside, the timer
    // simply keeps running.
    const QRect window(mapToGlobal(QPoint(0, 0)), size());
    if (!window.contains(QCursor::pos()) && m_bHover) {
        m_timer.stop();
        m_bHover = false;
        m_clrTopLeft = m_clrBottomRight = m_clrFace;
        update();
    }
}

void CFlatButton::mouseMoveEvent(QMouseEvent* pEvent)
{
    OnMouseMove();
    QPushButton::mouseMoveEvent(pEvent);
}

void CFlatButton::enterEvent(QEnterEvent* pEvent)
{
    OnMouseMove();
    QPushButton::enterEvent(pEvent);
}

void CFlatButton::changeEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::PaletteChange) {
        // The colours are cached, so a new palette must be read again, the face first because the
        // flat frame copies it. A lit button stays lit in the new colours.
        ReadSystemColors();
        if (m_bHover) {
            m_clrTopLeft = Opaque(palette().color(QPalette::Light));
            m_clrBottomRight = Opaque(palette().color(QPalette::Shadow));
        } else {
            m_clrTopLeft = m_clrBottomRight = m_clrFace;
        }
    }
    QPushButton::changeEvent(pEvent);
}

void CFlatButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect r = rect();
    // Face and frame.
    p.fillRect(r, m_clrFace);
    const bool pressed = IsDrawnPressed();
    // Pressed swaps the raised colours, dark above and light below, whether or not the mouse is
    // over the button.
    const QColor tl = pressed ? Opaque(palette().color(QPalette::Shadow)) : m_clrTopLeft;
    const QColor br = pressed ? Opaque(palette().color(QPalette::Light)) : m_clrBottomRight;
    p.setPen(tl);
    // These two lines stop one pixel short, leaving the top right and bottom left corners to the
    // second colour.
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(br);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    r.adjust(3, 3, -3, -3);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = r;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
    // Content starts 4 pixels in, inside the focus rectangle: a 24 x 24 button leaves 16 x 16, the
    // picture's own size. Other sizes stretch it.
    r.adjust(1, 1, -1, -1);
    // Content.
    if (m_nBitmapID) {
        QImage bitmap = LoadBitmap(m_nBitmapID);
        if (!bitmap.isNull()) {
            // The colour of the first pixel shows as the window colour.
            QImage shown = bitmap.convertToFormat(QImage::Format_ARGB32);
            // Replacing the white ground lets the picture blend with the palette's window colour.
            const QRgb key = shown.pixel(0, 0);
            const QRgb window = palette().color(QPalette::Base).rgb();
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (shown.pixel(x, y) == key)
                        shown.setPixel(x, y, window);
            p.drawImage(r, shown);
        }
        // A button with a picture id never draws its text.
        return;
    }
    p.setPen(isEnabled() ? m_clrText : palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text());
}
