// Records of a progressive mesh: welded vertices, faces, half-edges and the collapse history.
// The mesh keeps the records in pools and reaches them through vectors of raw pointers.
#pragma once

#include <vector>

#include "list_arena.h"
#include "record_pool.h"
#include "vector_types.h"

namespace one_x_mesh {

struct My_Half_edge;
struct My_Face;

struct My_Vertex {
    bool alive = true;
    bool boundary = false;
    bool symmetric = false;
    Vector3<float> position{};
    Arena_List<My_Half_edge*> half_edges; // outgoing, not owned
};

struct My_Face {
    bool alive = true;
    int sub_mesh = 0;
    My_Half_edge* half_edge = nullptr;
    Vector3<float> normal{};
};

// The directed edge from `vertex` to `next->vertex`; there is no twin pointer. Pointers first,
// so that the record packs into 40 bytes.
struct My_Half_edge {
    My_Vertex* vertex = nullptr;
    My_Face* face = nullptr;
    My_Half_edge* next = nullptr;
    int heap_index = -1;
    int attribute = 0; // input corner whose normal, colour and UV this corner uses
    float cost = 0.0f;
    bool alive = true;
};

// A face with its three half-edges in one run of memory: costing reads them together.
struct Face_Record {
    My_Face face;
    My_Half_edge corners[3];
};

struct Attribute_Change {
    My_Half_edge* half_edge = nullptr;
    int old_attribute = 0;
    int new_attribute = 0;
};

struct Collapse_Record {
    bool applicable = true;
    My_Vertex* from = nullptr;
    My_Vertex* to = nullptr;
    // Both lists and what they point to are held in the mesh's pools.
    Record_Run<My_Face*> removed_faces;
    Record_Run<Attribute_Change*> changes;
};

} // namespace one_x_mesh
