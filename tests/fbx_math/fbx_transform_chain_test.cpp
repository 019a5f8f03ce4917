// The FBX transform chain: rotation orders, pivots and offsets, pre/post rotation,
// inheritance of the parent's scaling and the geometric transform.
#include <gtest/gtest.h>

#include "math/transform_chain.h"

namespace {

using fbx_eval::euler_order;
using fbx_eval::inherit_type;
using fbx_eval::transform_components;

void expect_near(const FbxVector4& a, const FbxVector4& b, const char* what, double tol = 1e-12) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << what << ", coordinate " << i;
}

// 90 degrees about each axis, p -> X: (x, -z, y), Y: (z, y, -x), Z: (-y, x, z), applied in
// the order's letters, to the point (1, 2, 3).
TEST(TransformChainTest, EachRotationOrderAppliesItsFirstLetterFirst) {
    struct Case {
        euler_order order;
        FbxVector4 expected;
    } cases[] = {
        {euler_order::xyz, {3, 2, -1}},         {euler_order::xzy, {2, 1, -3}},
        {euler_order::yzx, {-2, 1, 3}},         {euler_order::yxz, {-1, 3, 2}},
        {euler_order::zxy, {1, -3, 2}},         {euler_order::zyx, {3, -2, 1}},
        {euler_order::spheric_xyz, {3, 2, -1}},
    };
    for (const Case& c : cases) {
        transform_components t;
        t.rotation = {90, 90, 90};
        t.rotation_order = c.order;
        EXPECT_EQ(fbx_eval::local_transform(t).MultT({1, 2, 3}), c.expected) << static_cast<int>(c.order);
        EXPECT_EQ(fbx_eval::rotation_transform({90, 90, 90}, c.order).MultT({1, 2, 3}), c.expected);
    }
}

TEST(TransformChainTest, XyzOrderMatchesTheAffineMatrix) {
    transform_components t;
    t.translation = {1, -2, 3};
    t.rotation = {12, -34, 56};
    t.scaling = {2, 0.5, 3};
    const FbxAMatrix expected(t.translation, t.rotation, t.scaling);
    expect_near(fbx_eval::local_transform(t).MultT({0.7, 1.1, -0.4}), expected.MultT({0.7, 1.1, -0.4}),
                "trs");
}

// One component at a time, against points worked out by hand.
TEST(TransformChainTest, PivotsOffsetsAndPrePostRotation) {
    struct Case {
        const char* what;
        transform_components t;
        FbxVector4 p, expected;
    } cases[] = {
        {"rotation pivot stays put",
         {.rotation_pivot = {1, 0, 0}, .rotation = {0, 0, 90}},
         {1, 0, 0},
         {1, 0, 0}},
        {"rotation about the pivot",
         {.rotation_pivot = {1, 0, 0}, .rotation = {0, 0, 90}},
         {2, 0, 0},
         {1, 1, 0}},
        {"scaling pivot stays put", {.scaling_pivot = {1, 0, 0}, .scaling = {2, 2, 2}}, {1, 0, 0}, {1, 0, 0}},
        {"scaling about the pivot", {.scaling_pivot = {1, 0, 0}, .scaling = {2, 2, 2}}, {2, 0, 0}, {3, 0, 0}},
        {"rotation offset is not rotated",
         {.rotation_offset = {5, 0, 0}, .rotation = {0, 0, 90}},
         {1, 0, 0},
         {5, 1, 0}},
        {"scaling offset turns with the rotation",
         {.rotation = {0, 0, 90}, .scaling_offset = {0, 5, 0}},
         {0, 0, 0},
         {-5, 0, 0}},
        {"pre-rotation applies after the rotation",
         {.pre_rotation = {0, 0, 90}, .rotation = {90, 0, 0}},
         {0, 0, 1},
         {1, 0, 0}},
        {"post-rotation is undone before the rotation",
         {.rotation = {90, 0, 0}, .post_rotation = {0, 0, 90}},
         {1, 0, 0},
         {0, 0, -1}},
        {"pre-rotation is always xyz",
         {.pre_rotation = {90, 90, 0}, .rotation_order = euler_order::zyx},
         {0, 1, 0},
         {1, 0, 0}},
        // (1,1,0) -Sp^-1-> (1,0,0) -S-> (2,0,0) -Sp-> (2,1,0) -Rp^-1-> (1,1,0) -R-> (-1,1,0) -Rp-> (0,1,0)
        // -T->
        {"whole chain",
         {.translation = {10, 0, 0},
          .rotation_pivot = {1, 0, 0},
          .rotation = {0, 0, 90},
          .scaling_pivot = {0, 1, 0},
          .scaling = {2, 2, 2}},
         {1, 1, 0},
         {10, 1, 0}},
    };
    for (const Case& c : cases)
        expect_near(fbx_eval::local_transform(c.t).MultT(c.p), c.expected, c.what);
}

