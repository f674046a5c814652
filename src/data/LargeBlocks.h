#pragma once
// An allocator for vectors that grow to tens of megabytes for one report and
// are dropped after it (the rows of a stock summary). Memory fresh from the
// system is mapped page by page on first touch; a block of 4 MiB or more is
// asked for in huge pages instead, so that filling it costs a few hundred
// faults rather than tens of thousands. Smaller blocks come from the heap.
#include <cstddef>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace lnjxc {

namespace largeblocks {
inline constexpr std::size_t kHugePage = std::size_t(2) * 1024 * 1024;
inline constexpr std::size_t kLarge = std::size_t(4) * 1024 * 1024;

inline void* take(std::size_t bytes) {
    if (bytes < kLarge) {
        if (void* p = std::malloc(bytes)) return p;
        throw std::bad_alloc();
    }
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p) throw std::bad_alloc();
#ifdef __linux__
    ::madvise(p, rounded, MADV_HUGEPAGE);  // a hint: without huge pages the block works as any other
#endif
    return p;
}
}  // namespace largeblocks

template <class T>
struct LargeBlockAllocator {
    using value_type = T;
    LargeBlockAllocator() noexcept = default;
    template <class U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(largeblocks::take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    template <class U>
    bool operator==(const LargeBlockAllocator<U>&) const noexcept { return true; }
};

}  // namespace lnjxc
