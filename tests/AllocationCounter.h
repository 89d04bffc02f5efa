#pragma once

#include <cstddef>

// Counts heap allocations of this thread while armed, so a test can show a code path allocates
// nothing: by default what operator new makes; armed with everything, the C allocator's too
// (malloc, calloc, realloc, the aligned ones), so the libraries' own allocations (Box2D, SDL,
// SDL_ttf, the GL) count as well.
namespace alloc_counter {
void arm(bool everything = false);
// Disarms and answers the number of allocations since arm().
size_t disarm();
// Called (disarmed, so it may allocate) with the size of each allocation counted; null for
// none. For finding where allocations come from.
void onAllocation(void (*fn)(size_t bytes));
// While one lives, an armed counter does not count (code that is not under test).
struct Pause {
    Pause();
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;
    bool wasArmed;
};
}  // namespace alloc_counter