// Parent scaled (2, 1, 1); child rotated 90 about Z, translated (1, 0, 0); the point
// (1, 1, 0) of the child. The child's x axis turns to y, its y axis to -x.
//  RSrs: (0,1,0) + (-2,0,0) + parent of (1,0,0) = (2,0,0)  -> (0, 1, 0)
//  RrSs: scaled in child space first: (0,2,0) + (-1,0,0) + (2,0,0) -> (1, 2, 0)
//  Rrs:  parent scaling ignored:      (0,1,0) + (-1,0,0) + (2,0,0) -> (1, 1, 0)
TEST(TransformChainTest, InheritTypesTakeParentScalingApart) {
    struct Case {
        inherit_type type;
        FbxVector4 expected;
    } cases[] = {
        {inherit_type::rsrs, {0, 1, 0}},
        {inherit_type::rrss, {1, 2, 0}},
        {inherit_type::rrs, {1, 1, 0}},
    };
    const FbxAMatrix parent(FbxVector4(0, 0, 0), FbxVector4(0, 0, 0), FbxVector4(2, 1, 1));
    transform_components child;
    child.translation = {1, 0, 0};
    child.rotation = {0, 0, 90};
    for (const Case& c : cases) {
        const FbxAMatrix g = fbx_eval::global_transform(parent, FbxVector4(2, 1, 1), child, c.type);
        expect_near(g.MultT({1, 1, 0}), c.expected, "inherit type");
    }
}

// A rotated, translated parent: the child's translation goes through all of it.
TEST(TransformChainTest, ParentRotationAndTranslationReachEveryInheritType) {
    const FbxAMatrix parent(FbxVector4(0, 0, 5), FbxVector4(0, 0, 90), FbxVector4(2, 1, 1));
    transform_components child;
    child.translation = {1, 0, 0};
    // Parent maps (1,0,0) to: scale (2,0,0), rotate (0,2,0), translate (0,2,5).
    for (inherit_type type : {inherit_type::rsrs, inherit_type::rrss, inherit_type::rrs}) {
        const FbxAMatrix g = fbx_eval::global_transform(parent, FbxVector4(2, 1, 1), child, type);
        expect_near(g.MultT({0, 0, 0}), {0, 2, 5}, "origin");
    }
    // RrSs keeps the scaling on the child's axes: its x axis is scaled by 2, then rotated.
    const FbxAMatrix rrss =
        fbx_eval::global_transform(parent, FbxVector4(2, 1, 1), child, inherit_type::rrss);
    expect_near(rrss.MultT({1, 0, 0}), {0, 4, 5}, "rrss x axis");
    const FbxAMatrix rrs = fbx_eval::global_transform(parent, FbxVector4(2, 1, 1), child, inherit_type::rrs);
    expect_near(rrs.MultT({1, 0, 0}), {0, 3, 5}, "rrs x axis");
}

