// The progressive mesh of one mesh: welded vertices, faces with three half-edges each, copies of
// the corner attributes, the queue of half-edges still to collapse and the collapse history.
#pragma once

#include <vector>

#include "mesh_records.h"
#include "pqueue.h"
#include "record_pool.h"
#include "vector_types.h"

namespace one_x_mesh {

// A face holding both ends of an edge: a_corner is the corner on the edge's origin.
struct Shared_Face {
    My_Face* face;
    int a_corner;
    int sub_mesh;
};

// The corners of a shared face in a contraction: a on the removed vertex, b on the kept one.
struct Corner_Pair {
    int a;
    int b;
};

class Progressive_Mesh {
  public:
    std::vector<My_Vertex*> vertices;
    std::vector<My_Face*> faces;
    std::vector<My_Half_edge*> half_edges;
    std::vector<Collapse_Record*> collapses;
    std::vector<Vector3<float>*> normals;
    std::vector<Vector4<float>*> colors;
    std::vector<Vector2<float>*> uvs;
    int current_level = 0;
    PQueue queue;
    Vector3<float> center{};
    Vector3<float> bbox_max{};
    Vector3<float> bbox_min{};
    float diag_sq = 0.0f;
    int live_faces = 0;
    int sub_mesh_count = 0;
    bool protect_boundary = true;
    bool protect_detail = false;
    bool protect_symmetry = false;
    bool protect_normal = false;
    bool protect_shape = false;
#ifndef TRIMBATCH_BUILD
    bool use_detail_map = false;
    int detail_boost = 0;
#endif

  private:
    // The vertices' lists; it outlives the vertices, whose lists return their blocks to it.
    List_Arena list_arena;
    // The records the pointer vectors above point into.
    Record_Pool<My_Vertex> vertex_pool;
    Record_Pool<Face_Record> face_pool;
    Record_Pool<Collapse_Record> collapse_pool;
    Record_Pool<Attribute_Change> change_pool;
    Record_Pool<My_Face*> removed_face_pool;
    Record_Pool<Attribute_Change*> change_list_pool;
    // The attribute copies in one run each, read directly by costing and contraction; the
    // pointer vectors above point into them.
    std::vector<Vector3<float>> normal_values;
    std::vector<Vector4<float>> color_values;
    std::vector<Vector2<float>> uv_values;

    // Scratch lists reused by every call, so costing and contracting allocate nothing.
    std::vector<Shared_Face> shared_buffer;
    std::vector<My_Half_edge*> others_buffer;
    std::vector<int> opposite_ab_buffer;
    std::vector<int> opposite_ba_buffer;
    std::vector<My_Face*> removal_buffer;
    std::vector<Corner_Pair> pair_buffer;
    std::vector<My_Half_edge*> kept_buffer;
    std::vector<Attribute_Change*> change_buffer;
    std::vector<int> block_offsets;
    // The half-edge likely to be contracted next; its ends and their faces are fetched in stages
    // during the contraction before it. Only a hint: read, never written, and the collapse order
    // does not depend on it.
    const My_Half_edge* lookahead = nullptr;

  public:
    Progressive_Mesh() = default;
    ~Progressive_Mesh();
    Progressive_Mesh(const Progressive_Mesh&) = delete;
    Progressive_Mesh& operator=(const Progressive_Mesh&) = delete;

    // Stores the options (a flag is on only when its int is 1), loads, costs and contracts the
    // mesh to the end. Does nothing on a mesh that is already built.
    void create_progressive_mesh(const Vector3<float>* positions, int position_count, const int* triangles,
                                 int triangle_count, const Vector3<float>* in_normals, int normal_count,
                                 const Vector4<float>* in_colors, int color_count,
                                 const Vector2<float>* in_uvs, int uv_count, int protect_boundary_option,
                                 int protect_detail_option, int protect_symmetry_option,
                                 int protect_normal_option, int protect_shape_option
#ifndef TRIMBATCH_BUILD
                                 ,
                                 int use_detail_map_option, int detail_boost_option
#endif
    );

    // Welds the positions and builds faces and half-edges from the index blocks. Reads only
    // inside the given arrays: reading stops at a bad block count, triangles with a corner
    // outside the positions are dropped, and an attribute array that does not cover every
    // corner used is taken as absent.
    void load_mesh_from_array(const Vector3<float>* positions, int position_count, const int* triangles,
                              int triangle_count, const Vector3<float>* in_normals, int normal_count,
                              const Vector4<float>* in_colors, int color_count, const Vector2<float>* in_uvs,
                              int uv_count);

    // Face normals, boundary and symmetry flags, then every half-edge costed and queued.
    void calculate_cost_of_edges();
    void calculate_face_normals();
    // Sets the unit normal of `face`; returns the length before normalising.
    float calculate_face_normal(My_Face* face);
    bool is_symmetry_edge(My_Half_edge* half_edge);
    // Cost of collapsing the half-edge's origin into its target; not stored.
    float cost_of_edge(My_Half_edge* half_edge);

    // Collapses the origin of `half_edge` into its target and appends the record.
    bool contract_edge(My_Half_edge* half_edge);

    // Walks the history to `level` (clamped to 0..records) and writes the live triangles as
    // index blocks; `length` receives the number of ints written.
    void get_triangle_list(int level, int* triangles, int* length
#ifdef TRIMBATCH_BUILD
                           ,
                           double* area
#endif
    );
};

} // namespace one_x_mesh
