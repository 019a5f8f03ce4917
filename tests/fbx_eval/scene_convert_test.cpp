// Axis-system and unit conversion: every point of a scene, skinned and animated, lands
// where it was, turned from Z up to Y up and scaled from metres to centimetres.
#include <gtest/gtest.h>

#include <cmath>

#include "math/curve.h"
#include "scene_files.h"

namespace {

// Checks scene conversion by its effect on world points instead of on the stored properties. Each
// test fixes the scene's axis system and unit and samples points, then converts the scene in
// place, samples again in the same order and compares index by index. The first sample therefore
// has to be taken before the conversion runs. Where a change is expected, expected_of maps the old
// points to the new ones. Where none is expected, the values must match exactly.
const FbxAxisSystem y_up(FbxAxisSystem::eYAxis, FbxAxisSystem::eParityOdd, FbxAxisSystem::eRightHanded);

// What the load does: Y up, right-handed, then centimetres.
void convert_like_the_load(FbxScene* scene) {
    // A step is skipped when the scene already has the wanted setting, so a scene that matches
    // both is left alone here.
    if (scene->GetGlobalSettings().GetAxisSystem() != y_up) y_up.ConvertScene(scene);
    // The scale factor counts centimetres per unit: 1.0 is centimetres already, while metres give
    // 100 and are converted.
    if (scene->GetGlobalSettings().GetSystemUnit().GetScaleFactor() != 1.0)
        FbxSystemUnit::cm.ConvertScene(scene);
}

// Z up (front -Y, right-handed) in metres seen Y up in centimetres: (x, y, z) -> 100 (x, z, -y).
FbxVector4 expected_of(const FbxVector4& p) {
    // For example (1, 2, 3) becomes (100, 300, -200): the old height 3 m is now Y at 300 cm, and
    // the old Y runs along negative Z.
    return FbxVector4(100 * p[0], 100 * p[2], -100 * p[1]);
}

// Compares by position, so both lists must come from the same walk over the scene. The size check
// comes first because the loop indexes both lists. A failed ASSERT leaves only this helper, and
// the calling test carries on.
void expect_near_points(const std::vector<FbxVector4>& got, const std::vector<FbxVector4>& want,
                        double tolerance) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        for (int a = 0; a < 3; ++a)
            ASSERT_NEAR(got[i][a], want[i][a], tolerance) << "point " << i << " axis " << a;
}

// The world points of every stack's frames 0, 7 and 19, stack after stack.
std::vector<FbxVector4> animated_points(FbxScene* scene) {
    std::vector<FbxVector4> out;
    const int stacks = scene->GetSrcObjectCount<FbxAnimStack>();
    // A scene without stacks still gets one round, with no current stack, so its static pose is
    // sampled. The last stack visited stays current afterwards.
    for (int s = 0; s < std::max(stacks, 1); ++s) {
        scene->SetCurrentAnimationStack(stacks ? scene->GetSrcObject<FbxAnimStack>(s) : nullptr);
        for (int frame : {0, 7, 19}) {
            FbxTime t;
            // Frames are counted in the scene's own time mode, so the same frame number can mean
            // different seconds in different files.
            t.SetTime(0, 0, 0, frame, 0, scene->GetGlobalSettings().GetTimeMode());
            std::vector<FbxVector4> p = world_points(scene, t);
            out.insert(out.end(), p.begin(), p.end());
        }
    }
    return out;
}

