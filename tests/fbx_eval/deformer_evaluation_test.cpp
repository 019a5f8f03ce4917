// Skin cluster matrices as the bind formula needs them, through a save and reload, and
// animated blend-shape weights read from every version of one scene.
#include <gtest/gtest.h>

#include <cstdio>

#include "scene_files.h"
#include "temp_path.h"

namespace {

// Pulls clusters and blend-shape weights out of a scene into plain vectors and compares them
// between scenes. The cluster test holds each transform matrix against the global transform of the
// node that carries the skinned mesh, then replaces one matrix and saves and reloads the scene as
// binary and as ASCII. Clusters are paired by their position in the scene, so their order has to
// survive the trip. The weight test samples four files of one scene and uses the first file's
// samples as the reference for the rest.
std::vector<FbxCluster*> clusters_of(FbxScene* scene) {
    std::vector<FbxCluster*> out;
    for (int i = 0; i < scene->GetSrcObjectCount<FbxCluster>(); ++i)
        out.push_back(scene->GetSrcObject<FbxCluster>(i));
    return out;
}

// The checks are EXPECT, so one call reports each differing element and the caller carries on.
void expect_matrix_near(const FbxAMatrix& a, const FbxAMatrix& b, double tolerance) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.Get(r, c), b.Get(r, c), tolerance) << "row " << r << " column " << c;
}

TEST(ClusterTransformTest, IsTheMeshGlobalTransformAtBindingAndRoundTrips) {
    model_scene model("max_transformed_skin_7500_ascii.fbx");
    if (model.absent)
        GTEST_SKIP() << "shared model "
                     << "max_transformed_skin_7500_ascii.fbx"
                     << " is absent";
    ASSERT_NE(model.scene, nullptr) << model.error;
    FbxManager* manager = model.manager;
    FbxScene* scene = model.scene;
    std::vector<FbxCluster*> clusters = clusters_of(scene);
    ASSERT_FALSE(clusters.empty());
    for (FbxCluster* c : clusters) {
        // The mesh node is reached from the cluster upwards: its skin, the skin's geometry, the
        // first node holding that geometry. Each link must exist, since the chain is followed
        // without a null test.
        FbxNode* mesh_node = static_cast<FbxSkin*>(c->GetDstObject<FbxSkin>())->GetGeometry()->GetNode(0);
        FbxAMatrix t;
        expect_matrix_near(c->GetTransformMatrix(t), mesh_node->EvaluateGlobalTransform(), 1e-3);
    }

    // Unchanged, the file's records come back as they were; a changed matrix is stored in
    // the record form and read back as set.
    FbxAMatrix moved(FbxVector4(1, 2, 3), FbxVector4(10, 20, 30), FbxVector4(1, 1, 1));
    clusters[0]->SetTransformMatrix(moved);
    // Taken after the change above, so transforms[0] is the moved matrix; both vectors run
    // parallel to clusters.
    std::vector<FbxAMatrix> transforms, links;
    for (FbxCluster* c : clusters) {
        FbxAMatrix t, l;
        transforms.push_back(c->GetTransformMatrix(t));
        links.push_back(c->GetTransformLinkMatrix(l));
    }
    for (bool ascii : {false, true}) {
        SCOPED_TRACE(ascii ? "ascii" : "binary");
        std::string saved = temp_path(ascii ? "_a.fbx" : "_b.fbx");
        std::string error;
        ASSERT_TRUE(save_scene(manager, scene, saved, ascii, error)) << error;
        FbxScene* reloaded = load_scene(manager, saved, error);
        // Deleted before the assertion, so a failed load leaves no temporary file behind.
        std::remove(saved.c_str());
        ASSERT_NE(reloaded, nullptr) << error;
        std::vector<FbxCluster*> again = clusters_of(reloaded);
        ASSERT_EQ(again.size(), clusters.size());
        for (size_t i = 0; i < again.size(); ++i) {
            FbxAMatrix t, l;
            again[i]->GetTransformMatrix(t);
            again[i]->GetTransformLinkMatrix(l);
            EXPECT_EQ(l, links[i]);
            // Cluster 0 carries the matrix composed from angles and is allowed rounding; the
            // untouched transforms and all link matrices must compare equal.
            if (i == 0)
                expect_matrix_near(t, transforms[i], 1e-9);
            else
                EXPECT_EQ(t, transforms[i]);
        }
        // Both scenes live in the same manager, so the copy is released before the next format is
        // loaded.
        reloaded->Destroy(true);
    }
}

