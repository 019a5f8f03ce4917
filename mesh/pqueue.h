// Binary min-heap of half-edges by cost, one-based, each half-edge knowing its own index.
// The sift and removal rules fix the collapse order; see remove() for the heap it may leave.
#pragma once

#include <vector>

#include "mesh_records.h"

namespace one_x_mesh {

class PQueue {
  public:
    int LEFT = -1;
    int RIGHT = 1;
    int NONE = 0;
    // Element 0 is a null sentinel; 1 .. size-1 are the queued half-edges.
    std::vector<My_Half_edge*> heap{nullptr};

    // Appends and sifts up; of equal costs the earlier one stays above.
    void enQueue(My_Half_edge* half_edge);
    // Sifts the element at `index` down; equal children send it left.
    void bubbleDown(int index);
    // Takes a queued half-edge out. The last element fills the hole and is sifted down only,
    // so it may stay below a dearer parent: that order is kept, never repaired.
    void remove(My_Half_edge* half_edge);
};

} // namespace one_x_mesh
