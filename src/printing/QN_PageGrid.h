// The tiling of a printed diagram: the diagram is printed at full size on a grid of pages that
// starts at the diagram's origin (position 0, top of level 0), each page holding W x H logical
// units inside its margins. A remainder of less than one device pixel adds no page.
#pragma once

#include <cstdint>

#include "platform/GdiTypes.h"

struct QN_PageGrid
{
    int32_t columns = 0;
    int32_t rows = 0;
    // rows x columns, at most 65535 (the job's page numbers are 16 bits).
    uint32_t PageCount() const;
};

// The grid for the diagram rectangle R (y up: R.top <= R.bottom <= 0), the page area W x H and
// one device pixel px in logical units. W and H below one pixel count as one pixel.
QN_PageGrid QN_ComputePageGrid(const CRect& R, int32_t W, int32_t H, CSize px);
// The shifts that centre the used part of the diagram on the grid (0 for an empty extent).
CPoint QN_CenterOffset(const CRect& R, int32_t W, int32_t H, const QN_PageGrid& grid);
