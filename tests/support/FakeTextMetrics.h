// Text metrics that depend only on the font's pixel height h (at least 1): every character h / 2
// wide (at least 1), a line nLinePercent of h high with the ascent h and the rest below it.
// Tests and benchmarks install it so that cell widths, row heights and pictures are the same on
// every machine.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/CTextMetricsSource.h"

class FakeTextMetrics : public CTextMetricsSource
{
public:
    explicit FakeTextMetrics(int nLinePercent = 115) : m_nLinePercent(nLinePercent) {}

    TEXTMETRIC GetTextMetrics(const LOGFONT& lf) override
    {
        const int h = Height(lf);
        TEXTMETRIC tm;
        tm.tmHeight = h * m_nLinePercent / 100;
        tm.tmAscent = h;
        tm.tmDescent = tm.tmHeight - h;
        tm.tmInternalLeading = tm.tmHeight - h;
        tm.tmAveCharWidth = std::max(1, h / 2);
        tm.tmMaxCharWidth = h;
        return tm;
    }
    CSize GetTextExtent(const LOGFONT& lf, std::string_view text) override
    {
        const int h = Height(lf);
        return CSize(static_cast<int32_t>(text.size()) * std::max(1, h / 2), h * m_nLinePercent / 100);
    }

private:
    static int Height(const LOGFONT& lf) { return std::max(1, std::abs(lf.lfHeight)); }

    int m_nLinePercent;
};
