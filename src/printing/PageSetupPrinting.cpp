// The print-job parts of the page setup: margins against a printer context, the printer fonts
// and the header and footer of each printed page. They draw through CDC only.
#include <algorithm>
#include <cstdlib>

#include "platform/CDC.h"
#include "printing/CPrintInfo.h"
#include "model/CPrintPageInfo.h"

namespace {

// What the device cannot print on each side, in device pixels (0 for a display).
struct Borders
{
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The right and bottom borders are what remains of the sheet: 5100 pixels wide with 4900 printable
// and an offset of 100 leaves 100 on the right. A context without a physical page size gets zero
// borders.
Borders UnprintableBorders(const CDC* pDC)
{
    Borders b;
    const int physW = pDC->GetDeviceCaps(PHYSICALWIDTH), physH = pDC->GetDeviceCaps(PHYSICALHEIGHT);
    if (physW <= 0 || physH <= 0)
        return b;
    b.left = pDC->GetDeviceCaps(PHYSICALOFFSETX);
    b.top = pDC->GetDeviceCaps(PHYSICALOFFSETY);
    b.right = physW - pDC->GetDeviceCaps(HORZRES) - b.left;
    b.bottom = physH - pDC->GetDeviceCaps(VERTRES) - b.top;
    return b;
}

// Device units per 1000 logical units of the context's current mapping, per axis.
CSize DeviceScale(const CDC* pDC)
{
    // Only differences of the converted corners are used, so the mapping's origins cancel out. The
    // 1000-unit probe keeps fractions of a pixel per unit that a single unit would round away.
    CRect r(0, 0, 1000, 1000);
    pDC->LPtoDP(&r);
    // A y-up mapping gives a negative height, hence the absolute values.
    return CSize(std::abs(r.right - r.left), std::abs(r.bottom - r.top));
}

// Twips less the border, in device pixels, then in logical units.
int ToLogical(uint32_t twips, int32_t dpi, int32_t border, int32_t scale)
{
    // If MeasureTwips yields 1440, 600 dpi makes 600 pixels; a border of 100 leaves 500, which at
    // a scale of 500 pixels per 1000 units becomes 1000 logical units.
    int32_t device = std::abs(MulDiv(static_cast<int32_t>(MeasureTwips(twips)), dpi, 1440)) - border;
    // A margin narrower than the unprintable border becomes 0, not a negative distance.
    device = std::max(device, 0);
    return scale > 0 ? MulDiv(device, 1000, scale) : 0;
}

}  // namespace

// The results are distances from the printable area's edges in the context's current mapping, so
// they must be fetched again after the mapping changes.
void CPrintPageInfo::GetMargins(CDC* pDC, int& nTop, int& nLeft, int& nBottom, int& nRight) const
{
    if (!pDC) {
        GetMargins(nTop, nLeft, nBottom, nRight);
        return;
    }
    const CSize scale = DeviceScale(pDC);
    const Borders b = UnprintableBorders(pDC);
    const int dpiX = pDC->GetDeviceCaps(LOGPIXELSX), dpiY = pDC->GetDeviceCaps(LOGPIXELSY);
    nTop = ToLogical(m_dwTopMargin, dpiY, b.top, scale.cy);
    nLeft = ToLogical(m_dwLeftMargin, dpiX, b.left, scale.cx);
    nBottom = ToLogical(m_dwBottomMargin, dpiY, b.bottom, scale.cy);
    nRight = ToLogical(m_dwRightMargin, dpiX, b.right, scale.cx);
}

void CPrintPageInfo::GetIndents(CDC* pDC, int& nHeader, int& nFooter) const
{
    if (!pDC) {
        GetIndents(nHeader, nFooter);
        return;
    }
    const CSize scale = DeviceScale(pDC);
    const Borders b = UnprintableBorders(pDC);
    const int dpiY = pDC->GetDeviceCaps(LOGPIXELSY);
    nHeader = ToLogical(m_dwHeaderIndent, dpiY, b.top, scale.cy);
    nFooter = ToLogical(m_dwFooterIndent, dpiY, b.bottom, scale.cy);
}

void CPrintPageInfo::BeginPrinting(CDC* pDC, CPrintInfo* pInfo, const CDocument* pDoc)
{
    // Stays set until EndPrinting clears it, so this object has to outlive the job.
    if (pInfo)
        pInfo->m_lpUserData = this;
    const int dpiY = pDC ? pDC->GetDeviceCaps(LOGPIXELSY) : 96;
    for (auto [stored, font] : {std::pair{&m_lfHeader, &m_hHeaderFont}, std::pair{&m_lfFooter, &m_hFooterFont}}) {
        LOGFONT lf = *stored;
        // Stored points become a negative height, meaning character height, in device pixels: 10
        // points at 600 dpi gives -83. Such a height is right only under the text mapping that
        // PrintHeaderFooter sets; 0 keeps the default size.
        lf.lfHeight = lf.lfHeight == 0 ? 0 : -MulDiv(std::abs(lf.lfHeight), dpiY, 72);
        font->CreateFontIndirect(&lf);
    }
    SetFieldValues(pDoc, pInfo ? static_cast<int>(pInfo->m_nCurPage) : 0,
                   pInfo ? static_cast<int>(pInfo->GetMaxPage()) : 0);
}

void CPrintPageInfo::PrintHeaderFooter(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC)
        return;
    // Makes the indexed write below valid even when the list has not been filled yet.
    if (m_aFieldValues.size() < FieldCount)
        m_aFieldValues.resize(FieldCount);
    if (pInfo)
        m_aFieldValues[FieldPage] = std::to_string(pInfo->m_nCurPage);

