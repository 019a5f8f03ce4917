// Loading of a progressive mesh from flat per-corner arrays and index blocks, and its teardown.
#include "progressive_mesh.h"

#include <unordered_map>

#include "progress.h"
#include "weld_functors.h"

namespace one_x_mesh {

// The records live in the pools, which free them.
Progressive_Mesh::~Progressive_Mesh() = default;

namespace {

// A NaN coordinate compares false both ways and so changes nothing.
void extend_box(Vector3<float>& box_min, Vector3<float>& box_max, const Vector3<float>& p) {
    if (p.x > box_max.x) box_max.x = p.x;
    if (p.y > box_max.y) box_max.y = p.y;
    if (p.z > box_max.z) box_max.z = p.z;
    if (p.x < box_min.x) box_min.x = p.x;
    if (p.y < box_min.y) box_min.y = p.y;
    if (p.z < box_min.z) box_min.z = p.z;
}

// Copies an attribute array only when it covers every corner up to `highest_corner`; `target`
// points into the copies held by `store`.
template <typename T>
void copy_attributes(std::vector<T*>& target, std::vector<T>& store, const T* source, int count,
                     int highest_corner) {
    if (source == nullptr || count <= 0 || count <= highest_corner) return;
    store.insert(store.end(), source, source + count);
    target.clear();
    target.reserve(store.size());
    for (T& value : store)
        target.push_back(&value);
}

// Calls visit(corners, block) for every triangle of the index blocks whose corners all lie
// inside the positions, block by block; returns the number of blocks read. A block's number is
// its place in the array, empty or not.
template <typename Visit>
int for_each_inside_triangle(const int* triangles, int triangle_count, int position_count, Visit visit) {
    int w = 0;
    int k = 0;
    while (w < triangle_count) {
        int n = triangles[w];
        if (n < 0 || n % 3 != 0 || n > triangle_count - w - 1) break;
        for (int t = 0; t < n; t += 3) {
            const int* corner = triangles + w + 1 + t;
            bool inside = true;
            for (int j = 0; j < 3; ++j)
                inside = inside && corner[j] >= 0 && corner[j] < position_count;
            if (inside) visit(corner, k);
        }
        w += n + 1;
        k += 1;
    }
    return k;
}

} // namespace

void Progressive_Mesh::load_mesh_from_array(const Vector3<float>* positions, int position_count,
                                            const int* triangles, int triangle_count,
                                            const Vector3<float>* in_normals, int normal_count,
                                            const Vector4<float>* in_colors, int color_count,
                                            const Vector2<float>* in_uvs, int uv_count) {
    set_status_text("Preparing...");
    if (positions == nullptr || position_count < 0) position_count = 0;
    if (triangles == nullptr || triangle_count < 0) triangle_count = 0;

    // Weld: identical bit patterns always share a vertex.
    std::vector<int> vertex_of_corner(static_cast<std::size_t>(position_count));
    {
        std::vector<int> first_corners;
        std::unordered_map<Vector3<float>, int, PositionHash, PositionCompare> weld;
        weld.reserve(static_cast<std::size_t>(position_count));
        const int first_number = static_cast<int>(vertices.size());
        for (int i = 0; i < position_count; ++i) {
            auto found = weld.find(positions[i]);
            if (found != weld.end()) {
                vertex_of_corner[i] = found->second;
                continue;
            }
            int number = first_number + static_cast<int>(first_corners.size());
            weld.emplace(positions[i], number);
            vertex_of_corner[i] = number;
            first_corners.push_back(i);
        }
        vertex_pool.reserve(first_corners.size());
        vertices.reserve(vertices.size() + first_corners.size());
        for (int i : first_corners) {
            My_Vertex* vertex = vertex_pool.make();
            vertex->half_edges = Arena_List<My_Half_edge*>(List_Allocator<My_Half_edge*>(&list_arena));
            vertex->position = positions[i];
            extend_box(bbox_min, bbox_max, positions[i]);
            vertices.push_back(vertex);
        }
    }
    set_progress(40);

    // Faces: a first pass counts them and each vertex's half-edges, so that every list is
    // allocated once at its final size.
    auto welded = [&](const int* corner, int* u) {
        for (int j = 0; j < 3; ++j)
            u[j] = vertex_of_corner[static_cast<std::size_t>(corner[j])];
        return u[0] != u[1] && u[1] != u[2] && u[2] != u[0];
    };
    std::size_t face_count = 0;
    {
        std::vector<int> valence(vertices.size());
        for_each_inside_triangle(triangles, triangle_count, position_count, [&](const int* corner, int) {
            int u[3];
            if (!welded(corner, u)) return;
            ++face_count;
            for (int j = 0; j < 3; ++j)
                ++valence[static_cast<std::size_t>(u[j])];
        });
        std::size_t list_bytes = 0;
        for (int n : valence)
            list_bytes += (static_cast<std::size_t>(n) * sizeof(My_Half_edge*) + 7) / 8 * 8;
        list_arena.reserve(list_bytes);
        for (std::size_t v = 0; v < vertices.size(); ++v)
            if (valence[v] > 0) vertices[v]->half_edges.reserve(vertices[v]->half_edges.size() + valence[v]);
    }
    face_pool.reserve(face_count);
    faces.reserve(faces.size() + face_count);
    half_edges.reserve(half_edges.size() + 3 * face_count);

    int highest_corner = -1;
    sub_mesh_count =
        for_each_inside_triangle(triangles, triangle_count, position_count, [&](const int* corner, int k) {
            for (int j = 0; j < 3; ++j)
                if (corner[j] > highest_corner) highest_corner = corner[j];
            int u[3];
            if (!welded(corner, u)) return;

            Face_Record* record = face_pool.make();
            My_Face* face = &record->face;
            face->sub_mesh = k;
            record->link_corners();
            My_Half_edge* h[3] = {&record->corners[0], &record->corners[1], &record->corners[2]};
            for (int j = 0; j < 3; ++j) {
                h[j]->vertex = vertices[static_cast<std::size_t>(u[j])];
                h[j]->attribute = corner[j];
            }
            for (int j = 0; j < 3; ++j) {
                h[j]->vertex->half_edges.push_back(h[j]);
                half_edges.push_back(h[j]);
            }
            face->half_edge = h[0];
            faces.push_back(face);
        });
    set_progress(70);

    copy_attributes(normals, normal_values, in_normals, normal_count, highest_corner);
    copy_attributes(colors, color_values, in_colors, color_count, highest_corner);
    copy_attributes(uvs, uv_values, in_uvs, uv_count, highest_corner);
    set_progress(100);

    center.x = (bbox_max.x + bbox_min.x) * 0.5f;
    center.y = (bbox_max.y + bbox_min.y) * 0.5f;
    center.z = (bbox_max.z + bbox_min.z) * 0.5f;
    float dx = bbox_max.x - bbox_min.x;
    float dy = bbox_max.y - bbox_min.y;
    float dz = bbox_max.z - bbox_min.z;
    diag_sq = dx * dx + dy * dy + dz * dz;
    live_faces = static_cast<int>(faces.size());
}

} // namespace one_x_mesh
