// The global operator new and delete replaced by ones that count every allocation. Include this
// in exactly one source file of a test program of its own: it defines the replacements.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace kurpalotti::testing {

inline std::atomic<long> allocationCount{0};

// Allocations made through the global operator new so far in this program.
inline long AllocationsSoFar() {
    return allocationCount.load();
}

}  // namespace kurpalotti::testing

void* operator new(std::size_t size) {
    kurpalotti::testing::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    kurpalotti::testing::allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
// Never inlined: where one is inlined into a function that got its pointer from operator new,
// GCC sees malloc's memory handed to free and warns of a mismatch (so it does at -O1).
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
