// CPageLayoutPreview: the margins page's schematic page. A white page inset 5 pixels in the
// control, six grey guides for the header, top, left, right, bottom and footer lengths (the one
// being edited black with arrowheads), and a small diagram picture placed by the centring and
// alignment flags. The guides stand at fixed distances; they do not follow the lengths.
#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

class CPageLayoutPreview : public QWidget
{
    Q_OBJECT
public:
    explicit CPageLayoutPreview(QWidget* pParent = nullptr);

    // 0 none, 1 top margin, 2 bottom margin, 3 left margin, 4 right margin, 5 header, 6 footer.
    void SetHighlight(int nHighlight);
    int GetHighlight() const { return m_nHighlight; }
    // The layout alignment flags (low 4 bits: 1 centre horizontally, 2 right, 4 centre vertically, 8 bottom).
    void SetAlignment(int nFlags);
    int GetAlignment() const { return m_nAlignment; }

    // Where the diagram picture of size (w, h) stands on the page rectangle for the flags.
    static QPoint BitmapPosition(const QRect& rcPage, int w, int h, int nFlags);
    // The page rectangle P for a client rectangle (inset by 5 on every side).
    static QRect PageRect(const QRect& rcClient);

    int m_nHighlight = 0;
    QImage m_bmpDiagram;
    int m_nAlignment = 0;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};

// Draws the image with its top-left corner at (x, y), leaving pixels of the transparent colour unpainted.
class QPainter;
void DrawTransparentBitmap(QPainter& painter, const QImage& bitmap, int x, int y, QRgb transparent);
