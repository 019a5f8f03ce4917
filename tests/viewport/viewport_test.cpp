// The viewport against a CPU projection of the same triangles through the same matrices,
// the display modes, missing GLSL files, the projection and the entry points loaded once.
#include <FreeImage.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "draw_body.h"
#include "engine.h"
#include "gl_functions.h"
#include "myfbxutility.h"
#include "renderer.h"
#include "skeleton.h"
#include "skin.h"
#include "texture_manager.h"
#include "viewport_fixture.h"

namespace viewport_test {
namespace {

using quorin::Matrix4f;

// With row vectors the left matrix acts first, so model comes before the view and projection in
// each use.
Matrix4f product(const Matrix4f& a, const Matrix4f& b) {
    Matrix4f out;
    a.multiply(&out, &b);
    return out;
}

// Every sub-mesh of the scene's bodies in one flat colour, so no lit pixel can look like
// the clear colour.
void paint_red(quorin::scene& s) {
    for (quorin::body* b : s.bodies)
        for (quorin::body::quorin_mesh& m : b->meshes) {
            float red[4] = {1, 0, 0, 1};
            std::memcpy(m.mesh_skin->diffuse.color, red, sizeof red);
        }
}

// The static bodies' current triangles projected on the CPU: mesh-local positions through
// the node's global and geometric transform and the camera's model-view-projection.
mask cpu_silhouette(const quorin::scene& s, const quorin::camera_record& camera, FbxTime time) {
    mask out(static_cast<size_t>(camera.width) * camera.height, false);
    for (const quorin::body* b : s.bodies) {
        // render_positions holds the vertices of a body's sub-meshes one after another. This
        // offset must grow by each sub-mesh's count, or later ones would be projected with the
        // wrong node's matrix.
        size_t first = 0;
        for (size_t i = 0; i < b->render_counts.size(); ++i) {
            FbxNode* node = b->meshes[i].mesh->GetNode(0);
            // The geometric transform stands on the right, so it acts on the vertex before the
            // node's global position does.
            const Matrix4f model = to_matrix4f(GetGlobalPosition(node, time) * quorin::GetGeometry(node));
            const quorin::skin& k = *b->meshes[i].mesh_skin;
            // Back faces are dropped only for an opaque skin. An alpha flag or a transparent
            // texture keeps both sides, which can widen the silhouette of an open surface.
            const bool cull = !k.diffuse.has_alpha && k.transparent.texture.empty();
            project(b->render_positions.data() + first, static_cast<size_t>(b->render_counts[i]),
                    product(model, camera.mvp), camera.width, camera.height, cull, out);
            first += static_cast<size_t>(b->render_counts[i]);
        }
    }
    return out;
}

// The triangles (fans of the faces) of a Wavefront file's positions.
std::vector<Vector3<float>> obj_triangles(const std::string& path) {
    // A file that cannot be opened yields an empty list, which the caller has to check for.
    std::ifstream in(path);
    std::vector<Vector3<float>> points, triangles;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string kind;
        s >> kind;
        // The word is compared whole, so texture coordinates and normals (vt, vn) are skipped
        // along with the other line kinds.
        if (kind == "v") {
            Vector3<float> p{};
            s >> p.x >> p.y >> p.z;
            points.push_back(p);
        } else if (kind == "f") {
            std::vector<int> corners;
            std::string corner;
            while (s >> corner)
                corners.push_back(std::stoi(corner.substr(0, corner.find('/'))) - 1);
            // A face with corners 0, 1, 2, 3 becomes the triangles 0, 1, 2 and 0, 2, 3. Fewer than
            // three corners give none, and an index outside the points read so far throws.
            for (size_t k = 2; k < corners.size(); ++k)
                for (int c : {corners[0], corners[k - 1], corners[k]})
                    triangles.push_back(points.at(static_cast<size_t>(c)));
        }
    }
    return triangles;
}

int stack_index(const quorin::animation& a, const char* word) {
    // The first stack whose name contains the word wins, whatever its case; -1 means there is
    // none.
    for (int i = 0; i < a.stack_names.GetCount(); ++i)
        if (strcasestr(a.stack_names[i]->Buffer(), word)) return i;
    return -1;
}

class ViewportTest : public viewport {};

TEST_F(ViewportTest, StaticSceneCoversThePixelsOfItsCpuProjection) {
    for (const char* name :
         {"blender_suzanne_multimaterial_7400_binary.fbx", "maya_textured_cube_7500_binary.fbx"}) {
        SCOPED_TRACE(name);
        const std::string path = shared_model(name);
        // A skip returns from the whole test, so a missing first model also leaves the second one
        // untried.
        if (path.empty()) GTEST_SKIP() << "shared model " << name << " is absent";
        ASSERT_TRUE(show_scene(path));
        quorin::engine* e = quorin::engine::instance();
        paint_red(*e->m_scene);
        frame f = render();
        save_png(f, std::string("silhouette_") + name);
        // The projection uses the same camera and the same animation time as the frame just
        // rendered. Changing either in between would compare two different pictures.
        const mask cpu = cpu_silhouette(*e->m_scene, camera(), e->m_animation->current);
        const mask gpu = f.covered();
        // This rules out the empty case, in which overlap would report a perfect match for two
        // blank pictures.
        EXPECT_GT(f.covered_count(), f.width * f.height / 50) << "the scene fills a fair part of the view";
        EXPECT_GE(overlap(cpu, gpu), 0.98);
        // The overlap alone could hide a small displaced part in a large body; this check fails on
        // a single pixel that is too far off.
        EXPECT_TRUE(within_a_pixel(cpu, gpu, f.width, f.height));

        // What the X server shows in the viewport control is that frame.
        const frame shown = on_screen(std::string("screen_") + name);
        // The loop below compares the two buffers index by index, which makes sense only if their
        // sizes agree.
        ASSERT_EQ(shown.width, f.width);
        ASSERT_EQ(shown.height, f.height);
        size_t differ = 0;
        for (size_t i = 0; i < f.rgb.size(); ++i)
            differ += std::abs(f.rgb[i] - shown.rgb[i]) > 8 ? 1 : 0;
        EXPECT_LT(differ, f.rgb.size() / 100);
    }
}

TEST_F(ViewportTest, SkinnedSceneAtAFrameCoversTheReferencePositionsOfTheWritingTool) {
    const std::string path = shared_model("blender_279_sausage_6100_ascii.fbx");
    const std::string reference = shared_model("blender_279_sausage_wiggle_20.obj");
    if (path.empty() || reference.empty()) GTEST_SKIP() << "the sausage of the shared models is absent";
    // The file is Y up, right-handed and in centimetres: loading converts nothing, so the
    // writing tool's world positions are ours.
    ASSERT_TRUE(show_scene(path));
    quorin::engine* e = quorin::engine::instance();
    ASSERT_FALSE(e->m_scene->bodies.empty());
    // Without bone weights the body would not test skinning at all, however well the pixels
    // matched.
    ASSERT_FALSE(e->m_scene->bodies[0]->render_bone_weights.empty()) << "the sausage is skinned";
    int stack = stack_index(*e->m_animation, "wiggle");
    ASSERT_GE(stack, 0);
    ASSERT_TRUE(e->m_animation->set_current_anim_stack(stack));
    // The fourth argument is the frame, so this is frame 20 counted in the file's own time mode,
    // matching the pose of the reference file.
    e->m_animation->current.SetTime(0, 0, 0, 20, 0, e->m_scene->fbx_scene->GetGlobalSettings().GetTimeMode());
    camera().zoom = 40; // the bind-pose box frames the bent body too tightly
    // show_scene framed the body before the stack, time and zoom were changed, so the view is set
    // up again before rendering.
    frame_bodies();
    paint_red(*e->m_scene);
    frame f = render();
    save_png(f, "skinned_sausage_wiggle_20");

    const std::vector<Vector3<float>> triangles = obj_triangles(reference);
    ASSERT_FALSE(triangles.empty());
    mask cpu(static_cast<size_t>(f.width) * f.height, false);
    // A closed surface: its silhouette is the same with or without its back faces.
    project(triangles.data(), triangles.size(), camera().mvp, f.width, f.height, false, cpu);
    const mask gpu = f.covered();
    EXPECT_GT(f.covered_count(), f.width * f.height / 100);
    EXPECT_GE(overlap(cpu, gpu), 0.98);
    EXPECT_TRUE(within_a_pixel(cpu, gpu, f.width, f.height));

    // Textured, the same skinned body covers the same pixels with the texture's colours (the
    // checkerboard's reds).
    const std::string texture = shared_model("textures/checkerboard_diffuse.png");
    if (!texture.empty()) {
        bool has_alpha = false;
        // The cache is filled under exactly the string that the skins are given below, because the
        // path is the key.
        ASSERT_TRUE(quorin::TextureManager::instance()->load_texture(texture.c_str(), &has_alpha));
        for (quorin::body::quorin_mesh& m : e->m_scene->bodies[0]->meshes)
            m.mesh_skin->diffuse.texture = texture;
        frame textured = render();
        save_png(textured, "skinned_sausage_textured");
        EXPECT_GE(overlap(textured.covered(), gpu), 0.99);
        int reddish = 0, pixels = 0;
        for (size_t i = 0; i < gpu.size(); ++i)
            if (gpu[i]) {
                const unsigned char* p = &textured.rgb[i * 3];
                ++pixels;
                // Light scales the channels together, so the ratio of red to green survives
                // shading: 124 / 81 and 61 / 40 are both about 1.5. Requiring some green rejects
                // the plain red painted earlier, which would pass the ratio test.
                reddish += p[0] > 1.3 * p[1] && std::abs(p[1] - p[2]) <= 3 && p[1] > 0 ? 1 : 0;
            }
        EXPECT_GT(reddish, pixels * 9 / 10);
    }

    // The bones moved the body: the bind pose covers other pixels.
    e->m_animation->current = e->m_animation->start;
    ASSERT_TRUE(e->m_animation->set_current_anim_stack(stack_index(*e->m_animation, "base")));
    frame rest = render();
    // If the bones had no effect, both poses would cover the same pixels and the overlap would be
    // close to 1.
    EXPECT_LT(overlap(rest.covered(), gpu), 0.95);
}

// The four display modes of the command buttons.
struct mode {
    // These values are copied into the camera's flags of the same names. Smooth shading is the
    // mode with all three off.
    bool wireframe, flat, overlay;
};
const mode wire_frame{true, false, false}, flat_mode{false, true, false}, flat_line{false, true, true},
    smooth_mode{false, false, false};

TEST_F(ViewportTest, EachDisplayModeDrawsWhatItShould) {
    const std::string path = shared_model("blender_suzanne_multimaterial_7400_binary.fbx");
    if (path.empty()) GTEST_SKIP() << "shared model suzanne is absent";
    ASSERT_TRUE(show_scene(path));
    paint_red(*quorin::engine::instance()->m_scene);
    auto draw = [&](const mode& m, const char* name) {
        // The camera keeps its flags between frames, so all three are set each time; otherwise the
        // overlay of one mode would carry over into the next.
        camera().wireframe = m.wireframe;
        camera().flat = m.flat;
        camera().overlay = m.overlay;
        frame f = render();
        save_png(f, std::string("mode_") + name);
        return f;
    };
    // Each result is a separate copy of the pixels, so all four can be compared after the last one
    // is drawn.
    const frame wire = draw(wire_frame, "wire_frame"), flat = draw(flat_mode, "flat"),
                line = draw(flat_line, "flat_line"), smooth = draw(smooth_mode, "smooth");

    EXPECT_LT(wire.covered_count(), flat.covered_count() / 2) << "lines cover far fewer pixels than faces";
    EXPECT_GT(wire.covered_count(), 0);
    // Flat and smooth: the same pixels, shaded differently.
    EXPECT_GE(overlap(flat.covered(), smooth.covered()), 0.995);
    int shaded_differently = 0, darker_with_lines = 0, lighter_with_lines = 0;
    // The step of three looks at the red channel alone, which is enough because the bodies were
    // painted pure red.
    for (size_t i = 0; i < flat.rgb.size(); i += 3) {
        shaded_differently += std::abs(flat.rgb[i] - smooth.rgb[i]) > 8 ? 1 : 0;
        // The sum is computed as int, so adding 20 to a bright byte cannot wrap around. The margin
        // of 20 keeps small rounding differences from counting as lines.
        darker_with_lines += line.rgb[i] + 20 < flat.rgb[i] ? 1 : 0;
        lighter_with_lines += line.rgb[i] > flat.rgb[i] + 20 ? 1 : 0;
    }
    EXPECT_GT(shaded_differently, flat.covered_count() / 5);
    // The overlay darkens the triangles' edges and nothing else changes.
    EXPECT_GE(overlap(flat.covered(), line.covered()), 0.995);
    // At least a twentieth of the covered pixels must get darker, so an overlay that draws nothing
    // fails here.
    EXPECT_GT(darker_with_lines, flat.covered_count() / 20);
    EXPECT_EQ(lighter_with_lines, 0);
}

TEST_F(ViewportTest, TexturedMaterialShowsItsTextureAndUntexturedItsDiffuseColour) {
    const std::string path = shared_model("maya_textured_cube_7500_binary.fbx");
    if (path.empty()) GTEST_SKIP() << "shared model maya_textured_cube is absent";
    ASSERT_TRUE(show_scene(path));
    quorin::engine* e = quorin::engine::instance();
    const quorin::skin& k = *e->m_scene->bodies.at(0)->meshes.at(0).mesh_skin;
    // These two assertions establish that the skin names the texture and that the cache holds it,
    // so a wrong colour below points to the drawing.
    ASSERT_NE(k.diffuse.texture.find("checkerboard_diffuse.png"), std::string::npos);
    ASSERT_EQ(quorin::TextureManager::instance()->textures.count(k.diffuse.texture), 1u);
    // The checkerboard's two colours are reds, (61, 40, 40) and (124, 81, 81).
    const frame textured = render();
    save_png(textured, "textured_cube");
    const mask covered = textured.covered();
    int pixels = 0, reddish = 0;
    for (size_t i = 0; i < covered.size(); ++i)
        if (covered[i]) {
            const unsigned char* p = &textured.rgb[i * 3];
            ++pixels;
            // Both reds have equal green and blue and about 1.5 times as much red, so the test
            // holds for either square of the board at any brightness that leaves the rounding
            // small.
            reddish += p[0] > 1.3 * p[1] && std::abs(p[1] - p[2]) <= 3 ? 1 : 0;
        }
    ASSERT_GT(pixels, textured.width * textured.height / 50);
    EXPECT_GT(reddish, pixels * 9 / 10);

    // Without the texture in the cache the same cube shows its diffuse colour, lit.
    quorin::TextureManager::instance()->release_all();
    const frame plain = render();
    save_png(plain, "untextured_cube");
    EXPECT_GE(overlap(plain.covered(), covered), 0.99);
    int off_colour = 0;
    const float* c = k.diffuse.color;
    const mask plain_covered = plain.covered();
    for (size_t i = 0; i < plain_covered.size(); ++i)
        if (plain_covered[i]) {
            const unsigned char* p = &plain.rgb[i * 3];
            // Every channel is the diffuse colour's times one light factor.
            const float light = p[0] / (255.0f * c[0]);
            for (int ch = 1; ch < 3; ++ch)
                off_colour += std::abs(p[ch] - light * 255.0f * c[ch]) > 3 ? 1 : 0;
        }
    EXPECT_EQ(off_colour, 0);
}

TEST_F(ViewportTest, FrameWithoutSceneOrBodiesShowsTheClearColour) {
    quorin::engine* e = quorin::engine::instance();
    // Two states are tested in turn: no scene at all, then a new scene that holds no bodies.
    e->release_scene();
    frame none = render();
    EXPECT_EQ(none.covered_count(), 0);
    e->new_scene();
    frame empty = render();
    EXPECT_EQ(empty.covered_count(), 0);
    EXPECT_NEAR(empty.at(empty.width / 2, empty.height / 2)[0], 77, 1);
}

// The frustum for row vectors: 45 degrees across the shorter side, near 1, far 1000.
TEST_F(ViewportTest, ProjectionFollowsTheViewportToTheBit) {
    struct size_case {
        int width, height;
    };
    // The sizes cover wide, tall and square views and a width of a single pixel. The square takes
    // the second branch below, where width is not greater than height.
    const size_case cases[] = {{800, 600}, {600, 800}, {500, 500}, {1, 700}};
    quorin::engine* e = quorin::engine::instance();
    // A resize has no effect without a scene, so an empty one is created first.
    e->new_scene();
    // The angle is 22.5 degrees in radians, half of the 45-degree field, and its tangent is about
    // 0.4142.
    const float t = std::tan(0.39269909f);
    for (const size_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        resize_view(c.width, c.height);
        // For 800 x 600, right is 0.4142 * 800 / 600, about 0.5523, which gives a scale of about
        // 1.811 across and 2.414 up. The order of the multiplication and division matters, because
        // the result is compared bit for bit.
        const float right = c.width > c.height ? t * c.width / c.height : t;
        const float top = c.width > c.height ? t : t * c.height / c.width;
        float expected[16] = {};
        expected[0] = 2.0f / (right + right);
        expected[5] = 2.0f / (top + top);
        // With near 1 and far 1000 this is -(far + near) / (far - near), and element 14 is -2 *
        // far * near / (far - near).
        expected[10] = -1001.0f / 999.0f;
        // This element copies the negated depth into w, so points in front of the eye, at negative
        // z, get a positive divisor.
        expected[11] = -1.0f;
        expected[14] = -2000.0f / 999.0f;
        // A byte comparison is stricter than comparing floats: a negative zero in one of the empty
        // elements would already fail.
        EXPECT_EQ(std::memcmp(camera().projection.m, expected, sizeof expected), 0);
        // The shorter side spans 45 degrees: its scale is 1 / tan(22.5 degrees).
        EXPECT_FLOAT_EQ(c.width > c.height ? camera().projection.m[5] : camera().projection.m[0], 1.0f / t);
        Matrix4f mvp = product(camera().view, camera().projection);
        // The resize has to refresh the combined matrix too, not just the projection.
        EXPECT_EQ(std::memcmp(camera().mvp.m, mvp.m, sizeof mvp.m), 0);
        EXPECT_EQ(camera().width, c.width);
        EXPECT_EQ(camera().height, c.height);
        GLint viewport[4];
        current_gl_functions->glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.width);
        EXPECT_EQ(viewport[3], c.height);
    }
    // Without a scene a resize changes nothing, not even OpenGL's viewport.
    const quorin::camera_record before = camera();
    e->release_scene();
    resize_view(123, 45);
    EXPECT_EQ(camera().width, before.width);
    EXPECT_EQ(camera().height, before.height);
    EXPECT_EQ(std::memcmp(camera().projection.m, before.projection.m, sizeof before.projection.m), 0);
    EXPECT_EQ(std::memcmp(camera().mvp.m, before.mvp.m, sizeof before.mvp.m), 0);
    GLint viewport[4];
    current_gl_functions->glGetIntegerv(GL_VIEWPORT, viewport);
    // The viewport still has the width of the last case, 1, and not the 123 just asked for.
    EXPECT_EQ(viewport[2], cases[3].width);
}

