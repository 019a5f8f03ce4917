// Stable-address storage for mesh records: chunks that are never moved, so pointers into them
// stay valid until the pool is destroyed. reserve() makes the next records contiguous.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "large_runs.h"

namespace one_x_mesh {

// A run of records made together, as a read-only list: the storage belongs to a pool.
template <typename T> struct Record_Run {
    T* first = nullptr;
    std::size_t count = 0;

    T* begin() const { return first; }
    T* end() const { return first + count; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T& front() const { return first[0]; }
    T& operator[](std::size_t i) const { return first[i]; }
};

template <typename T> class Record_Pool {
  public:
    Record_Pool() = default;
    Record_Pool(const Record_Pool&) = delete;
    Record_Pool& operator=(const Record_Pool&) = delete;

    // Records are destroyed in the order they were made.
    ~Record_Pool() {
        for (Chunk& chunk : chunks_) {
            for (std::size_t i = 0; i < chunk.used; ++i)
                chunk.data[i].~T();
            release_run(chunk.data, chunk.capacity * sizeof(T));
        }
    }

    // Room for at least `count` more records in one run.
    void reserve(std::size_t count) {
        if (count > 0 && free_in_last() < count) add_chunk(count);
    }

    // Constructs a record in place and returns its address.
    template <typename... Args> T* make(Args&&... args) {
        if (free_in_last() == 0) {
            std::size_t last = chunks_.empty() ? 0 : chunks_.back().capacity;
            add_chunk(std::clamp<std::size_t>(2 * last, first_chunk, largest_chunk));
        }
        Chunk& chunk = chunks_.back();
        T* record = ::new (static_cast<void*>(chunk.data + chunk.used)) T{std::forward<Args>(args)...};
        ++chunk.used;
        return record;
    }

    // Constructs `count` records side by side; they are valid until the pool is destroyed.
    Record_Run<T> make_run(std::size_t count) {
        if (count == 0) return {};
        if (free_in_last() < count) {
            std::size_t last = chunks_.empty() ? 0 : chunks_.back().capacity;
            add_chunk(std::max(count, std::clamp<std::size_t>(2 * last, first_chunk, largest_chunk)));
        }
        Chunk& chunk = chunks_.back();
        T* first = chunk.data + chunk.used;
        for (std::size_t i = 0; i < count; ++i) {
            ::new (static_cast<void*>(first + i)) T{};
            ++chunk.used;
        }
        return {first, count};
    }

  private:
    static constexpr std::size_t first_chunk = 16;
    static constexpr std::size_t largest_chunk = 4096;

    struct Chunk {
        T* data;
        std::size_t capacity;
        std::size_t used;
    };

    std::size_t free_in_last() const {
        return chunks_.empty() ? 0 : chunks_.back().capacity - chunks_.back().used;
    }
    void add_chunk(std::size_t capacity) {
        chunks_.reserve(chunks_.size() + 1);
        chunks_.push_back({static_cast<T*>(allocate_run(capacity * sizeof(T))), capacity, 0});
    }

    std::vector<Chunk> chunks_;
};

} // namespace one_x_mesh
