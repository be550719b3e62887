// The layout steps written as literally as their description gives them: insertion sorts,
// linked ready lists merged by walking, the crossing count's two lists of open segments,
// recursive searches and pushes. They are the reference the layout is compared with; the
// mends of the layout (64-bit keys and totals, the settings brought into range, a refused
// insertion placed after the level's last node, a failed path cleared, no pending error
// after Generate, a partial push never against the flags, height 0 for strata that never
// become ready, at most 50 crossing passes and placement sweeps) are part of the reference too.
#pragma once

#include <cstdint>

class CQuarnelDoc;

namespace literal {

void ReduceRelations(CQuarnelDoc& doc);
void ComputeHeights(CQuarnelDoc& doc);
void AssignLevels(CQuarnelDoc& doc);
void ReduceCrossings(CQuarnelDoc& doc);
uint64_t CountCrossings(CQuarnelDoc& doc, int level);
void PlaceHorizontally(CQuarnelDoc& doc);
void RunSugiyama(CQuarnelDoc& doc);
void Generate(CQuarnelDoc& doc);

}  // namespace literal
