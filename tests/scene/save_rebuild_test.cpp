// Rebuilding a body's cloned meshes from its current index blocks: welding, UV sets, skin
// weights, blend-shape targets, materials and the pairing of blocks with records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "body.h"
#include "save_fixture.h"
#include "scene_fixture.h"
#include "skeleton.h"

using quorin::body;
using scene_test::Clone;
using scene_test::Fbx_Scene;

namespace {

// Gives every corner of the mesh its own UV, in corner order.
void add_corner_uvs(FbxMesh* mesh, const std::vector<FbxVector2>& uvs) {
    // The set is named "map" on purpose of the lookup later: the rebuilt mesh is asked for
    // "diffuseuv", so a set found there was written by the rebuild and is not the one the clone
    // copied.
    FbxLayerElementUV* element = mesh->CreateElementUV("map");
    // By polygon vertex with direct reference, entry i of the direct array belongs to corner i.
    // The caller must therefore pass one UV per corner, six for two triangles.
    element->SetMappingMode(FbxLayerElement::eByPolygonVertex);
    element->SetReferenceMode(FbxLayerElement::eDirect);
    for (const FbxVector2& uv : uvs)
        element->GetDirectArray().Add(uv);
}

// Binds every mesh record to the same-numbered mesh attribute of the cloned node, as a save does.
void bind_records(body& b, FbxNode* cloned) {
    // k counts meshes while i counts attributes of any kind, so a null or camera attribute between
    // two meshes does not shift the pairing. The body needs at least as many records as the node
    // has mesh attributes.
    int k = 0;
    for (int i = 0; i < cloned->GetNodeAttributeCount(); ++i)
        if (FbxMesh* mesh = FbxCast<FbxMesh>(cloned->GetNodeAttributeByIndex(i))) {
            // shrink_mesh is reached through this pointer, so the rebuild lands in the clone's
            // mesh. It must be set before shrink_mesh is called.
            b.meshes[static_cast<size_t>(k)].cloned_mesh = mesh;
            if (!b.bone_weights.empty()) {
                // The record may already hold a skeleton, which is deleted here before the pointer
                // is replaced; deleting a null pointer does nothing.
                delete b.meshes[static_cast<size_t>(k)].clone_skeleton;
                b.meshes[static_cast<size_t>(k)].clone_skeleton = new quorin::skeleton(mesh);
                // The cloned clusters still carry the source skin's weights. Emptying them first
                // means that the influences read after the rebuild come from the body's
                // bone_weights.
                b.meshes[static_cast<size_t>(k)].clone_skeleton->clear_cluster_weights();
            }
            ++k;
        }
}

// Positions and UVs are welded independently of each other: equal positions become one control
// point, equal UVs one direct value. A corner keeps its own UV through the index array, so a point
// with two UVs needs no duplicate.
TEST(ShrinkMeshTest, WeldsPositionsAndUvsPerBlock) {
    struct Case {
        const char* what;
        // Flat x, y, z triples, so 18 numbers are six points.
        std::vector<double> points;
        std::vector<std::vector<int>> polygons;
        std::vector<FbxVector2> uvs; // per corner; empty: the mesh has none
        int control_points;
        // The control point expected at each corner after welding. In the first case points 3 and
        // 4 repeat the positions of 2 and 1, and point 5 is new and gets number 3, which gives 0 1
        // 2 2 1 3.
        std::vector<int> corners;
        int uv_values;
    };
    // Six different values, so nothing may weld in the second case; the third case gives u3 to all
    // six corners and expects a single stored value.
    const FbxVector2 u0(0, 0), u1(1, 0), u2(0, 1), u3(1, 1), u4(0.5, 0), u5(0, 0.5);
    const Case cases[] = {
        {"two triangles sharing an edge, A B C C B D",
         {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0},
         {{0, 1, 2}, {3, 4, 5}},
         {},
         4,
         {0, 1, 2, 2, 1, 3},
         0},
        {"three positions, six UVs",
         {0, 0, 0, 1, 0, 0, 0, 1, 0},
         {{0, 1, 2}, {0, 1, 2}},
         {u0, u1, u2, u3, u4, u5},
         3,
         {0, 1, 2, 0, 1, 2},
         6},
        {"six positions, one UV",
         {0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 0, 0, 6, 0, 0, 5, 1, 0},
         {{0, 1, 2}, {3, 4, 5}},
         {u3, u3, u3, u3, u3, u3},
         6,
         {0, 1, 2, 3, 4, 5},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fbx_Scene s;
        FbxNode* node = s.add_node("n");
        FbxMesh* mesh = s.add_mesh(node, c.points, c.polygons);
        if (!c.uvs.empty()) add_corner_uvs(mesh, c.uvs);
        body b(node);
        // The body is made from the source scene first, then the scene is cloned, then the records
        // are bound. shrink_mesh comes last because it works on the bound clone.
        Clone clone(s.scene);
        bind_records(b, clone.node("n"));
        b.shrink_mesh();
        FbxMesh* rebuilt = b.meshes[0].cloned_mesh;
        EXPECT_EQ(rebuilt->GetControlPointsCount(), c.control_points);
        // This has to be fatal: the next check reads c.corners.size() integers through a raw
        // pointer, which would run past the end of a shorter array.
        ASSERT_EQ(rebuilt->GetPolygonVertexCount(), static_cast<int>(c.corners.size()));
        EXPECT_EQ(
            std::vector<int>(rebuilt->GetPolygonVertices(), rebuilt->GetPolygonVertices() + c.corners.size()),
            c.corners);
        EXPECT_EQ(rebuilt->GetPolygonCount(), static_cast<int>(c.corners.size() / 3));
        // The mesh is the body's first block, so each of its triangles carries material 0.
        EXPECT_EQ(scene_test::polygon_materials(rebuilt), std::vector<int>(c.corners.size() / 3, 0));
        EXPECT_EQ(rebuilt->GetElementNormalCount(), 0);
        FbxLayerElementUV* uv = rebuilt->GetElementUV("diffuseuv");
        EXPECT_EQ(rebuilt->GetElementUVCount(), c.uvs.empty() ? 0 : 1);
        // Without source UVs the lookup above is expected to give null, so the checks that
        // dereference it are left out.
        if (c.uvs.empty()) continue;
        ASSERT_NE(uv, nullptr);
        EXPECT_EQ(uv->GetMappingMode(), FbxLayerElement::eByPolygonVertex);
        EXPECT_EQ(uv->GetReferenceMode(), FbxLayerElement::eIndexToDirect);
        EXPECT_EQ(uv->GetDirectArray().GetCount(), c.uv_values);
        ASSERT_EQ(uv->GetIndexArray().GetCount(), static_cast<int>(c.corners.size()));
        for (size_t i = 0; i < c.uvs.size(); ++i)
            EXPECT_EQ(uv->GetDirectArray().GetAt(uv->GetIndexArray().GetAt(static_cast<int>(i))), c.uvs[i]);
    }
}

// A corner carries up to four bone numbers with weights, all stored as floats. Entries that name
// no bone of the skeleton are dropped, and what remains is scaled to sum to one.
TEST(ShrinkMeshTest, WritesEachControlPointsWeightsSummingToOne) {
    struct Case {
        const char* what;
        body::BoneWeight weight;
        std::vector<double> expected; // per bone 0..5, for every control point
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // For bones 2 and 5 the sum is 0.8 + 0.6 = 1.4, giving about 0.571 and 0.429. Where bone 7,
    // NaN or -1 is dropped, the other bone takes the full 1, even from a weight of 0.25. The
    // unused slots name bone 0 with weight 0 and must not produce an influence there.
    const Case cases[] = {
        {"bones 2 and 5", {{2, 5, 0, 0}, {0.8f, 0.6f, 0, 0}}, {0, 0, 0.8 / 1.4, 0, 0, 0.6 / 1.4}},
        {"one bone", {{3, 0, 0, 0}, {0.5f, 0, 0, 0}}, {0, 0, 0, 1, 0, 0}},
        {"bone beyond the skeleton", {{7, 1, 0, 0}, {0.5f, 0.5f, 0, 0}}, {0, 1, 0, 0, 0, 0}},
        {"bone number NaN", {{nan, 4, 0, 0}, {0.5f, 0.25f, 0, 0}}, {0, 0, 0, 0, 1, 0}},
        {"negative bone number", {{-1, 0, 0, 0}, {0.5f, 0.5f, 0, 0}}, {1, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fbx_Scene s;
        FbxNode* node = s.add_node("n");
        FbxMesh* mesh = s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
        // Six clusters make a skeleton of bones 0 to 5, which puts bone 7 out of range. The single
        // weight on bone 0 is a leftover that must not show up in the rebuilt skin.
        s.add_skin(mesh, {{{0, 1.0}}, {}, {}, {}, {}, {}});
        body b(node);
        // One entry per corner, and the loop below overwrites them all with the case's weights.
        ASSERT_EQ(b.bone_weights.size(), 3u);
        for (body::BoneWeight& w : b.bone_weights)
            w = c.weight;
        Clone clone(s.scene);
        bind_records(b, clone.node("n"));
        b.shrink_mesh();
        const quorin::skeleton& bones = *b.meshes[0].clone_skeleton;
        ASSERT_EQ(bones.bones.size(), 6u);
        for (size_t bone = 0; bone < 6; ++bone) {
            const FbxCluster* cluster = bones.bones[bone].cluster;
            // An expected zero means no entry at all in the cluster, not an entry with weight 0.
            if (c.expected[bone] == 0) {
                EXPECT_EQ(cluster->GetControlPointIndicesCount(), 0) << "bone " << bone;
                continue;
            }
            ASSERT_EQ(cluster->indices, (std::vector<int>{0, 1, 2})) << "bone " << bone;
            for (double w : cluster->weights)
                EXPECT_NEAR(w, c.expected[bone], 1e-7) << "bone " << bone;
        }
    }
}

// The second triangle uses the same three points as the first, in reverse. A control point takes
// its weights from the first corner that creates it; adding those of later corners would give it a
// sum of two.
TEST(ShrinkMeshTest, LaterCornersOfAWeldedPointAddNoWeights) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    FbxMesh* mesh = s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}, {2, 1, 0}});
    // Two clusters without weights are enough to give the skeleton two bones; the weights
    // themselves are set on the body below.
    s.add_skin(mesh, {{}, {}});
    body b(node);
    // Corners 0 to 2 follow bone 0 and corners 3 to 5 bone 1, so any index in bone 1's cluster
    // would come from a repeated corner.
    for (size_t i = 0; i < b.bone_weights.size(); ++i)
        b.bone_weights[i] = i < 3 ? body::BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}}
                                  : body::BoneWeight{{1, 0, 0, 0}, {1, 0, 0, 0}};
    Clone clone(s.scene);
    bind_records(b, clone.node("n"));
    b.shrink_mesh();
    EXPECT_EQ(b.meshes[0].clone_skeleton->bones[0].cluster->indices, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(b.meshes[0].clone_skeleton->bones[1].cluster->indices.empty());
}

