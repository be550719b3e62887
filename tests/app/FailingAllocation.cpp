/*
 * Replaces the global operator new and delete for the whole test program, so that a countdown
 * armed by FailAllocationAt makes one allocation of the arming thread throw std::bad_alloc, while
 * the rest go through Allocate to malloc and are given back by free.
 */
#include "FailingAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

std::atomic<uint64_t> g_countdown{0};
std::atomic<bool> g_failed{false};
std::thread::id g_thread;

// Where the failure is made: a place to stop in a debugger.
[[gnu::noinline]] void Fail()
{
    g_failed = true;
    throw std::bad_alloc();
}

void* Allocate(std::size_t n)
{
    // With n = 3 two allocations take the count down to 1, the third takes it to 0 and fails; at 0
    // nothing is pending.
    if (g_countdown.load(std::memory_order_relaxed) != 0 && std::this_thread::get_id() == g_thread &&
        g_countdown.fetch_sub(1) == 1)
        Fail();
    // malloc may return null for 0 bytes, so one byte is asked for.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

}  // namespace

void FailAllocationAt(uint64_t n)
{
    g_thread = std::this_thread::get_id();
    g_failed = false;
    g_countdown = n;
}

bool AllocationFailed() { return g_failed; }

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