    CRect page(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    if (pInfo) {
        page = pInfo->m_rectDraw;
        // The drawing area is in the caller's logical units, so it has to be converted before the
        // mapping is replaced below.
        pDC->LPtoDP(&page);
        page.NormalizeRect();
    }

    // The bands are placed in device pixels: the text mapping with both origins at the page's
    // corner, put back afterwards.
    const int oldMode = pDC->GetMapMode();
    const CSize oldWinExt = pDC->GetWindowExt(), oldVpExt = pDC->GetViewportExt();
    const CPoint oldWinOrg = pDC->GetWindowOrg(), oldVpOrg = pDC->GetViewportOrg();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    int top, left, bottom, right, header, footer;
    // Called after the switch to the text mapping, so the distances come back in pixels like page.
    GetMargins(pDC, top, left, bottom, right);
    GetIndents(pDC, header, footer);

    CRect band(page.left + left, page.top + header, page.right - right, page.top + top);
    // A header indent larger than the top margin turns the band upside down; normalizing still
    // gives it a positive height. With a top margin of 300 and an indent of 150 the band runs from
    // 150 to 300 below the page top; equal values leave no band and nothing is drawn.
    band.NormalizeRect();
    if (band.Height() > 0)
        DrawHeader(pDC, pInfo, band);
    band = CRect(page.left + left, page.bottom - bottom, page.right - right, page.bottom - footer);
    band.NormalizeRect();
    if (band.Height() > 0)
        DrawFooter(pDC, pInfo, band);

    pDC->SetMapMode(oldMode);
    if (oldMode == MM_ANISOTROPIC) {
        pDC->SetWindowExt(oldWinExt);
        pDC->SetViewportExt(oldVpExt);
    }
    pDC->SetWindowOrg(oldWinOrg);
    pDC->SetViewportOrg(oldVpOrg);
}

namespace {

void DrawBand(CDC* pDC, const std::string& text, const CFont& font, const CRect& rcBand, unsigned nFormat)
{
    CFont* old = nullptr;
    // The font arrives as const, so a local copy is selected, and the previous font goes back
    // before that copy goes out of scope. A font that was not created leaves the context's current
    // one in use.
    CFont local = font;
    if (font.IsCreated())
        old = pDC->SelectObject(&local);
    CRect r = rcBand;
    r.left += 2;
    r.right -= 2;
    // DT_NOCLIP lets text taller than the band run past it instead of being cut.
    pDC->DrawText(text, &r, nFormat | DT_SINGLELINE | DT_NOCLIP);
    if (old)
        pDC->SelectObject(old);
}

unsigned AlignFormat(int32_t nAlign)
{
    switch (CPrintPageInfo::EffectiveAlignment(nAlign)) {
    case CPrintPageInfo::AlignCenter: return DT_CENTER;
    case CPrintPageInfo::AlignRight: return DT_RIGHT;
    default: return DT_LEFT;
    }
}

}  // namespace

void CPrintPageInfo::DrawHeader(CDC* pDC, CPrintInfo*, const CRect& rcBand)
{
    // Field codes are expanded at each call, so the text picks up the page number
    // PrintHeaderFooter has just stored. DT_TOP puts the header at the band's outer edge, as
    // DT_BOTTOM does for the footer.
    DrawBand(pDC, ExpandFieldCodes(m_strHeader), m_hHeaderFont, rcBand, DT_TOP | AlignFormat(m_nHeaderAlign));
}

void CPrintPageInfo::DrawFooter(CDC* pDC, CPrintInfo*, const CRect& rcBand)
{
    DrawBand(pDC, ExpandFieldCodes(m_strFooter), m_hFooterFont, rcBand, DT_BOTTOM | AlignFormat(m_nFooterAlign));
}

void CPrintPageInfo::EndPrinting(CDC*, CPrintInfo* pInfo)
{
    if (pInfo)
        pInfo->m_lpUserData = nullptr;
    // The fonts were sized for this job's resolution; BeginPrinting builds them again for the next
    // one.
    m_hHeaderFont.DeleteObject();
    m_hFooterFont.DeleteObject();
}
