// Node transforms through the property chain: rotation orders (active or not), inherit
// types, pivots and offsets against hand-computed points, animation of the current stack
// through its layers and past its keys, and a save and reload that evaluates the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fbx_scene_fixture.h"
#include "math/curve.h"
#include "scene_files.h"
#include "temp_path.h"

namespace {

using SceneTest = fbx_scene_fixture;

void expect_point(const FbxVector4& got, double x, double y, double z) {
    EXPECT_NEAR(got[0], x, 1e-9);
    EXPECT_NEAR(got[1], y, 1e-9);
    EXPECT_NEAR(got[2], z, 1e-9);
}

// Quarter turns by hand, right-handed, about one axis.
FbxVector4 quarter_turn(const FbxVector4& p, char axis) {
    if (axis == 'x') return FbxVector4(p[0], -p[2], p[1]);
    if (axis == 'y') return FbxVector4(p[2], p[1], -p[0]);
    return FbxVector4(-p[1], p[0], p[2]);
}

TEST_F(SceneTest, EachRotationOrderTurnsInItsOrder) {
    const struct {
        int order;
        const char* axes; // the order in which the turns apply
    } orders[] = {{0, "xyz"}, {1, "xzy"}, {2, "yzx"}, {3, "yxz"}, {4, "zxy"}, {5, "zyx"}};
    FbxNode* node = add_node(scene->GetRootNode(), "turned");
    node->LclRotation.Set(FbxDouble3(90, 90, 90));
    node->RotationActive.Set(true);
    for (const auto& o : orders) {
        SCOPED_TRACE(o.axes);
        node->RotationOrder.Set(o.order);
        FbxVector4 expected(1, 2, 3);
        for (const char* a = o.axes; *a; ++a)
            expected = quarter_turn(expected, *a);
        expect_point(node->EvaluateGlobalTransform().MultT(FbxVector4(1, 2, 3)), expected[0], expected[1],
                     expected[2]);
    }
}

// RotationActive off: the writing tools turn in XYZ order without pre- and post-rotation.
TEST_F(SceneTest, InactiveRotationIgnoresOrderPreAndPostRotation) {
    FbxNode* node = add_node(scene->GetRootNode(), "turned");
    node->LclRotation.Set(FbxDouble3(90, 90, 0));
    node->RotationOrder.Set(5); // zyx
    node->PreRotation.Set(FbxDouble3(0, 0, 90));
    node->PostRotation.Set(FbxDouble3(90, 0, 0));
    const FbxVector4 p(1, 2, 3);
    FbxVector4 idle = quarter_turn(quarter_turn(p, 'x'), 'y');
    expect_point(node->EvaluateGlobalTransform().MultT(p), idle[0], idle[1], idle[2]);
    // Active: the inverse post-rotation (three quarter turns about X), then Y and X, then the
    // pre-rotation.
    node->RotationActive.Set(true);
    FbxVector4 active = p;
    for (char axis : {'x', 'x', 'x', 'y', 'x', 'z'})
        active = quarter_turn(active, axis);
    expect_point(node->EvaluateGlobalTransform().MultT(p), active[0], active[1], active[2]);
}

TEST_F(SceneTest, InheritTypesPlaceTheParentScalingAsTheirNamesSay) {
    // Parent: scaling (2, 1, 1), then a quarter turn about Z. Child at (1, 0, 0), a quarter
    // turn about Z. The child's point (1, 0, 0), worked out by hand for each type.
    const struct {
        int type;
        FbxVector4 expected;
    } cases[] = {
        {1, FbxVector4(-1, 2, 0)}, // RSrs: the plain product
        {0, FbxVector4(-2, 2, 0)}, // RrSs: parent scaling along the child's axes
        {2, FbxVector4(-1, 2, 0)}, // Rrs: parent scaling left out of the child's shape
    };
    FbxNode* parent = add_node(scene->GetRootNode(), "parent");
    parent->LclScaling.Set(FbxDouble3(2, 1, 1));
    parent->LclRotation.Set(FbxDouble3(0, 0, 90));
    FbxNode* child = add_node(parent, "child");
    child->LclTranslation.Set(FbxDouble3(1, 0, 0));
    child->LclRotation.Set(FbxDouble3(0, 0, 90));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        child->InheritType.Set(c.type);
        FbxAMatrix global = child->EvaluateGlobalTransform();
        expect_point(global.MultT(FbxVector4(1, 0, 0)), c.expected[0], c.expected[1], c.expected[2]);
        // The child's origin goes through the whole parent in every type.
        expect_point(global.MultT(FbxVector4(0, 0, 0)), 0, 2, 0);
    }
    // Rrs keeps the grandparent's scaling: only the parent's own is left out.
    FbxNode* grandchild = add_node(child, "grandchild");
    grandchild->InheritType.Set(2);
    child->InheritType.Set(1);
    child->LclScaling.Set(FbxDouble3(3, 3, 3));
    child->LclRotation.Set(FbxDouble3(0, 0, 0));
    // Child global: scaling (6, 3, 3) about the turned parent; the grandchild drops the 3.
    FbxVector4 p = grandchild->EvaluateGlobalTransform().MultT(FbxVector4(1, 0, 0));
    FbxVector4 c = child->EvaluateGlobalTransform().MultT(FbxVector4(1.0 / 3, 0, 0));
    expect_point(p, c[0], c[1], c[2]);
}

