#include "platform/QN_FreeMemory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void QN_ReleaseFreeMemory()
{
#if defined(__GLIBC__)
    // The free pages inside the heap are returned too, not only its free top.
    malloc_trim(0);
#endif
}
