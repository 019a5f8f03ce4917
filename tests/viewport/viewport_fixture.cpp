// The editor's dialog in the test process, its viewport read back.
#include "viewport_fixture.h"

#include <FL/Fl.H>
#include <FreeImage.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dialog_proc.h"
#include "draw_body.h"
#include "editor_globals.h"
#include "engine.h"
#include "gl_functions.h"
#include "renderer.h"
#include "resource_ids.h"
#include "x_server.h"

namespace viewport_test {

namespace {

// The server is held in a function-local static: null until the first suite's set-up, then shared
// by all suites of the process and destroyed at exit.
std::unique_ptr<x_test::x_server>& server() {
    static std::unique_ptr<x_test::x_server> s;
    return s;
}

// Fl::wait may return early when an event arrives, so the loop runs against a steady clock to give
// the dialog at least the time asked for.
void pump(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
        Fl::wait(0.01);
}

frame read_pixels(GLenum buffer, int width, int height) {
    const gl_function_table& gl = *current_gl_functions;
    frame f;
    f.width = width;
    f.height = height;
    f.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    // With the default alignment of four, a view 5 pixels wide would give rows of 16 bytes instead
    // of 15 and overrun the buffer.
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glReadBuffer(buffer);
    gl.glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, f.rgb.data());
    return f;
}

// The viewport control's client size: the camera's size is only set once a scene is open.
RECT viewport_client(HWND dialog) {
    RECT client{};
    // A client rectangle starts at 0, 0, so callers use right and bottom directly as width and
    // height.
    GetClientRect(GetDlgItem(dialog, IDC_VIEWPORT), &client);
    return client;
}

} // namespace

std::vector<bool> frame::covered() const {
    std::vector<bool> out(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char* p = &rgb[i * 3];
        // The clear colour 0.3 grey is 76 or 77 in every channel.
        out[i] = !(std::abs(p[0] - 77) <= 1 && std::abs(p[1] - 77) <= 1 && std::abs(p[2] - 77) <= 1);
    }
    return out;
}

int frame::covered_count() const {
    int n = 0;
    // covered() builds a new mask on each call, so a loop should keep the mask instead of calling
    // either function repeatedly.
    for (bool c : covered())
        n += c ? 1 : 0;
    return n;
}

std::string output_folder() {
    std::string folder = TRIMVIEW_TEST_OUTPUT;
    // mkdir makes one level at a time, hence the two calls. It fails when the folder already
    // exists, which is the usual case after the first run, and that result is ignored.
    mkdir(folder.c_str(), 0755);
    folder += "/viewport";
    mkdir(folder.c_str(), 0755);
    return folder;
}

std::string save_png(const frame& f, const std::string& name) {
    std::string path = output_folder() + "/" + name + ".png";
    FIBITMAP* image = FreeImage_Allocate(f.width, f.height, 24);
    for (int y = 0; y < f.height; ++y) {
        // FreeImage pads its rows to four bytes, so each row's address is asked for instead of
        // being computed from the width.
        BYTE* row = FreeImage_GetScanLine(image, y); // bottom row first, as OpenGL reads
        for (int x = 0; x < f.width; ++x) {
            const unsigned char* p = f.at(x, y);
            row[3 * x + FI_RGBA_RED] = p[0];
            row[3 * x + FI_RGBA_GREEN] = p[1];
            row[3 * x + FI_RGBA_BLUE] = p[2];
        }
    }
    FreeImage_Save(FIF_PNG, image, path.c_str(), 0);
    FreeImage_Unload(image);
    return path;
}

// Two masks of 100 pixels that share 99 have a union of 101 and give about 0.98. If the sizes
// differ, only the common length is compared.
double overlap(const mask& a, const mask& b) {
    size_t both = 0, either = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        both += a[i] && b[i] ? 1 : 0;
        either += a[i] || b[i] ? 1 : 0;
    }
    // Two empty masks count as equal, so a caller that expects a picture has to check separately
    // that something was drawn.
    return either == 0 ? 1.0 : static_cast<double>(both) / static_cast<double>(either);
}

