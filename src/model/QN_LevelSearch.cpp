/*
 * Finds the last node at or left of a position with two binary searches, first over the blocks,
 * then inside one. Find reads a level from the node list at its first question; Inserted and
 * Removing then keep its blocks up to date. The blocks hold list positions, not coordinates, so
 * each search reads the nodes' current m_nPosition. A level that does not fit is given up, and
 * Find answers Unknown for it until Forget drops the states.
 */
#include "model/QN_LevelSearch.h"

#include <algorithm>
#include <iterator>

#include "model/CQuarnelDoc.h"

namespace {

// A full block is split in two; the blocks stay short enough for an insertion to be cheap and
// long enough for the row of blocks to be short.
constexpr size_t kBlockSize = 512;

}  // namespace

void QN_LevelSearch::Start()
{
    Forget();
    m_bOn = m_bEnabled;
}

void QN_LevelSearch::Stop()
{
    Forget();
    m_bOn = false;
}

void QN_LevelSearch::Forget() { m_aLevels.clear(); }

void QN_LevelSearch::GiveUp(Level& level)
{
    // Walked rather than Unread, or the next Find would read the level again.
    level.state = Level::Walked;
    level.blocks.clear();
}

QN_LevelSearch::Level* QN_LevelSearch::Kept(int32_t L)
{
    // A level not read yet also gives null: its first Find takes it from the list with all changes
    // made by then.
    if (!m_bOn || L < 0 || size_t(L) >= m_aLevels.size())
        return nullptr;
    Level& level = m_aLevels[size_t(L)];
    return level.state == Level::Kept ? &level : nullptr;
}

void QN_LevelSearch::Read(Level& level, int32_t L, const QN_LevelRange& range, const QNNodeList& list)
{
    level.blocks.clear();
    level.state = Level::Kept;
    // An empty level stays Kept without blocks, so Find can answer NoNode for it.
    if (range.IsEmpty())
        return;
    // The range must be exactly the run of level L in the list, its positions strictly
    // increasing.
    const QNNodePos first = *range.first;
    const QNNodePos end = std::next(*range.last);
    // A neighbour just outside the range but on the same level means that the range misses part of
    // the run.
    if ((first != list.begin() && (*std::prev(first))->m_nLevel == L) || (end != list.end() && (*end)->m_nLevel == L))
        return GiveUp(level);
    int64_t previous = 0;
    for (QNNodePos it = first; it != end; ++it) {
        const int64_t x = (*it)->m_nPosition;
        if ((*it)->m_nLevel != L || (it != first && previous >= x))
            return GiveUp(level);
        previous = x;
        // Blocks are filled only to 256 of 512 entries, which leaves room for insertions before a
        // split.
        if (level.blocks.empty() || level.blocks.back().size() >= kBlockSize / 2) {
            level.blocks.emplace_back();
            level.blocks.back().reserve(kBlockSize);
        }
        level.blocks.back().push_back(it);
    }
}

// With blocks (2, 5) and (9, 12), p = 1 gives {0, 0}, p = 5 gives {1, 0} and p = 12 gives {1, 2},
// the end. Both searches rely on strictly increasing positions.
QN_LevelSearch::Place QN_LevelSearch::UpperBound(const Level& level, int64_t p)
{
    auto rightOf = [p](QNNodePos it) { return (*it)->m_nPosition > p; };
    // The first block whose first node stands right of p; the place is in the block before it.
    auto after = std::partition_point(level.blocks.begin(), level.blocks.end(),
                                      [&](const Block& b) { return !rightOf(b.front()); });
    if (after == level.blocks.begin())
        return {0, 0};
    const size_t b = size_t(std::prev(after) - level.blocks.begin());
    const Block& block = level.blocks[b];
    const size_t i = size_t(std::partition_point(block.begin(), block.end(), [&](QNNodePos it) { return !rightOf(it); }) -
                            block.begin());
    // The end of a block is given as the start of the next, so the index reaches a block's size
    // only at the end of the level.
    if (i == block.size() && b + 1 < level.blocks.size())
        return {b + 1, 0};
    return {b, i};
}

