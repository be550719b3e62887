// A synthetic, stratigraphy-like diagram for benchmarks and the bench tool: N strata laid out
// level by level, each later than one stratum of the level above (chains), about half of them
// also later than a stratum up to three levels higher (branchings, whose paths run through
// bend nodes), a few equal sets and contemporary groups. About 1.5 N relations. The same
// strata count and seed always give the same diagram.
#pragma once

#include <cstdint>

class CQuarnelDoc;

struct SyntheticCounts
{
    int strata = 0;      // strata, equal sets counted separately
    int equalSets = 0;
    int dummies = 0;
    int relations = 0;
    int subRelations = 0;
    int groups = 0;
};

// Empties the document and builds the diagram in it, through the document's list helpers.
// The level index is rebuilt and the routing tracks recomputed. Without paths, relations
// have neither bend nodes nor sub-relations (as before a layout).
SyntheticCounts BuildSyntheticDiagram(CQuarnelDoc& doc, int nStrata, uint64_t nSeed, bool bPaths = true);