// Both masks must hold width * height entries. Neighbours include the diagonals, and those outside
// the picture are skipped.
bool within_a_pixel(const mask& a, const mask& b, int width, int height) {
    auto near = [&](const mask& m, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int u = x + dx, v = y + dy;
                if (u >= 0 && v >= 0 && u < width && v < height && m[static_cast<size_t>(v) * width + u])
                    return true;
            }
        return false;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            size_t i = static_cast<size_t>(y) * width + x;
            // The search runs in the mask that lacks the pixel: a pixel set only in a must have a
            // set neighbour in b, and the other way round.
            if (a[i] != b[i] && !near(a[i] ? b : a, x, y)) return false;
        }
    return true;
}

void project(const Vector3<float>* points, size_t count, const quorin::Matrix4f& to_clip, int width,
             int height, bool cull, mask& out) {
    const float* m = to_clip.m;
    // Adding to t instead of subtracting from the unsigned count keeps an empty list from wrapping
    // around, and it drops an incomplete last triangle.
    for (size_t t = 0; t + 2 < count; t += 3) {
        double sx[3], sy[3];
        bool visible = true;
        for (int k = 0; k < 3; ++k) {
            const Vector3<float>& p = points[t + k];
            double c[4];
            // Points are row vectors, so the translation sits in elements 12 to 14 and c[3] is the
            // divisor for perspective.
            for (int j = 0; j < 4; ++j)
                c[j] = p.x * m[j] + p.y * m[4 + j] + p.z * m[8 + j] + m[12 + j];
            if (c[3] <= 0) visible = false; // behind the eye: not expected in a framed view
            // Clip coordinates from -1 to 1 become pixels from 0 to the width: 0 lands at 400 in a
            // view 800 wide. Y is not flipped, as rows count from the bottom.
            sx[k] = (c[0] / c[3] + 1) * 0.5 * width;
            sy[k] = (c[1] / c[3] + 1) * 0.5 * height;
        }
        // A triangle with even one corner behind the eye is left out whole; nothing is clipped
        // here.
        if (!visible) continue;
        // This is twice the signed area, positive for counter-clockwise corners, which OpenGL
        // treats as front faces by default. Corners (0,0), (10,0), (0,10) give 100.
        const double area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
        if (area == 0 || (cull && area < 0)) continue;
        // The bounding box is clamped to the picture, so a triangle wholly outside gives an empty
        // range and the loops do nothing.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({sx[0], sx[1], sx[2]}))));
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({sy[0], sy[1], sy[2]}))));
        const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                double e[3];
                for (int k = 0; k < 3; ++k) {
                    int a = k, b = (k + 1) % 3;
                    // The sign tells on which side of the edge from corner k to the next the pixel
                    // centre lies. For the triangle (0,0), (10,0), (0,10) and the centre (2.5,
                    // 3.5) the values are 35, 40 and 25, all positive, so the pixel is inside.
                    e[k] = (sx[b] - sx[a]) * (py - sy[a]) - (sy[b] - sy[a]) * (px - sx[a]);
                }
                const bool inside =
                    area > 0 ? (e[0] >= 0 && e[1] >= 0 && e[2] >= 0) : (e[0] <= 0 && e[1] <= 0 && e[2] <= 0);
                // Pixels are only ever set, so triangles and successive calls add up to one
                // silhouette, and depth plays no part.
                if (inside) out[static_cast<size_t>(y) * width + x] = true;
            }
    }
}

void viewport::SetUpTestSuite() {
    // GoogleTest calls this once for each suite, and later suites reuse the server that the first
    // one started.
    if (server()) return;
    server() = std::make_unique<x_test::x_server>(true);
    if (server()->running()) setenv("DISPLAY", server()->display().c_str(), 1);
}

void viewport::SetUp() {
    if (!server() || !server()->running()) {
        GTEST_SKIP() << "Xvfb is absent or does not start: no viewport to test";
    }
    open_dialog();
    // An assertion inside open_dialog returns only from that function, so the result has to be
    // checked again here.
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(renderer_ready()) << "no OpenGL entry points after the dialog's start-up";
}

void viewport::TearDown() {
    // TearDown also runs after a skipped SetUp, when there is no dialog to close.
    if (!dialog) return;
    // The engine is a singleton, so a scene left loaded would still be there for the next test.
    quorin::engine::instance()->release_scene();
    close_dialog();
}

