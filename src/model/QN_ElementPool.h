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
#include <new>

class QN_ElementPool
{
public:
    // Memory for an object of at most 8-byte alignment.
    static void* Allocate(size_t nBytes);
    static void Free(void* p, size_t nBytes) noexcept;
};

// An allocator that takes single objects from the element pool, for the entries of the
// document's large element lists (one per element).
template <class T>
struct QN_PoolAllocator
{
    static_assert(alignof(T) <= 8, "the pool gives 8-byte alignment");
    using value_type = T;

    QN_PoolAllocator() = default;
    template <class U>
    QN_PoolAllocator(const QN_PoolAllocator<U>&) noexcept {}

    T* allocate(size_t n)
    {
        if (n == 1)
            return static_cast<T*>(QN_ElementPool::Allocate(sizeof(T)));
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept
    {
        if (n == 1)
            QN_ElementPool::Free(p, sizeof(T));
        else
            ::operator delete(p);
    }
    template <class U>
    bool operator==(const QN_PoolAllocator<U>&) const noexcept { return true; }
};
