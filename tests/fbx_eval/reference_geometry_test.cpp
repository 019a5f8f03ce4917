// World-space positions of real scenes, evaluated at given frames with skinning and blend
// shapes applied, against the positions the writing tools evaluated themselves: tangents,
// extrapolation past the keys, animation layers and rotation orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "scene_files.h"

namespace {

struct reference_case {
    const char* scene;
    const char* reference;
    const char* stack; // a word of the stack's name, in any case; null: the first stack
    int frame;
    // The tool's evaluation of the keyed span alone: every curve holds its end values.
    bool held_ends = false;
    // Tighter than the file's hint where the writing tool's curves are reproduced exactly.
    double tolerance = 0;
};

const reference_case cases[] = {
    // Auto tangents with stored weights: the writing tool leaves the weights out.
    {"max_transformed_skin_7500_ascii.fbx", "max_transformed_skin_5.obj", nullptr, 5, false, 0.001},
    {"max_transformed_skin_7500_ascii.fbx", "max_transformed_skin_15.obj", nullptr, 15, false, 0.001},
    {"max_transformed_skin_6100_binary.fbx", "max_transformed_skin_5.obj", nullptr, 5, false, 0.001},
    {"max_transformed_skin_6100_binary.fbx", "max_transformed_skin_15.obj", nullptr, 15, false, 0.001},
    {"max2009_blob_6100_binary.fbx", "max2009_blob_8.obj", nullptr, 8},
    {"max2009_blob_6100_binary.fbx", "max2009_blob_18.obj", nullptr, 18},
    {"blender_279_sausage_7400_binary.fbx", "blender_279_sausage_base_0.obj", "base", 0},
    {"blender_279_sausage_7400_binary.fbx", "blender_279_sausage_spin_15.obj", "spin", 15},
    {"blender_279_sausage_7400_binary.fbx", "blender_279_sausage_wiggle_20.obj", "wiggle", 20},
    {"blender_279_sausage_6100_ascii.fbx", "blender_279_sausage_base_0.obj", "base", 0},
    {"blender_279_sausage_6100_ascii.fbx", "blender_279_sausage_spin_15.obj", "spin", 15},
    {"blender_279_sausage_6100_ascii.fbx", "blender_279_sausage_wiggle_20.obj", "wiggle", 20},
    // Repetition and relative repetition after the last key (the keys span frames 1 to 16 ..
    // 60), auto-clamped tangents between them.
    {"maya_extrapolate_cube_7700_binary.fbx", "maya_extrapolate_cube_26.obj", nullptr, 26},
    {"maya_extrapolate_cube_7700_binary.fbx", "maya_extrapolate_cube_60.obj", nullptr, 60},
    {"maya_extrapolate_cube_7700_binary.fbx", "maya_extrapolate_cube_80.obj", nullptr, 80},
    {"maya_extrapolate_cube_7700_binary.fbx", "maya_extrapolate_cube_100.obj", nullptr, 100},
    {"maya_extrapolate_cube_7700_binary.fbx", "maya_extrapolate_cube_noex_28.obj", nullptr, 28, true},
    {"maya_extrapolate_cube_7700_binary.fbx", "maya_extrapolate_cube_noex_34.obj", nullptr, 34, true},
    {"maya_extrapolate_cube_7700_binary.fbx", "maya_extrapolate_cube_noex_44.obj", nullptr, 44, true},
    {"maya_extrapolate_cube_7700_binary.fbx", "maya_extrapolate_cube_noex_68.obj", nullptr, 68, true},
    // An additive layer by channel and an override layer of animated weight over six cubes,
    // one per rotation order.
    {"maya_anim_layers_over_acc_orders_7500_binary.fbx", "maya_anim_layers_over_acc_orders_18.obj", nullptr,
     18},
};

FbxAnimStack* choose_stack(FbxScene* scene, const char* word) {
    for (int i = 0; i < scene->GetSrcObjectCount<FbxAnimStack>(); ++i) {
        FbxAnimStack* stack = scene->GetSrcObject<FbxAnimStack>(i);
        if (!word || strcasestr(stack->GetName(), word)) return stack;
    }
    return nullptr;
}

class ReferenceGeometryTest : public ::testing::TestWithParam<reference_case> {};

TEST_P(ReferenceGeometryTest, PositionsMatchTheWritingToolBeforeAndAfterTriangulationAndSplit) {
    const reference_case& c = GetParam();
    const std::string reference_path = shared_model(c.reference);
    if (shared_model(c.scene).empty() || reference_path.empty())
        GTEST_SKIP() << "shared model " << c.scene << " is absent";
    reference_positions reference;
    ASSERT_TRUE(read_reference(reference_path, reference));
    ASSERT_FALSE(reference.points.empty());

    if (c.tolerance > 0) reference.tolerance = c.tolerance;

    model_scene model(c.scene);
    ASSERT_NE(model.scene, nullptr) << model.error;
    FbxScene* scene = model.scene;
    for (int i = 0; c.held_ends && i < scene->GetSrcObjectCount<FbxAnimCurve>(); ++i) {
        FbxAnimCurve* curve = scene->GetSrcObject<FbxAnimCurve>(i);
        curve->pre_extrapolation = curve->post_extrapolation = {};
    }
    FbxAnimStack* stack = choose_stack(scene, c.stack);
    ASSERT_NE(stack, nullptr);
    scene->SetCurrentAnimationStack(stack);
    FbxTime time;
    time.SetTime(0, 0, 0, c.frame, 0, scene->GetGlobalSettings().GetTimeMode());

    std::vector<FbxVector4> ours = world_points(scene, time);
    // A tool that welds positions on export lists fewer points than the scene holds.
    if (!reference.bad_order) {
        ASSERT_EQ(ours.size(), reference.points.size());
        double worst = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            worst = std::max(worst, point_set_distance({ours[i]}, {reference.points[i]}));
        EXPECT_LE(worst, reference.tolerance);
    }
    EXPECT_LE(point_set_distance(ours, reference.points), reference.tolerance);

    // Triangulation and the split per material change control points and skins, never
    // where the skinned points land.
    FbxGeometryConverter converter(model.manager);
    converter.Triangulate(scene, true, false);
    converter.SplitMeshesPerMaterial(scene, true);
    EXPECT_LE(point_set_distance(world_points(scene, time), reference.points), reference.tolerance);
}

INSTANTIATE_TEST_SUITE_P(SharedModels, ReferenceGeometryTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<reference_case>& info) {
                             std::string name = std::string(info.param.reference) + "_" + info.param.scene;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

} // namespace
