// Matrix product, trackball, camera reset and rotation, and the focus box of selected bodies.
#include <gtest/gtest.h>

#include <cmath>

#include "animation.h"
#include "body.h"
#include "camera_record.h"
#include "scene.h"
#include "scene_fixture.h"

using quorin::body;
using quorin::camera_record;
using quorin::Matrix4f;

namespace {

Matrix4f identity() {
    Matrix4f m;
    m.set_identity();
    return m;
}

TEST(CameraTest, ProductOfRowMajorMatrices) {
    Matrix4f a, b, out;
    for (int i = 0; i < 16; ++i) {
        a.m[i] = static_cast<float>(i + 1);
        b.m[i] = static_cast<float>(i % 3);
    }
    EXPECT_EQ(a.multiply(&out, &b), &out);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[4 * i + k] * b.m[4 * k + j];
            EXPECT_EQ(out.m[4 * i + j], sum);
        }
    Matrix4f id = identity();
    a.multiply(&out, &id);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(out.m[i], a.m[i]);
}

TEST(CameraTest, TrackballCases) {
    struct Case {
        const char* what;
        float p1x, p1y, p2x, p2y;
        float q[4];
    };
    const Case cases[] = {
        {"equal points", 0.3f, 0.2f, 0.3f, 0.2f, {0, 0, 0, 1}},
        {"centre to the right", 0, 0, 0.1f, 0, {0, -0.0626229f, 0, 0.9980373f}},
        {"centre upwards", 0, 0, 0, 0.1f, {0.0626229f, 0, 0, 0.9980373f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float q[4];
        quorin::trackball(q, c.p1x, c.p1y, c.p2x, c.p2y);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(q[k], c.q[k], 1e-6) << k;
    }
}

TEST(CameraTest, PointsBeyondTheBallLandOnTheHyperbola) {
    // From (d, 0) to (d, 0.001): the rotation axis's x part is the lifted height of the points.
    struct Case {
        float d;
        float z;
    };
    const Case cases[] = {{1.0f, 0.32000002f}, {0.5f, 0.6244998f}, {0.0f, 0.8f}};
    for (const Case& c : cases) {
        float q[4];
        quorin::trackball(q, c.d, 0, c.d, 0.001f);
        // The axis is (0.001 z1, d (z2 - z1), -0.001 d): q.x / q.z = -z1 / d shows the lifted height.
        float t = std::asin(std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]));
        EXPECT_GT(t, 0.0f);
        if (c.d > 0) {
            EXPECT_NEAR(q[0] / q[2], -c.z / c.d, 2e-3) << "distance " << c.d;
        }
    }
}

struct Camera_Fixture : testing::Test {
    camera_record camera{};
    void SetUp() override {
        body::focus_center = {0, 0, 0};
        body::focus_size = 1.0f;
        camera.projection = identity();
        camera.width = 200;
        camera.height = 100;
        camera.reset();
    }
};

TEST_F(Camera_Fixture, ResetGivesTheDefaultView) {
    EXPECT_EQ(camera.rotation[0], 0.0f);
    EXPECT_EQ(camera.rotation[3], 1.0f);
    EXPECT_EQ(camera.zoom, 80.0f);
    EXPECT_TRUE(camera.flat);
    EXPECT_FALSE(camera.wireframe);
    EXPECT_FALSE(camera.overlay);
    const float expected[16] = {80, 0, 0, 0, 0, 80, 0, 0, 0, 0, 80, 0, 0, 0, -100, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(camera.view.m[i], expected[i]) << i;
        EXPECT_EQ(camera.model.m[i], identity().m[i]) << i;
    }
}

TEST_F(Camera_Fixture, ViewMovesAndScalesTheFocusBox) {
    body::focus_center = {1, 2, 3};
    body::focus_size = 0.5f;
    camera.update_view();
    // The focus centre lands on the view offset.
    const float p[4] = {1, 2, 3, 1};
    float out[4] = {0, 0, 0, 0};
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) out[j] += p[k] * camera.view.m[4 * k + j];
    EXPECT_FLOAT_EQ(out[0], 0);
    EXPECT_FLOAT_EQ(out[1], 0);
    EXPECT_FLOAT_EQ(out[2], -100);
    EXPECT_FLOAT_EQ(camera.view.m[0], 40);
}

