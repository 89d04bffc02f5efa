#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool gArmed = false;
thread_local size_t gCount = 0;
}  // namespace

namespace alloc_counter {
void arm() {
    gCount = 0;
    gArmed = true;
}
size_t disarm() {
    gArmed = false;
    return gCount;
}
}  // namespace alloc_counter

void* operator new(std::size_t n) {
    if (gArmed) ++gCount;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (gArmed) ++gCount;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms too (std::stable_sort's buffer): a sanitizer's own would hand its memory to
// the free() above.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (gArmed) ++gCount;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    if (gArmed) ++gCount;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
