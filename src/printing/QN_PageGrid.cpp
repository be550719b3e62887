/*
 * Works out how many pages a diagram printed at full size needs, and how far to shift it so that
 * its used part sits centred on them. QN_CenterOffset relies on the grid from QN_ComputePageGrid,
 * so both need the same rectangle and page area. Sums run in 64 bits and are narrowed last.
 */
#include "printing/QN_PageGrid.h"

#include <algorithm>
#include <cstdlib>

uint32_t QN_PageGrid::PageCount() const
{
    int64_t count = int64_t(std::max(columns, 0)) * int64_t(std::max(rows, 0));
    return static_cast<uint32_t>(std::min<int64_t>(count, 0xFFFF));
}

QN_PageGrid QN_ComputePageGrid(const CRect& R, int32_t W, int32_t H, CSize px)
{
    // Margins may leave no room at all; a page then holds one pixel, so the count stays finite.
    const int32_t pxX = std::max<int32_t>(std::abs(px.cx), 1), pxY = std::max<int32_t>(std::abs(px.cy), 1);
    W = std::max(W, pxX);
    H = std::max(H, pxY);
    const int64_t right = std::abs(int64_t(R.right)), depth = std::abs(int64_t(R.top));
    QN_PageGrid grid;
    // With W 1000 and pxX 10, a right edge at 2500 gives 3 columns, 2005 gives 2 and 0 gives none.
    int64_t columns = right / W + (right % W >= pxX ? 1 : 0);
    int64_t rows = depth / H + (depth % H >= pxY ? 1 : 0);
    grid.columns = static_cast<int32_t>(std::min<int64_t>(columns, INT32_MAX));
    grid.rows = static_cast<int32_t>(std::min<int64_t>(rows, INT32_MAX));
    return grid;
}

CPoint QN_CenterOffset(const CRect& R, int32_t W, int32_t H, const QN_PageGrid& grid)
{
    CPoint shift;
    // W 1000, 3 columns, R from 100 to 2500: (3000 - 2400) / 2 - 100 = 200, so 300 stay free on
    // both sides.
    if (R.right != R.left)
        shift.x = static_cast<int32_t>((int64_t(std::abs(W)) * grid.columns - (int64_t(R.right) - R.left)) / 2 -
                                       std::abs(int64_t(R.left)));
    if (R.bottom != R.top)
        shift.y = static_cast<int32_t>((int64_t(std::abs(H)) * grid.rows - (int64_t(R.bottom) - R.top)) / 2 -
                                       std::abs(int64_t(R.bottom)));
    return shift;
}