// Bone weights are held for the whole body, so the corners of its unskinned mesh have entries too.
// They must neither create influences nor be read past the end of the array.
TEST(ShrinkMeshTest, UnskinnedMeshOfAPartlySkinnedBodyAddsNoInfluences) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    FbxMesh* skinned = s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    s.add_mesh(node, {5, 0, 0, 6, 0, 0, 5, 1, 0}, {{0, 1, 2}});
    s.add_skin(skinned, {{{0, 1.0}, {1, 1.0}, {2, 1.0}}});
    body b(node);
    ASSERT_EQ(b.meshes.size(), 2u);
    // Weights that name a bone on the unskinned mesh's corners, and an array shorter than the corners.
    for (body::BoneWeight& w : b.bone_weights)
        w = body::BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}};
    // The two triangles have six corners, so the last corner of the second mesh is left without an
    // entry.
    b.bone_weights.resize(5);
    Clone clone(s.scene);
    bind_records(b, clone.node("n"));
    b.shrink_mesh();
    EXPECT_EQ(b.meshes[0].clone_skeleton->bones[0].cluster->indices, (std::vector<int>{0, 1, 2}));
    // The skeleton made from the unskinned clone has no bones, so bone 0 named by the weights
    // matches nothing in it.
    EXPECT_TRUE(b.meshes[1].clone_skeleton->bones.empty());
    EXPECT_EQ(b.meshes[1].cloned_mesh->GetControlPointsCount(), 3);
}

