#pragma once

#include <cstddef>

// Counts heap allocations while armed, so a test can show a code path allocates nothing.
namespace alloc_counter {
void arm();
// Disarms and answers the number of allocations since arm().
size_t disarm();
}  // namespace alloc_counter