TEST_F(Camera_Fixture, RotateStepsTheTrackballAndRenormalisesEvery98thStep) {
    camera.last_x = 100;
    camera.last_y = 50;
    camera.rotate(110, 50); // (0, 0) to (0.1, 0)
    EXPECT_NEAR(camera.rotation[1], -0.0626229f, 1e-6);
    EXPECT_NEAR(camera.rotation[3], 0.9980373f, 1e-6);
    EXPECT_EQ(camera.last_x, 110.0f);
    // A rotation about y: model row 0 is (cos, 0, -sin) for this quaternion.
    EXPECT_NEAR(camera.model.m[0], 1 - 2 * 0.0626229f * 0.0626229f, 1e-6);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(camera.mvp.m[i], camera.view.m[i]) << i; // identity projection

    // The counter is process-wide: step until a renormalisation shows, then count 98 more.
    auto length = [&] {
        float* r = camera.rotation;
        return r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3];
    };
    camera.rotation[0] = camera.rotation[1] = camera.rotation[2] = 0;
    camera.rotation[3] = 2; // squared length 4: a renormalisation divides by 4
    int steps = 0;
    while (length() > 3.0f && steps < 200) {
        camera.last_x = camera.last_y = 0;
        camera.rotate(0, 0); // equal points: q is the identity, r stays
        ++steps;
    }
    ASSERT_LT(steps, 99);
    EXPECT_FLOAT_EQ(camera.rotation[3], 0.5f);
    camera.rotation[3] = 2;
    for (int i = 0; i < 97; ++i) camera.rotate(0, 0);
    EXPECT_EQ(camera.rotation[3], 2.0f); // the 97th step after a renormalisation does not
    camera.rotate(0, 0);
    EXPECT_FLOAT_EQ(camera.rotation[3], 0.5f); // the 98th does
}

TEST_F(Camera_Fixture, PointsOutsideTheControlAreLimited) {
    camera.last_x = 100;
    camera.last_y = 50;
    camera.rotate(100000, 50); // x maps to 1, as at the right edge
    float far[4];
    for (int k = 0; k < 4; ++k) far[k] = camera.rotation[k];
    camera.reset();
    camera.last_x = 100;
    camera.last_y = 50;
    camera.rotate(200, 50);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(camera.rotation[k], far[k], 1e-6);
}

TEST(FocusTest, BoxOfTheSelectedBodies) {
    scene_test::Fbx_Scene s;
    quorin::scene model;
    FbxNode* a = s.add_node("a");
    s.add_mesh(a, {0, 0, 0, 1, 1, 1, 0, 1, 0}, {{0, 1, 2}});
    FbxNode* b = s.add_node("b");
    b->LclTranslation.Set(FbxDouble3(2, 0, 0));
    s.add_mesh(b, {0, 0, 0, 1, 1, 1, 1, 0, 0}, {{0, 1, 2}});
    FbxNode* empty = s.add_node("empty");
    s.add_mesh(empty, {50, 50, 50}, {});
    model.get_bodies_recursive(s.scene->GetRootNode());
    ASSERT_EQ(model.bodies.size(), 3u);
    quorin::animation anim(s.scene);

    selected_bodies = {0, 1, 2};
    model.focus_selected(&anim);
    EXPECT_FLOAT_EQ(body::focus_center.x, 1.5f);
    EXPECT_FLOAT_EQ(body::focus_center.y, 0.5f);
    EXPECT_FLOAT_EQ(body::focus_center.z, 0.5f);
    EXPECT_FLOAT_EQ(body::focus_size, 1.0f / std::sqrt(11.0f));

    selected_bodies = {2}; // no faces: the empty box
    model.focus_selected(&anim);
    EXPECT_EQ(body::focus_center.x, 0.0f);
    EXPECT_EQ(body::focus_size, 0.0f);

    selected_bodies.clear();
}

} // namespace