// Hard-edged normals by polygon vertex and colours by control point through an index array.
void add_normals_and_colors(FbxMesh* mesh, const std::vector<FbxVector4>& normals,
                            const std::vector<FbxColor>& colors, const std::vector<int>& color_of_point) {
    FbxLayerElementNormal* n = mesh->CreateElementNormal();
    n->SetName("normals");
    n->SetMappingMode(FbxLayerElement::eByPolygonVertex);
    n->SetReferenceMode(FbxLayerElement::eDirect);
    for (const FbxVector4& v : normals)
        n->GetDirectArray().Add(v);
    FbxLayerElementVertexColor* c = mesh->CreateElementVertexColor();
    c->SetName("paint");
    // A point's colour is found in two steps: color_of_point gives an index and that index picks
    // the colour. The list needs one entry per control point, here 0 1 2 0 for four points and
    // three colours.
    c->SetMappingMode(FbxLayerElement::eByControlPoint);
    c->SetReferenceMode(FbxLayerElement::eIndexToDirect);
    for (const FbxColor& v : colors)
        c->GetDirectArray().Add(v);
    for (int i : color_of_point)
        c->GetIndexArray().Add(i);
}

TEST(ShrinkMeshTest, WritesTheBodysNormalsAndColoursBackWeldedPerCorner) {
    // Two triangles folded along their shared edge: each corner keeps its face's normal, so
    // the shared points have two normals; the colours weld to three values.
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    FbxMesh* mesh = s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, {{0, 1, 2}, {0, 2, 3}});
    const FbxVector4 up(0, 0, 1, 0), side(1, 0, 0, 0);
    // The alpha of 0.25 and the blue of 1.5 are compared exactly below, so a rebuild that dropped
    // alpha or clamped colours to one would fail.
    const FbxColor red(1, 0, 0, 1), green(0, 1, 0, 0.25), blue(0, 0, 1.5, 1);
    add_normals_and_colors(mesh, {up, up, up, side, side, side}, {red, green, blue}, {0, 1, 2, 0});
    body b(node);
    b.current_triangles = {6, 3, 4, 5, 0, 1, 2}; // reordered, as a reduction may leave them
    // The count takes in the block's length entry: one length plus six corners is seven.
    b.current_triangle_count = 7;
    Clone clone(s.scene);
    bind_records(b, clone.node("n"));
    b.shrink_mesh();
    FbxMesh* rebuilt = b.meshes[0].cloned_mesh;
    ASSERT_EQ(rebuilt->GetElementNormalCount(), 1);
    ASSERT_EQ(rebuilt->GetElementVertexColorCount(), 1);
    const FbxLayerElementNormal* normals = rebuilt->GetElementNormal(0);
    const FbxLayerElementVertexColor* colors = rebuilt->GetElementVertexColor(0);
    EXPECT_STREQ(normals->GetName(), "normals");
    EXPECT_STREQ(colors->GetName(), "paint");
    for (const FbxLayerElement* e :
         {static_cast<const FbxLayerElement*>(normals), static_cast<const FbxLayerElement*>(colors)}) {
        EXPECT_EQ(e->GetMappingMode(), FbxLayerElement::eByPolygonVertex);
        EXPECT_EQ(e->GetReferenceMode(), FbxLayerElement::eIndexToDirect);
    }
    EXPECT_EQ(normals->GetDirectArray().GetCount(), 2);
    EXPECT_EQ(colors->GetDirectArray().GetCount(), 3);
    ASSERT_EQ(normals->GetIndexArray().GetCount(), 6);
    ASSERT_EQ(colors->GetIndexArray().GetCount(), 6);
    // The block lists corners 3 4 5 before 0 1 2, so the side face comes first. Corners 3 4 5 sit
    // on points 0 2 3, whose colours are red, blue and red.
    const std::vector<FbxVector4> corner_normals = {side, side, side, up, up, up};
    const std::vector<FbxColor> corner_colors = {red, blue, red, red, green, blue};
    for (int i = 0; i < 6; ++i) {
        const FbxVector4 n = normals->GetDirectArray().GetAt(normals->GetIndexArray().GetAt(i));
        // Three components are compared; the fourth one of a normal is left out.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(n[k], corner_normals[static_cast<size_t>(i)][k]) << "corner " << i;
        EXPECT_EQ(colors->GetDirectArray().GetAt(colors->GetIndexArray().GetAt(i)),
                  corner_colors[static_cast<size_t>(i)])
            << "corner " << i;
    }
}

