// Storage for the vertices' half-edge lists: small blocks carved from large runs (on huge pages
// where the system offers them, see large_runs.h), each freed block kept for the next list of
// its size. Contraction reads the lists of a neighbourhood scattered over the whole mesh; from
// the general heap each such read would also miss the address translation cache.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>
#include <vector>

#include "large_runs.h"

namespace one_x_mesh {

class List_Arena {
  public:
    List_Arena() = default;
    List_Arena(const List_Arena&) = delete;
    List_Arena& operator=(const List_Arena&) = delete;
    ~List_Arena() { clear(); }

    // Returns every run; no block handed out may be in use.
    void clear() {
        for (const Run& run : runs_)
            release_run(run.data, run.bytes);
        runs_.clear();
        std::fill(std::begin(free_), std::end(free_), nullptr);
        cursor_ = end_ = nullptr;
        held_ = 0;
    }

    // Room for blocks of `bytes` in all, in one run.
    void reserve(std::size_t bytes) {
        if (static_cast<std::size_t>(end_ - cursor_) < bytes) add_run(bytes);
    }

    void* allocate(std::size_t bytes) {
        const std::size_t size_class = class_of(bytes);
        if (size_class > largest_class) return ::operator new(bytes);
        // A freed block of this size or a little larger; a larger one goes back to the list of
        // the size it was taken for.
        const std::size_t last = std::min(size_class + larger_reuse, largest_class);
        for (std::size_t c = size_class; c <= last; ++c) {
            if (Free_Block* block = free_[c]) {
                free_[c] = block->next;
                return block;
            }
        }
        const std::size_t rounded = size_class * slot;
        if (static_cast<std::size_t>(end_ - cursor_) < rounded) add_run(std::clamp(held_ / 4, first_run, huge_page));
        void* block = cursor_;
        cursor_ += rounded;
        return block;
    }

    void release(void* block, std::size_t bytes) {
        const std::size_t size_class = class_of(bytes);
        if (size_class > largest_class) {
            ::operator delete(block);
            return;
        }
        Free_Block* freed = ::new (block) Free_Block{free_[size_class]};
        free_[size_class] = freed;
    }

  private:
    static constexpr std::size_t slot = 8;
    static constexpr std::size_t largest_class = 32; // blocks up to 256 bytes
    static constexpr std::size_t larger_reuse = 8;
    static constexpr std::size_t first_run = std::size_t{64} << 10;

    struct Free_Block {
        Free_Block* next;
    };
    struct Run {
        char* data;
        std::size_t bytes;
    };

    // The rest of the current run stays unused.
    void add_run(std::size_t bytes) {
        bytes = (bytes + 63) / 64 * 64;
        runs_.reserve(runs_.size() + 1);
        cursor_ = static_cast<char*>(allocate_run(bytes));
        end_ = cursor_ + bytes;
        held_ += bytes;
        runs_.push_back({cursor_, bytes});
    }

    static std::size_t class_of(std::size_t bytes) { return bytes == 0 ? 1 : (bytes + slot - 1) / slot; }

    Free_Block* free_[largest_class + 1] = {};
    char* cursor_ = nullptr;
    char* end_ = nullptr;
    std::size_t held_ = 0;
    std::vector<Run> runs_;
};

// Allocator of a list held in an arena; without one it takes the general heap. It travels with
// the list it belongs to on assignment and swap.
template <typename T> struct List_Allocator {
    static_assert(alignof(T) <= 8, "blocks are aligned to 8 bytes");
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    List_Arena* arena = nullptr;

    List_Allocator() = default;
    explicit List_Allocator(List_Arena* a) : arena(a) {}
    template <typename U> List_Allocator(const List_Allocator<U>& other) : arena(other.arena) {}

    T* allocate(std::size_t n) {
        return static_cast<T*>(arena ? arena->allocate(n * sizeof(T)) : ::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        if (arena)
            arena->release(p, n * sizeof(T));
        else
            ::operator delete(p);
    }
    template <typename U> bool operator==(const List_Allocator<U>& other) const { return arena == other.arena; }
    template <typename U> bool operator!=(const List_Allocator<U>& other) const { return arena != other.arena; }
};

template <typename T> using Arena_List = std::vector<T, List_Allocator<T>>;

// An arena list holds the same as a plain list when its elements are the same, in order.
template <typename T> bool operator==(const Arena_List<T>& list, const std::vector<T>& other) {
    return list.size() == other.size() && std::equal(list.begin(), list.end(), other.begin());
}
template <typename T> bool operator==(const std::vector<T>& other, const Arena_List<T>& list) {
    return list == other;
}

} // namespace one_x_mesh
