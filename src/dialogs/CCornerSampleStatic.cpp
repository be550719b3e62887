/*
 * Shows one rounded corner and lets the user set its two roundness values by dragging a handle.
 * HandleCentre turns the values into a point and RoundnessAt turns a point back into values, so
 * painting, hit tests and dragging share one geometry. A left press on the handle starts a drag,
 * moves inside the inner area update the values and repaint, and the release ends it. Only the
 * release emits roundnessChanged; SetRoundness does not, so a dialog can call it without getting a
 * signal back.
 */
#include "dialogs/CCornerSampleStatic.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

int Clamp100(int value) { return std::clamp(value, 0, 100); }

// The inset has to stay larger than the handle's half size: at roundness 0 the handle reaches 3
// pixels beyond the inner area, still within the 5 pixel border.
constexpr int kInset = 5;
constexpr int kHandleHalf = 3;

}  // namespace

CCornerSampleStatic::CCornerSampleStatic(QWidget* pParent) : QWidget(pParent)
{
    // Moves have to arrive with no button down too, for the cursor to change over the handle.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
}

void CCornerSampleStatic::SetRoundness(int nRoundX, int nRoundY)
{
    m_nRoundX = Clamp100(nRoundX);
    m_nRoundY = Clamp100(nRoundY);
    update();
}

CRect CCornerSampleStatic::InnerRect(int nClientWidth, int nClientHeight)
{
    return CRect(kInset, kInset, nClientWidth - kInset, nClientHeight - kInset);
}

// In a 60 x 60 control the inner area runs from 5 to 55, so W = H = 50. Values 20 and 40 give the
// centre (55 - 10, 5 + 20) = (45, 25). Roundness 0, 0 is the upper right corner.
CPoint CCornerSampleStatic::HandleCentre(const CRect& inner, int nRoundX, int nRoundY)
{
    return CPoint(inner.right - MulDiv(inner.Width(), nRoundX, 100), inner.top + MulDiv(inner.Height(), nRoundY, 100));
}

CRect CCornerSampleStatic::HandleRect(const CRect& inner, int nRoundX, int nRoundY)
{
    CPoint c = HandleCentre(inner, nRoundX, nRoundY);
    return CRect(c.x - kHandleHalf, c.y - kHandleHalf, c.x + kHandleHalf, c.y + kHandleHalf);
}

bool CCornerSampleStatic::PtInRect(const CRect& rect, CPoint pt)
{
    return pt.x >= rect.left && pt.y >= rect.top && pt.x < rect.right && pt.y < rect.bottom;
}

// The inverse of HandleCentre: in that 60 x 60 control the point (45, 25) gives 10 * 100 / 50 = 20
// and 20 * 100 / 50 = 40.
std::pair<int, int> CCornerSampleStatic::RoundnessAt(const CRect& inner, CPoint pt)
{
    // A zero-sized area divides by 0: MulDiv answers -1 there, which clamps to 0.
    return {Clamp100(MulDiv(inner.right - pt.x, 100, inner.Width())),
            Clamp100(MulDiv(pt.y - inner.top, 100, inner.Height()))};
}

void CCornerSampleStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect(), palette().color(QPalette::Button));

    const CRect inner = GetInnerRect();
    const int w = inner.Width();
    const int h = inner.Height();
    if (w > 0 && h > 0) {
        painter.save();
        painter.setClipRect(QRect(inner.left, inner.top, w, h));
        QPen pen(Qt::black);
        pen.setWidth(0);
        painter.setPen(pen);
        painter.setBrush(Qt::white);
        // The box reaches W to the left and H below the inner area, so that only its upper right
        // corner shows. The corner ellipse is m_nRoundX by m_nRoundY pixels (the values are used
        // as sizes directly); the box, as a rounded rectangle of the platform, leaves out its
        // right and bottom edges.
        const int left = inner.left - w;
        const int top = inner.top;
        const int right = inner.right;
        const int bottom = inner.bottom + h;
        painter.drawRoundedRect(QRect(left, top, right - left - 1, bottom - top - 1), m_nRoundX / 2.0, m_nRoundY / 2.0,
                                Qt::AbsoluteSize);
        // Lifts the clip, which would cut off the part of the handle outside the inner area.
        painter.restore();
    }
    const CRect handle = HandleRect(inner, m_nRoundX, m_nRoundY);
    painter.fillRect(QRect(handle.left, handle.top, handle.Width(), handle.Height()), QColor(0, 0, 255));
}

void CCornerSampleStatic::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(pEvent);
        return;
    }
    const CPoint pt(pEvent->position().toPoint().x(), pEvent->position().toPoint().y());
    if (!m_bDragging && PtInRect(HandleRect(GetInnerRect(), m_nRoundX, m_nRoundY), pt))
        m_bDragging = true;  // the widget holds the mouse while the button is down
}

void CCornerSampleStatic::mouseMoveEvent(QMouseEvent* pEvent)
{
    const CPoint pt(pEvent->position().toPoint().x(), pEvent->position().toPoint().y());
    const CRect inner = GetInnerRect();
    // Outside the inner area the values keep their last state, but the drag goes on and resumes
    // when the mouse comes back.
    if (!PtInRect(inner, pt)) {
        QWidget::mouseMoveEvent(pEvent);
        return;
    }
    if (m_bDragging) {
        auto [x, y] = RoundnessAt(inner, pt);
        m_nRoundX = x;
        m_nRoundY = y;
        update();
        return;
    }
    SetCurrentCursor(PtInRect(HandleRect(inner, m_nRoundX, m_nRoundY), pt) ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void CCornerSampleStatic::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton || !m_bDragging) {
        QWidget::mouseReleaseEvent(pEvent);
        return;
    }
    // Cleared before the signal, so that a receiver already sees IsDragging() as false.
    m_bDragging = false;
    SetCurrentCursor(Qt::ArrowCursor);
    emit roundnessChanged(m_nRoundX, m_nRoundY);
}

void CCornerSampleStatic::SetCurrentCursor(Qt::CursorShape shape)
{
    // The shortcut needs m_currentCursor to match the real cursor; the constructor sets the same
    // arrow that the field starts with.
    if (shape == m_currentCursor)
        return;
    m_currentCursor = shape;
    setCursor(shape);
}