// A mesh with one blend-shape channel whose target is `target` (x, y, z per point).
FbxShape* add_target(Fbx_Scene& s, FbxMesh* mesh, const std::vector<double>& target) {
    // The chain is shape in channel, channel in blend deformer, deformer on mesh. The returned
    // shape can still be changed by the caller, as long as that happens before the scene is
    // cloned.
    FbxBlendShape* blend = FbxBlendShape::Create(s.scene, "blend");
    FbxBlendShapeChannel* channel = FbxBlendShapeChannel::Create(s.scene, "channel");
    FbxShape* shape = FbxShape::Create(s.scene, "target");
    // The target's point count comes from its own list and may be smaller than the mesh's, which
    // one of the cases relies on.
    shape->InitControlPoints(static_cast<int>(target.size() / 3));
    for (size_t i = 0; i + 2 < target.size(); i += 3)
        shape->SetControlPointAt(FbxVector4(target[i], target[i + 1], target[i + 2]),
                                 static_cast<int>(i / 3));
    channel->AddTargetShape(shape);
    blend->AddBlendShapeChannel(channel);
    mesh->AddDeformer(blend);
    return shape;
}

// Control points are renumbered in the order the triangles first use them, and each target must be
// renumbered the same way. A target lists the points that differ from the rebuilt base but holds a
// position for all of them.
TEST(ShrinkMeshTest, TargetsFollowTheRebuiltControlPoints) {
    struct Case {
        const char* what;
        std::vector<double> base;
        std::vector<double> target;
        std::vector<std::vector<int>> polygons;
        std::vector<int> moved; // new control points listed as moved
        std::vector<FbxVector4> positions;
    };
    // With triangle 2 1 0 the new points are old 2, 1 and 0, and the moved old point 1 is again
    // number 1. In the second case 0.1 rounded to float is off by about 1.5e-9, which is enough to
    // list point 0 as moved. In the third, points 1 and 2 are missing from the target and stay at
    // their base positions.
    const Case cases[] = {
        {"one point moved, reordered by the triangle",
         {0, 0, 0, 1, 0, 0, 0, 1, 0},
         {0, 0, 0, 1, 0, 2, 0, 1, 0},
         {{2, 1, 0}},
         {1},
         {FbxVector4(0, 1, 0, 1), FbxVector4(1, 0, 2, 1), FbxVector4(0, 0, 0, 1)}},
        {"base not exact in float",
         {0.1, 0, 0, 1, 0, 0, 0, 1, 0},
         {0.1, 0, 0, 1, 0, 0, 0, 1, 0},
         {{0, 1, 2}},
         {0},
         {FbxVector4(0.1, 0, 0, 1), FbxVector4(1, 0, 0, 1), FbxVector4(0, 1, 0, 1)}},
        {"target shorter than the mesh",
         {0, 0, 0, 1, 0, 0, 0, 1, 0},
         {0, 0, 3},
         {{0, 1, 2}},
         {0},
         {FbxVector4(0, 0, 3, 1), FbxVector4(1, 0, 0, 1), FbxVector4(0, 1, 0, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fbx_Scene s;
        FbxNode* node = s.add_node("n");
        FbxMesh* mesh = s.add_mesh(node, c.base, c.polygons);
        add_target(s, mesh, c.target);
        body b(node);
        Clone clone(s.scene);
        bind_records(b, clone.node("n"));
        b.shrink_mesh();
        FbxMesh* rebuilt = b.meshes[0].cloned_mesh;
        auto* blend = static_cast<FbxBlendShape*>(rebuilt->GetDeformer(0, FbxDeformer::eBlendShape));
        const FbxShape* shape = blend->GetBlendShapeChannel(0)->GetTargetShape(0);
        EXPECT_EQ(shape->indices, c.moved);
        // The target must cover the whole mesh, also when the source target was shorter; the loop
        // below then reads existing points.
        ASSERT_EQ(shape->GetControlPointsCount(), rebuilt->GetControlPointsCount());
        for (size_t q = 0; q < c.positions.size(); ++q) {
            const FbxVector4 p = shape->GetControlPointAt(static_cast<int>(q));
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(p[k], c.positions[q][k], 1e-6) << "point " << q << " coordinate " << k;
        }
    }
}

// Full weights are stored per point and must be carried over with the same renumbering as the
// positions, also for points that do not move.
TEST(ShrinkMeshTest, PerPointFullWeightsFollowTheRebuiltControlPoints) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    FbxMesh* mesh = s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 5, 5}, {{2, 1, 0}});
    // Old points 1, 2 and 3 move by one in z and point 0 stays. Rebuilt points 0 and 1 are old 2
    // and 1, which makes the moved list 0 1, while the full weights still have an entry for all
    // three.
    FbxShape* target = add_target(s, mesh, {0, 0, 0, 1, 0, 1, 0, 1, 1, 5, 5, 6});
    target->point_full_weights = {10, 50, 75, 90};
    body b(node);
    Clone clone(s.scene);
    bind_records(b, clone.node("n"));
    b.shrink_mesh();
    auto* blend =
        static_cast<FbxBlendShape*>(b.meshes[0].cloned_mesh->GetDeformer(0, FbxDeformer::eBlendShape));
    const FbxShape* rebuilt = blend->GetBlendShapeChannel(0)->GetTargetShape(0);
    // Point 3 is used by no triangle and goes; the others come in triangle order.
    EXPECT_EQ(rebuilt->indices, (std::vector<int>{0, 1}));
    EXPECT_EQ(rebuilt->point_full_weights, (std::vector<double>{75, 50, 10}));
}

