// Tiny hand-made meshes for the cost, contraction and interface tests.
#include "small_meshes.h"

#include <cstring>

namespace {

// Builds tiny meshes for the tests and runs a Progressive_Mesh over them. The grid and fan
// builders give every triangle corner its own position and optional attributes, collect its index
// in one of two lists, and at the end write those lists as blocks, each led by its index count.
// Attributes that differ between the two sides form seams between corners at equal positions. The
// last helpers load a mesh, run the cost pass and find a half-edge by its end positions.
void add_corner(Generated_Mesh& m, Vector3<float> p, int side_normal, int side_colour, int side_uv,
                const Grid_Features& f, std::vector<int>& block) {
    m.positions.push_back(p);
    if (f.normals) m.normals.push_back(side_normal ? Vector3<float>{0, 0.6f, 0.8f} : Vector3<float>{0, 0, 1});
    if (f.colors) m.colors.push_back({side_colour ? 0.75f : 0.25f, 0.5f, 0.5f, 1.0f});
    if (f.uvs) m.uvs.push_back({p.x * 0.1f + (side_uv ? 10.0f : 0.0f), p.y * 0.1f});
    block.push_back(static_cast<int>(m.positions.size()) - 1);
}

// An unset Side_Of puts every triangle on side 0, since calling an empty std::function would
// throw.
int side(const Side_Of& of, int qi, int qj) {
    return of ? of(qi, qj) : 0;
}

void append_blocks(Generated_Mesh& m, std::vector<int> (&blocks)[2]) {
    // An empty second list is left out, but the first is always written, as a lone 0 if it has no
    // indices.
    int count = blocks[1].empty() ? 1 : 2;
    for (int b = 0; b < count; ++b) {
        m.blocks.push_back(static_cast<int>(blocks[b].size()));
        m.blocks.insert(m.blocks.end(), blocks[b].begin(), blocks[b].end());
    }
}

} // namespace

Generated_Mesh flat_grid(int columns, int rows, const Grid_Features& f) {
    Generated_Mesh m;
    std::vector<int> blocks[2];
    // Corner offsets of a quad's two triangles, both counter-clockwise seen from +z. The second
    // triangle of quad (2, 1) gets (2, 1), (3, 2) and (2, 2).
    static const int tri[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (int qj = 0; qj < rows; ++qj)
        for (int qi = 0; qi < columns; ++qi)
            for (int c = 0; c < 6; ++c) {
                Vector3<float> p{static_cast<float>(qi + tri[c][0]), static_cast<float>(qj + tri[c][1]),
                                 0.0f};
                add_corner(m, p, side(f.normal, qi, qj), side(f.colour, qi, qj), side(f.uv, qi, qj), f,
                           blocks[side(f.material, qi, qj)]);
            }
    append_blocks(m, blocks);
    return m;
}

Generated_Mesh seam_fan(const char* feature, float centre_red) {
    static const float ring[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    Grid_Features f;
    f.normals = std::strcmp(feature, "normal") == 0;
    f.colors = std::strcmp(feature, "colour") == 0;
    f.uvs = std::strcmp(feature, "uv") == 0;
    bool material = std::strcmp(feature, "material") == 0;
    Generated_Mesh m;
    std::vector<int> blocks[2];
    for (int k = 0; k < 8; ++k) {
        // The side changes at ring points (-1, 0) and (1, 0), so the seam runs along the x axis
        // through the centre.
        int s = k < 4 ? 0 : 1;
        std::vector<int>& block = blocks[material ? s : 0];
        add_corner(m, {0, 0, 0}, s, s, s, f, block);
        add_corner(m, {ring[k][0], ring[k][1], 0}, s, s, s, f, block);
        // The modulo closes the ring: triangle 7 runs from (1, -1) back to (1, 0).
        add_corner(m, {ring[(k + 1) % 8][0], ring[(k + 1) % 8][1], 0}, s, s, s, f, block);
    }
    // The "colour" feature has already stored one colour per corner, so centre_red has no effect
    // there.
    if (!f.colors) {
        // Per-vertex colours without a seam: only the centre's red differs.
        for (const Vector3<float>& p : m.positions)
            m.colors.push_back({p.x == 0 && p.y == 0 ? centre_red : 0.1f, 0, 0, 1});
    }
    append_blocks(m, blocks);
    return m;
}

Generated_Mesh octahedron() {
    Generated_Mesh m;
    m.positions = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // The leading 24 is the index count, 8 faces of 3. Faces wind outward, so neighbours cross
    // their shared edge in opposite directions.
    m.blocks = {24, 0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5};
    return m;
}

Generated_Mesh tetrahedron() {
    Generated_Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    m.blocks = {12, 0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    return m;
}

one_x_mesh::My_Half_edge* find_half_edge(const one_x_mesh::Progressive_Mesh& mesh, Vector3<float> from,
                                         Vector3<float> to) {
    auto at = [](const one_x_mesh::My_Vertex* v, Vector3<float> p) {
        return v->position.x == p.x && v->position.y == p.y && v->position.z == p.z;
    };
    // Coordinates must match exactly. If several live half-edges join the same two positions, the
    // first in the mesh's list is returned.
    for (one_x_mesh::My_Half_edge* h : mesh.half_edges)
        if (h->alive && at(h->vertex, from) && at(h->next()->vertex, to)) return h;
    return nullptr;
}

void load_and_cost(one_x_mesh::Progressive_Mesh& pm, Generated_Mesh& m, bool protect_boundary,
                   bool protect_detail, bool protect_symmetry, bool protect_normal, bool protect_shape) {
    pm.protect_boundary = protect_boundary;
    pm.protect_detail = protect_detail;
    pm.protect_symmetry = protect_symmetry;
    pm.protect_normal = protect_normal;
    pm.protect_shape = protect_shape;
    // An empty vector's data() may be non-null, so an absent array is passed explicitly as null
    // with length 0.
    auto ptr = [](auto& v) { return v.empty() ? nullptr : v.data(); };
    pm.load_mesh_from_array(ptr(m.positions), static_cast<int>(m.positions.size()), ptr(m.blocks),
                            static_cast<int>(m.blocks.size()), ptr(m.normals),
                            static_cast<int>(m.normals.size()), ptr(m.colors),
                            static_cast<int>(m.colors.size()), ptr(m.uvs), static_cast<int>(m.uvs.size()));
    pm.calculate_cost_of_edges();
}
