// Printing and print preview of the diagram view: the diagram at full size (0.001 inch per
// logical unit), tiled row by row over as many pages as it needs inside the page margins, with
// the page setup's header and footer on every page.
#include <algorithm>
#include <cstdlib>

#include "platform/CDC.h"
#include "model/CQuarnelDoc.h"
#include "printing/CPrintInfo.h"
#include "model/CPrintPageInfo.h"
#include "printing/QN_PageGrid.h"
#include "view/CQuarnelView.h"

namespace {

// The page inside the margins (W x H), and one device pixel, in MM_HIENGLISH units of the context.
struct PageArea
{
    int32_t W = 0;
    int32_t H = 0;
    CSize px;
};

PageArea MeasurePage(CDC* pDC, const CPrintPageInfo& setup, CSize pageDevice)
{
    const int oldMode = pDC->SetMapMode(MM_HIENGLISH);
    CSize page = pageDevice;
    pDC->DPtoLP(&page);
    int top, left, bottom, right;
    setup.GetMargins(pDC, top, left, bottom, right);
    CSize px(1, 1);
    pDC->DPtoLP(&px);
    if (oldMode)
        pDC->SetMapMode(oldMode);
    PageArea area;
    area.W = std::abs(page.cx) - (left + right);
    area.H = std::abs(page.cy) - (top + bottom);
    area.px = px;
    return area;
}

}  // namespace

void CQuarnelView::PreparePrinterDC(CDC* pDC)
{
    pDC->SetMapMode(MM_HIENGLISH);
    pDC->SetViewportOrg(0, 0);
    pDC->SetWindowOrg(0, 0);
}

bool CQuarnelView::OnPreparePrinting(CPrintInfo* pInfo, CDC* pMeasureDC)
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    if (!doc || !pInfo || !pMeasureDC)
        return false;
    const CSize device(pMeasureDC->GetDeviceCaps(HORZRES), pMeasureDC->GetDeviceCaps(VERTRES));
    const PageArea area = MeasurePage(pMeasureDC, doc->m_PageInfo, device);
    const QN_PageGrid grid = QN_ComputePageGrid(GetDiagramRect(), area.W, area.H, area.px);
    // The framework asks for at least page 1: an empty diagram prints its header and footer.
    pInfo->SetMaxPage(std::max<uint32_t>(grid.PageCount(), 1));
    // Margins that leave no printable width or height have no tiling: such a job is refused
    // rather than printed one pixel per page.
    return area.W > 0 && area.H > 0;
}

void CQuarnelView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    m_bOutput = true;
    if (!doc || !pDC || !pInfo)
        return;
    doc->m_PageInfo.BeginPrinting(pDC, pInfo, doc);
    const CSize device(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    const PageArea area = MeasurePage(pDC, doc->m_PageInfo, device);
    m_sizePrintable = CSize(area.W, area.H);
    const CRect R = GetDiagramRect();
    const QN_PageGrid grid = QN_ComputePageGrid(R, area.W, area.H, area.px);
    pInfo->SetMaxPage(std::max<uint32_t>(grid.PageCount(), 1));
    m_ptCenterOffset = QN_CenterOffset(R, area.W, area.H, grid);
}

void CQuarnelView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CQuarnelDoc* doc = GetQuarnelDoc();
    if (!doc || !pDC || !pInfo)
        return;
    CPrintPageInfo* setup = pInfo->m_lpUserData ? static_cast<CPrintPageInfo*>(pInfo->m_lpUserData) : &doc->m_PageInfo;
    setup->PrintHeaderFooter(pDC, pInfo);

    CSize px(1, 1);
    pDC->DPtoLP(&px);
    const int32_t W = std::max<int32_t>(m_sizePrintable.cx, std::max<int32_t>(std::abs(px.cx), 1));
    const int32_t H = std::max<int32_t>(m_sizePrintable.cy, std::max<int32_t>(std::abs(px.cy), 1));
    const QN_PageGrid grid = QN_ComputePageGrid(GetDiagramRect(), W, H, px);
    // An empty diagram still has its one page.
    const uint32_t columns = static_cast<uint32_t>(std::max(grid.columns, 1));
    const uint32_t page = pInfo->m_nCurPage - 1;
    const int32_t column = static_cast<int32_t>(page % columns), row = static_cast<int32_t>(page / columns);

    int top, left, bottom, right;
    setup->GetMargins(pDC, top, left, bottom, right);
    const int32_t flags = setup->m_nLayoutAlign;
    int32_t x0 = W * column - left, y0 = top - H * row;
    CRect tile(W * column, -H * row, W * (column + 1), -H * (row + 1));
    if (flags & CPrintPageInfo::LayoutCenterHorz) {
        x0 -= m_ptCenterOffset.x;
        tile.left -= m_ptCenterOffset.x;
        tile.right -= m_ptCenterOffset.x;
    }
    if (flags & CPrintPageInfo::LayoutCenterVert) {
        y0 += m_ptCenterOffset.y;
        tile.top += m_ptCenterOffset.y;
        tile.bottom += m_ptCenterOffset.y;
    }
    pDC->SetWindowOrg(x0, y0);

    const CRect previous = pInfo->m_rectDraw;
    CRect clip = tile;
    clip.NormalizeRect();
    pDC->IntersectClipRect(clip);
    pInfo->m_rectDraw = tile;
    OnDraw(pDC);
    pInfo->m_rectDraw = previous;
}

void CQuarnelView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (CQuarnelDoc* doc = GetQuarnelDoc())
        doc->m_PageInfo.EndPrinting(pDC, pInfo);
    m_bOutput = false;
}
