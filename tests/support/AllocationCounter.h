// Counts heap allocations (operator new) made on this thread while a counter lives. The global
// allocator of this test program is replaced in AllocationCounter.cpp to make that possible.
#pragma once

#include <cstddef>

namespace fwtest {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    size_t Count() const;
};

} // namespace fwtest
