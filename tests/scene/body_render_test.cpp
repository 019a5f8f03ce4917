// Render arrays of the current index blocks, and the body's progressive mesh.
#include <gtest/gtest.h>

#include "QuorinLOD.h"
#include "body.h"
#include "mesh_table.h"
#include "scene_fixture.h"

using quorin::body;
using scene_test::Fbx_Scene;

namespace {

// The tolerance is absolute. Near 0.7 neighbouring floats lie about 6e-8 apart, so a component may
// be one step off its expected value but not two.
void expect_vector(const Vector3<float>& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-7);
    EXPECT_NEAR(v.y, y, 1e-7);
    EXPECT_NEAR(v.z, z, 1e-7);
}

TEST(BodyRenderTest, SingleTriangle) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    body b(node);
    EXPECT_EQ(b.render_counts, std::vector<int>{3});
    ASSERT_EQ(b.render_positions.size(), 3u);
    expect_vector(b.render_barycentrics[0], 1, 0, 0);
    expect_vector(b.render_barycentrics[1], 0, 1, 0);
    expect_vector(b.render_barycentrics[2], 0, 0, 1);
    for (int c = 0; c < 3; ++c) {
        expect_vector(b.render_flat_normals[c], 0, 0, 1);
        expect_vector(b.render_smooth_normals[c], 0, 0, 1);
    }
    // Without a skin or a UV set these arrays stay empty instead of being padded with zeros.
    EXPECT_TRUE(b.render_bone_weights.empty());
    EXPECT_TRUE(b.render_uvs.empty());
}

TEST(BodyRenderTest, SmoothNormalsAverageUnitFaceNormalsWhateverTheirSize) {
    // A small triangle in the plane z = 0 and a big one in y = 0, sharing the edge on the x axis.
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    // The triangles share no index: points 3 and 4 repeat the positions of 0 and 1, so smoothing
    // has to join corners by position. The cross products are (0, 0, 0.5) and (0, 40, 0); summed
    // unscaled they would point almost along y, while unit normals give (0, 1, 1) / sqrt(2).
    s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, -40},
               {{0, 1, 2}, {3, 4, 5}});
    body b(node);
    ASSERT_EQ(b.render_smooth_normals.size(), 6u);
    expect_vector(b.render_flat_normals[0], 0, 0, 1);
    expect_vector(b.render_flat_normals[3], 0, 1, 0);
    for (int c : {0, 1, 3, 4}) expect_vector(b.render_smooth_normals[c], 0, 0.7071068f, 0.7071068f);
    expect_vector(b.render_smooth_normals[2], 0, 0, 1);
}

TEST(BodyRenderTest, DegenerateTrianglesAddNothing) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    // Three points on one line give a zero cross product. The normals must stay zero, since
    // dividing by that length would give NaN, which EXPECT_NEAR rejects.
    s.add_mesh(node, {0, 0, 0, 1, 0, 0, 2, 0, 0}, {{0, 1, 2}});
    body b(node);
    for (int c = 0; c < 3; ++c) {
        expect_vector(b.render_flat_normals[c], 0, 0, 0);
        expect_vector(b.render_smooth_normals[c], 0, 0, 0);
    }
}

TEST(BodyRenderTest, ReadsOnlyTheValidFrontOfTheCurrentList) {
    struct Case {
        const char* what;
        std::vector<int> current;
        int count;
        std::vector<int> render_counts;
    };
    // A block is a corner count followed by that many corner numbers. Reading ends at the smaller
    // of count and the vector's size. In {3, 0, 1, 2, 9, 0, 1} the 9 asks for more than the 2 ints
    // left, so that block is dropped; corner 7 in a body of 3 corners drops its whole block too.
    const Case cases[] = {
        {"empty sub-mesh", {0, 3, 0, 1, 2}, 5, {0, 3}},
        {"stale ints past the count", {3, 0, 1, 2, 3, 0, 1, 2}, 4, {3}},
        {"count running past the list", {3, 0, 1, 2, 9, 0, 1}, 7, {3}},
        {"corner outside the body", {3, 0, 1, 2, 3, 0, 1, 7}, 8, {3}},
        {"no ints", {}, 0, {}},
        {"count larger than the vector", {3, 0, 1, 2}, 40, {3}},
        {"block of a corner pair", {2, 0, 1}, 3, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fbx_Scene s;
        FbxNode* node = s.add_node("n");
        s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
        body b(node);
        b.current_triangles = c.current;
        b.current_triangle_count = c.count;
        b.RecalculateNormals();
        EXPECT_EQ(b.render_counts, c.render_counts);
        size_t corners = 0;
        for (int n : c.render_counts) corners += static_cast<size_t>(n);
        EXPECT_EQ(b.render_positions.size(), corners);
        EXPECT_EQ(b.render_smooth_normals.size(), corners);
        // The triangle lies in z = 0 and gives 1; 0 is allowed for corners outside any full
        // triangle, as in the pair.
        for (const Vector3<float>& n : b.render_flat_normals) EXPECT_TRUE(n.z == 0.0f || n.z == 1.0f);
    }
}

TEST(BodyRenderTest, OptimizeTwiceKeepsOneProgressiveMesh) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {{0, 1, 2}, {2, 1, 3}});
    body b(node);
    EXPECT_EQ(b.mesh_id, -1);
#ifndef TRIMBATCH_BUILD
    b.optimize(true, false, false, false, true, false, 10);
#else
    b.optimize(true, false, false, false, true);
#endif
    const int first = b.mesh_id;
    ASSERT_GE(first, 0);
    ASSERT_NE(simplers[first], nullptr);
#ifndef TRIMBATCH_BUILD
    b.optimize(true, false, false, false, true, false, 10);
#else
    b.optimize(true, false, false, false, true);
#endif
    ASSERT_GE(b.mesh_id, 0);
    int live = 0;
    // The second call may use the same slot or another, so live entries are counted instead of
    // comparing ids. The table is process-wide: a mesh left by anything else would count too.
    for (auto* mesh : simplers) live += mesh != nullptr;
    EXPECT_EQ(live, 1);
    b.release_progressive_mesh();
    EXPECT_EQ(b.mesh_id, -1);
    for (auto* mesh : simplers) EXPECT_EQ(mesh, nullptr);
}

TEST(BodyRenderTest, ReleaseDropsStaleHandles) {
    body b(nullptr);
    b.release_progressive_mesh();
    EXPECT_EQ(b.mesh_id, -1);
    // An id past the end of the table must be reset without being used as an index.
    b.mesh_id = static_cast<int>(simplers.size()) + 5;
    b.release_progressive_mesh();
    EXPECT_EQ(b.mesh_id, -1);
}

} // namespace
