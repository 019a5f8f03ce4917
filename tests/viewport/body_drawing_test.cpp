// draw_body on small bodies built in memory: culling and transparency, bodies without faces,
// partly skinned bodies; and its two matrix helpers.
#include <cstring>

#include "draw_body.h"
#include "engine.h"
#include "gl_functions.h"
#include "renderer.h"
#include "scene_fixture.h"
#include "skin.h"
#include "viewport_fixture.h"

// Builds small bodies from FBX nodes, draws them one at a time and judges the picture by how many
// pixels are covered left and right of the middle, so a test can tell which of two triangles
// appeared. The fixture sets up scene, camera and view size first, and its FBX scene outlives the
// bodies that the tests make from it. The matrix tests need no window. The function here is the
// hook through which LeakSanitizer asks the program for its options, and it names the suppression
// file fixed at build time.
extern "C" const char* __lsan_default_options() {
    return "suppressions=" TRIMVIEW_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

namespace viewport_test {
namespace {

using quorin::Matrix4f;

TEST(MatrixHelpersTest, ToMatrix4fKeepsRowsAndColumns) {
    FbxAMatrix m(FbxVector4(10, 20, 30), FbxVector4(0, 0, 90), FbxVector4(2, 2, 2));
    const Matrix4f f = to_matrix4f(m);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(f.m[4 * r + c], static_cast<float>(m.Get(r, c)));
    // The translation stands in the last row, elements 12 to 14, as row vectors need it.
    EXPECT_EQ(f.m[12], 10.0f);
    EXPECT_EQ(f.m[13], 20.0f);
    EXPECT_EQ(f.m[14], 30.0f);
    EXPECT_EQ(f.m[15], 1.0f);
}

TEST(MatrixHelpersTest, NormalMatrixInvertsRotationTimesUniformScale) {
    FbxAMatrix rotation_scale(FbxVector4(5, -3, 7), FbxVector4(30, 45, 60), FbxVector4(2, 2, 2));
    const Matrix4f m = to_matrix4f(rotation_scale);
    const Matrix4f n = normal_matrix(m);
    // The 3 x 3 parts multiply to the identity.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Row i of m times column j of n: with a scale of 2, m is 2R and n must be the
            // transpose of R halved. The inverse transpose, R/2, would not pass.
            float sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += m.m[4 * i + k] * n.m[4 * k + j];
            EXPECT_NEAR(sum, i == j ? 1.0f : 0.0f, 1e-6f);
        }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(n.m[4 * i + 3], 0.0f) << "the last column of a row-vector matrix is (0, 0, 0, 1)";
    // The translation of 5 in m must not reach the normals.
    EXPECT_EQ(n.m[12], 0.0f);
    EXPECT_EQ(n.m[15], 1.0f);

    // The diagonal 0, 3, 1 has determinant 0 and no inverse, so the whole identity is expected.
    // The 3 shows up a result that inverts only the usable axes, and memcmp also tells -0 from 0.
    Matrix4f degenerate;
    degenerate.set_identity();
    degenerate.m[0] = 0.0f;
    degenerate.m[5] = 3.0f;
    Matrix4f identity;
    identity.set_identity();
    EXPECT_EQ(std::memcmp(normal_matrix(degenerate).m, identity.m, sizeof identity.m), 0);
}

class BodyDrawingTest : public viewport {
  protected:
    // An empty scene for resize_view, a view of the unit box around the origin.
    void SetUp() override {
        viewport::SetUp();
        // A skip or fatal failure in the base class only returns from its own SetUp, so it has to
        // be asked for before the window is used.
        if (IsSkipped() || HasFatalFailure()) return;
        quorin::engine::instance()->new_scene();
        camera().reset();
        quorin::body::focus_center = {0, 0, 0};
        quorin::body::focus_size = 0.3f;
        camera().update_view();
        RECT client{};
        GetClientRect(GetDlgItem(dialog, 1025), &client);
        resize_view(client.right, client.bottom);
    }
    // Covered pixels left and right of the middle.
    static std::pair<int, int> halves(const frame& f) {
        std::pair<int, int> n{0, 0};
        const mask m = f.covered();
        // With an odd width the middle column counts as right: of 5 columns, 0 and 1 are left.
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if (m[static_cast<size_t>(y) * f.width + x]) (x < f.width / 2 ? n.first : n.second)++;
        return n;
    }
    scene_test::Fbx_Scene fbx;
};

// Two triangles turned away from the viewer, left and right, as two meshes of one node.
FbxNode* two_back_faces(scene_test::Fbx_Scene& fbx) {
    // The corners run bottom left, top, bottom right, which is clockwise seen from +z. The gap
    // from x = -0.5 to 0.5 keeps each triangle in its own half.
    FbxNode* node = fbx.add_node("pair");
    fbx.add_mesh(node, {-1.5, -0.5, 0, -1.0, 0.5, 0, -0.5, -0.5, 0}, {{0, 1, 2}});
    fbx.add_mesh(node, {0.5, -0.5, 0, 1.0, 0.5, 0, 1.5, -0.5, 0}, {{0, 1, 2}});
    return node;
}

TEST_F(BodyDrawingTest, TransparentMaterialsAreDrawnFromBothSidesAndTheNextSubMeshIsCulledAgain) {
    quorin::body b(two_back_faces(fbx));
    ASSERT_EQ(b.meshes.size(), 2u);
    ASSERT_EQ(b.render_counts, (std::vector<int>{3, 3}));
    EXPECT_EQ(halves(draw_alone(b)), (std::pair<int, int>{0, 0})) << "back faces are culled";

    // Only the first mesh becomes transparent, so an empty right half proves that culling came
    // back before the second one.
    b.meshes[0].mesh_skin->diffuse.has_alpha = true;
    frame f = draw_alone(b);
    save_png(f, "transparent_left");
    auto [left, right] = halves(f);
    EXPECT_GT(left, 100);
    EXPECT_EQ(right, 0);

    b.meshes[0].mesh_skin->diffuse.has_alpha = false;
    // The name of a transparency texture is enough to count as transparent. This mesh is the last
    // one, so no later sub-mesh could switch culling on again.
    b.meshes[1].mesh_skin->transparent.texture = "not-in-the-cache.png";
    std::tie(left, right) = halves(draw_alone(b));
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 100);
    GLboolean culling = GL_FALSE;
    current_gl_functions->glGetBooleanv(GL_CULL_FACE, &culling);
    EXPECT_TRUE(culling) << "culling is on again after the body";
}

TEST_F(BodyDrawingTest, BodyWithoutFacesDrawsNothingAndBindsNothing) {
    FbxNode* node = fbx.add_node("empty");
    fbx.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {});
    quorin::body b(node);
    ASSERT_EQ(b.triangles.size(), b.meshes.size());
    const gl_function_table& gl = *current_gl_functions;
    // Starting from program 0 makes a program bound by the draw visible afterwards.
    gl.glUseProgram(0);
    EXPECT_EQ(draw_alone(b).covered_count(), 0);
    GLint program = -1;
    gl.glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
}

