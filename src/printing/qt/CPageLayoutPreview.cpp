/*
 * Paints a small page with its guide lines and places a sample picture on it. The setters store
 * the highlighted guide and the alignment flags and ask for a repaint only when the value changes.
 * paintEvent derives everything else afresh: PageRect gives the page, the guides hang on its
 * edges, and BitmapPosition puts the picture made in the constructor on top.
 */
#include "printing/qt/CPageLayoutPreview.h"

#include <QPainter>
#include <QPolygon>

namespace {

// A small stratigraphic diagram on white: three boxes joined by lines.
QImage MakeDiagramPicture()
{
    QImage image(38, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    // The lines come first so that the filled boxes cover their ends. The white ground is the
    // colour paintEvent later passes as transparent.
    p.drawLine(18, 7, 9, 21);
    p.drawLine(20, 7, 29, 21);
    p.setBrush(QColor(255, 255, 192));
    p.drawRect(13, 1, 12, 6);
    p.drawRect(3, 21, 12, 6);
    p.drawRect(23, 21, 12, 6);
    return image;
}

}  // namespace

CPageLayoutPreview::CPageLayoutPreview(QWidget* pParent) : QWidget(pParent), m_bmpDiagram(MakeDiagramPicture()) {}

void CPageLayoutPreview::SetHighlight(int nHighlight)
{
    if (m_nHighlight == nHighlight)
        return;
    m_nHighlight = nHighlight;
    update();
}

void CPageLayoutPreview::SetAlignment(int nFlags)
{
    // Masked before the comparison, so a change in higher bits alone causes no repaint: 0x15 is
    // kept as 5.
    nFlags &= 0xF;
    if (m_nAlignment == nFlags)
        return;
    m_nAlignment = nFlags;
    update();
}

// A client 100 pixels wide gives a page with left 5 and width 90, so its exclusive right edge is
// 95.
QRect CPageLayoutPreview::PageRect(const QRect& rcClient)
{
    // Right and bottom are exclusive, as the platform's rectangles.
    return QRect(QPoint(rcClient.left() + 5, rcClient.top() + 5), QPoint(rcClient.right() - 5, rcClient.bottom() - 5));
}

QPoint CPageLayoutPreview::BitmapPosition(const QRect& P, int w, int h, int nFlags)
{
    // P's right and bottom are the exclusive edges (QRect's right() + 1).
    const int left = P.left(), top = P.top(), right = P.left() + P.width(), bottom = P.top() + P.height();
    // Left and top are the defaults, 10 and 15 pixels inside the page. Bit 1 wins over 2, and 4
    // over 8. For a page from 5 to 95 and a picture 38 wide, centring gives 15 + (95 - 38 - 5 -
    // 20) / 2 = 31, and right alignment gives 95 - 38 - 10 = 47.
    int x = left + 10;
    int y = top + 15;
    if (nFlags & 1)
        x += (right - w - left - 20) / 2;
    else if (nFlags & 2)
        x = right - w - 10;
    if (nFlags & 4)
        y += (bottom - h - top - 30) / 2;
    else if (nFlags & 8)
        y = bottom - h - 15;
    return QPoint(x, y);
}

void DrawTransparentBitmap(QPainter& painter, const QImage& bitmap, int x, int y, QRgb transparent)
{
    QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
    // Alpha is forced to opaque on both sides, so only red, green and blue decide the match. The
    // pixels are changed in a copy; the caller's bitmap keeps its colours.
    const QRgb key = transparent | 0xFF000000u;
    for (int row = 0; row < image.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int col = 0; col < image.width(); ++col)
            if ((line[col] | 0xFF000000u) == key)
                line[col] = 0;
    }
    painter.drawImage(x, y, image);
}

void CPageLayoutPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect client = rect();
    p.fillRect(client, palette().color(QPalette::Button));
    const QRect P = PageRect(client);
    const int L = P.left(), T = P.top(), R = P.left() + P.width(), B = P.top() + P.height();
    p.fillRect(P, Qt::white);

    struct Guide
    {
        int n;
        QPoint a, b;
        bool horizontal;
    };
    const Guide guides[] = {
        {5, {L - 1, T + 5}, {R + 1, T + 5}, true},     // header
        {1, {L - 1, T + 10}, {R + 1, T + 10}, true},   // top margin
        {3, {L + 5, T - 1}, {L + 5, B + 1}, false},    // left margin
        {4, {R - 5, T - 1}, {R - 5, B + 1}, false},    // right margin
        {2, {L - 1, B - 10}, {R + 1, B - 10}, true},   // bottom margin
        {6, {L - 1, B - 5}, {R + 1, B - 5}, true},     // footer
    };
    for (const Guide& g : guides) {
        const bool lit = g.n == m_nHighlight;
        p.setPen(QPen(lit ? QColor(Qt::black) : QColor(192, 192, 192), 0));
        p.drawLine(g.a, g.b);
        if (!lit)
            continue;
        // An arrowhead at each end pointing into the page: the tip at the end, the base 3 further out.
        p.setBrush(Qt::black);
        for (int end = 0; end < 2; ++end) {
            const QPoint tip = end ? g.b : g.a;
            // The inset of 5 leaves just enough room: in a control 100 wide the right tip is at 96
            // and its base at 99, the last column.
            const int out = end ? 3 : -3;
            QPolygon tri;
            if (g.horizontal)
                tri << tip << QPoint(tip.x() + out, tip.y() - 2) << QPoint(tip.x() + out, tip.y() + 2);
            else
                tri << tip << QPoint(tip.x() - 2, tip.y() + out) << QPoint(tip.x() + 2, tip.y() + out);
            p.drawPolygon(tri);
        }
        p.setBrush(Qt::NoBrush);
    }
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    // drawRect paints one pixel beyond the given size, hence the - 1. The two lines after it add a
    // shadow just outside, at R and B.
    p.drawRect(QRect(L, T, R - L - 1, B - T - 1));
    p.drawLine(L + 1, B, R, B);
    p.drawLine(R, B, R, T + 1);
    const QPoint at = BitmapPosition(P, m_bmpDiagram.width(), m_bmpDiagram.height(), m_nAlignment);
    DrawTransparentBitmap(p, m_bmpDiagram, at.x(), at.y(), qRgb(255, 255, 255));
}
