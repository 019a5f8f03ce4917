// Per-corner positions, welded position indices and the full index blocks of a body.
#include <algorithm>
#include <unordered_map>

#include "body.h"
#include "fill_progress.h"
#include "weld_functors.h"

namespace quorin {

namespace {

// A mesh without a polygon vertex list counts as zero corners, so the loops over corners never
// read the null pointer.
int corner_count(const FbxMesh* mesh) {
    return mesh->GetPolygonVertices() ? mesh->GetPolygonVertexCount() : 0;
}

bool names_control_point(const FbxMesh* mesh, int cp) {
    return cp >= 0 && cp < mesh->GetControlPointsCount();
}

// Corners of all the body's meshes, the length of every per-corner array.
size_t total_corners(const std::vector<body::quorin_mesh>& meshes) {
    size_t total = 0;
    for (const body::quorin_mesh& record : meshes)
        total += static_cast<size_t>(corner_count(record.mesh));
    return total;
}

Vector3<float> position_of(const FbxVector4& p) {
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

} // namespace

// Corners are not shared here: two triangles meeting at a control point each store its position. A
// corner's place in this array is the number the triangle blocks refer to.
void body::fill_vertex_array() {
    vertices.reserve(vertices.size() + total_corners(meshes));
    for (const quorin_mesh& record : meshes) {
        const FbxMesh* mesh = record.mesh;
        const int n = corner_count(mesh);
        const int* corners = mesh->GetPolygonVertices();
        const FbxVector4* points = mesh->GetControlPoints();
        set_status_text("Filling vertices...");
        for (int j = 0; j < n; ++j) {
            // A corner that names no control point sits at the origin.
            int cp = corners[j];
            vertices.push_back(names_control_point(mesh, cp) ? position_of(points[cp])
                                                             : Vector3<float>{0, 0, 0});
            report_item(j, n);
        }
        set_progress(100);
    }
}

// One weld map serves all the meshes, so control points at matching positions in different meshes
// share an index and, later, a smooth normal. Each mesh welds its control points first; its
// corners then find their index through them without hashing a position again.
void body::fill_unique_vertex_normal_array() {
    std::unordered_map<Vector3<float>, int, one_x_mesh::PositionHash, one_x_mesh::PositionCompare> weld;
    std::vector<int> welded; // welded index of every control point of the body, mesh after mesh
    int count = 0;
    size_t points_total = 0;
    for (const quorin_mesh& record : meshes)
        points_total += static_cast<size_t>(std::max(record.mesh->GetControlPointsCount(), 0));
    welded.reserve(points_total);
    unique_indices.reserve(unique_indices.size() + total_corners(meshes));
    auto index_of = [&](const Vector3<float>& p) {
        // The next free index is used up only when the position is new, so indices run from 0 to
        // count - 1 without gaps.
        auto [entry, inserted] = weld.try_emplace(p, count);
        if (inserted) ++count;
        return entry->second;
    };
    size_t base = 0;
    for (const quorin_mesh& record : meshes) {
        const FbxMesh* mesh = record.mesh;
        const int points_count = mesh->GetControlPointsCount();
        const FbxVector4* points = mesh->GetControlPoints();
        set_status_text("Filling indices...");
        for (int i = 0; i < points_count; ++i) {
            welded.push_back(index_of(position_of(points[i])));
            report_item(i, points_count);
        }
        set_progress(100);
        unique_normals.resize(static_cast<size_t>(count), Normal{{0, 0, 0}, false});

        const int n = corner_count(mesh);
        const int* corners = mesh->GetPolygonVertices();
        set_status_text("Filling normals...");
        int origin = -1; // corners that name no control point sit at the origin
        for (int j = 0; j < n; ++j) {
            int cp = corners[j];
            if (names_control_point(mesh, cp)) {
                // The base skips the control points of earlier meshes: after a mesh of 8 points,
                // point 2 of the next one is welded[10].
                unique_indices.push_back(welded[base + static_cast<size_t>(cp)]);
            } else {
                // Looked up only when needed, so meshes whose corners are all valid gain no extra
                // index; a real point at the origin shares this one.
                if (origin < 0) origin = index_of(Vector3<float>{0, 0, 0});
                unique_indices.push_back(origin);
            }
            report_item(j, n);
        }
        // The origin may have been added since the resize above, and each index needs its slot.
        unique_normals.resize(static_cast<size_t>(count), Normal{{0, 0, 0}, false});
        set_progress(100);
        base += static_cast<size_t>(points_count);
    }
}

// Each mesh gives one block, its corner count followed by its corner numbers: meshes of 6 and 3
// corners give 6, 0, 1, 2, 3, 4, 5, 3, 6, 7, 8. An empty mesh still writes a 0, because
// shrink_mesh pairs block k with mesh k.
void body::fill_triangle_array() {
    triangles.reserve(triangles.size() + total_corners(meshes) + meshes.size());
    int start = 0;
    for (const quorin_mesh& record : meshes) {
        const int n = corner_count(record.mesh);
        triangles.push_back(n);
        set_status_text("Filling triangles...");
        for (int j = 0; j < n; ++j) {
            triangles.push_back(start + j);
            report_item(j, n);
        }
        set_progress(100);
        start += n;
    }
    current_triangles = triangles;
    // Counts list entries, block counts included, not triangles: 11 for the two meshes of 6 and 3
    // corners.
    current_triangle_count = static_cast<int>(current_triangles.size());
}

} // namespace quorin
