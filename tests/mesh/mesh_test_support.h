// Helpers shared by the mesh core's tests: option sets, building meshes through the C interface
// in either build flavour, and reading a level back.
#pragma once

#include <vector>

#include "QuorinLOD.h"
#include "generated_meshes.h"
#include "progressive_mesh.h"

struct Options {
    int protect_boundary = 1;
    int protect_detail = 0;
    int protect_symmetry = 0;
    int protect_normal = 0;
    int protect_shape = 1;
    int use_detail_map = 0; // editor build only
    int detail_boost = 10;  // editor build only
};

inline Options no_protection() {
    Options o;
    o.protect_boundary = 0;
    o.protect_shape = 0;
    return o;
}

template <typename T> T* data_or_null(std::vector<T>& v) {
    return v.empty() ? nullptr : v.data();
}

// Calls `create` with the mesh's arrays and the options, in the argument order of both the
// exported function and the member.
template <typename Create> auto with_arrays(Generated_Mesh& m, const Options& o, Create create) {
    return create(m.positions.data(), static_cast<int>(m.positions.size()), m.blocks.data(),
                  static_cast<int>(m.blocks.size()), data_or_null(m.normals),
                  static_cast<int>(m.normals.size()), data_or_null(m.colors),
                  static_cast<int>(m.colors.size()), data_or_null(m.uvs), static_cast<int>(m.uvs.size()),
                  o.protect_boundary, o.protect_detail, o.protect_symmetry, o.protect_normal, o.protect_shape
#ifndef TRIMBATCH_BUILD
                  ,
                  o.use_detail_map, o.detail_boost
#endif
    );
}

inline int create_from(Generated_Mesh& m, const Options& o = Options()) {
    return with_arrays(m, o, [](auto... arguments) { return create_progressive_mesh(arguments...); });
}

// Builds a mesh directly (not through the table), for tests that look at its records.
inline void build(one_x_mesh::Progressive_Mesh& pm, Generated_Mesh& m, const Options& o = Options()) {
    with_arrays(m, o, [&pm](auto... arguments) { pm.create_progressive_mesh(arguments...); });
}

struct Level_Output {
    int result = 0;
    std::vector<int> triangles; // exactly the ints written
    double area = 0.0;          // command-line build only
};

// Reads a level into a buffer as long as the input index array, the size the interface promises.
inline Level_Output read_level(int handle, float percent, std::size_t input_length) {
    Level_Output out;
    out.triangles.assign(input_length == 0 ? 1 : input_length, -7);
    int length = -1;
#ifdef TRIMBATCH_BUILD
    out.result = get_triangle_list(handle, percent, out.triangles.data(), &length, &out.area);
#else
    out.result = get_triangle_list(handle, percent, out.triangles.data(), &length);
#endif
    out.triangles.resize(out.result == 1 ? static_cast<std::size_t>(length) : 0);
    return out;
}

// The member's level walk and extraction, with a buffer of `capacity` ints.
inline std::vector<int> member_level(one_x_mesh::Progressive_Mesh& pm, int level, std::size_t capacity) {
    std::vector<int> out(capacity + 1, -7);
    int length = -1;
#ifdef TRIMBATCH_BUILD
    double area = 0.0;
    pm.get_triangle_list(level, out.data(), &length, &area);
#else
    pm.get_triangle_list(level, out.data(), &length);
#endif
    out.resize(static_cast<std::size_t>(length));
    return out;
}
