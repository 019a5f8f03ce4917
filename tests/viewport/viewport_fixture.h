// The editor's dialog in the test process on an Xvfb of the process's own, with its real
// start-up (pixel format, rendering context, renderer set-up), and the viewport's pixels read
// back after a frame. Tests skip when Xvfb is absent.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body.h"
#include "camera_record.h"
#include "win32.h"

namespace viewport_test {

// The viewport's pixels, bottom row first, RGB.
struct frame {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    // Pixels that are not the clear colour.
    std::vector<bool> covered() const;
    int covered_count() const;
};

// Covered pixels as a mask of the frame's size.
using mask = std::vector<bool>;

// The folder of the test's pictures in the build tree.
std::string output_folder();
// Keeps the frame as a PNG there (for a person to look at); its path.
std::string save_png(const frame& f, const std::string& name);

// |a and b| / |a or b|; 1 when both are empty.
double overlap(const mask& a, const mask& b);
// Every pixel in one mask and not the other lies within one pixel of the other's.
bool within_a_pixel(const mask& a, const mask& b, int width, int height);

// Triangles (three points each, row vectors) through `to_clip` onto a viewport of that size,
// pixel centres inside, the way OpenGL fills them; back faces dropped when `cull`.
// Adds the covered pixels to `out` (width x height).
void project(const Vector3<float>* triangle_points, size_t count, const quorin::Matrix4f& to_clip, int width,
             int height, bool cull, mask& out);

class viewport : public testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Starts the dialog from `folder` (the program's own folder when empty), as the program
    // starts: the GLSL files are read from core/ there.
    void open_dialog(const std::string& folder = "");
    void close_dialog();

    quorin::camera_record& camera();
    // Loads the scene, frames every body at the animation's current time and sizes the view.
    bool show_scene(const std::string& path);
    // Frames the selected bodies again (after the time changed).
    void frame_bodies();
    // render_frame and the pixels it presented.
    frame render();
    // The viewport as the X server shows it (a screenshot), kept as a PNG named so.
    frame on_screen(const std::string& name);
    // A frame of one body drawn alone (not presented).
    frame draw_alone(const quorin::body& b);

    HWND dialog = nullptr;
};

// A shared model's path, or empty when the folder is absent.
std::string shared_model(const char* name);

} // namespace viewport_test
