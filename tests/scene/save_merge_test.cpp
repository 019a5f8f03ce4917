// Merging a node's rebuilt per-material meshes into its first: control points, triangles,
// materials, UV sets, skin clusters, blend-shape targets, and when the merge is refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "body.h"
#include "save_fixture.h"
#include "scene_fixture.h"
#include "skeleton.h"

using quorin::body;
using scene_test::Clone;
using scene_test::Fbx_Scene;

namespace {

// Each control point gets a different UV value, with the values stored directly and no index
// array.
void add_uvs_by_control_point(FbxMesh* mesh) {
    FbxLayerElementUV* element = mesh->CreateElementUV("map");
    element->SetMappingMode(FbxLayerElement::eByControlPoint);
    element->SetReferenceMode(FbxLayerElement::eDirect);
    for (int i = 0; i < mesh->GetControlPointsCount(); ++i)
        element->GetDirectArray().Add(FbxVector2(0.1 * i, 0.2 * i));
}

// One blend-shape deformer with `channels` channels of one target each, every target a copy
// of the mesh with point 0 moved up.
void add_blend_shape(Fbx_Scene& s, FbxMesh* mesh, int channels) {
    FbxBlendShape* blend = FbxBlendShape::Create(s.scene, "blend");
    // With zero channels the loop does not run and the mesh still receives a blend shape, an empty
    // one. The refusal cases below make use of that.
    for (int c = 0; c < channels; ++c) {
        FbxBlendShapeChannel* channel = FbxBlendShapeChannel::Create(s.scene, "channel");
        FbxShape* shape = FbxShape::Create(s.scene, "target");
        shape->InitControlPoints(mesh->GetControlPointsCount());
        for (int i = 0; i < mesh->GetControlPointsCount(); ++i)
            shape->SetControlPointAt(mesh->GetControlPointAt(i) + FbxVector4(0, i == 0 ? 1 : 0, 0, 0), i);
        channel->AddTargetShape(shape);
        blend->AddBlendShapeChannel(channel);
    }
    mesh->AddDeformer(blend);
}

// A node "n" with mesh A (a quad as two triangles, 4 points) and mesh B (one triangle, 3 points),
// plus optional more meshes of one triangle.
struct Split_Node {
    // Must stay declared before the node: members are initialised in this order, and the node is
    // created in this scene.
    Fbx_Scene s;
    FbxNode* node;
    std::vector<FbxMesh*> meshes;
    explicit Split_Node(int extra = 0) : node(s.add_node("n")) {
        // The order of the meshes matters, because the others are merged into the first. The x
        // coordinates start at 0, 5 and 9, so a merged point shows which mesh it came from.
        meshes.push_back(s.add_mesh(node, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {{0, 1, 2}, {0, 2, 3}}));
        meshes.push_back(s.add_mesh(node, {5, 0, 0, 6, 0, 0, 5, 1, 0}, {{0, 1, 2}}));
        for (int e = 0; e < extra; ++e)
            meshes.push_back(s.add_mesh(node, {9, 0, 0, 9, 1, 0, 9, 0, 1}, {{0, 1, 2}}));
    }
};

std::vector<int> polygon_vertices(const FbxMesh* mesh) {
    // All polygons' corners in one flat list, three entries per triangle here.
    return std::vector<int>(mesh->GetPolygonVertices(),
                            mesh->GetPolygonVertices() + mesh->GetPolygonVertexCount());
}

TEST(CombineMeshTest, TwoMeshesBecomeOneWithMaterialsAndUvs) {
    Split_Node split;
    for (FbxMesh* mesh : split.meshes)
        add_uvs_by_control_point(mesh);
    // The sequence the tests here share: the body is built from the original node, the scene is
    // cloned, and the body then works on the clone's node of the same name. The cloned meshes are
    // reached through the body's own mesh entries.
    body b(split.node);
    Clone clone(split.s.scene);
    FbxNode* node = clone.node("n");
    b.fill_and_shrink_cloned_mesh(node);

    // Fatal, since the rest of the test describes the single mesh that must remain on the node.
    ASSERT_EQ(node->GetNodeAttributeCount(), 1);
    FbxMesh* merged = b.meshes[0].cloned_mesh;
    EXPECT_EQ(node->GetNodeAttribute(), merged);
    EXPECT_EQ(merged->GetControlPointsCount(), 7);
    EXPECT_EQ(merged->GetPolygonCount(), 3);
    // B's corners 0, 1, 2 move up by A's four points to 4, 5, 6, while A's own corners stay as
    // they were.
    EXPECT_EQ(polygon_vertices(merged), (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
    EXPECT_EQ(merged->GetControlPointAt(4), FbxVector4(5, 0, 0, 1));
    // The material index is the position of the source mesh: A's two triangles get 0 and B's one
    // gets 1.
    EXPECT_EQ(scene_test::polygon_materials(merged), (std::vector<int>{0, 0, 1}));
    // The set was created as "map" but is looked up under the name the rebuilt mesh gives it. It
    // has 4 + 3 = 7 values and, for three triangles, 9 corner indices.
    const FbxLayerElementUV* uv = merged->GetElementUV("diffuseuv");
    ASSERT_NE(uv, nullptr);
    EXPECT_EQ(uv->GetDirectArray().GetCount(), 7);
    ASSERT_EQ(uv->GetIndexArray().GetCount(), 9);
    // B's UVs 0, 1, 2 behind A's four.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(uv->GetIndexArray().GetAt(6 + i), i + 4);
    // Generated normals, one per control point.
    ASSERT_EQ(merged->GetElementNormalCount(), 1);
    EXPECT_EQ(merged->GetElementNormal(0)->GetMappingMode(), FbxLayerElement::eByControlPoint);
    EXPECT_EQ(merged->GetElementNormal(0)->GetDirectArray().GetCount(), 7);
    // A's quad lies in the xy plane and is wound counter-clockwise, so its normal points along +z.
    // The fourth component is 0 because it is a direction.
    EXPECT_EQ(merged->GetElementNormal(0)->GetDirectArray().GetAt(0), FbxVector4(0, 0, 1, 0));
}

TEST(CombineMeshTest, ThirdMeshIsShiftedByTheFirstTwo) {
    // The shift has to add up over the meshes: the third one's corners start at 4 + 3 = 7, not at
    // the size of the mesh just before it. Its triangle gets material 2.
    Split_Node split(1);
    body b(split.node);
    Clone clone(split.s.scene);
    b.fill_and_shrink_cloned_mesh(clone.node("n"));
    FbxMesh* merged = b.meshes[0].cloned_mesh;
    EXPECT_EQ(merged->GetControlPointsCount(), 10);
    EXPECT_EQ(polygon_vertices(merged), (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(scene_test::polygon_materials(merged), (std::vector<int>{0, 0, 1, 2}));
}

TEST(CombineMeshTest, SingleMeshIsLeftAlone) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    body b(node);
    Clone clone(s.scene);
    b.fill_and_shrink_cloned_mesh(clone.node("n"));
    // The source mesh has no normals and a merge generates them, so a count of 0 shows that no
    // merge took place. The blend-shape check still answers true for a single mesh.
    EXPECT_EQ(b.meshes[0].cloned_mesh->GetElementNormalCount(), 0);
    EXPECT_TRUE(b.is_combine_blend_shape_safe());
}

TEST(CombineMeshTest, MergesOnlyWhenBlendShapesAgree) {
    struct Case {
        const char* what;
        int a_channels, b_channels; // 0: no blend shape; -1: a blend shape without channels
        bool merged;
    };
    // Both meshes need a blend shape with the same number of channels, or neither may have one. An
    // empty blend shape is not treated as equal to one with a channel.
    const Case cases[] = {
        {"neither has blend shapes", 0, 0, true},
        {"one channel each", 1, 1, true},
        {"two channels against one", 2, 1, false},
        {"only the first has a blend shape", 1, 0, false},
        {"one channel against an empty blend shape", 1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Split_Node split;
        if (c.a_channels != 0) add_blend_shape(split.s, split.meshes[0], c.a_channels);
        // A count of -1 passes the test for 0 and is raised to 0 channels, which creates the empty
        // blend shape; a count of 0 creates none.
        if (c.b_channels != 0) add_blend_shape(split.s, split.meshes[1], std::max(c.b_channels, 0));
        body b(split.node);
        Clone clone(split.s.scene);
        FbxNode* node = clone.node("n");
        b.fill_and_shrink_cloned_mesh(node);
        EXPECT_EQ(b.is_combine_blend_shape_safe(), c.merged);
        // A refused merge leaves both meshes on the node, and neither gets generated normals.
        EXPECT_EQ(node->GetNodeAttributeCount(), c.merged ? 1 : 2);
        EXPECT_EQ(b.meshes[0].cloned_mesh->GetElementNormalCount(), c.merged ? 1 : 0);
        if (!c.merged) {
            EXPECT_EQ(b.meshes[1].cloned_mesh->GetElementNormalCount(), 0);
        }
    }
}

// What the merge emptied into the first mesh is not left in the scene to be written as
// geometry of no node, nor are the skins and blend shapes that only it used.
TEST(CombineMeshTest, MergedPartsLeaveNothingBehind) {
    Split_Node split;
    FbxNode* bone = split.s.add_node("bone");
    // Each mesh gets its own blend shape, skin and cluster, so there are two of each before the
    // merge. Both clusters link to the same bone node.
    for (FbxMesh* mesh : split.meshes) {
        add_blend_shape(split.s, mesh, 1);
        FbxSkin* skin = FbxSkin::Create(split.s.scene, "skin");
        FbxCluster* cluster = FbxCluster::Create(split.s.scene, "cluster");
        cluster->SetLink(bone);
        for (int i = 0; i < mesh->GetControlPointsCount(); ++i)
            cluster->AddControlPointIndex(i, 1.0);
        skin->AddCluster(cluster);
        mesh->AddDeformer(skin);
    }
    body b(split.node);
    Clone clone(split.s.scene);
    b.fill_and_shrink_cloned_mesh(clone.node("n"));
    // The second entry now points to the first one's mesh and must not be treated as a separate
    // object. Its skeleton is null, since the skin behind it is gone.
    EXPECT_EQ(b.meshes[1].cloned_mesh, b.meshes[0].cloned_mesh);
    EXPECT_EQ(b.meshes[1].clone_skeleton, nullptr);
    const FbxScene* scene = clone.scene;
    // Counts the objects of the whole scene and does not walk the nodes, so a mesh or skin that
    // was merely detached would still be found.
    EXPECT_EQ(scene->GetSrcObjectCount<FbxMesh>(), 1);
    for (const auto& [what, count] : {std::pair{"skins", scene->GetSrcObjectCount<FbxSkin>()},
                                      {"clusters", scene->GetSrcObjectCount<FbxCluster>()},
                                      {"blend shapes", scene->GetSrcObjectCount<FbxBlendShape>()},
                                      {"channels", scene->GetSrcObjectCount<FbxBlendShapeChannel>()},
                                      {"targets", scene->GetSrcObjectCount<FbxShape>()}}) {
        SCOPED_TRACE(what);
        EXPECT_EQ(count, 1);
    }
    // The bone is also linked by the cluster that stays, so removing the second mesh's skin must
    // not take the node with it.
    EXPECT_NE(clone.node("bone"), nullptr);
    EXPECT_EQ(b.meshes[0].cloned_mesh->GetControlPointsCount(), 7);
}

TEST(CombineMeshTest, TargetsAreAppendedWithShiftedIndices) {
    Split_Node split;
    add_blend_shape(split.s, split.meshes[0], 1);
    add_blend_shape(split.s, split.meshes[1], 1);
    body b(split.node);
    Clone clone(split.s.scene);
    b.fill_and_shrink_cloned_mesh(clone.node("n"));
    FbxMesh* merged = b.meshes[0].cloned_mesh;
    auto* blend = static_cast<FbxBlendShape*>(merged->GetDeformer(0, FbxDeformer::eBlendShape));
    const FbxShape* target = blend->GetBlendShapeChannel(0)->GetTargetShape(0);
    EXPECT_EQ(target->GetControlPointsCount(), 7);
    // The indices name the points the target moves: point 0 of A, and point 0 of B shifted by A's
    // four points.
    EXPECT_EQ(target->indices, (std::vector<int>{0, 4}));
    // B's point 0 lies at (5, 0, 0) and its target raises it by 1 in y, so the appended part keeps
    // its shape as well as its index.
    EXPECT_EQ(target->GetControlPointAt(4), FbxVector4(5, 1, 0, 1));
}

TEST(CombineMeshTest, InfluencesMoveToTheFirstMeshsSameNumberedBone) {
    Split_Node split;
    // Mesh A: bones 0..3; mesh B: bones 0..4, its point 0 shared by bones 3 and 1, point 1 on bone 4.
    split.s.add_skin(split.meshes[0], {{{0, 1.0}, {1, 1.0}, {2, 1.0}, {3, 1.0}}, {}, {}, {}});
    // Bones are matched by their number in the skin. B's influences are shifted by four points:
    // bone 0 brings point 6, bones 1 and 3 bring point 4 with 0.5 each, and bone 4 has point 5.
    split.s.add_skin(split.meshes[1], {{{2, 1.0}}, {{0, 0.5}}, {}, {{0, 0.5}}, {{1, 1.0}}});
    body b(split.node);
    Clone clone(split.s.scene);
    b.fill_and_shrink_cloned_mesh(clone.node("n"));
    const quorin::skeleton& first = *b.meshes[0].clone_skeleton;
    // The first skeleton keeps its four bones; the merge does not add B's fifth. The check is
    // fatal because bone 3 is read next.
    ASSERT_EQ(first.bones.size(), 4u);
    const FbxCluster* bone3 = first.bones[3].cluster;
    ASSERT_EQ(bone3->indices, (std::vector<int>{4}));
    EXPECT_DOUBLE_EQ(bone3->weights[0], 0.5);
    EXPECT_EQ(first.bones[1].cluster->indices, (std::vector<int>{4}));
    // A's bone 0 already held points 0 to 3, and B's point 2 is appended behind them as 2 + 4 = 6.
    EXPECT_EQ(first.bones[0].cluster->indices, (std::vector<int>{0, 1, 2, 3, 6}));
    // Bone 4 has no counterpart in the first mesh: its influence on point 5 is dropped.
    EXPECT_EQ(scene_test::weight_sums(b.meshes[0].cloned_mesh), (std::vector<double>{1, 1, 1, 1, 1, 0, 1}));
}

} // namespace
