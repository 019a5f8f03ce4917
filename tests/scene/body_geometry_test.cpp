// Per-corner positions, welded indices and index blocks of bodies built from in-memory meshes.
#include <gtest/gtest.h>

#include <cmath>

#include "body.h"
#include "scene_fixture.h"

using quorin::body;
using scene_test::Fbx_Scene;

namespace {

// Builds bodies from nodes with hand-written meshes and checks the numberings that result. Corners
// are numbered through all meshes of a node; vertices and unique_indices hold one entry per
// corner, and triangles holds one block of corner numbers per mesh, led by its count. Welding
// works on control points instead: equal positions share a slot, and unique_normals has one entry
// per slot.
const std::vector<double> triangle_points = {0, 0, 0, 1, 0, 0, 0, 1, 0};

TEST(BodyGeometryTest, TwoMeshesNumberTheirCornersOneAfterTheOther) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("two");
    s.add_mesh(node, triangle_points, {{0, 1, 2}});
    s.add_mesh(node, {0, 0, 5, 1, 0, 5, 0, 1, 5, 1, 1, 5}, {{0, 1, 2}, {2, 1, 3}});
    body b(node);
    EXPECT_EQ(b.name, "two");
    ASSERT_EQ(b.meshes.size(), 2u);
    EXPECT_EQ(b.triangles, (std::vector<int>{3, 0, 1, 2, 6, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(b.current_triangles, b.triangles);
    // This counts array entries, not triangles: 3 + 6 corner numbers plus the two block counts.
    EXPECT_EQ(b.current_triangle_count, 11);
    ASSERT_EQ(b.vertices.size(), 9u);
    EXPECT_EQ(b.vertices[8].x, 1.0f);
    EXPECT_EQ(b.vertices[8].z, 5.0f);
    EXPECT_EQ(b.unique_indices.size(), 9u);
    // The 3 + 4 control points all differ, giving 7 slots for 9 corners.
    EXPECT_EQ(b.unique_normals.size(), 7u);
}

// Expected indices are per corner over both meshes. Slots also include points that no corner
// names, so there can be more slots than the indices reach.
struct Weld_Case {
    const char* what;
    std::vector<double> first;  // control points of the first mesh
    std::vector<double> second; // of a second mesh of the node; empty for none
    std::vector<int> unique_indices;
    size_t slots;
};

TEST(BodyGeometryTest, WeldsControlPointsAcrossTheMeshesOfANode) {
    // Floats near 1 are about 1e-7 apart, so 1 + 1e-12 differs from 1 as a double but becomes
    // exactly 1.0f.
    const double tiny = 1e-12;
    // In the last case the second mesh's first point matches slot 2 of the first mesh, and its
    // other points take slots 3 and 4.
    const Weld_Case cases[] = {
        {"repeated position in one mesh", {0, 0, 0, 1, 0, 0, 0, 0, 0}, {}, {0, 1, 0}, 2},
        {"positions equal only after the float conversion", {0, 0, 0, 1, 0, 0, 1 + tiny, 0, 0}, {}, {0, 1, 1}, 2},
        {"unused control point still takes a slot", {0, 0, 0, 1, 0, 0, 0, 1, 0, 7, 7, 7}, {}, {0, 1, 2}, 4},
        {"same position in two meshes", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 0, 2, 2, 2, 3, 3, 3}, {0, 1, 2, 2, 3, 4}, 5},
    };
    for (const Weld_Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fbx_Scene s;
        FbxNode* node = s.add_node("n");
        s.add_mesh(node, c.first, {{0, 1, 2}});
        if (!c.second.empty()) s.add_mesh(node, c.second, {{0, 1, 2}});
        body b(node);
        EXPECT_EQ(b.unique_indices, c.unique_indices);
        EXPECT_EQ(b.unique_normals.size(), c.slots);
    }
}

TEST(BodyGeometryTest, MeshWithoutPolygonsAddsAnEmptyBlockButWeldsItsPoints) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    s.add_mesh(node, triangle_points, {{0, 1, 2}});
    // Without polygons the block is just its count, 0, yet both points still take slots, making 3
    // + 2.
    s.add_mesh(node, {5, 5, 5, 6, 6, 6}, {});
    body b(node);
    EXPECT_EQ(b.triangles, (std::vector<int>{3, 0, 1, 2, 0}));
    EXPECT_EQ(b.vertices.size(), 3u);
    EXPECT_EQ(b.unique_indices.size(), 3u);
    EXPECT_EQ(b.unique_normals.size(), 5u);
    EXPECT_EQ(b.current_triangle_count, 5);
}

TEST(BodyGeometryTest, PositionsStayInTheMeshsOwnCoordinates) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("moved");
    // Both the node's translation and its geometric offset are set, so applying either would shift
    // the expected values.
    node->LclTranslation.Set(FbxDouble3(10, 20, 30));
    node->SetGeometricTranslation(FbxNode::eSourcePivot, FbxVector4(1, 1, 1));
    s.add_mesh(node, {0.1, 0.2, 0.3, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    body b(node);
    EXPECT_EQ(b.vertices[0].x, 0.1f);
    EXPECT_EQ(b.vertices[0].y, 0.2f);
    EXPECT_EQ(b.vertices[0].z, 0.3f);
}

TEST(BodyGeometryTest, CornerNamingNoControlPointSitsAtTheOriginWithAValidSlot) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    FbxMesh* mesh = s.add_mesh(node, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {{0, 1, 2}});
    mesh->polygon_vertices()[2] = 99; // a mesh made in code is not checked by the importer
    body b(node);
    ASSERT_EQ(b.vertices.size(), 3u);
    EXPECT_EQ(b.vertices[2].x, 0.0f);
    EXPECT_EQ(b.vertices[2].z, 0.0f);
    ASSERT_EQ(b.unique_indices.size(), 3u);
    // No control point lies at the origin, so the stray corner gets the new slot 3, and
    // unique_normals grows to 4 to keep that index in range.
    EXPECT_EQ(b.unique_indices[2], 3);
    EXPECT_EQ(b.unique_normals.size(), 4u);
}

TEST(BodyGeometryTest, NodeWithAMeshAndAnotherAttributeGivesOneRecordPerMesh) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    s.add_mesh(node, triangle_points, {{0, 1, 2}});
    // The null attribute sits between the meshes, so the walk over attributes has to pass it and
    // go on.
    node->AddNodeAttribute(FbxNull::Create(s.scene, "null"));
    s.add_mesh(node, triangle_points, {{0, 1, 2}});
    body b(node);
    EXPECT_EQ(b.meshes.size(), 2u);
    // Both meshes have identical points, yet vertices keeps all six corners because only the slots
    // are welded.
    EXPECT_EQ(b.vertices.size(), 6u);
}

TEST(BodyGeometryTest, NodeWithoutMeshGivesAnEmptyBody) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("group");
    body b(node);
    // The name stays empty although the node has one.
    EXPECT_TRUE(b.name.empty());
    EXPECT_TRUE(b.meshes.empty());
    EXPECT_TRUE(b.triangles.empty());
    EXPECT_EQ(b.node_skeleton, nullptr);
    // A null node is accepted too and leaves mesh_id at -1.
    body none(nullptr);
    EXPECT_EQ(none.mesh_id, -1);
}

} // namespace
