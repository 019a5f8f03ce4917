// Loading: weld, bounding box, faces per block, degenerate and out-of-range triangles, and
// attribute arrays that do not cover the corners.
#include <gtest/gtest.h>

#include <vector>

#include "progressive_mesh.h"

using one_x_mesh::Progressive_Mesh;

namespace {

// Feeds small handwritten meshes to load_mesh_from_array and checks the vertices, half edges,
// faces, box and attribute arrays it leaves in a Progressive_Mesh. input() fills the two required
// arrays, a test may add attributes, and load() turns the vectors into pointer and count pairs.
// The index array is a run of blocks, each a count followed by that many corner numbers, and a
// block's position in the run becomes the sub_mesh of its faces.
struct Input {
    std::vector<Vector3<float>> positions;
    std::vector<int> blocks;
    std::vector<Vector3<float>> normals;
    std::vector<Vector4<float>> colors;
    std::vector<Vector2<float>> uvs;
    int normal_count = -1; // -1: the vector's size
};

// Leaves the attribute vectors empty, which load() passes on as null pointers with count 0.
Input input(std::vector<Vector3<float>> positions, std::vector<int> blocks) {
    Input in;
    in.positions = std::move(positions);
    in.blocks = std::move(blocks);
    return in;
}

void load(Progressive_Mesh& pm, Input& in) {
    // An empty vector's data() need not be null, so null is passed explicitly to make the case
    // definite.
    auto ptr = [](auto& v) { return v.empty() ? nullptr : v.data(); };
    // Lets a test claim a count that differs from the vector's size. A negative count cannot get
    // through here, since it selects the real size.
    int normal_count = in.normal_count >= 0 ? in.normal_count : static_cast<int>(in.normals.size());
    pm.load_mesh_from_array(ptr(in.positions), static_cast<int>(in.positions.size()), ptr(in.blocks),
                            static_cast<int>(in.blocks.size()), ptr(in.normals), normal_count, ptr(in.colors),
                            static_cast<int>(in.colors.size()), ptr(in.uvs), static_cast<int>(in.uvs.size()));
}

const std::vector<Vector3<float>> three_points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

} // namespace

TEST(LoadingTest, EmptyInputMakesEmptyMesh) {
    Progressive_Mesh pm;
    Input in;
    load(pm, in);
    EXPECT_TRUE(pm.vertices.empty());
    EXPECT_TRUE(pm.faces.empty());
    EXPECT_EQ(pm.sub_mesh_count, 0);
    EXPECT_EQ(pm.live_faces, 0);
    EXPECT_EQ(pm.diag_sq, 0.0f);
    EXPECT_EQ(pm.bbox_min.x, 0.0f);
    EXPECT_EQ(pm.bbox_max.z, 0.0f);
}

// All three points lie at 10 or beyond on every axis, yet the minimum stays 0: the box grows from
// the origin, not from the first point.
TEST(LoadingTest, BoxAlwaysHoldsTheOrigin) {
    Progressive_Mesh pm;
    Input in = input({{10, 10, 10}, {11, 10, 10}, {10, 11, 10}}, {3, 0, 1, 2});
    load(pm, in);
    EXPECT_EQ(pm.bbox_min.x, 0.0f);
    EXPECT_EQ(pm.bbox_max.x, 11.0f);
    EXPECT_EQ(pm.bbox_max.y, 11.0f);
    EXPECT_EQ(pm.bbox_max.z, 10.0f);
    EXPECT_EQ(pm.center.x, 5.5f);
    EXPECT_EQ(pm.center.y, 5.5f);
    EXPECT_EQ(pm.center.z, 5.0f);
    // The squared diagonal of the box from the origin to (11, 11, 10): 121 + 121 + 100.
    EXPECT_EQ(pm.diag_sq, 342.0f);
    ASSERT_EQ(pm.faces.size(), 1u);
    ASSERT_EQ(pm.half_edges.size(), 3u);
    // h0, h1, h2 in corner order, each listed at its vertex, the face pointing at h0.
    EXPECT_EQ(pm.faces[0]->half_edge, pm.half_edges[0]);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(pm.half_edges[j]->next(), pm.half_edges[(j + 1) % 3]);
        EXPECT_EQ(pm.half_edges[j]->face(), pm.faces[0]);
        EXPECT_EQ(pm.half_edges[j]->vertex, pm.vertices[j]);
        EXPECT_EQ(pm.half_edges[j]->attribute, j);
        EXPECT_EQ(pm.vertices[j]->half_edges, std::vector<one_x_mesh::My_Half_edge*>{pm.half_edges[j]});
    }
}

TEST(LoadingTest, WeldSharesIdenticalPositionsAcrossBlocks) {
    Progressive_Mesh pm;
    // Corners 3, 4, 5 repeat 0, 1, 2; a sixth, unused position still widens the box.
    Input in = input({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -4}},
                     {3, 0, 1, 2, 3, 5, 4, 3});
    load(pm, in);
    // Seven positions weld to four vertices: three shared ones, and the unused point, which keeps
    // a vertex without half edges.
    ASSERT_EQ(pm.vertices.size(), 4u);
    EXPECT_TRUE(pm.vertices[3]->half_edges.empty());
    EXPECT_EQ(pm.bbox_min.z, -4.0f);
    ASSERT_EQ(pm.faces.size(), 2u);
    EXPECT_EQ(pm.faces[0]->sub_mesh, 0);
    EXPECT_EQ(pm.faces[1]->sub_mesh, 1);
    // The second block starts with corner 5, which welds to vertex 2. The half edge still records
    // 5 as its attribute, so corners that share a vertex can keep different normals, colours or
    // UVs.
    EXPECT_EQ(pm.faces[1]->half_edge->vertex, pm.vertices[2]);
    EXPECT_EQ(pm.faces[1]->half_edge->attribute, 5);
    // The second face's corners reach it and each other, not the first face's.
    for (int j = 3; j < 6; ++j) {
        EXPECT_EQ(pm.half_edges[j]->face(), pm.faces[1]);
        EXPECT_EQ(pm.half_edges[j]->next(), pm.half_edges[j == 5 ? 3 : j + 1]);
    }
    // Corners 0 and 3 both land on this vertex, one half edge from each face.
    EXPECT_EQ(pm.vertices[0]->half_edges.size(), 2u);
}

