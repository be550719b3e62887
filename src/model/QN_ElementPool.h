// Storage for diagram elements: a pool that carves them out of large blocks, one free list per
// size, instead of one allocation from the system per element. Opening, importing and laying
// out a large diagram make and free hundreds of thousands of elements; from the pool that costs
// a few instructions each, and elements made together lie together in memory. Blocks are kept
// for reuse for the life of the program. The program makes its diagrams on one thread, and so
// does the pool (no locking).
//
// Under the sanitizer build every element is an allocation of its own, so that the sanitizer
// sees each one (use after free, leaks).
#pragma once

#include <cstddef>

class QN_ElementPool
{
public:
    static void* Allocate(size_t nBytes);
    static void Free(void* p, size_t nBytes) noexcept;
};