TEST(SceneConvertTest, ZUpMetresBecomeYUpCentimetresAroundTheSameShape) {
    for (const char* file : {"max_transformed_skin_7500_ascii.fbx", "blender_279_sausage_7400_binary.fbx",
                             "max2009_blob_6100_binary.fbx", "maya_blend_shape_cube_7700_binary.fbx"}) {
        SCOPED_TRACE(file);
        model_scene model(file);
        // The skip returns from the whole test, so the first absent file also ends the run for the
        // files listed after it.
        if (model.absent) GTEST_SKIP() << "shared model " << file << " is absent";
        ASSERT_NE(model.scene, nullptr) << model.error;
        FbxScene* scene = model.scene;
        // The same scene, said to be Z up in metres.
        scene->GetGlobalSettings().SetAxisSystem(FbxAxisSystem::MayaZUp);
        scene->GetGlobalSettings().SetSystemUnit(FbxSystemUnit::m);
        std::vector<FbxVector4> before = animated_points(scene);
        // Starts at 1 so that the tolerances below do not shrink towards zero for a tiny scene.
        double extent = 1;
        for (FbxVector4& p : before) {
            // The extent is taken in metres from the original point, before the next line
            // overwrites that point with its expected position.
            extent = std::max({extent, std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])});
            p = expected_of(p);
        }
        // Bind poses hold global matrices: their points move as the scene's do.
        std::vector<FbxVector4> pose_points;
        // Sends (1, 2, 3) through each global pose matrix. The three coordinates differ, so a
        // swapped axis or a lost sign shows up. Local entries are relative to a parent and say
        // nothing about world space, so they are left out. The scene is read at each call, which
        // lets the same probe serve before and after the conversion.
        auto pose_probe = [&](std::vector<FbxVector4>& out) {
            for (int i = 0; i < scene->GetPoseCount(); ++i)
                for (const FbxPose::entry& e : scene->GetPose(i)->entries())
                    if (!e.local) out.push_back(e.matrix.MultNormalize(FbxVector4(1, 2, 3)));
        };
        pose_probe(pose_points);
        for (FbxVector4& p : pose_points)
            p = expected_of(p);
        convert_like_the_load(scene);
        std::vector<FbxVector4> poses_after;
        pose_probe(poses_after);
        // The factor 100 brings the extent from metres to centimetres: an extent of 2 allows an
        // error of 2e-7.
        expect_near_points(poses_after, pose_points, 1e-9 * 100 * extent);
        EXPECT_EQ(scene->GetGlobalSettings().GetAxisSystem(), y_up);
        EXPECT_EQ(scene->GetGlobalSettings().GetSystemUnit().GetScaleFactor(), 1.0);
        // Animation keys are floats: scaled by 100, they keep float precision only.
        expect_near_points(animated_points(scene), before, 1e-6 * 100 * extent);
    }
}

TEST(SceneConvertTest, YUpCentimetreSceneIsUntouched) {
    model_scene model("blender_279_sausage_7400_binary.fbx");
    if (model.absent)
        GTEST_SKIP() << "shared model "
                     << "blender_279_sausage_7400_binary.fbx"
                     << " is absent";
    ASSERT_NE(model.scene, nullptr) << model.error;
    FbxScene* scene = model.scene;
    scene->GetGlobalSettings().SetAxisSystem(y_up);
    scene->GetGlobalSettings().SetSystemUnit(FbxSystemUnit::cm);
    std::vector<FbxAMatrix> locals;
    for (int i = 0; i < scene->GetNodeCount(); ++i)
        locals.push_back(scene->GetNode(i)->EvaluateLocalTransform());
    const std::vector<FbxVector4> before = animated_points(scene);
    // Called directly, since convert_like_the_load would skip both steps for this scene. This way
    // the conversions themselves must leave a matching scene alone, down to exact equality of
    // transforms and points.
    y_up.ConvertScene(scene);
    FbxSystemUnit::cm.ConvertScene(scene);
    for (int i = 0; i < scene->GetNodeCount(); ++i)
        EXPECT_EQ(scene->GetNode(i)->EvaluateLocalTransform(), locals[static_cast<size_t>(i)]);
    const std::vector<FbxVector4> after = animated_points(scene);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], before[i]);
}

