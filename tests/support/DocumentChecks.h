// Test helpers over a whole document: the invariant checker and the canonical dump.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CQuarnelDoc;

// Every invariant of a consistent diagram: per-level arrays sized to the level count, the
// node list ordered by level and position with one free cell between boxes, nodes within the
// bounds of positions the file reader keeps to, the level index matching the list, stored
// list positions, the map of elements in the diagram matching the four lists, mutual
// references between strata, relations, sub-relations, bend nodes and groups, relations
// between two different strata along paths that pass each level once, and equal-set member
// arrays of equal length. Returns a description of every violation found, or an empty text.
std::string CheckInvariants(const CQuarnelDoc& doc);

// A canonical text of the document's diagram: the extent and per-level arrays, the nodes in
// list order with every field, the relations with their paths, the sub-relations and groups.
// Collections whose order carries no meaning (the relation, sub-relation and group lists, a
// stratum's relation arrays, a group's members) are sorted, so that undo, which re-adds at
// the end of a list, compares equal. Elements are named by their place in the node list.
std::string DumpDocument(const CQuarnelDoc& doc, bool bWithTracks = true);

// The document as its file holds it, byte for byte.
std::vector<uint8_t> SavedBytes(CQuarnelDoc& doc);
