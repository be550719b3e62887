// Diagrams shaped like real sites, for benchmarks, the bench tool and the layout's equivalence
// tests. Relations run only from a shallower stratum to a deeper one (the later above the
// earlier), so no shape closes a cycle; members of a contemporary group share one depth.
//
// Excavation: many parallel columns (trenches) of long chains, about 3.84 sqrt(N) steps deep,
// with occasional links between neighbouring columns (branching and merging), chains that stop
// and restart after a gap, contemporary groups of strata side by side at one depth and a few
// equal sets: about 1 relation and 0.1 group per stratum.
//
// Flat: a wide, shallow site: the first half of the strata each later than 2 random ones of the
// second half (1,000 and 1,000 at N = 2,000).
//
// The same shape, size, seed and options always give the same diagram.
#pragma once

#include <cstdint>
#include <vector>

#include "generators/SyntheticDiagram.h"

class CQuarnelDoc;

enum class SiteShape
{
    Layers,      // today's synthetic diagram (SyntheticDiagram.h)
    Excavation,
    Flat,
};

struct SiteOptions
{
    int groupPercent = -1;   // chance that a stratum starts a contemporary group; -1: the shape's own
    int equalSetOneIn = -1;  // one stratum in this many is an equal set (0: none); -1: the shape's own
};

// A site as plain numbers: stratum i stands at depth[i] and has members[i] members (1: a plain
// stratum, 2 or more: an equal set); relations are (upper, lower) pairs of stratum indices, in
// the order they are made; groups list their members in order.
struct SitePlan
{
    std::vector<int> depth;
    std::vector<int> members;
    std::vector<std::pair<int, int>> relations;
    std::vector<std::vector<int>> groups;
};

SitePlan PlanExcavation(int nStrata, uint64_t nSeed, const SiteOptions& options = {});
SitePlan PlanFlatSite(int nStrata, uint64_t nSeed, const SiteOptions& options = {});

// Empties the document and builds the plan in it as a diagram before its layout: every stratum
// on the level of its depth, a level's strata side by side in plan order, relations without
// paths, groups linked, the level index rebuilt.
SyntheticCounts BuildSite(CQuarnelDoc& doc, const SitePlan& plan);

// One of the shapes into the document. Layers gives today's synthetic diagram with its paths
// (bPaths) or without; the other shapes never have paths.
SyntheticCounts BuildShapedDiagram(CQuarnelDoc& doc, SiteShape shape, int nStrata, uint64_t nSeed,
                                   bool bPaths = true, const SiteOptions& options = {});

// "layers", "excavation", "flat"; false for another name.
bool ParseSiteShape(const char* name, SiteShape& shape);
const char* SiteShapeName(SiteShape shape);
