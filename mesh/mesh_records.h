// Records of a progressive mesh: welded vertices, faces, half-edges and the collapse history.
// The mesh keeps the records in pools and reaches them through vectors of raw pointers.
#pragma once

#include <cstddef>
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

// The directed edge from `vertex` to `next()->vertex`; there is no twin pointer. A half-edge
// lives in its face's record and finds its face and next corner from its place there, so the
// record packs into 24 bytes.
struct My_Half_edge {
    My_Vertex* vertex = nullptr;
    int heap_index = -1;
    int attribute = 0; // input corner whose normal, colour and UV this corner uses
    float cost = 0.0f;
    bool alive = true;
    // Byte distances from this half-edge to its face and to its next corner in the face record.
    signed char face_offset = 0;
    signed char next_offset = 0;

    My_Face* face() const;
    My_Half_edge* next() const;
};

// A face with its three half-edges in one run of memory: costing reads them together.
struct Face_Record {
    My_Face face;
    My_Half_edge corners[3];

    // Links corner j to the face and to the corner after it.
    void link_corners() {
        for (int j = 0; j < 3; ++j) {
            My_Half_edge& h = corners[j];
            h.face_offset = static_cast<signed char>(bytes_from(&h, &face));
            h.next_offset = static_cast<signed char>(bytes_from(&h, &corners[(j + 1) % 3]));
        }
    }

  private:
    static std::ptrdiff_t bytes_from(const void* from, const void* to) {
        return static_cast<const char*>(to) - static_cast<const char*>(from);
    }
};
static_assert(sizeof(Face_Record) - offsetof(Face_Record, face) <= 128, "offsets fit a signed char");

inline My_Face* My_Half_edge::face() const {
    const char* at = reinterpret_cast<const char*>(this) + face_offset;
    return reinterpret_cast<My_Face*>(const_cast<char*>(at));
}

inline My_Half_edge* My_Half_edge::next() const {
    const char* at = reinterpret_cast<const char*>(this) + next_offset;
    return reinterpret_cast<My_Half_edge*>(const_cast<char*>(at));
}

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
