// Skinned and animated scenes saved as Collada and read back by the Open Asset Import Library:
// the scene's box at the first, middle and last second of every animation is the box the library
// gives the input at those times (in metres, the document's unit), within 0.5 % of its diagonal;
// a mesh held by a bone follows the bone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>

#include "assimp_pose.h"
#include "math/curve.h"
#include "formats/format_writers.h"
#include "written_scene.h"

namespace fs = std::filesystem;
using namespace writer_test;

namespace {

double diagonal(const std::vector<point>& box) {
    return std::hypot(box[1].x - box[0].x, box[1].y - box[0].y, box[1].z - box[0].z);
}

// Inputs made Y up, as the library reads both them and (turned from Z up) the Collada file.
const char* const skinned_scenes[] = {"assimp/huesitos.fbx", "assimp/animation_with_skeleton.fbx",
                                      "shared/blender_279_sausage_7400_binary.fbx"};

TEST(ColladaPoseTest, SkinnedAnimationPosesAsTheInputInAnIndependentReader) {
    int compared = 0;
    for (const std::string name : skinned_scenes) {
        const bool shared = name.rfind("shared/", 0) == 0;
        const fs::path model = fs::path(shared ? TRIMVIEW_SHARED_MODELS : TRIMVIEW_ASSIMP_MODELS) /
                               (shared ? "fbx" : "FBX") / name.substr(name.find('/') + 1);
        if (!fs::exists(model)) continue;
        SCOPED_TRACE(model.string());
        double metres = 0; // per unit of the input as the library reads it
        {
            read_back input(model.string());
            ASSERT_TRUE(input.scene) << input.error;
            metres = input.scene->GetGlobalSettings().get_original_unit_scale() / 100.0;
        }
        const std::string folder = test_folder(), out = folder + "/out.dae";
        ASSERT_TRUE(load(model.string()));
        std::string error;
        ASSERT_TRUE(save(out, "Collada DAE (*.dae)", error)) << error;
        close();
        Assimp::Importer in_reader, out_reader;
        in_reader.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
        const aiScene* in = in_reader.ReadFile(model.string(), 0);
        const aiScene* dae = out_reader.ReadFile(out, 0);
        ASSERT_TRUE(in && dae) << in_reader.GetErrorString() << out_reader.GetErrorString();
        ASSERT_GT(in->mNumAnimations, 0u);
        ASSERT_EQ(dae->mNumAnimations, in->mNumAnimations);
        for (unsigned a = 0; a < in->mNumAnimations; ++a) {
            const double length = assimp_duration(*in, static_cast<int>(a));
            EXPECT_NEAR(assimp_duration(*dae, static_cast<int>(a)), length, 1e-3) << a;
            for (double part : {0.0, 0.5, 1.0}) {
                SCOPED_TRACE(std::string(in->mAnimations[a]->mName.C_Str()) + " at " +
                             std::to_string(part * length) + " s");
                std::vector<point> want = bounding_box(assimp_posed_points(*in, static_cast<int>(a), part * length));
                const std::vector<point> got =
                    bounding_box(assimp_posed_points(*dae, static_cast<int>(a), part * length));
                for (point& p : want)
                    p = {p.x * metres, p.y * metres, p.z * metres};
                const double limit = 0.005 * diagonal(want);
                for (int k = 0; k < 2; ++k) {
                    EXPECT_NEAR(got[k].x, want[k].x, limit);
                    EXPECT_NEAR(got[k].y, want[k].y, limit);
                    EXPECT_NEAR(got[k].z, want[k].z, limit);
                }
                ++compared;
            }
        }
        fs::remove_all(folder);
    }
    if (compared == 0) GTEST_SKIP() << "no skinned and animated scene installed";
}

// A prop held by an animated joint (a node under a joint, no joint itself) is written as a top
// node, so that readers make no bone of it, and follows the joint by keys of its own.
TEST(ColladaPoseTest, MeshHeldByAJointIsATopNodeThatFollowsIt) {
    FbxManager* manager = FbxManager::Create();
    FbxScene* scene = FbxScene::Create(manager, "");
    FbxNode* arm = FbxNode::Create(scene, "Arm");
    scene->GetRootNode()->AddChild(arm);
    arm->SetNodeAttribute(FbxSkeleton::Create(scene, "Arm"));
    FbxNode* prop = FbxNode::Create(scene, "Prop");
    arm->AddChild(prop);
    prop->LclTranslation.Set(FbxDouble3(0, 50, 0));
    FbxMesh* mesh = FbxMesh::Create(scene, "Ball");
    mesh->InitControlPoints(3);
    for (int i = 0; i < 3; ++i)
        mesh->SetControlPointAt(FbxVector4(i == 1 ? 10 : 0, i == 2 ? 10 : 0, 0), i);
    mesh->BeginPolygon();
    for (int i = 0; i < 3; ++i)
        mesh->AddPolygon(i);
    mesh->EndPolygon();
    prop->SetNodeAttribute(mesh);
    // The arm moves 200 along X in a second.
    FbxAnimStack* stack = FbxAnimStack::Create(scene, "Take");
    FbxAnimLayer* layer = FbxAnimLayer::Create(scene, "Layer");
    stack->ConnectSrcObject(layer);
    FbxAnimCurveNode* cn = FbxAnimCurveNode::Create(scene, "T");
    layer->ConnectSrcObject(cn);
    arm->connect_src(cn, "Lcl Translation");
    for (const char* channel : {"d|X", "d|Y", "d|Z"})
        cn->add_property(channel, "Number", "", "A").values = {fbx_values::of_double(0)};
    FbxAnimCurve* curve = FbxAnimCurve::Create(scene, "");
    curve->key_times = {0, FbxTime::kTicksPerSecond};
    curve->key_values = {0, 200};
    curve->key_attr_flags = {static_cast<int32_t>(fbx_eval::key_flags::interpolation_linear)};
    curve->key_attr_data = {0, 0, 0, 0};
    curve->key_attr_ref_count = {2};
    cn->connect_src(curve, "d|X");

    const std::string folder = test_folder(), path = folder + "/held.dae";
    FbxStatus status;
    ASSERT_TRUE(fbx_format_writers::write_collada(*scene, path, status)) << status.GetErrorString();
    manager->Destroy();
    Assimp::Importer importer;
    const aiScene* dae = importer.ReadFile(path, 0);
    ASSERT_TRUE(dae && dae->mNumAnimations == 1) << importer.GetErrorString();
    const aiNode* held = dae->mRootNode->FindNode("Prop");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->mParent, dae->mRootNode);
    ASSERT_EQ(held->mNumMeshes, 1u);
    // The library reads the document Y up, as the scene is, in metres.
    for (double seconds : {0.0, 0.5, 1.0}) {
        const std::vector<point> got = assimp_posed_points(*dae, 0, seconds);
        ASSERT_EQ(got.size(), 3u);
        const double x = 2.0 * seconds;
        EXPECT_NEAR(got[0].x, x, 1e-5) << seconds;
        EXPECT_NEAR(got[0].y, 0.5, 1e-5) << seconds;
        EXPECT_NEAR(got[1].x, x + 0.1, 1e-5) << seconds;
        EXPECT_NEAR(got[2].y, 0.6, 1e-5) << seconds;
    }
    fs::remove_all(folder);
}

} // namespace
