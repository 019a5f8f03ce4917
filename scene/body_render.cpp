// A body's progressive mesh (build and release) and its render arrays at the current quality.
#include <algorithm>

#include "QuorinLOD.h"
#include "body.h"
#include "mesh_table.h"

namespace quorin {

static_assert(sizeof(body::Color) == sizeof(QuorinVector4), "colours go to the mesh core as RGBA vectors");

namespace {

template <class T> T* data_or_null(std::vector<T>& values) {
    return values.empty() ? nullptr : values.data();
}

Vector3<float> minus(const Vector3<float>& a, const Vector3<float>& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vector3<float> cross(const Vector3<float>& a, const Vector3<float>& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

#ifndef TRIMBATCH_BUILD
void body::optimize(bool protect_boundary, bool protect_detail, bool protect_symmetry, bool protect_normal,
                    bool protect_shape, bool use_detail_map, int detail_boost) {
#else
void body::optimize(bool protect_boundary, bool protect_detail, bool protect_symmetry, bool protect_normal,
                    bool protect_shape) {
#endif
    release_progressive_mesh();
    mesh_id = create_progressive_mesh(
        data_or_null(vertices), static_cast<int>(vertices.size()), data_or_null(triangles),
        static_cast<int>(triangles.size()), data_or_null(normals), static_cast<int>(normals.size()),
        reinterpret_cast<QuorinVector4*>(data_or_null(colors)), static_cast<int>(colors.size()),
        data_or_null(uvs), static_cast<int>(uvs.size()), protect_boundary ? 1 : 0, protect_detail ? 1 : 0,
        protect_symmetry ? 1 : 0, protect_normal ? 1 : 0, protect_shape ? 1 : 0
#ifndef TRIMBATCH_BUILD
        ,
        use_detail_map ? 1 : 0, detail_boost
#endif
    );
}

void body::release_progressive_mesh() {
    if (mesh_id == -1) return;
#ifndef TRIMBATCH_BUILD
    if (mesh_id >= 0 && static_cast<size_t>(mesh_id) < simplers.size() && simplers[mesh_id]) {
        delete simplers[mesh_id];
        simplers[mesh_id] = nullptr;
    }
#else
    delete_progressive_mesh(mesh_id);
#endif
    mesh_id = -1;
}

namespace {

template <class T> void free_vector(std::vector<T>& values) {
    std::vector<T>().swap(values);
}

} // namespace

void body::release_render_arrays() {
    free_vector(render_positions);
    free_vector(render_barycentrics);
    free_vector(render_flat_normals);
    free_vector(render_smooth_normals);
    free_vector(render_bone_weights);
    free_vector(render_uvs);
    free_vector(render_counts);
    free_vector(unique_normals);
    free_vector(unique_indices);
}

void body::RecalculateNormals() {
    render_positions.clear();
    render_barycentrics.clear();
    render_flat_normals.clear();
    render_smooth_normals.clear();
    render_bone_weights.clear();
    render_uvs.clear();
    render_counts.clear();

    // The blocks that can be read: a count that is negative or runs past the list, or a corner
    // outside the body, ends the list there.
    const int* list = current_triangles.data();
    const int limit = std::min(current_triangle_count, static_cast<int>(current_triangles.size()));
    const int corners = static_cast<int>(std::min(vertices.size(), unique_indices.size()));
    int end = 0;
    while (end < limit) {
        int n = list[end];
        if (n < 0 || n > limit - end - 1) break;
        bool inside = true;
        for (int j = 1; j <= n && inside; ++j) {
            const int c = list[end + j];
            inside = c >= 0 && c < corners && unique_indices[c] >= 0 &&
                     static_cast<size_t>(unique_indices[c]) < unique_normals.size();
        }
        if (!inside) break;
        end += n + 1;
    }
    const bool with_weights = bone_weights.size() >= static_cast<size_t>(corners) && !bone_weights.empty();
    const bool with_uvs = uvs.size() >= static_cast<size_t>(corners) && !uvs.empty();

    // Every render array gets one entry per corner read: sized once, never grown.
    size_t corner_total = 0, block_total = 0;
    for (int b = 0; b < end; b += list[b] + 1) {
        corner_total += static_cast<size_t>(list[b]);
        ++block_total;
    }
    render_positions.reserve(corner_total);
    render_barycentrics.reserve(corner_total);
    render_flat_normals.reserve(corner_total);
    render_smooth_normals.reserve(corner_total);
    if (with_weights) render_bone_weights.reserve(corner_total);
    if (with_uvs) render_uvs.reserve(corner_total);
    render_counts.reserve(block_total);

    for (int b = 0; b < end; b += list[b] + 1)
        for (int j = 1; j <= list[b]; ++j)
            unique_normals[unique_indices[list[b + j]]] = Normal{{0, 0, 0}, false};

    static const Vector3<float> barycentric[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int b = 0; b < end; b += list[b] + 1) {
        const int n = list[b];
        const int* block = list + b + 1;
        render_counts.push_back(n);
        Vector3<float> face = {0, 0, 0};
        for (int j = 0; j < n; ++j) {
            const int c = block[j];
            if (j % 3 == 0) {
                face = {0, 0, 0};
                if (j + 2 < n) { // a trailing corner pair makes no triangle
                    const Vector3<float>& p0 = vertices[block[j]];
                    face = cross(minus(vertices[block[j + 1]], p0), minus(vertices[block[j + 2]], p0));
                    face.normalize();
                }
            }
            Vector3<float>& sum = unique_normals[unique_indices[c]].normal;
            sum = {sum.x + face.x, sum.y + face.y, sum.z + face.z};
            render_positions.push_back(vertices[c]);
            render_barycentrics.push_back(barycentric[j % 3]);
            render_flat_normals.push_back(face);
            if (with_weights) render_bone_weights.push_back(bone_weights[c]);
            if (with_uvs) render_uvs.push_back(uvs[c]);
        }
    }

    for (int b = 0; b < end; b += list[b] + 1)
        for (int j = 1; j <= list[b]; ++j) {
            Normal& slot = unique_normals[unique_indices[list[b + j]]];
            if (!slot.normalized) {
                slot.normal.normalize();
                slot.normalized = true;
            }
            render_smooth_normals.push_back(slot.normal);
        }
}

} // namespace quorin
