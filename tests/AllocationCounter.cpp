#include "AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define UMBRAWOOD_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UMBRAWOOD_ASAN 1
#endif
#endif

#ifdef UMBRAWOOD_ASAN
#include <sanitizer/allocator_interface.h>

// AddressSanitizer's allocator, under the names it keeps behind its own malloc.
extern "C" {
void* __interceptor_malloc(size_t n);
void* __interceptor_calloc(size_t n, size_t size);
void* __interceptor_realloc(void* p, size_t n);
void* __interceptor_memalign(size_t alignment, size_t n);
void* __interceptor_aligned_alloc(size_t alignment, size_t n);
int __interceptor_posix_memalign(void** out, size_t alignment, size_t n);
}
#else
// glibc's own allocator, under the names it keeps for programs that replace malloc.
extern "C" {
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t n);
void* __libc_memalign(size_t alignment, size_t n);
void __libc_free(void* p);
}
#endif

namespace {
thread_local bool gArmed = false;
thread_local bool gEverything = false;
thread_local size_t gCount = 0;
void (*gWatch)(size_t) = nullptr;

// One allocation counted.
void tally(size_t n) {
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

#ifdef UMBRAWOOD_ASAN
// Under AddressSanitizer every allocation stays the sanitizer's, so that it checks them all and
// pairs each free with its allocation: its hook counts, and the C allocator's entry points only
// mark what comes through them (operator new reaches the allocator without them).
namespace {
thread_local int gInC = 0;
struct InC {
    InC() { ++gInC; }
    ~InC() { --gInC; }
};
void onMalloc(const volatile void*, size_t n) {
    if (gArmed && (gEverything || gInC == 0)) tally(n);
}
void onFree(const volatile void*) {}
// Installed before main, so the first armed test finds it in place.
[[maybe_unused]] const int gHooked = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
}  // namespace

extern "C" {
void* malloc(size_t n) {
    InC c;
    return __interceptor_malloc(n);
}
void* calloc(size_t n, size_t size) {
    InC c;
    return __interceptor_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    InC c;
    return __interceptor_realloc(p, n);
}
void* memalign(size_t alignment, size_t n) {
    InC c;
    return __interceptor_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    InC c;
    return __interceptor_aligned_alloc(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    InC c;
    return __interceptor_posix_memalign(out, alignment, n);
}
}
#else
namespace {
// From operator new (cpp) or the C allocator (operator new's own call included).
void count(size_t n, bool cpp) {
    if (gArmed && cpp != gEverything) tally(n);
}
}  // namespace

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
// The nothrow forms too (std::stable_sort's buffer), counted as the others are.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    count(n, true);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    count(n, true);
    return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif
