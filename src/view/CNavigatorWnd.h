// CNavigatorWnd: the small tool window of the main window that shows one view's whole
// diagram scaled to fit, with a red frame on the part the view shows. Dragging the frame scrolls the
// view there (on release, or while it moves when the view asks for that). It draws nothing of
// its own but the frame: the view paints the diagram in its navigator drawing mode.
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/GdiTypes.h"

class CAdvancedView;
class CDC;

class CNavigatorWnd : public QWidget
{
    Q_OBJECT
public:
    explicit CNavigatorWnd(CAdvancedView* pView);
    ~CNavigatorWnd() override;

    // Makes the window at (left, top) with the given client size; false when it could not be made.
    bool Create(int left, int top, int right, int bottom);
    // Centred on the main window's screen, a step aside from another view's navigator there.
    void CenterOnScreen();
    // A new visible area of the view (logical units), kept inside the diagram.
    void SetViewRect(const CRect& rc);
    const CRect& GetViewRect() const { return m_rcView; }
    CRect GetClientRect() const { return CRect(0, 0, width(), height()); }
    // The diagram changed: the cached picture is drawn again at the next paint.
    void InvalidatePicture();
    bool IsDragging() const { return m_bDragging; }

    // Between the navigator's pixels and the view's logical units, through the view's navigator mapping.
    CPoint ToLogical(CPoint pt) const;
    CRect ToDevice(CRect rc) const;

    CAdvancedView* m_pView;
    CRect m_rcView;
    CPoint m_ptLast;
    bool m_bDragging = false;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    CRect DiagramArea() const;
    CPoint Confine(QPoint pt) const;
    void ScrollViewToRect();

    QImage m_picture;
    bool m_bPictureValid = false;
    CRect m_rcConfine;  // where the pointer may go during a drag (navigator pixels)
};