QN_LevelSearch::Answer QN_LevelSearch::Find(int32_t L, const QN_LevelRange& range, const QNNodeList& list, int64_t p,
                                            QNNodePos& B)
{
    if (!m_bOn || L < 0)
        return Answer::Unknown;
    if (size_t(L) >= m_aLevels.size())
        m_aLevels.resize(size_t(L) + 1);
    Level& level = m_aLevels[size_t(L)];
    if (level.state == Level::Unread)
        Read(level, L, range, list);
    if (level.state != Level::Kept)
        return Answer::Unknown;
    const Place at = UpperBound(level, p);
    // Either there are no blocks or p is left of the first node.
    if (at.block == 0 && at.index == 0)
        return Answer::NoNode;
    // At index 0 the node before the place is the last of the previous block. B is set only on
    // this path.
    B = at.index > 0 ? level.blocks[at.block][at.index - 1] : level.blocks[at.block - 1].back();
    return Answer::Found;
}

void QN_LevelSearch::Inserted(int32_t L, QNNodePos pos, const QNNodeList& list)
{
    Level* level = Kept(L);
    if (!level)
        return;
    if ((*pos)->m_nLevel != L)
        return GiveUp(*level);
    const int64_t x = (*pos)->m_nPosition;
    // The new node is in the list but not yet in the blocks, so this is where it belongs.
    const Place at = UpperBound(*level, x);
    // The entries before and after the new one must be its list neighbours on the level, and
    // the positions must still strictly increase.
    const QNNodePos* before = nullptr;
    const QNNodePos* after = nullptr;
    if (at.index > 0)
        before = &level->blocks[at.block][at.index - 1];
    else if (at.block > 0)
        before = &level->blocks[at.block - 1].back();
    if (!level->blocks.empty() && at.index < level->blocks[at.block].size())
        after = &level->blocks[at.block][at.index];
    const bool listBefore = pos != list.begin() && (*std::prev(pos))->m_nLevel == L;
    const auto next = std::next(pos);
    const bool listAfter = next != list.end() && (*next)->m_nLevel == L;
    // On each side the list and the blocks must agree that there is a neighbour and which one. An
    // equal position before the new node also fails, as the order must stay strict.
    if (listBefore != (before != nullptr) || (before && (*before != std::prev(pos) || (**before)->m_nPosition >= x)) ||
        listAfter != (after != nullptr) || (after && *after != next))
        return GiveUp(*level);
    if (level->blocks.empty()) {
        level->blocks.emplace_back(1, pos);
        return;
    }
    Block& block = level->blocks[at.block];
    block.insert(block.begin() + std::ptrdiff_t(at.index), pos);
    // At 512 entries the upper 256 move to a new block. Inserting that block can move the others
    // and invalidate the reference, so it comes last.
    if (block.size() >= kBlockSize) {
        Block upper(block.begin() + std::ptrdiff_t(kBlockSize / 2), block.end());
        upper.reserve(kBlockSize);
        block.resize(kBlockSize / 2);
        level->blocks.insert(level->blocks.begin() + std::ptrdiff_t(at.block + 1), std::move(upper));
    }
}

void QN_LevelSearch::Removing(int32_t L, QNNodePos pos)
{
    Level* level = Kept(L);
    if (!level)
        return;
    // Positions are whole and strictly increasing, so the first entry right of x - 1 is the one at
    // x: among 3, 7, 9 the node at 7 is found at index 1 by asking for 6. The node must still have
    // the position it was kept under.
    const Place at = UpperBound(*level, int64_t((*pos)->m_nPosition) - 1);
    if (level->blocks.empty() || at.index >= level->blocks[at.block].size() ||
        level->blocks[at.block][at.index] != pos)
        return GiveUp(*level);
    Block& block = level->blocks[at.block];
    block.erase(block.begin() + std::ptrdiff_t(at.index));
    // UpperBound and Find read front() and back() of blocks, so no block may stay empty.
    if (block.empty())
        level->blocks.erase(level->blocks.begin() + std::ptrdiff_t(at.block));
}
