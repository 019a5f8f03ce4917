// Half-edge priority queue: strict IEEE comparisons, so a NaN cost never moves anything.
#include "pqueue.h"

#include <cassert>
#include <cstddef>

namespace one_x_mesh {

// Both sifts move the others past a hole and write the moving half-edge once, at its place:
// the same comparisons, and the same heap and indices at the end, as swapping at each step.
void PQueue::enQueue(My_Half_edge* half_edge) {
    // The entry is kept in registers: reading it back from the heap would wait for the
    // stores before it.
    const Heap_Entry moving(half_edge);
    heap.emplace_back();
    Heap_Entry* entries = heap.data();
    std::size_t i = heap.size() - 1;
    while (i != 1) {
        std::size_t parent = i / 2;
        if (!(entries[parent].cost > moving.cost)) break;
        entries[i] = entries[parent];
        entries[i].half_edge->heap_index = static_cast<int>(i);
        i = parent;
    }
    entries[i] = moving;
    half_edge->heap_index = static_cast<int>(i);
}

void PQueue::bubbleDown(int index) {
    std::size_t i = static_cast<std::size_t>(index);
    const std::size_t size = heap.size();
    Heap_Entry* entries = heap.data();
    const Heap_Entry moving = entries[i];
    const float cost = moving.cost;
    for (;;) {
        std::size_t left = 2 * i;
        std::size_t right = left + 1;
        // The four grandchildren, compared next, share one line: fetch it while these are compared.
        if (2 * left < size) __builtin_prefetch(entries + 2 * left);
        bool left_cheaper = left < size && cost > entries[left].cost;
        bool right_cheaper = right < size && cost > entries[right].cost;
        int direction = NONE;
        if (left_cheaper && right_cheaper)
            direction = entries[right].cost < entries[left].cost ? RIGHT : LEFT;
        else if (left_cheaper)
            direction = LEFT;
        else if (right_cheaper)
            direction = RIGHT;
        if (direction == NONE) break;
        std::size_t child = direction == LEFT ? left : right;
        entries[i] = entries[child];
        entries[i].half_edge->heap_index = static_cast<int>(i);
        i = child;
    }
    if (i == static_cast<std::size_t>(index)) return;
    entries[i] = moving;
    moving.half_edge->heap_index = static_cast<int>(i);
}

void PQueue::remove(My_Half_edge* half_edge) {
    int last = static_cast<int>(heap.size()) - 1;
    if (last == 0) return;
    int i = half_edge->heap_index;
    assert(i >= 1 && i <= last && heap[i].half_edge == half_edge);
    My_Half_edge* removed = heap[i].half_edge;
    if (i < last) {
        heap[i] = heap[last];
        heap.pop_back();
        heap[i].half_edge->heap_index = i;
        bubbleDown(i);
    } else {
        heap.pop_back();
    }
    removed->heap_index = -1;
}

} // namespace one_x_mesh
