// The string table's entries, sorted by id (QN_StringTable.cpp holds them).
#pragma once

#include <cstddef>

struct QN_StringEntry
{
    unsigned id;
    const char* text;
};

extern const QN_StringEntry QN_StringTable[];
extern const size_t QN_StringTableSize;