// Rrs drops the parent's own scaling, not the grandparent's: parent global scaling
// (6, 3, 3) made of a grandparent's 3 and the parent's (2, 1, 1).
TEST(TransformChainTest, RrsKeepsTheGrandparentsScaling) {
    const FbxAMatrix parent(FbxVector4(0, 0, 0), FbxVector4(0, 0, 0), FbxVector4(6, 3, 3));
    transform_components child;
    child.rotation = {0, 0, 90};
    const FbxAMatrix g = fbx_eval::global_transform(parent, FbxVector4(2, 1, 1), child, inherit_type::rrs);
    expect_near(g.MultT({1, 0, 0}), {0, 3, 0}, "x axis");
    expect_near(g.MultT({0, 1, 0}), {-3, 0, 0}, "y axis");
}

// With a uniformly scaled parent every inherit type is the plain product.
TEST(TransformChainTest, UniformParentScalingMakesInheritTypesAgree) {
    const FbxAMatrix parent(FbxVector4(1, 2, 3), FbxVector4(20, -40, 75), FbxVector4(1.5, 1.5, 1.5));
    transform_components child;
    child.translation = {-1, 4, 2};
    child.rotation = {33, 12, -80};
    child.rotation_order = euler_order::zxy;
    child.scaling = {1, 2, 3};
    child.rotation_pivot = {0.5, 0, 0};
    child.pre_rotation = {0, 10, 0};
    const FbxAMatrix plain = parent * fbx_eval::local_transform(child);
    for (inherit_type type : {inherit_type::rrss, inherit_type::rrs}) {
        // For Rrs the 1.5 is the grandparent's: the parent's own scaling is 1.
        const FbxVector4 own = type == inherit_type::rrs ? FbxVector4(1, 1, 1) : FbxVector4(1.5, 1.5, 1.5);
        const FbxAMatrix g = fbx_eval::global_transform(parent, own, child, type);
        for (FbxVector4 p : {FbxVector4(0, 0, 0), FbxVector4(1, -2, 0.5), FbxVector4(3, 3, -3)})
            expect_near(g.MultT(p), plain.MultT(p), "uniform", 1e-11);
    }
}

TEST(TransformChainTest, GeometricTransformAppliesBeforeTheNode) {
    const FbxAMatrix node(FbxVector4(0, 0, 0), FbxVector4(0, 0, 90), FbxVector4(1, 1, 1));
    const FbxAMatrix geometric = fbx_eval::geometric_transform({0, 10, 0}, {0, 0, 0}, {1, 1, 1});
    expect_near(fbx_eval::attribute_transform(node, geometric).MultT({0, 0, 0}), {-10, 0, 0}, "geometric");
    const FbxAMatrix scaled = fbx_eval::geometric_transform({1, 0, 0}, {0, 0, 90}, {2, 2, 2});
    expect_near(scaled.MultT({1, 0, 0}), {1, 2, 0}, "geometric trs");
}

TEST(TransformChainTest, WorldBoundingBoxOfTransformedPoints) {
    const FbxVector4 points[] = {{0, 0, 0}, {1, 2, 3}, {-1, 0, 1}};
    const FbxAMatrix world(FbxVector4(10, 0, 0), FbxVector4(0, 0, 90), FbxVector4(2, 2, 2));
    FbxVector4 min, max, center;
    ASSERT_TRUE(fbx_eval::world_bounding_box(points, 3, world, min, max, center));
    // Scaled by 2, turned 90 about Z ((x, y) -> (-y, x)), moved 10 along X.
    expect_near(min, {6, -2, 0}, "min");
    expect_near(max, {10, 2, 6}, "max");
    expect_near(center, {8, 0, 3}, "center");
    EXPECT_FALSE(fbx_eval::world_bounding_box(points, 0, world, min, max, center));
    EXPECT_EQ(min, FbxVector4(0, 0, 0));
    EXPECT_EQ(max, FbxVector4(0, 0, 0));
}

} // namespace
