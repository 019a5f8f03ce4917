// Loading of a progressive mesh from flat per-corner arrays and index blocks, and its teardown.
#include "progressive_mesh.h"

#include <unordered_map>

#include "progress.h"
#include "weld_functors.h"

namespace one_x_mesh {

Progressive_Mesh::~Progressive_Mesh() {
    for (My_Vertex* vertex : vertices)
        delete vertex;
    for (My_Face* face : faces)
        delete face;
    for (My_Half_edge* half_edge : half_edges)
        delete half_edge;
    for (Collapse_Record* record : collapses) {
        for (Attribute_Change* change : record->changes)
            delete change;
        delete record;
    }
    for (Vector3<float>* normal : normals)
        delete normal;
    for (Vector4<float>* color : colors)
        delete color;
    for (Vector2<float>* uv : uvs)
        delete uv;
}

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

// Copies an attribute array only when it covers every corner up to `highest_corner`.
template <typename T>
void copy_attributes(std::vector<T*>& target, const T* source, int count, int highest_corner) {
    if (source == nullptr || count <= 0 || count <= highest_corner) return;
    target.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        target.push_back(new T(source[i]));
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
        std::unordered_map<Vector3<float>, int, PositionHash, PositionCompare> weld;
        for (int i = 0; i < position_count; ++i) {
            auto found = weld.find(positions[i]);
            if (found != weld.end()) {
                vertex_of_corner[i] = found->second;
                continue;
            }
            My_Vertex* vertex = new My_Vertex;
            vertex->position = positions[i];
            extend_box(bbox_min, bbox_max, positions[i]);
            int number = static_cast<int>(vertices.size());
            weld.emplace(positions[i], number);
            vertex_of_corner[i] = number;
            vertices.push_back(vertex);
        }
    }
    set_progress(40);

    // Faces, block by block; a block's number is its place in the array, empty or not.
    int highest_corner = -1;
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
            if (!inside) continue;
            for (int j = 0; j < 3; ++j)
                if (corner[j] > highest_corner) highest_corner = corner[j];
            int u[3] = {vertex_of_corner[corner[0]], vertex_of_corner[corner[1]],
                        vertex_of_corner[corner[2]]};
            if (u[0] == u[1] || u[1] == u[2] || u[2] == u[0]) continue;

            My_Face* face = new My_Face;
            face->sub_mesh = k;
            My_Half_edge* h[3] = {new My_Half_edge, new My_Half_edge, new My_Half_edge};
            for (int j = 0; j < 3; ++j) {
                h[j]->next = h[(j + 1) % 3];
                h[j]->face = face;
                h[j]->vertex = vertices[u[j]];
                h[j]->attribute = corner[j];
            }
            for (int j = 0; j < 3; ++j) {
                h[j]->vertex->half_edges.push_back(h[j]);
                half_edges.push_back(h[j]);
            }
            face->half_edge = h[0];
            faces.push_back(face);
        }
        w += n + 1;
        k += 1;
    }
    sub_mesh_count = k;
    set_progress(70);

    copy_attributes(normals, in_normals, normal_count, highest_corner);
    copy_attributes(colors, in_colors, color_count, highest_corner);
    copy_attributes(uvs, in_uvs, uv_count, highest_corner);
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