// Pivots, offsets, pre- and post-rotation, an animated root child and every inherit type
// below it; beside it a root child whose stored order, pre- and post-rotation are idle.
TEST(SceneConvertTest, PivotsOffsetsAndInheritTypesConvertExactly) {
    FbxManager* manager = FbxManager::Create();
    FbxScene* scene = FbxScene::Create(manager, "My Scene");
    FbxNode* top = FbxNode::Create(scene, "top");
    scene->GetRootNode()->AddChild(top);
    top->LclTranslation.Set(FbxDouble3(1, 2, 3));
    top->LclRotation.Set(FbxDouble3(10, 20, 30));
    top->LclScaling.Set(FbxDouble3(1, 2, 0.5));
    top->RotationOrder.Set(3);
    top->RotationOffset.Set(FbxDouble3(0.5, -1, 2));
    top->RotationPivot.Set(FbxDouble3(1, 1, -1));
    top->ScalingOffset.Set(FbxDouble3(-0.25, 0, 1));
    top->ScalingPivot.Set(FbxDouble3(2, -1, 0.5));
    top->PreRotation.Set(FbxDouble3(15, 0, 45));
    top->PostRotation.Set(FbxDouble3(0, 30, 0));
    // Makes the rotation order and the pre- and post-rotation count. The idle node never sets it,
    // so its stored values must not start to act through the conversion.
    top->RotationActive.Set(true);
    FbxNode* idle = FbxNode::Create(scene, "idle");
    scene->GetRootNode()->AddChild(idle);
    idle->LclTranslation.Set(FbxDouble3(-1, 0, 2));
    idle->LclRotation.Set(FbxDouble3(10, 20, 30));
    idle->RotationOrder.Set(5);
    idle->PreRotation.Set(FbxDouble3(15, 0, 45));
    idle->PostRotation.Set(FbxDouble3(0, 30, 0));
    FbxAnimStack* stack = FbxAnimStack::Create(scene, "stack");
    FbxAnimLayer* layer = FbxAnimLayer::Create(scene, "layer");
    stack->ConnectSrcObject(layer);
    // Under the stack the channel values replace the static ones: X and Z stay at 1 while Y runs
    // from 1 to 3 within one second. The scaling is thus uniform at time 0 and uneven later.
    for (const char* property : {"Lcl Translation", "Lcl Scaling"}) {
        FbxAnimCurveNode* cn = FbxAnimCurveNode::Create(scene, property);
        layer->ConnectSrcObject(cn);
        top->connect_src(cn, property);
        for (const char* channel : {"d|X", "d|Y", "d|Z"})
            cn->add_property(channel, "Number", "", "A").values = {fbx_values::of_double(1)};
        FbxAnimCurve* curve = FbxAnimCurve::Create(scene, "");
        curve->key_times = {0, FbxTime::kTicksPerSecond};
        curve->key_values = {1, 3};
        curve->key_attr_flags = {static_cast<int32_t>(fbx_eval::key_flags::interpolation_cubic)};
        curve->key_attr_data = {2, 2, 0, 0};
        // One attribute entry serves both keys, hence the count of 2.
        curve->key_attr_ref_count = {2};
        cn->connect_src(curve, "d|Y");
    }
    scene->SetCurrentAnimationStack(stack);
    std::vector<FbxNode*> below;
    for (int type : {0, 1, 2}) {
        FbxNode* child = FbxNode::Create(scene, "child");
        top->AddChild(child);
        child->InheritType.Set(type);
        child->LclTranslation.Set(FbxDouble3(0, 1, 2));
        child->LclRotation.Set(FbxDouble3(0, 45, 0));
        child->LclScaling.Set(FbxDouble3(2, 1, 1));
        FbxNode* grandchild = FbxNode::Create(scene, "grandchild");
        child->AddChild(grandchild);
        // Pairs the types as 0 over 2, 1 over 1 and 2 over 0, so each type is tried both directly
        // below the animated node and one level deeper.
        grandchild->InheritType.Set(2 - type);
        grandchild->LclTranslation.Set(FbxDouble3(1, 0, 0));
        below.push_back(child);
        below.push_back(grandchild);
    }
    below.push_back(top);
    below.push_back(idle);
    scene->GetGlobalSettings().SetAxisSystem(FbxAxisSystem::MayaZUp);
    scene->GetGlobalSettings().SetSystemUnit(FbxSystemUnit::m);

    // The origin and the three unit points fix an affine transform completely, so if these four
    // agree, the whole matrix does.
    const FbxVector4 probes[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    auto sample = [&] {
        std::vector<FbxVector4> out;
        // The first three times lie within the keys and 2.0 lies past the last one. Four times,
        // eight nodes and four probes give 128 points in a fixed order.
        for (double seconds : {0.0, 0.25, 0.5, 2.0})
            for (FbxNode* node : below) {
                FbxTime t;
                t.SetSecondDouble(seconds);
                const FbxAMatrix global = node->EvaluateGlobalTransform(t);
                for (const FbxVector4& p : probes)
                    out.push_back(global.MultT(p));
            }
        return out;
    };
    std::vector<FbxVector4> expected = sample();
    for (FbxVector4& p : expected)
        p = expected_of(p);
    convert_like_the_load(scene);
    // The keys 1 and 3 stay exact as floats when scaled by 100, so the tolerance can be tighter
    // here than for the loaded models.
    expect_near_points(sample(), expected, 1e-9);
    manager->Destroy();
}

} // namespace
