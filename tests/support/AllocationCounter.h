// Counts heap allocations (operator new) made on this thread while a counter lives. Linking the
// `alloc_counter` library replaces the test program's global allocator (AllocationCounter.cpp) to
// make that possible; every plain, array and nothrow form pairs malloc with free.
#pragma once

#include <cstddef>

namespace eng::test {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    size_t Count() const;
};

} // namespace eng::test
