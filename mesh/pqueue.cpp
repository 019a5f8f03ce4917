// Half-edge priority queue: strict IEEE comparisons, so a NaN cost never moves anything.
#include "pqueue.h"

#include <cassert>
#include <cstddef>

namespace one_x_mesh {

void PQueue::swap_entries(int a, int b) {
    My_Half_edge* first = heap[a];
    heap[a] = heap[b];
    heap[b] = first;
    heap[a]->heap_index = a;
    heap[b]->heap_index = b;
}

void PQueue::enQueue(My_Half_edge* half_edge) {
    heap.push_back(half_edge);
    int i = static_cast<int>(heap.size()) - 1;
    half_edge->heap_index = i;
    while (i != 1) {
        int parent = i / 2;
        if (!(heap[parent]->cost > heap[i]->cost)) break;
        swap_entries(parent, i);
        i = parent;
    }
}

void PQueue::bubbleDown(int index) {
    std::size_t i = static_cast<std::size_t>(index);
    const std::size_t size = heap.size();
    for (;;) {
        std::size_t left = 2 * i;
        std::size_t right = 2 * i + 1;
        // The grandchildren are compared next: fetch their records while these are compared.
        for (std::size_t g = 2 * left; g < 2 * left + 4 && g < size; ++g)
            __builtin_prefetch(heap[g]);
        bool left_cheaper = left < heap.size() && heap[i]->cost > heap[left]->cost;
        bool right_cheaper = right < heap.size() && heap[i]->cost > heap[right]->cost;
        int direction = NONE;
        if (left_cheaper && right_cheaper)
            direction = heap[right]->cost < heap[left]->cost ? RIGHT : LEFT;
        else if (left_cheaper)
            direction = LEFT;
        else if (right_cheaper)
            direction = RIGHT;
        if (direction == NONE) return;
        std::size_t child = direction == LEFT ? left : right;
        swap_entries(static_cast<int>(i), static_cast<int>(child));
        i = child;
    }
}

void PQueue::remove(My_Half_edge* half_edge) {
    int last = static_cast<int>(heap.size()) - 1;
    if (last == 0) return;
    int i = half_edge->heap_index;
    assert(i >= 1 && i <= last && heap[i] == half_edge);
    My_Half_edge* removed = heap[i];
    if (i < last) {
        heap[i] = heap[last];
        heap.pop_back();
        heap[i]->heap_index = i;
        bubbleDown(i);
    } else {
        heap.pop_back();
    }
    removed->heap_index = -1;
}

} // namespace one_x_mesh
