// CCornerSampleStatic: the small picture of one rounded box corner in the Stratum Info and
// Equal Strata Info dialogs. The user drags its blue handle to set the horizontal and the
// vertical corner roundness (0 to 100) at once; when the drag ends the control tells its
// dialog through roundnessChanged (the dialog keeps its track bars in step).
//
// Geometry, in pixels of the control: the inner area is the client rectangle shrunk by 5 on
// each side (its right and bottom edges lie outside it); the handle centre is
// (inner right - MulDiv(W, h, 100), inner top + MulDiv(H, v, 100)) and the handle a 6 x 6
// square from centre - 3 to centre + 3.
#pragma once

#include <QWidget>

#include "platform/GdiTypes.h"

class CCornerSampleStatic : public QWidget
{
    Q_OBJECT
public:
    explicit CCornerSampleStatic(QWidget* pParent = nullptr);

    // Stores both values clamped to 0..100 and repaints, even when nothing changed.
    void SetRoundness(int nRoundX, int nRoundY);

    // ----- geometry of a client rectangle of the given size -----
    static CRect InnerRect(int nClientWidth, int nClientHeight);
    static CPoint HandleCentre(const CRect& inner, int nRoundX, int nRoundY);
    static CRect HandleRect(const CRect& inner, int nRoundX, int nRoundY);
    // Half-open: left and top edges inside, right and bottom edges outside.
    static bool PtInRect(const CRect& rect, CPoint pt);
    // The two values that a handle at the point gives, each clamped to 0..100.
    static std::pair<int, int> RoundnessAt(const CRect& inner, CPoint pt);

    CRect GetInnerRect() const { return InnerRect(width(), height()); }
    bool IsDragging() const { return m_bDragging; }

    // Read directly by the owning dialog when it applies its changes.
    int m_nRoundX = 0;
    int m_nRoundY = 0;

signals:
    // A drag of the handle ended (the program's WM_ROUNDNESSCHANGED): the two values.
    void roundnessChanged(int nRoundX, int nRoundY);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    void SetCurrentCursor(Qt::CursorShape shape);

    Qt::CursorShape m_currentCursor = Qt::ArrowCursor;
    bool m_bDragging = false;
};
