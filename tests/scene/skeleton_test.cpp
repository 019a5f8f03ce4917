// Skeleton lists: cluster order across skins and bind matrices.
#include <gtest/gtest.h>

#include "scene_fixture.h"
#include "skeleton.h"

using quorin::skeleton;
using scene_test::Fbx_Scene;

namespace {

// Checks how a skeleton gathers the clusters of a mesh's skins, what bind matrix each bone gets,
// and that cluster weights can be cleared. Each test builds its own scene with one triangle, adds
// skins before constructing the skeleton, and compares the outcome with the FBX objects. Matrices
// are compared element by element within 1e-9, which leaves room for rounding.
void expect_matrix_near(const FbxAMatrix& a, const FbxAMatrix& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.Get(r, c), b.Get(r, c), 1e-9) << "row " << r << " col " << c;
}

TEST(SkeletonTest, ListsEveryClusterInDeformerOrder) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    FbxMesh* mesh = s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    EXPECT_TRUE(skeleton(mesh).bones.empty());
    EXPECT_TRUE(skeleton(nullptr).bones.empty());
    FbxSkin* first = s.add_skin(mesh, {{}, {}});
    FbxSkin* second = s.add_skin(mesh, {{}, {}, {}}, false);
    skeleton k(mesh);
    // Indices run on across skins: the first skin fills 0 and 1, the second 2 to 4, so bone 4 is
    // its cluster 2. The second skin's clusters have no link and must still be listed.
    ASSERT_EQ(k.bones.size(), 5u);
    EXPECT_EQ(k.bones[1].cluster, first->GetCluster(1));
    EXPECT_EQ(k.bones[4].cluster, second->GetCluster(2));
}

TEST(SkeletonTest, BindMatrixCarriesTheMeshIntoTheBone) {
    struct Case {
        const char* what;
        FbxVector4 geometric_translation;
        FbxAMatrix mesh_bind; // T
        FbxAMatrix bone_bind; // L
    };
    const FbxAMatrix identity;
    const FbxAMatrix moved(FbxVector4(1, 2, 3), FbxVector4(0, 0, 0), FbxVector4(1, 1, 1));
    // Rotation and scale make the order of multiplication matter; two pure translations would
    // commute.
    const FbxAMatrix turned(FbxVector4(0, 5, 0), FbxVector4(0, 90, 0), FbxVector4(2, 2, 2));
    const Case cases[] = {
        {"same place", FbxVector4(0, 0, 0), moved, moved},
        {"geometric offset", FbxVector4(0, 10, 0), identity, identity},
        {"bone elsewhere", FbxVector4(0, 0, 0), moved, turned},
        {"both", FbxVector4(3, 0, 1), turned, moved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fbx_Scene s;
        FbxNode* node = s.add_node("n");
        node->SetGeometricTranslation(FbxNode::eSourcePivot, c.geometric_translation);
        FbxMesh* mesh = s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
        FbxCluster* cluster = s.add_skin(mesh, {{{0, 1.0}}})->GetCluster(0);
        // The bind matrix is a plain field of the bone, so both transforms must be set before the
        // skeleton is constructed.
        cluster->SetTransformMatrix(c.mesh_bind);
        cluster->SetTransformLinkMatrix(c.bone_bind);
        skeleton k(mesh);
        ASSERT_EQ(k.bones.size(), 1u);
        const FbxAMatrix geometry = quorin::GetGeometry(node);
        // The bone's bind-time transform after the bind matrix is the mesh's, geometry applied.
        expect_matrix_near(c.bone_bind * k.bones[0].bind_matrix, c.mesh_bind * geometry);
        // Equal binds cancel out and leave the geometric transform: a y of 10 for "geometric
        // offset", 0 for "same place".
        if (c.mesh_bind == c.bone_bind) {
            FbxVector4 t = k.bones[0].bind_matrix.GetT();
            EXPECT_NEAR(t[1], c.geometric_translation[1], 1e-9);
        }
    }
}

TEST(SkeletonTest, ClearClusterWeightsEmptiesEveryCluster) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    FbxMesh* mesh = s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    FbxSkin* skin = s.add_skin(mesh, {{{0, 1.0}, {1, 0.5}}, {{2, 1.0}}});
    skeleton k(mesh);
    k.clear_cluster_weights();
    EXPECT_EQ(skin->GetCluster(0)->GetControlPointIndicesCount(), 0);
    EXPECT_EQ(skin->GetCluster(1)->GetControlPointIndicesCount(), 0);
    skeleton(nullptr).clear_cluster_weights();
}

} // namespace