TEST_F(SceneTest, PivotsAndOffsetsPlaceRotationAndScaling) {
    FbxNode* node = add_node(scene->GetRootNode(), "pivoted");
    // A quarter turn about Z around the pivot (1, 0, 0): the origin lands at (1, -1, 0).
    node->RotationPivot.Set(FbxDouble3(1, 0, 0));
    node->LclRotation.Set(FbxDouble3(0, 0, 90));
    expect_point(node->EvaluateGlobalTransform().MultT(FbxVector4(0, 0, 0)), 1, -1, 0);
    // Scaling by 2 about (0, 1, 0) before it: the origin goes to (0, -1, 0) first.
    node->ScalingPivot.Set(FbxDouble3(0, 1, 0));
    node->LclScaling.Set(FbxDouble3(2, 2, 2));
    expect_point(node->EvaluateGlobalTransform().MultT(FbxVector4(0, 0, 0)), 2, -1, 0);
    // Offsets and pre/post rotation: T * Roff * Rp * Rpre * R * Rpost^-1 * Rp^-1 * Soff * Sp * S * Sp^-1.
    node->RotationOffset.Set(FbxDouble3(0, 0, 5));
    node->ScalingOffset.Set(FbxDouble3(0, 0, 7));
    node->PreRotation.Set(FbxDouble3(0, 0, 90));
    node->PostRotation.Set(FbxDouble3(0, 0, 90));
    node->RotationActive.Set(true);
    node->LclTranslation.Set(FbxDouble3(10, 0, 0));
    // (0,0,0): S about Sp -> (0,-1,0); Soff -> (0,-1,7); about Rp the net turn is 90 - 90 + 90.
    // (0,-1,7) - (1,0,0) = (-1,-1,7) turned -> (1,-1,7); + Rp -> (2,-1,7); + Roff, + T.
    expect_point(node->EvaluateGlobalTransform().MultT(FbxVector4(0, 0, 0)), 12, -1, 12);
    // The geometric transform moves the attribute only, not the node.
    node->SetGeometricTranslation(FbxNode::eSourcePivot, FbxVector4(0, 0, 100));
    expect_point(node->EvaluateGlobalTransform().MultT(FbxVector4(0, 0, 0)), 12, -1, 12);
}

