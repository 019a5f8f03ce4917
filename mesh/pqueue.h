// Binary min-heap of half-edges by cost, one-based, each half-edge knowing its own index.
// The sift and removal rules fix the collapse order; see remove() for the heap it may leave.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "large_runs.h"
#include "mesh_records.h"

namespace one_x_mesh {

// A queued half-edge with a copy of its cost, so that the sifts compare entries without reading
// the half-edges' records. Converts to and from the half-edge pointer.
struct Heap_Entry {
    My_Half_edge* half_edge = nullptr;
    float cost = 0.0f;

    Heap_Entry() = default;
    Heap_Entry(My_Half_edge* h) : half_edge(h), cost(h ? h->cost : 0.0f) {}
    operator My_Half_edge*() const { return half_edge; }
    My_Half_edge* operator->() const { return half_edge; }
};

// Storage on cache-line boundaries (at least): the two children of an entry share a line, and
// so do its four grandchildren.
template <typename T> struct Line_Allocator {
    using value_type = T;

    Line_Allocator() = default;
    template <typename U> Line_Allocator(const Line_Allocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocate_run(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { release_run(p, n * sizeof(T)); }
    template <typename U> bool operator==(const Line_Allocator<U>&) const { return true; }
};

class PQueue {
  public:
    int LEFT = -1;
    int RIGHT = 1;
    int NONE = 0;
    // Element 0 is a null sentinel; 1 .. size-1 are the queued half-edges.
    std::vector<Heap_Entry, Line_Allocator<Heap_Entry>> heap{Heap_Entry{}};

    // Appends and sifts up; of equal costs the earlier one stays above.
    void enQueue(My_Half_edge* half_edge);
    // Sifts the element at `index` down; equal children send it left.
    void bubbleDown(int index);
    // Takes a queued half-edge out. The last element fills the hole and is sifted down only,
    // so it may stay below a dearer parent: that order is kept, never repaired.
    void remove(My_Half_edge* half_edge);
    // Starts fetching the entry of a queued half-edge that a removal or a new cost will soon touch,
    // and the two children its removal compares first (they share a line).
    void prefetch(const My_Half_edge* half_edge) const {
        int i = half_edge->heap_index;
        if (i < 1 || static_cast<std::size_t>(i) >= heap.size()) return;
        __builtin_prefetch(heap.data() + i, 1);
        if (2 * static_cast<std::size_t>(i) < heap.size()) __builtin_prefetch(heap.data() + 2 * i, 1);
    }
    // Stores a new cost in the half-edge and, when it is queued, in its entry: the sifts that
    // follow compare it where it stands.
    void set_cost(My_Half_edge* half_edge, float cost) {
        half_edge->cost = cost;
        int i = half_edge->heap_index;
        if (i >= 1 && static_cast<std::size_t>(i) < heap.size())
            heap[static_cast<std::size_t>(i)].cost = cost;
    }
};

} // namespace one_x_mesh
