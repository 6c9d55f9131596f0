// The program's operator new and delete, replaced to count: each block carries its size in a
// header before the bytes handed out.
#include "tests/shared/memory/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The header is as wide as the strictest fundamental alignment, so the pointer handed out keeps
// malloc's alignment. The size is stored at the block's front.
constexpr std::size_t kHeader = alignof(std::max_align_t);

// Bytes currently held through these operators, the highest value held since Reset, and the value
// held at Reset.
std::atomic<std::size_t> g_held{0};
std::atomic<std::size_t> g_peak{0};
std::atomic<std::size_t> g_base{0};

void* Allocate(std::size_t size) noexcept {
    auto* block = static_cast<char*>(std::malloc(size + kHeader));
    if (!block)
        return nullptr;
    *reinterpret_cast<std::size_t*>(block) = size;
    // The count after this allocation. For example, 100 held plus a new 28 gives 128.
    const std::size_t held = g_held.fetch_add(size) + size;
    // On failure compare_exchange_weak reloads peak. The loop ends once this thread stores its
    // count, or another thread has already stored one at least as high.
    for (std::size_t peak = g_peak.load(); held > peak && !g_peak.compare_exchange_weak(peak, held);) {
    }
    return block + kHeader;
}

void Free(void* bytes) noexcept {
    if (!bytes)
        return;
    // Steps back over the header to recover the size recorded by Allocate.
    char* block = static_cast<char*>(bytes) - kHeader;
    g_held.fetch_sub(*reinterpret_cast<std::size_t*>(block));
    std::free(block);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* bytes = Allocate(size))
        return bytes;
    throw std::bad_alloc();
}

} // namespace

namespace AllocationCounter {

void Reset() {
    // Peak starts at the current holding, so PeakSinceReset is 0 until something more is
    // allocated.
    g_base = g_held.load();
    g_peak = g_base.load();
}

std::size_t PeakSinceReset() {
    // For example, a base of 1000 bytes and a peak of 1500 gives 500.
    return g_peak - g_base;
}

} // namespace AllocationCounter

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* bytes) noexcept {
    Free(bytes);
}
void operator delete[](void* bytes) noexcept {
    Free(bytes);
}
// The sized forms ignore the size passed in and use the size kept in the header.
void operator delete(void* bytes, std::size_t) noexcept {
    Free(bytes);
}
void operator delete[](void* bytes, std::size_t) noexcept {
    Free(bytes);
}
void operator delete(void* bytes, const std::nothrow_t&) noexcept {
    Free(bytes);
}
void operator delete[](void* bytes, const std::nothrow_t&) noexcept {
    Free(bytes);
}
