/*
 * Replaces the global operator new and delete with malloc and free, and counts the news made while
 * a counter is alive. The flag and total are per thread and shared by all counters on it, so use
 * one at a time: a second restarts the total, and its end stops the counting.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// GCC cannot see that the replaced operator new pairs malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
thread_local bool tCounting = false;
thread_local size_t tAllocations = 0;

void *CountedAlloc(size_t inSize) {
    if (tCounting) ++tAllocations;
    // malloc(0) may return null, which would pass for a failure here, so an empty request asks for
    // one byte.
    if (void *p = std::malloc(inSize ? inSize : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void *operator new(size_t inSize) { return CountedAlloc(inSize); }
void *operator new[](size_t inSize) { return CountedAlloc(inSize); }
// The nothrow forms too: the library pairs them with the plain delete (temporary buffers do).
void *operator new(size_t inSize, const std::nothrow_t &) noexcept {
    // Counted before the malloc, so a failed request counts too; failure returns null instead of
    // throwing.
    if (tCounting) ++tAllocations;
    return std::malloc(inSize ? inSize : 1);
}
void *operator new[](size_t inSize, const std::nothrow_t &) noexcept {
    if (tCounting) ++tAllocations;
    return std::malloc(inSize ? inSize : 1);
}
void operator delete(void *inPtr, const std::nothrow_t &) noexcept { std::free(inPtr); }
void operator delete[](void *inPtr, const std::nothrow_t &) noexcept { std::free(inPtr); }
void operator delete(void *inPtr) noexcept { std::free(inPtr); }
void operator delete[](void *inPtr) noexcept { std::free(inPtr); }
void operator delete(void *inPtr, size_t) noexcept { std::free(inPtr); }
void operator delete[](void *inPtr, size_t) noexcept { std::free(inPtr); }

namespace eng::test {
AllocationCounter::AllocationCounter() {
    tAllocations = 0;
    tCounting = true;
}
AllocationCounter::~AllocationCounter() { tCounting = false; }
size_t AllocationCounter::Count() const { return tAllocations; }
} // namespace eng::test
