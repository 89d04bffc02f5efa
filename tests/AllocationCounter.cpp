#include "AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

// glibc's own allocator, under the names it keeps for programs that replace malloc.
extern "C" {
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t n);
void* __libc_memalign(size_t alignment, size_t n);
void __libc_free(void* p);
}

namespace {
thread_local bool gArmed = false;
thread_local bool gEverything = false;
thread_local size_t gCount = 0;
void (*gWatch)(size_t) = nullptr;

// From operator new (cpp) or the C allocator (operator new's own call included).
void count(size_t n, bool cpp) {
    if (!gArmed || cpp == gEverything) return;
    ++gCount;
    if (gWatch) {
        gArmed = false;
        gWatch(n);
        gArmed = true;
    }
}
}  // namespace

namespace alloc_counter {
void arm(bool everything) {
    gCount = 0;
    gEverything = everything;
    gArmed = true;
}
size_t disarm() {
    gArmed = false;
    return gCount;
}
void onAllocation(void (*fn)(size_t)) { gWatch = fn; }
Pause::Pause() : wasArmed(gArmed) { gArmed = false; }
Pause::~Pause() { gArmed = wasArmed; }
}  // namespace alloc_counter

extern "C" {
void* malloc(size_t n) {
    count(n, false);
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    count(n * size, false);
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    count(n, false);
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t alignment, size_t n) {
    count(n, false);
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    count(n, false);
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    count(n, false);
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

void* operator new(std::size_t n) {
    count(n, true);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    count(n, true);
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
