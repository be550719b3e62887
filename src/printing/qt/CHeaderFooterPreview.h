// CHeaderFooterPreview: the header/footer page's sketch of the top (header) or bottom (footer)
// edge of a letter page, with the expanded text (its window text) in the band's font and
// alignment. The font is kept in screen pixels; GetLogFont and SetLogFont speak points.
#pragma once
#include <QFont>
#include <QWidget>

#include "platform/LOGFONT.h"

class CHeaderFooterPreview : public QWidget
{
    Q_OBJECT
public:
    explicit CHeaderFooterPreview(bool bHeader, QWidget* pParent = nullptr);

    // The font with lfHeight a negative number of points.
    void GetLogFont(LOGFONT* pLogFont) const;
    // lfHeight in points of either sign.
    void SetLogFont(const LOGFONT& lf);
    // The font in screen pixels (negative: character height).
    const LOGFONT& GetPixelFont() const { return m_lfPixels; }

    // The scale of the sketch for a font height in pixels: a letter page times s spans the
    // control; s = h / 28 below 32 pixels, else 1 (and 1 for a font without a height).
    static double ScaleFor(int nPixelHeight);
    static int ScreenDpiX();
    static int ScreenDpiY();

    int m_nAlignment = 0;  // 0 left, 1 centred, 2 right
    bool m_bHeader;
    int m_nPageWidth;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    LOGFONT m_lfPixels{};
};

// MulDiv: a * b / c rounded half away from zero, as the platform's.
int QN_MulDiv(int a, int b, int c);