// The weights of every blend-shape channel at frames 0 to 30, channel after channel.
std::vector<double> channel_weights(FbxScene* scene) {
    std::vector<double> out;
    FbxAnimStack* stack = scene->GetSrcObject<FbxAnimStack>(0);
    // EvaluateValue below reads the scene's current stack, so it has to be chosen before sampling.
    scene->SetCurrentAnimationStack(stack);
    FbxAnimLayer* layer = stack ? stack->GetMember(0) : nullptr;
    for (int i = 0; i < scene->GetSrcObjectCount<FbxMesh>(); ++i) {
        FbxMesh* mesh = scene->GetSrcObject<FbxMesh>(i);
        for (int d = 0; d < mesh->GetDeformerCount(FbxDeformer::eBlendShape); ++d) {
            auto* blend = static_cast<FbxBlendShape*>(mesh->GetDeformer(d, FbxDeformer::eBlendShape));
            for (int c = 0; c < blend->GetBlendShapeChannelCount(); ++c) {
                // A null curve here means that the channel has no animation on the first layer.
                EXPECT_NE(mesh->GetShapeChannel(d, c, layer), nullptr);
                for (int frame = 0; frame <= 30; ++frame) {
                    FbxTime t;
                    // Frames count in the scene's own time mode: frame 30 is one second at 30
                    // frames per second, 1.25 seconds at 24.
                    t.SetTime(0, 0, 0, frame, 0, scene->GetGlobalSettings().GetTimeMode());
                    out.push_back(blend->GetBlendShapeChannel(c)->DeformPercent.EvaluateValue(t));
                }
            }
        }
    }
    return out;
}

TEST(BlendShapeWeightTest, EveryVersionOfASceneAnimatesTheSameWeights) {
    const char* files[] = {"maya_blend_shape_cube_7700_binary.fbx", "maya_blend_shape_cube_7100_ascii.fbx",
                           "maya_blend_shape_cube_6100_ascii.fbx", "maya_blend_shape_cube_6100_binary.fbx"};
    std::vector<double> first;
    for (const char* file : files) {
        SCOPED_TRACE(file);
        model_scene model(file);
        if (model.absent) GTEST_SKIP() << "shared model " << file << " is absent";
        ASSERT_NE(model.scene, nullptr) << model.error;
        FbxScene* scene = model.scene;
        std::vector<double> weights = channel_weights(scene);
        // Two channels of 31 frames give 62 samples, channel 1 starting at index 31. Equal sizes
        // also keep first[i] in range below.
        ASSERT_EQ(weights.size(), 2u * 31u);
        // The size check rules out empty weights, so this branch runs for the first file alone. It
        // makes sure that the reference moves by more than 10 percent points, as flat curves would
        // agree without proving much.
        if (first.empty()) {
            first = weights;
            double lo = *std::min_element(weights.begin(), weights.end());
            double hi = *std::max_element(weights.begin(), weights.end());
            EXPECT_LT(lo + 10, hi); // really animated
            EXPECT_GE(lo, -1e-6);
            EXPECT_LE(hi, 100 + 1e-6);
            continue;
        }
        for (size_t i = 0; i < weights.size(); ++i)
            EXPECT_NEAR(weights[i], first[i], 1e-3) << "sample " << i;
    }
}

} // namespace
