/*
 * Turns log fonts into Qt fonts and back, and measures text with them. Both measuring methods
 * build their font through QN_FontFromLogFont, as CPainterDC does, so measured and drawn text
 * agree on size.
 */
#include "framework/CQtTextMetrics.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "framework/Cp1252.h"

QFont QN_FontFromLogFont(const LOGFONT& lf, QPaintDevice* pDevice)
{
    QFont font(QN_FromCp1252(LogFontFaceName(lf)));
    // Weight 0 leaves the choice open and becomes normal, 400; others are held to Qt's range of 1
    // to 1000.
    int weight = lf.lfWeight == 0 ? 400 : std::clamp<int>(lf.lfWeight, 1, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfHeight < 0) {
        font.setPixelSize(std::max(1, -lf.lfHeight));
    } else if (lf.lfHeight > 0) {
        // A cell height: find the character height whose line height matches it.
        font.setPixelSize(lf.lfHeight);
        int cell = QFontMetrics(font, pDevice).height();
        // Scales in proportion: if a height of 20 gives a cell of 25, the pixel size becomes 20 *
        // 20 / 25 = 16.
        if (cell > 0 && cell != lf.lfHeight)
            font.setPixelSize(std::max(1, int(std::lround(double(lf.lfHeight) * lf.lfHeight / cell))));
    } else {
        font.setPixelSize(std::max(1, QFontInfo(QFont()).pixelSize()));
    }
    return font;
}

void QN_LogFontFromFont(const QFont& font, LOGFONT& lf)
{
    // The height is not written, so lf keeps the one it came with.
    SetLogFontFaceName(lf, QN_ToCp1252(font.family()));
    lf.lfWeight = static_cast<int32_t>(font.weight());
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
}

TEXTMETRIC CQtTextMetrics::GetTextMetrics(const LOGFONT& deviceFont)
{
    QFont font = QN_FontFromLogFont(deviceFont, m_pDevice);
    QFontMetrics fm(font, m_pDevice);
    TEXTMETRIC tm;
    tm.tmAscent = fm.ascent();
    tm.tmDescent = fm.descent();
    tm.tmHeight = fm.ascent() + fm.descent();
    // The part of the cell above the character height: a cell of 19 at pixel size 16 gives 3.
    tm.tmInternalLeading = std::max(0, tm.tmHeight - font.pixelSize());
    tm.tmExternalLeading = std::max(0, fm.leading());
    tm.tmAveCharWidth = fm.averageCharWidth();
    tm.tmMaxCharWidth = fm.maxWidth();
    return tm;
}

CSize CQtTextMetrics::GetTextExtent(const LOGFONT& deviceFont, std::string_view text)
{
    QFontMetrics fm(QN_FontFromLogFont(deviceFont, m_pDevice), m_pDevice);
    return CSize(fm.horizontalAdvance(QN_FromCp1252(text)), fm.ascent() + fm.descent());
}