// A bad count ends the reading but keeps the blocks before it, while a bad triangle is dropped
// alone and its block still counts. In {3, 0, 1, 3, 3, 0, 1, 2} corner 3 welds to corner 0, so
// block 0 loses its only triangle and the surviving face keeps sub_mesh 1. The huge count is a
// multiple of 3, so only a comparison with the array's length can reject it.
TEST(LoadingTest, BlocksAndDroppedTriangles) {
    struct Case {
        const char* name;
        std::vector<int> blocks;
        int sub_meshes;
        // One entry per kept face, in loading order.
        std::vector<int> face_sub_meshes;
    } cases[] = {
        {"empty first block", {0, 3, 0, 1, 2}, 2, {1}},
        {"empty middle block", {3, 0, 1, 2, 0, 3, 2, 1, 0}, 3, {0, 2}},
        {"degenerate dropped, numbering kept", {3, 0, 1, 3, 3, 0, 1, 2}, 2, {1}},
        {"negative count ends the blocks", {3, 0, 1, 2, -3, 0, 1, 2}, 1, {0}},
        {"count not a multiple of 3", {3, 0, 1, 2, 2, 0, 1}, 1, {0}},
        {"count past the end", {3, 0, 1, 2, 6, 0, 1, 2}, 1, {0}},
        {"huge count", {2147483646, 0, 1, 2}, 0, {}},
        {"corner past the positions", {6, 0, 1, 4, 0, 1, 2}, 1, {0}},
        {"negative corner", {6, 0, -1, 2, 2, 1, 0}, 1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Progressive_Mesh pm;
        // Corner 3 repeats corner 0's position.
        Input in = input({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, c.blocks);
        load(pm, in);
        EXPECT_EQ(pm.sub_mesh_count, c.sub_meshes);
        std::vector<int> sub_meshes;
        for (auto* face : pm.faces)
            sub_meshes.push_back(face->sub_mesh);
        EXPECT_EQ(sub_meshes, c.face_sub_meshes);
        // A dropped triangle must leave no half edges behind.
        EXPECT_EQ(pm.half_edges.size(), 3 * pm.faces.size());
        EXPECT_EQ(pm.live_faces, static_cast<int>(pm.faces.size()));
    }
}

// An array is kept whole or not at all. The triangle uses corners 0 to 2, so at least three
// normals are needed; five are kept as five, two become none.
TEST(LoadingTest, AttributeArraysMustCoverEveryCornerUsed) {
    struct Case {
        const char* name;
        // How many normals really exist, as against the count the loader is told; 0 makes load()
        // pass null.
        std::size_t normals_given;
        int normal_count;
        std::size_t expected;
    } cases[] = {
        {"covers", 3, 3, 3},
        {"longer than needed", 5, 5, 5},
        {"one short", 2, 2, 0},
        {"count says less than given", 3, 2, 0},
        {"null with a count", 0, 3, 0},
        {"negative count", 3, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Progressive_Mesh pm;
        Input in = input(three_points, {3, 0, 1, 2});
        in.normals.assign(c.normals_given, Vector3<float>{0, 0, 1});
        in.normal_count = c.normal_count < 0 ? 0 : c.normal_count;
        // load() would read a negative count as a request for the vector's size, so this case
        // calls the loader directly.
        if (c.normal_count < 0) {
            auto ptr = in.normals.data();
            pm.load_mesh_from_array(in.positions.data(), 3, in.blocks.data(), 4, ptr, c.normal_count, nullptr,
                                    0, nullptr, 0);
        } else {
            load(pm, in);
        }
        EXPECT_EQ(pm.normals.size(), c.expected);
    }

    // Colours and UVs follow the same rule, judged by the highest corner of kept triangles only.
    Progressive_Mesh pm;
    // Corner 9 does not exist, so the second triangle is dropped and the highest corner in use is
    // 2. Three colours cover it; two UVs do not and are discarded.
    Input in = input(three_points, {6, 0, 1, 2, 0, 1, 9});
    in.colors.assign(3, Vector4<float>{1, 0, 0, 1});
    in.uvs.assign(2, Vector2<float>{0, 0});
    load(pm, in);
    EXPECT_EQ(pm.colors.size(), 3u);
    EXPECT_TRUE(pm.uvs.empty());
}

TEST(LoadingTest, NullArraysWithCountsReadNothing) {
    Progressive_Mesh pm;
    // Counts of 10 with null pointers must behave like empty arrays, for the required arrays as
    // well as the optional ones.
    pm.load_mesh_from_array(nullptr, 10, nullptr, 10, nullptr, 10, nullptr, 10, nullptr, 10);
    EXPECT_TRUE(pm.vertices.empty());
    EXPECT_EQ(pm.sub_mesh_count, 0);
}
