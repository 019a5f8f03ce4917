// One mesh node of the scene as flat per-corner arrays: what the mesh core, the renderer and
// the saver take, with the node's materials, skeleton and progressive-mesh handle.
#pragma once

#include <string>
#include <vector>

#include "fbxsdk.h"
#include "vector_types.h"

namespace quorin {

class skin;
class skeleton;

class body {
  public:
    // Four bone numbers (held as floats) and their weights, slot by slot.
    struct BoneWeight {
        float indices[4];
        float weights[4];
    };
    // A smooth-normal slot of one welded position.
    struct Normal {
        Vector3<float> normal;
        bool normalized;
    };
    // Laid out like Vector4<float>: handed to the mesh core as its colours.
    struct Color {
        float r, g, b, a;
    };
    // One mesh attribute of the node.
    struct quorin_mesh {
        FbxMesh* mesh = nullptr;            // owned by the FBX scene
        FbxMesh* cloned_mesh = nullptr;     // the matching mesh of a scene clone while saving
        skeleton* clone_skeleton = nullptr; // owned
        skin* mesh_skin = nullptr;          // owned
    };

    std::vector<Vector3<float>> vertices;
    std::vector<Normal> unique_normals;
    std::vector<int> unique_indices;
    std::vector<BoneWeight> bone_weights;
    std::vector<Vector3<float>> normals;
    std::vector<Color> colors;
    std::vector<Vector2<float>> uvs;
    std::vector<Vector2<float>> uvs2;
    std::vector<int> triangles;
    std::vector<int> current_triangles;
    int current_triangle_count = 0;
    float quality = 100.0f;
    int mesh_id = -1;
    skeleton* node_skeleton = nullptr; // owned
    std::string name;
    std::vector<quorin_mesh> meshes;
    std::vector<Vector3<float>> render_positions;
    std::vector<Vector3<float>> render_barycentrics;
    std::vector<Vector3<float>> render_flat_normals;
    std::vector<Vector3<float>> render_smooth_normals;
    std::vector<BoneWeight> render_bone_weights;
    std::vector<Vector2<float>> render_uvs;
    std::vector<int> render_counts;

    // The focus box of the editor's view.
    static Vector3<float> focus_center;
    static float focus_size;

    // Builds the whole body from a mesh node (null gives an empty body).
    explicit body(FbxNode* node);
    ~body();
    body(const body&) = delete;
    body& operator=(const body&) = delete;

    void load_meshes(FbxNode* node);
    void fill_mesh_skin();
    void fill_vertex_array();
    void fill_unique_vertex_normal_array();
    void fill_bone_weight_array();
    void fill_triangle_array();
    void fill_normal_array();
    void fill_color_array();
    void fill_uv_array();
    void shrink_to_fit_all();

    // Builds the body's progressive mesh from the full arrays, releasing the previous one.
#ifndef TRIMBATCH_BUILD
    void optimize(bool protect_boundary, bool protect_detail, bool protect_symmetry, bool protect_normal,
                  bool protect_shape, bool use_detail_map, int detail_boost);
#else
    void optimize(bool protect_boundary, bool protect_detail, bool protect_symmetry, bool protect_normal,
                  bool protect_shape);
#endif
    void release_progressive_mesh();
    // Rebuilds the render arrays from the current index blocks.
    void RecalculateNormals();
    // Frees the render arrays and the welded normals they are smoothed over, for a program that
    // never draws the body: saving reads neither, and RecalculateNormals then yields nothing.
    void release_render_arrays();

    // Saving into a clone of the scene: binds the mesh records to the node's cloned meshes,
    // then rebuilds and merges them.
    void fill_and_shrink_cloned_mesh(FbxNode* node);
    // Rewrites every cloned mesh from its current index block.
    void shrink_mesh();
    // True when every cloned mesh has the blend-shape arrangement of the first.
    bool is_combine_blend_shape_safe();
    // Merges the node's per-material cloned meshes into the first, when that is safe.
    void combine_mesh();
    // Destroys the cloned meshes that the merge has emptied into the first one; their records
    // then name the first.
    void drop_merged_parts();
};

} // namespace quorin
