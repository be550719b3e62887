/*
 * Multiplies font metrics by the counts: 20 characters averaging 7 pixels give a width of 140.
 */
#include "framework/QN_TextSize.h"

#include <QFontMetrics>
#include <QWidget>

QSize QN_TextSize(const QWidget* pWidget, int nChars, int nLines)
{
    const QFontMetrics fm = pWidget->fontMetrics();
    return QSize(fm.averageCharWidth() * nChars, fm.lineSpacing() * nLines);
}