// The scene written in one encoding and read back into the same manager; null, with a
// failure, when either step fails.
FbxScene* saved_and_reloaded(FbxManager* manager, FbxScene* scene, bool ascii) {
    std::string path = temp_path(ascii ? "_a.fbx" : "_b.fbx"), error;
    if (!save_scene(manager, scene, path, ascii, error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    FbxScene* reloaded = load_scene(manager, path, error);
    std::remove(path.c_str());
    if (!reloaded) ADD_FAILURE() << error;
    return reloaded;
}

TEST_F(SceneTest, SavedAndReloadedSceneEvaluatesTheSame) {
    FbxNode* parent = add_node(scene->GetRootNode(), "parent");
    parent->LclRotation.Set(FbxDouble3(10, 20, 30));
    parent->LclScaling.Set(FbxDouble3(1, 2, 3));
    FbxNode* node = add_node(parent, "node");
    node->LclTranslation.Set(FbxDouble3(1, 2, 3));
    node->LclRotation.Set(FbxDouble3(40, 50, 60));
    node->RotationOrder.Set(4);
    node->InheritType.Set(0);
    node->RotationOffset.Set(FbxDouble3(0.5, 0, 0));
    node->RotationPivot.Set(FbxDouble3(0, 0.25, 0));
    node->PreRotation.Set(FbxDouble3(5, 0, 0));
    node->PostRotation.Set(FbxDouble3(0, 7, 0));
    node->RotationActive.Set(true);
    node->ScalingOffset.Set(FbxDouble3(0, 0, 0.75));
    node->ScalingPivot.Set(FbxDouble3(1, 1, 0));
    node->LclScaling.Set(FbxDouble3(2, 0.5, 1));
    const FbxAMatrix before = node->EvaluateGlobalTransform();
    for (bool ascii : {false, true}) {
        SCOPED_TRACE(ascii ? "ascii" : "binary");
        FbxScene* reloaded = saved_and_reloaded(manager, scene, ascii);
        ASSERT_NE(reloaded, nullptr);
        FbxNode* again = reloaded->GetRootNode()->FindChild("node");
        ASSERT_NE(again, nullptr);
        const FbxAMatrix after = again->EvaluateGlobalTransform();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(after.Get(r, c), before.Get(r, c), 1e-12);
        reloaded->Destroy(true);
    }
}

// An animated curve on Lcl Translation X of a node, in its own stack and layer.
FbxAnimStack* animate_x(FbxScene* scene, FbxNode* node, const char* stack_name, float from, float to) {
    FbxAnimStack* stack = FbxAnimStack::Create(scene, stack_name);
    FbxAnimLayer* layer = FbxAnimLayer::Create(scene, "Layer");
    stack->ConnectSrcObject(layer);
    FbxAnimCurveNode* cn = FbxAnimCurveNode::Create(scene, "T");
    layer->ConnectSrcObject(cn);
    node->connect_src(cn, "Lcl Translation");
    for (const char* channel : {"d|X", "d|Y", "d|Z"})
        cn->add_property(channel, "Number", "", "A").values = {fbx_values::of_double(0)};
    FbxAnimCurve* curve = FbxAnimCurve::Create(scene, "");
    curve->key_times = {0, FbxTime::kTicksPerSecond};
    curve->key_values = {from, to};
    curve->key_attr_flags = {static_cast<int32_t>(fbx_eval::key_flags::interpolation_linear)};
    curve->key_attr_data = {0, 0, 0, 0};
    curve->key_attr_ref_count = {2};
    cn->connect_src(curve, "d|X");
    return stack;
}

TEST_F(SceneTest, CurrentStackAnimatesAndStaticValuesHoldWithoutOne) {
    FbxNode* node = add_node(scene->GetRootNode(), "moving");
    node->LclTranslation.Set(FbxDouble3(-1, 4, 0));
    FbxAnimStack* first = animate_x(scene, node, "first", 0, 10);
    FbxAnimStack* second = animate_x(scene, node, "second", 100, 200);
    FbxTime half;
    half.SetSecondDouble(0.5);
    FbxTime late;
    late.SetSecondDouble(3);

    EXPECT_DOUBLE_EQ(node->EvaluateGlobalTransform(half).GetT()[0], -1); // no current stack
    scene->SetCurrentAnimationStack(first);
    EXPECT_DOUBLE_EQ(node->EvaluateGlobalTransform(half).GetT()[0], 5);
    EXPECT_DOUBLE_EQ(node->EvaluateGlobalTransform(late).GetT()[0], 10); // held after the last key
    EXPECT_DOUBLE_EQ(node->EvaluateGlobalTransform(half).GetT()[1], 0);  // the channel's own value
    EXPECT_DOUBLE_EQ(node->EvaluateLocalTranslation(half)[0], 5);
    EXPECT_DOUBLE_EQ(node->EvaluateGlobalTransform(FBXSDK_TIME_INFINITE).GetT()[0], -1); // at rest
    scene->SetCurrentAnimationStack(second);
    EXPECT_DOUBLE_EQ(node->EvaluateGlobalTransform(half).GetT()[0], 150);
}

// A layer of `stack` animating Lcl Translation of `node` with the channel values `t`.
FbxAnimLayer* translation_layer(FbxScene* scene, FbxAnimStack* stack, FbxNode* node, FbxDouble3 t) {
    FbxAnimLayer* layer = FbxAnimLayer::Create(scene, "Layer");
    stack->ConnectSrcObject(layer);
    FbxAnimCurveNode* cn = FbxAnimCurveNode::Create(scene, "T");
    layer->ConnectSrcObject(cn);
    node->connect_src(cn, "Lcl Translation");
    int axis = 0;
    for (const char* channel : {"d|X", "d|Y", "d|Z"})
        cn->add_property(channel, "Number", "", "A").values = {fbx_values::of_double(t[axis++])};
    return layer;
}

// The base layer's values replace the static ones; each later layer blends over what the
// layers before it made, by its own mode and weight.
TEST_F(SceneTest, EveryLayerOfTheStackBlendsInOrder) {
    FbxNode* node = add_node(scene->GetRootNode(), "layered");
    node->LclTranslation.Set(FbxDouble3(100, 100, 100));
    FbxAnimStack* stack = FbxAnimStack::Create(scene, "stack");
    scene->SetCurrentAnimationStack(stack);
    translation_layer(scene, stack, node, FbxDouble3(1, 2, 3));
    FbxAnimLayer* add = translation_layer(scene, stack, node, FbxDouble3(2, 2, 2));
    add->Weight.Set(50.0);
    FbxAnimLayer* over = translation_layer(scene, stack, node, FbxDouble3(10, 10, 10));
    over->Weight.Set(25.0);
    const struct {
        int mode;
        FbxVector4 expected;
    } modes[] = {
        {2, FbxVector4(4, 4.75, 5.5)},  // passthrough: a quarter of the way from (2, 3, 4)
        {1, FbxVector4(2.5, 2.5, 2.5)}, // override: a quarter of the way from rest
        {0, FbxVector4(4.5, 5.5, 6.5)}, // additive: a quarter added
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        over->BlendMode.Set(m.mode);
        const FbxVector4 t = node->EvaluateLocalTranslation(FbxTime(0));
        expect_point(t, m.expected[0], m.expected[1], m.expected[2]);
    }
}

// Pre- and post-extrapolation are read back as written, and evaluate the same.
TEST_F(SceneTest, ExtrapolationIsWrittenAndReadBack) {
    FbxNode* node = add_node(scene->GetRootNode(), "node");
    scene->SetCurrentAnimationStack(animate_x(scene, node, "stack", 0, 10));
    FbxAnimCurve* curve = scene->GetSrcObject<FbxAnimCurve>(0);
    ASSERT_NE(curve, nullptr);
    curve->pre_extrapolation = {fbx_eval::extrapolation_mode::mirror_repetition, 3};
    curve->post_extrapolation = {fbx_eval::extrapolation_mode::relative_repetition, -1};
    FbxTime late, early;
    late.SetSecondDouble(2.5);
    early.SetSecondDouble(-0.25);
    EXPECT_DOUBLE_EQ(node->EvaluateLocalTranslation(late)[0], 25);
    EXPECT_DOUBLE_EQ(node->EvaluateLocalTranslation(early)[0], 2.5);
    for (bool ascii : {false, true}) {
        SCOPED_TRACE(ascii ? "ascii" : "binary");
        FbxScene* reloaded = saved_and_reloaded(manager, scene, ascii);
        ASSERT_NE(reloaded, nullptr);
        FbxAnimCurve* again = reloaded->GetSrcObject<FbxAnimCurve>(0);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->pre_extrapolation.mode, fbx_eval::extrapolation_mode::mirror_repetition);
        EXPECT_EQ(again->pre_extrapolation.repetitions, 3);
        EXPECT_EQ(again->post_extrapolation.mode, fbx_eval::extrapolation_mode::relative_repetition);
        EXPECT_EQ(again->post_extrapolation.repetitions, -1);
        EXPECT_DOUBLE_EQ(again->evaluate(late), 25);
        reloaded->Destroy(true);
    }
}

TEST_F(SceneTest, BoundingBoxCoversTheMeshInWorldSpace) {
    FbxNode* node = add_node(scene->GetRootNode(), "box");
    FbxMesh* mesh = FbxMesh::Create(scene, "mesh");
    node->SetNodeAttribute(mesh);
    mesh->InitControlPoints(2);
    mesh->SetControlPointAt(FbxVector4(-1, -2, -3), 0);
    mesh->SetControlPointAt(FbxVector4(1, 2, 3), 1);
    node->LclTranslation.Set(FbxDouble3(10, 0, 0));
    node->LclScaling.Set(FbxDouble3(2, 2, 2));
    node->SetGeometricTranslation(FbxNode::eSourcePivot, FbxVector4(0, 0, 1));
    FbxVector4 min, max, center;
    ASSERT_TRUE(node->EvaluateGlobalBoundingBoxMinMaxCenter(min, max, center));
    expect_point(min, 8, -4, -4);
    expect_point(max, 12, 4, 8);
    expect_point(center, 10, 0, 2);

    FbxNode* empty = add_node(scene->GetRootNode(), "empty");
    EXPECT_FALSE(empty->EvaluateGlobalBoundingBoxMinMaxCenter(min, max, center));
    expect_point(center, 0, 0, 0);
}

} // namespace