// Only the eight listed files are copied, and the parent of the target folder must already exist
// because mkdir makes a single level.
void copy_tree(const std::string& from, const std::string& to, const char* leave_out) {
    mkdir(to.c_str(), 0755);
    for (const char* name : {"vshader-color-static.glsl", "fshader-color-static.glsl",
                             "vshader-color-skin.glsl", "fshader-color-skin.glsl", "vshader-static.glsl",
                             "fshader-static.glsl", "vshader-skin.glsl", "fshader-skin.glsl"}) {
        if (std::strcmp(name, leave_out) == 0) continue;
        std::ifstream in(from + "/" + name, std::ios::binary);
        std::ofstream out(to + "/" + name, std::ios::binary);
        out << in.rdbuf();
    }
}

TEST_F(ViewportTest, MissingShaderFileHidesOnlyTheBodiesOfItsProgram) {
    const std::string static_scene = shared_model("blender_suzanne_multimaterial_7400_binary.fbx");
    const std::string skinned_scene = shared_model("blender_279_sausage_6100_ascii.fbx");
    if (static_scene.empty() || skinned_scene.empty()) GTEST_SKIP() << "shared models are absent";
    // A program folder whose core/ lacks the untextured static vertex shader.
    const std::string folder = output_folder() + "/missing_shader";
    mkdir(folder.c_str(), 0755);
    copy_tree(std::string(TRIMVIEW_PROGRAM_FOLDER) + "/core", folder + "/core", "vshader-color-static.glsl");
    // SetUp has already started a dialog with the full set of files. The GLSL files are read at
    // start-up, so the dialog has to be opened again from the new folder.
    close_dialog();
    open_dialog(folder);
    ASSERT_TRUE(IsWindow(dialog)) << "the editor keeps running";

    ASSERT_TRUE(show_scene(static_scene));
    // Red paint keeps a body that is drawn by mistake from blending into the clear colour and
    // passing as hidden.
    paint_red(*quorin::engine::instance()->m_scene);
    frame hidden = render();
    save_png(hidden, "missing_shader_static");
    EXPECT_EQ(hidden.covered_count(), 0);

    // The skinned body is drawn with a different vertex shader, whose file was copied, so it must
    // still appear in the same session.
    ASSERT_TRUE(show_scene(skinned_scene));
    frame shown = render();
    save_png(shown, "missing_shader_skinned");
    EXPECT_GT(shown.covered_count(), shown.width * shown.height / 100);
}

// Only the address of this function matters: it marks a table entry so that a reload would be
// noticed.
void sentinel() {}

TEST_F(ViewportTest, EntryPointsAreLoadedOnce) {
    ASSERT_EQ(current_gl_functions, &gl_functions);
    // The whole table is copied so that the marked entry can be put back and the rest compared
    // afterwards.
    const gl_function_table before = gl_functions;
    // If the second start-up loaded the entry points again, it would overwrite this marker with
    // the real address.
    gl_functions.glCullFace = reinterpret_cast<PFNGLCULLFACEPROC>(&sentinel);
    // A second start-up of the dialog sets the renderer up again but loads nothing.
    close_dialog();
    open_dialog();
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_EQ(current_gl_functions, &gl_functions);
    EXPECT_EQ(reinterpret_cast<void (*)()>(gl_functions.glCullFace), &sentinel);
    // The real entry returns before the byte comparison, which then shows that no other entry
    // changed either, and later tests get a working table.
    gl_functions.glCullFace = before.glCullFace;
    EXPECT_EQ(std::memcmp(&before, &gl_functions, sizeof before), 0);
}

} // namespace
} // namespace viewport_test
