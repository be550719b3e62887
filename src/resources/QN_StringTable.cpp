/*
 * Keeps the program's texts in one constant array, which the lookup in QN_Strings.cpp searches by
 * halving. A new entry must go in at its place by id, with an id not yet used: of two equal ids
 * only the first would be found.
 */
#include "resources/QN_StringTable.h"

// Sorted by id; a test checks the order.
const QN_StringEntry QN_StringTable[] = {
    {158, "stratum"},
    {2401, "Cannot execute the 'Undo' command. The undo buffer will be emptied."},
    {2402, "Cannot execute the 'Redo' command. The redo buffer will be emptied."},
    {40000, "The strata relation '%1 is later than %2' exists"},
    {40002, "The strata relation '%1 is earlier than %2' exists"},
    {40003, "The contemporary relation between strata exists"},
    {40004, "The strata relation '%1 is later than %2' exists\r\nThe strata relation '%2 is later than %1' cannot be created"},
    {40005, "The strata relation '%1 is earlier than %2' exists\r\nThe strata relation '%2 is earlier than %1' cannot be created"},
    {40013, "There were import errors"},
    {40016, "The following relations form a cycle"},
    {40024, "Cannot insert an object in diagram.\n The objects '%1' and  '%2' are connected by a relation."},
    {40025, "Cannot insert the relation in diagram.\nThe strata '%1' and  '%2' are placed in same level and are not neighbours.\nPlace one of them at other level or make them neighbours and then try create the relation again."},
};

// Counted here, where the array's bounds are known; the header declares it without them, so other
// files need this number.
const size_t QN_StringTableSize = sizeof(QN_StringTable) / sizeof(QN_StringTable[0]);
