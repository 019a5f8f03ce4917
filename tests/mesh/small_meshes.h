// Tiny hand-made meshes for the cost, contraction and interface tests.
#pragma once

#include <functional>

#include "generated_meshes.h"
#include "progressive_mesh.h"

// Which side of a test feature a triangle lies on (0 or 1), from its quad or fan position.
using Side_Of = std::function<int(int qi, int qj)>;

// A flat grid of columns x rows unit quads in z = 0, triangles (p00, p10, p11), (p00, p11, p01),
// one corner per triangle corner. Sides select per-triangle normals, colours, UVs and blocks.
struct Grid_Features {
    Side_Of material; // block per side
    Side_Of normal;   // normal per side, (0, 0, 1) or (0, 0.6, 0.8)
    Side_Of colour;   // red 0.25 or 0.75
    Side_Of uv;       // UV offset 0 or 10
    bool normals = false, colors = false, uvs = false;
};
Generated_Mesh flat_grid(int columns, int rows, const Grid_Features& features = {});

// A flat fan of 8 triangles around (0, 0, 0) with the ring at (±1|0, ±1|0, 0), one corner per
// triangle corner; triangles 0..3 (ring from (1, 0) to (-1, 0) through (0, 1)) are side 0, the
// rest side 1. `feature` names what differs between the sides: "material", "normal", "colour",
// "uv" or "" for nothing.
Generated_Mesh seam_fan(const char* feature, float centre_red = 0.5f);

// The octahedron with vertices at ±1 on each axis, indexed per vertex.
Generated_Mesh octahedron();

// The closed tetrahedron (0,0,0), (1,0,0), (0,1,0), (0,0,1), indexed per vertex.
Generated_Mesh tetrahedron();

// The half-edge of `mesh` from the vertex at `from` to the vertex at `to`, or null.
one_x_mesh::My_Half_edge* find_half_edge(const one_x_mesh::Progressive_Mesh& mesh, Vector3<float> from,
                                         Vector3<float> to);

// Loads `m` into `pm` with options set and runs the cost pass (no contraction).
void load_and_cost(one_x_mesh::Progressive_Mesh& pm, Generated_Mesh& m, bool protect_boundary,
                   bool protect_detail = false, bool protect_symmetry = false, bool protect_normal = false,
                   bool protect_shape = false);