void viewport::open_dialog(const std::string& folder) {
    char previous[4096];
    // An empty string marks that the current folder is unknown, and then no attempt is made to
    // return to it.
    if (!getcwd(previous, sizeof previous)) previous[0] = '\0';
    ASSERT_EQ(chdir(folder.empty() ? TRIMVIEW_PROGRAM_FOLDER : folder.c_str()), 0);
    instance_handle = GetModuleHandleA(nullptr);
    InitCommonControls();
    dialog = CreateDialogParamA(instance_handle, MAKEINTRESOURCEA(IDD_TRIMVIEW), nullptr, dialog_proc, 0);
    // The working folder belongs to the whole process. It is needed only while the dialog is
    // created, and is put back so that relative paths elsewhere keep their meaning.
    if (previous[0]) {
        ASSERT_EQ(chdir(previous), 0);
    }
    pump(0.3);
}

void viewport::close_dialog() {
    // IsWindow is false for a null handle, so the function can be called again after a test has
    // closed the dialog itself.
    if (IsWindow(dialog)) {
        if (IsWindowVisible(dialog)) SendMessageA(dialog, WM_CLOSE, 0, 0);
        DestroyWindow(dialog);
    }
    dialog = nullptr;
    // These editor globals would otherwise still hold handles of destroyed windows when the next
    // dialog starts.
    main_dialog = nullptr;
    status_label = nullptr;
    pump(0.05);
}

quorin::camera_record& viewport::camera() {
    return *quorin::engine::instance()->m_cameras[0];
}

bool viewport::show_scene(const std::string& path) {
    quorin::engine* e = quorin::engine::instance();
    if (!e->load_scene(path)) return false;
    frame_bodies();
    return true;
}

void viewport::frame_bodies() {
    quorin::engine* e = quorin::engine::instance();
    // The selection is a global of the editor. It is replaced with the index of every body, since
    // focus_selected frames what is selected.
    selected_bodies.clear();
    for (size_t i = 0; i < e->m_scene->bodies.size(); ++i)
        selected_bodies.push_back(static_cast<int>(i));
    e->m_scene->focus_selected(e->m_animation);
    camera().update_view();
    const RECT client = viewport_client(dialog);
    // The resize comes after update_view because the combined matrix is the view times the
    // projection and has to be built from the new view.
    resize_view(client.right, client.bottom);
}

frame viewport::render() {
    render_frame();
    // The swap copies the back buffer to the window and keeps it.
    const RECT client = viewport_client(dialog);
    return read_pixels(GL_BACK, client.right, client.bottom);
}

frame viewport::on_screen(const std::string& name) {
    pump(0.1);
    const x_test::picture screen =
        x_test::screenshot(getenv("DISPLAY"), output_folder() + "/" + name + ".png");
    RECT r{};
    // GetWindowRect gives screen coordinates, which is what indexing into the screenshot needs.
    GetWindowRect(GetDlgItem(dialog, IDC_VIEWPORT), &r);
    frame f;
    f.width = r.right - r.left;
    f.height = r.bottom - r.top;
    f.rgb.assign(static_cast<size_t>(f.width) * f.height * 3, 0);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            // The screenshot counts rows from the top and a frame from the bottom: in a control
            // 100 high, frame row 0 is read from r.top + 99. Pixels outside the screenshot stay
            // black.
            const int sx = r.left + x, sy = r.top + (f.height - 1 - y); // bottom row first
            if (screen.inside(sx, sy))
                std::memcpy(&f.rgb[(static_cast<size_t>(y) * f.width + x) * 3], screen.at(sx, sy), 3);
        }
    return f;
}

frame viewport::draw_alone(const quorin::body& b) {
    const gl_function_table& gl = *current_gl_functions;
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_body(camera(), b, quorin::engine::instance()->m_animation);
    // Nothing is swapped here, so the picture is read from the back buffer once the drawing has
    // finished.
    gl.glFinish();
    const RECT client = viewport_client(dialog);
    return read_pixels(GL_BACK, client.right, client.bottom);
}

std::string shared_model(const char* name) {
    std::string path = std::string(TRIMVIEW_SHARED_MODELS) + "/fbx/" + name;
    // An empty result stands for an unreadable file as well as an absent one, and callers use it
    // to skip their test.
    return access(path.c_str(), R_OK) == 0 ? path : "";
}

} // namespace viewport_test
