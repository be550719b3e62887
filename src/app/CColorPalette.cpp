/*
 * Draws sixteen colour swatches and turns a left click into a selection and a colorPicked signal.
 * Painting, hit testing and the selection frame take their positions from SwatchRect, so what is
 * drawn and what can be clicked agree. SelectColor is where the selection changes, whether through
 * the mouse or through the owner, and its bNotify flag tells the two apart.
 */
#include "app/CColorPalette.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
}  // namespace

CColorPalette::CColorPalette(QWidget* pParent)
    : QWidget(pParent),
      m_aPalette{RGB(0, 0, 0),     RGB(0, 0, 255),   RGB(0, 255, 0),   RGB(0, 255, 255),
                 RGB(255, 0, 0),   RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 255, 255),
                 RGB(0, 0, 128),   RGB(0, 128, 0),   RGB(0, 128, 128), RGB(128, 0, 0),
                 RGB(128, 0, 128), RGB(128, 128, 0), RGB(128, 128, 128), RGB(192, 192, 192)}
{
}

// Needs an exact match: RGB(128, 128, 128) gives 14, while RGB(128, 128, 127) gives -1.
int CColorPalette::ColorToIndex(COLORREF color) const
{
    for (int i = 0; i < 16; ++i)
        if (m_aPalette[static_cast<size_t>(i)] == color)
            return i;
    return -1;
}

void CColorPalette::ComputeGeometry()
{
    // A cell size of 0 means not computed yet. The first successful call fixes the grid, so the
    // control must have its final size before SwatchRect is first used.
    if (m_nCell != 0)
        return;
    // The grid stays a frame's width inside the control, so that the frame of a swatch in the
    // outer rows and columns is drawn whole.
    const int w = width() - 2 * kFrameMargin, h = height() - 2 * kFrameMargin;
    m_nOffsetX = m_nOffsetY = kFrameMargin;
    // The shorter side sets the cell, and the longer one is centred: at 148 x 120, w is 140 and h
    // is 112, so the cell is 16 and m_nOffsetX is 4 + 14 = 18.
    if (h / 7 < w / 7) {
        m_nCell = h / 7;
        m_nOffsetX += (w - 7 * m_nCell) / 2;
    } else {
        m_nCell = w / 7;
        m_nOffsetY += (h - 7 * m_nCell) / 2;
    }
}

QRect CColorPalette::SwatchRect(int nIndex)
{
    ComputeGeometry();
    const int r = nIndex / 4, c = nIndex % 4;
    // The factor 2 leaves an empty cell between swatches. With cells of 16 and offsets of 4,
    // swatch 5 is in row 1, column 1, and starts at (36, 36).
    return QRect(m_nOffsetX + 2 * c * m_nCell, m_nOffsetY + 2 * r * m_nCell, m_nCell, m_nCell);
}

QRect CColorPalette::SelectionFrameRect(int nIndex)
{
    return SwatchRect(nIndex).adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin, kFrameMargin);
}

int CColorPalette::SelectColor(int nIndex, bool bNotify)
{
    // Leaves before the signal too, so choosing the same swatch again reports nothing.
    if (nIndex == m_nSelected)
        return m_nSelected;
    m_nSelected = nIndex >= 0 && nIndex < 16 ? nIndex : -1;
    update();  // the old swatch loses its frame, the new one gets it
    if (bNotify)
        emit colorPicked(nIndex, nIndex >= 0 && nIndex < 16 ? m_aPalette[static_cast<size_t>(nIndex)] : 0);
    return m_nSelected;
}

void CColorPalette::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Button));
    for (int i = 0; i < 16; ++i) {
        const QRect sq = SwatchRect(i);
        // The frame is filled first because it covers the swatch's area as well; the colour square
        // painted afterwards lies on top of it.
        if (i == m_nSelected) {
            const QRect outer = SelectionFrameRect(i);
            p.fillRect(outer, pal.color(QPalette::Midlight));
            p.setPen(pal.color(QPalette::Dark));
            p.drawLine(outer.topLeft(), outer.topRight());
            p.drawLine(outer.topLeft(), outer.bottomLeft());
            p.setPen(pal.color(QPalette::Light));
            p.drawLine(outer.bottomLeft(), outer.bottomRight());
            p.drawLine(outer.topRight(), outer.bottomRight());
        }
        p.setPen(pal.color(QPalette::Dark));
        p.setBrush(Qt::NoBrush);
        p.drawRect(sq.adjusted(-1, -1, 0, 0));  // one pixel just outside the square
        p.fillRect(sq, ToQColor(m_aPalette[static_cast<size_t>(i)]));
    }
}

void CColorPalette::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    const QPoint pt = pEvent->position().toPoint();
    for (int i = 0; i < 16; ++i) {
        // A click up to two pixels outside a swatch still counts. The selected swatch is skipped,
        // so clicking it sends no signal.
        if (SwatchRect(i).adjusted(-2, -2, 2, 2).contains(pt) && i != m_nSelected) {
            SelectColor(i, true);
            return;
        }
    }
}
