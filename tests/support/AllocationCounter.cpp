/*
 * Replaces the global allocation operators with malloc and posix_memalign, counting calls and
 * requested bytes on the way in. The throwing forms pass their result through OrThrow, which also
 * carries the planted failure; the nothrow forms go around it and so neither fail on purpose nor
 * use up its countdown. Both allocators give memory that free accepts, so the deletes need no
 * bookkeeping. The state is three process-wide atomics, and the two counters only grow: tests
 * compare readings taken before and after a call.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every replaceable form is replaced, so no allocation reaches a deallocator
// of another family (the sanitizers report that as a mismatch).
namespace {

std::atomic<long> allocations{0};
std::atomic<long long> allocatedBytes{0};
// Allocations still to succeed before the planted failure; negative means disarmed.
std::atomic<long> failAfter{-1};

void* Allocate(std::size_t size) noexcept
{
    // Counted before malloc runs, so a request that fails is included.
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocatedBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    // operator new must return a non-null pointer even for size 0, which malloc does not promise.
    return std::malloc(size != 0 ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocatedBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    std::size_t align = static_cast<std::size_t>(alignment);
    // posix_memalign rejects alignments below the size of a pointer, so 4 is raised to 8 on a
    // 64-bit platform.
    if (align < sizeof(void*)) align = sizeof(void*);
    void* p = nullptr;
    return posix_memalign(&p, align, size != 0 ? size : 1) == 0 ? p : nullptr;
}

void* OrThrow(void* p)
{
    if (p == nullptr) throw std::bad_alloc();
    // fetch_sub returns the old value: armed with 2, two calls see 2 and 1 and succeed, the third
    // sees 0 and throws, leaving -1, which is disarmed.
    if (failAfter.load(std::memory_order_relaxed) >= 0 && failAfter.fetch_sub(1) == 0) {
        // The memory was already obtained, and the caller never gets the pointer to release it.
        std::free(p);
        throw std::bad_alloc();
    }
    return p;
}

}  // namespace

void* operator new(std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return OrThrow(AllocateAligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return OrThrow(AllocateAligned(size, a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return AllocateAligned(size, a);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace tov::test {

long AllocationCount() { return allocations.load(std::memory_order_relaxed); }

long long AllocatedBytes() { return allocatedBytes.load(std::memory_order_relaxed); }

void FailAllocationAfter(long n) { failAfter.store(n < 0 ? -1 : n); }

}  // namespace tov::test