// A block of length 0 must still use up its record. If it were skipped, the second block would be
// written into the first mesh with material 0.
TEST(ShrinkMeshTest, EmptyBlockStillPairsTheNextBlockWithItsRecord) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    FbxMesh* first = s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    FbxMesh* second = s.add_mesh(node, {5, 0, 0, 6, 0, 0, 5, 1, 0}, {{0, 1, 2}});
    add_corner_uvs(first, {FbxVector2(0, 0), FbxVector2(1, 0), FbxVector2(0, 1)});
    add_corner_uvs(second, {FbxVector2(0, 0), FbxVector2(1, 0), FbxVector2(0, 1)});
    add_target(s, first, {0, 0, 1, 1, 0, 1, 0, 1, 1});
    body b(node);
    // The first block has length 0 and no corners; the second has length 3 and the corners 3, 4
    // and 5 of the second mesh. Two lengths and three corners make the count of five.
    b.current_triangles = {0, 3, 3, 4, 5};
    b.current_triangle_count = 5;
    Clone clone(s.scene);
    bind_records(b, clone.node("n"));
    b.shrink_mesh();
    FbxMesh* emptied = b.meshes[0].cloned_mesh;
    EXPECT_EQ(emptied->GetControlPointsCount(), 0);
    EXPECT_EQ(emptied->GetPolygonCount(), 0);
    // The emptied mesh keeps its UV set, without values, and its target, without points.
    ASSERT_NE(emptied->GetElementUV("diffuseuv"), nullptr);
    EXPECT_EQ(emptied->GetElementUV("diffuseuv")->GetDirectArray().GetCount(), 0);
    EXPECT_TRUE(scene_test::polygon_materials(emptied).empty());
    auto* blend = static_cast<FbxBlendShape*>(emptied->GetDeformer(0, FbxDeformer::eBlendShape));
    EXPECT_EQ(blend->GetBlendShapeChannel(0)->GetTargetShape(0)->GetControlPointsCount(), 0);
    FbxMesh* kept = b.meshes[1].cloned_mesh;
    EXPECT_EQ(kept->GetControlPointsCount(), 3);
    // The second mesh lies at x = 5, so this position shows whose corners ended up here.
    EXPECT_EQ(kept->GetControlPointAt(0), FbxVector4(5, 0, 0, 1));
    EXPECT_EQ(scene_test::polygon_materials(kept), std::vector<int>{1});
}

TEST(ShrinkMeshTest, BodyWithoutPositionsGetsNoControlPointsOrPolygons) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    body b(node);
    // The index blocks still name corners 0 to 2, but there are no positions behind them. The
    // rebuild has to leave the mesh empty instead of indexing an empty array.
    b.vertices.clear();
    Clone clone(s.scene);
    bind_records(b, clone.node("n"));
    b.shrink_mesh();
    EXPECT_EQ(b.meshes[0].cloned_mesh->GetControlPointsCount(), 0);
    EXPECT_EQ(b.meshes[0].cloned_mesh->GetPolygonCount(), 0);
}

} // namespace