TEST_F(BodyDrawingTest, UnskinnedMeshOfASkinnedBodyIsDrawnStaticWithoutReadingPastTheBoneArrays) {
    // A skinned left triangle and an unskinned right one, both facing the viewer.
    FbxNode* node = fbx.add_node("partly");
    FbxMesh* skinned = fbx.add_mesh(node, {-1.5, -0.5, 0, -0.5, -0.5, 0, -1.0, 0.5, 0}, {{0, 1, 2}});
    fbx.add_mesh(node, {0.5, -0.5, 0, 1.5, -0.5, 0, 1.0, 0.5, 0}, {{0, 1, 2}});
    fbx.add_skin(skinned, {{{0, 1.0}, {1, 1.0}, {2, 1.0}}});
    quorin::body b(node);
    ASSERT_EQ(b.render_counts, (std::vector<int>{3, 3}));
    ASSERT_FALSE(b.render_bone_weights.empty());
    ASSERT_EQ(b.render_bone_weights.size(), 6u) << "the unskinned corners hold no influence";
    auto [left, right] = halves(draw_alone(b));
    EXPECT_GT(left, 100) << "the skinned triangle follows its bone";
    EXPECT_GT(right, 100) << "the unskinned triangle stands where its node puts it";

    // Bone arrays that stop inside the skinned sub-mesh: it is drawn from its node too.
    b.render_bone_weights.resize(2);
    // Gives up the spare capacity too, so that a read of the third corner's weights would leave
    // the allocation instead of finding old values.
    b.render_bone_weights.shrink_to_fit();
    frame f = draw_alone(b);
    save_png(f, "partly_skinned");
    std::tie(left, right) = halves(f);
    EXPECT_GT(left, 100);
    EXPECT_GT(right, 100);
}

} // namespace
} // namespace viewport_test
