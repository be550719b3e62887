// Text measurements from Qt's font metrics: the source the program installs for every device
// context, and the conversions between the program's LOGFONT and Qt's QFont.
#pragma once

#include <QFont>

#include "platform/CTextMetricsSource.h"

class QPaintDevice;

class CQtTextMetrics : public CTextMetricsSource
{
public:
    // Measures for the device (its resolution); none: the screen.
    explicit CQtTextMetrics(QPaintDevice* pDevice = nullptr) : m_pDevice(pDevice) {}
    TEXTMETRIC GetTextMetrics(const LOGFONT& deviceFont) override;
    CSize GetTextExtent(const LOGFONT& deviceFont, std::string_view text) override;

private:
    QPaintDevice* m_pDevice;
};

// The font of a LOGFONT whose height is in device pixels: negative the character height,
// positive the cell height, 0 the application's default size. Face, weight (0 counts as
// normal), italic, underline and strike-out are taken over.
QFont QN_FontFromLogFont(const LOGFONT& deviceFont, QPaintDevice* pDevice = nullptr);
// Face, weight, italic, underline and strike-out of the font into the LOGFONT; its height,
// width and the other fields stay as they are.
void QN_LogFontFromFont(const QFont& font, LOGFONT& lf);
