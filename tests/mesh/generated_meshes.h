// Deterministic test meshes built from integer arithmetic and correctly rounded float operations
// only (no libm transcendental functions, no std:: distributions), so every machine gets the
// same bits.
#pragma once

#include <cstdint>
#include <vector>

#include "vector_types.h"

struct Generated_Mesh {
    std::vector<Vector3<float>> positions; // one per corner
    std::vector<int> blocks;               // triangle index blocks
    std::vector<Vector3<float>> normals;   // per corner or empty
    std::vector<Vector4<float>> colors;    // per corner or empty
    std::vector<Vector2<float>> uvs;       // per corner or empty

    int triangle_total() const;
};

// Integer hash noise in [0, 1).
float unit_noise(std::uint32_t seed);

// A cube subdivided n x n per side, projected to a sphere of radius ~10 and displaced by noise,
// indexed per vertex (no seams), with normals, colours and continuous UVs; about 12 n^2 triangles.
Generated_Mesh displaced_sphere(int n);

// The same sphere with one cube side and scattered cells cut out (open boundaries); normals only.
Generated_Mesh holed_sphere(int n);

// A height field of columns x rows quads, one corner per triangle corner: a crease (hard normal
// edge) across the middle row, a UV seam at a quarter of the width, UVs mirrored about the middle
// column, vertex colours, and three blocks (two materials around an empty middle block).
Generated_Mesh seam_grid(int columns, int rows);
