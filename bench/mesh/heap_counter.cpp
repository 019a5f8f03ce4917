// Global operator new/delete that count the usable size of every block they hand out.
#include "heap_counter.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {

// Both counters start from constant zero before any dynamic initialiser runs, so allocations made
// by static constructors are already counted correctly.
std::size_t bytes_in_use = 0;
std::size_t bytes_peak = 0;

// Adds what the allocator reports for the block, not what was asked for, so release can subtract
// the same figure without a stored size. Null passes through uncounted, leaving each caller to
// throw or to return it.
void* counted(void* p) {
    if (p == nullptr) return nullptr;
    bytes_in_use += malloc_usable_size(p);
    if (bytes_in_use > bytes_peak) bytes_peak = bytes_in_use;
    return p;
}

void release(void* p) noexcept {
    if (p == nullptr) return;
    // The size must be read before the free, while the block is still valid.
    bytes_in_use -= malloc_usable_size(p);
    std::free(p);
}

void* allocate(std::size_t size) {
    // A zero request becomes one byte because malloc(0) may return null, which would be taken for
    // a failure here.
    void* p = counted(std::malloc(size ? size : 1));
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void* allocate_aligned(std::size_t size, std::align_val_t align) {
    std::size_t a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment: 100 bytes at alignment 64 become 163
    // / 64 * 64 = 128.
    void* p = counted(std::aligned_alloc(a, (size + a - 1) / a * a));
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

} // namespace

std::size_t heap_counter::in_use() {
    return bytes_in_use;
}
std::size_t heap_counter::peak() {
    return bytes_peak;
}
void heap_counter::reset_peak() {
    // Restarting from the current use, not from zero, keeps the peak at or above the bytes in use.
    bytes_peak = bytes_in_use;
}

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted(std::malloc(size ? size : 1));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted(std::malloc(size ? size : 1));
}
void* operator new(std::size_t size, std::align_val_t align) {
    return allocate_aligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return allocate_aligned(size, align);
}

void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}
// Memory from aligned_alloc is given back with plain free, so the aligned forms share release with
// the others.
void operator delete(void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
