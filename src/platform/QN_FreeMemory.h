// Gives the heap's free memory back to the system where the allocator can be asked to: a
// large structure that was freed stays resident otherwise, as free heap, and adds to what
// the next stage of a long run allocates.
#pragma once

void QN_ReleaseFreeMemory();
