// Where nodes may stand: one set of bounds for everything that places or widens nodes (the
// node placement, the editing operations, the text import, the level assignment) and for the
// diagram file's reader, so that every diagram the editor makes opens again.
//
// No node has a negative position or width, and no node ends beyond kQN_MaxNodeEnd. The nodes
// of a diagram file take at most kQN_MaxPackedWidth cells side by side (width + 1 each). The
// bounds lie far beyond any diagram the editor is used for; they keep every sum the layout and
// the extent make of positions and widths within 32 bits, the layout packing the strata of a
// level side by side from position 1.
#pragma once

#include <cstdint>

constexpr int64_t kQN_MaxNodeEnd = int64_t(1) << 29;      // position + width of any node
constexpr int64_t kQN_MaxPackedWidth = int64_t(1) << 29;  // the sum of (width + 1) over the nodes

// Whether a node of this position and width stands within the bounds.
constexpr bool QN_NodeWithinBounds(int64_t nPosition, int64_t nWidth)
{
    return nPosition >= 0 && nWidth >= 0 && nPosition + nWidth <= kQN_MaxNodeEnd;
}
