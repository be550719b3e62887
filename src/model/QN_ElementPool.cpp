#include "model/QN_ElementPool.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QN_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QN_POOL_OFF 1
#endif
#endif

namespace {

constexpr size_t kGranule = 8;  // the elements need no more alignment than 8 (Elements.cpp checks)
constexpr size_t kLargest = 512;  // larger objects come from the system
constexpr size_t kBlockBytes = size_t(1) << 18;

// Asks the system for the pages of a new block at once: the block is handed out from its
// start on, so all of it is about to be written, and one call costs less than a fault for
// each page. (A hint: where the system does not know it, the pages come as they are touched.)
void Populate(char* pBlock, size_t nBytes)
{
#ifdef MADV_POPULATE_WRITE
    const uintptr_t page = 4096;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(pBlock) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(pBlock) + nBytes) & ~(page - 1);
    if (begin < end)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)pBlock;
    (void)nBytes;
#endif
}

struct FreeSlot
{
    FreeSlot* pNext;
};

class Pool
{
public:
    void* Take(size_t nBytes)
    {
        const size_t c = (nBytes + kGranule - 1) / kGranule;
        if (FreeSlot* p = m_free[c]) {
            m_free[c] = p->pNext;
            return p;
        }
        const size_t n = c * kGranule;
        if (m_nLeft < n) {
            m_pNext = static_cast<char*>(::operator new(kBlockBytes));
            m_nLeft = kBlockBytes;
            Populate(m_pNext, kBlockBytes);
        }
        void* p = m_pNext;
        m_pNext += n;
        m_nLeft -= n;
        return p;
    }
    void Give(void* p, size_t nBytes) noexcept
    {
        const size_t c = (nBytes + kGranule - 1) / kGranule;
        auto* slot = static_cast<FreeSlot*>(p);
        slot->pNext = m_free[c];
        m_free[c] = slot;
    }

private:
    FreeSlot* m_free[kLargest / kGranule + 1] = {};
    char* m_pNext = nullptr;
    size_t m_nLeft = 0;
};

// Made on first use and never destroyed: elements may be freed by static objects' destructors
// at exit, after any pool object would have gone.
Pool& ThePool()
{
    static Pool* p = new Pool;
    return *p;
}

}  // namespace

void* QN_ElementPool::Allocate(size_t nBytes)
{
#ifdef QN_POOL_OFF
    return ::operator new(nBytes);
#else
    if (nBytes == 0 || nBytes > kLargest)
        return ::operator new(nBytes);
    return ThePool().Take(nBytes);
#endif
}

void QN_ElementPool::Free(void* p, size_t nBytes) noexcept
{
    if (!p)
        return;
#ifdef QN_POOL_OFF
    (void)nBytes;
    ::operator delete(p);
#else
    if (nBytes == 0 || nBytes > kLargest)
        ::operator delete(p);
    else
        ThePool().Give(p, nBytes);
#endif
}
