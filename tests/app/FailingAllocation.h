// A lack of memory at a chosen point: this test program's operator new can be told to throw
// std::bad_alloc at the nth allocation from now (of the thread that asked), once, as a real
// lack of memory would there. Every other allocation goes to malloc.
#pragma once

#include <cstdint>

// The nth allocation from now fails (1: the next one); 0 takes the failure back.
void FailAllocationAt(uint64_t n);
// Whether the failure asked for has happened (and so is no longer pending).
bool AllocationFailed();
