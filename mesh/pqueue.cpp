// Half-edge priority queue: strict IEEE comparisons, so a NaN cost never moves anything.
#include "pqueue.h"

#include <cassert>
#include <cstddef>

namespace one_x_mesh {

// Both sifts move the others past a hole and write the moving half-edge once, at its place:
// the same comparisons, and the same heap and indices at the end, as swapping at each step.
void PQueue::enQueue(My_Half_edge* half_edge) {
    heap.push_back(half_edge);
    std::size_t i = heap.size() - 1;
    const float cost = half_edge->cost;
    half_edge->heap_index = static_cast<int>(i);
    while (i != 1) {
        std::size_t parent = i / 2;
        My_Half_edge* above = heap[parent];
        if (!(above->cost > cost)) break;
        heap[i] = above;
        above->heap_index = static_cast<int>(i);
        i = parent;
    }
    heap[i] = half_edge;
    half_edge->heap_index = static_cast<int>(i);
}

void PQueue::bubbleDown(int index) {
    std::size_t i = static_cast<std::size_t>(index);
    const std::size_t size = heap.size();
    My_Half_edge* moving = heap[i];
    const float cost = moving->cost;
    for (;;) {
        std::size_t left = 2 * i;
        std::size_t right = 2 * i + 1;
        // The grandchildren are compared next: fetch their records while these are compared.
        for (std::size_t g = 2 * left; g < 2 * left + 4 && g < size; ++g)
            __builtin_prefetch(heap[g]);
        bool left_cheaper = left < size && cost > heap[left]->cost;
        bool right_cheaper = right < size && cost > heap[right]->cost;
        int direction = NONE;
        if (left_cheaper && right_cheaper)
            direction = heap[right]->cost < heap[left]->cost ? RIGHT : LEFT;
        else if (left_cheaper)
            direction = LEFT;
        else if (right_cheaper)
            direction = RIGHT;
        if (direction == NONE) break;
        std::size_t child = direction == LEFT ? left : right;
        heap[i] = heap[child];
        heap[i]->heap_index = static_cast<int>(i);
        i = child;
    }
    if (i == static_cast<std::size_t>(index)) return;
    heap[i] = moving;
    moving->heap_index = static_cast<int>(i);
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
