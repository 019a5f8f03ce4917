// Selection and scaling of the four strongest bone influences, and their per-corner arrays.
#include <gtest/gtest.h>

#include "body.h"
#include "bone_influence.h"
#include "skeleton.h"
#include "scene_fixture.h"

using quorin::body;
using scene_test::Fbx_Scene;

namespace {

struct Influence_Case {
    const char* what;
    std::vector<std::pair<float, double>> influences; // bone, weight, in arrival order
    float bones[4];
    float weights[4];
};

TEST(BoneWeightTest, KeepsTheFourStrongestScaledToUnitLength) {
    // Scaling divides by the Euclidean length, not the sum: 0.5, 0.3, 0.1, 0.05 has length
    // sqrt(0.3525) = 0.5937, so 0.5 becomes 0.8422. The fifth 0.05 stays out because the held one,
    // rounded to float, is about 0.0500000007. A stronger fifth takes over the weakest slot in
    // place, so slots are not sorted by weight.
    const Influence_Case cases[] = {
        {"fifth equal weight loses to the rounded held one",
         {{0, 0.5}, {1, 0.3}, {2, 0.1}, {3, 0.05}, {4, 0.05}},
         {0, 1, 2, 3},
         {0.8421519f, 0.5052912f, 0.1684304f, 0.0842152f}},
        {"single influence", {{3, 0.25}}, {3, 0, 0, 0}, {1, 0, 0, 0}},
        {"unit sum is not unit length", {{0, 0.5}, {1, 0.5}}, {0, 1, 0, 0}, {0.7071068f, 0.7071068f, 0, 0}},
        {"negative weight never enters", {{2, -0.5}, {1, 0.5}}, {1, 0, 0, 0}, {1, 0, 0, 0}},
        {"stronger fifth replaces the weakest", {{0, 0.1}, {1, 0.2}, {2, 0.3}, {3, 0.4}, {4, 0.5}},
         {4, 1, 2, 3}, {0.6804138f, 0.2721655f, 0.4082483f, 0.5443311f}},
        {"nothing", {}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Influence_Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zero weights mark free slots, so a record must start zeroed; a negative weight cannot
        // beat them.
        body::BoneWeight record{{0, 0, 0, 0}, {0, 0, 0, 0}};
        for (auto [bone, weight] : c.influences) quorin::add_bone_influence(record, bone, weight);
        // Scaling comes after the last influence, because raw weights arriving later could not be
        // compared with scaled ones.
        quorin::scale_bone_weights(record);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(record.indices[k], c.bones[k]) << "slot " << k;
            EXPECT_NEAR(record.weights[k], c.weights[k], 1e-7) << "slot " << k;
        }
    }
}

TEST(BoneWeightTest, ClustersAreNumberedAcrossTheSkinsOfAMesh) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    FbxMesh* mesh = s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    s.add_skin(mesh, {{{0, 1.0}}, {{1, 1.0}}});
    // The first skin uses numbers 0 and 1, so the third cluster here is 2 + 2 = 4; the two empty
    // clusters still take numbers. Point 0 then holds weights 1 and 0.5, and 0.5 / sqrt(1.25) =
    // 0.4472.
    s.add_skin(mesh, {{}, {}, {{2, 0.5}, {0, 0.5}}});
    body b(node);
    ASSERT_EQ(b.bone_weights.size(), 3u);
    EXPECT_EQ(b.bone_weights[1].indices[0], 1.0f);
    EXPECT_EQ(b.bone_weights[2].indices[0], 4.0f);
    EXPECT_EQ(b.bone_weights[0].indices[0], 0.0f);
    EXPECT_EQ(b.bone_weights[0].indices[1], 4.0f);
    EXPECT_NEAR(b.bone_weights[0].weights[1], 0.4472136f, 1e-7);
}

TEST(BoneWeightTest, SkipsUnlinkedClustersBadPointsAndZeroWeights) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    FbxMesh* mesh = s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    s.add_skin(mesh, {{{0, 1.0}}}, false);
    // Points -1 and 3 lie outside the three control points and the weight for point 1 is zero, so
    // only point 2 gains an influence, scaled from 0.5 to 1.
    FbxSkin* linked = s.add_skin(mesh, {{{-1, 1.0}, {3, 1.0}, {1, 0.0}, {2, 0.5}}});
    (void)linked;
    body b(node);
    ASSERT_EQ(b.bone_weights.size(), 3u);
    EXPECT_EQ(b.bone_weights[0].weights[0], 0.0f); // only the unlinked cluster touched it
    EXPECT_EQ(b.bone_weights[1].weights[0], 0.0f);
    EXPECT_EQ(b.bone_weights[2].indices[0], 1.0f); // the unlinked cluster kept number 0
    EXPECT_EQ(b.bone_weights[2].weights[0], 1.0f);
}

TEST(BoneWeightTest, UnskinnedMeshesOfASkinnedBodyGetEmptyInfluences) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    FbxMesh* skinned = s.add_mesh(node, {0, 0, 1, 1, 0, 1, 0, 1, 1}, {{0, 1, 2}});
    s.add_skin(skinned, {{{0, 1.0}, {1, 1.0}, {2, 1.0}}});
    body b(node);
    // Corner arrays run through the meshes in order, so the unskinned first mesh needs three zero
    // records; without them the second mesh's weights would land on corners 0 to 2.
    ASSERT_EQ(b.bone_weights.size(), 6u);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(b.bone_weights[c].weights[0], 0.0f);
    for (int c = 3; c < 6; ++c) EXPECT_EQ(b.bone_weights[c].weights[0], 1.0f);
    EXPECT_EQ(b.render_bone_weights.size(), 6u);
}

TEST(BoneWeightTest, BodyWithoutSkinsHasNoWeights) {
    Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    body b(node);
    EXPECT_TRUE(b.bone_weights.empty());
    EXPECT_TRUE(b.render_bone_weights.empty());
    // The skeleton object exists even when it has no bones.
    ASSERT_NE(b.node_skeleton, nullptr);
    EXPECT_TRUE(b.node_skeleton->bones.empty());
}

} // namespace
