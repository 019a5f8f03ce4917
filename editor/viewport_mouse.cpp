// Mouse handling. A position on the dialog becomes a point of the viewport: x from its left
// edge, y upwards from its bottom edge. Drags anywhere on the dialog count.
#include "viewport_mouse.h"

#include "editor_globals.h"
#include "engine.h"
#include "renderer.h"
#include "resource_ids.h"

namespace {

// Turns mouse messages on the dialog into camera changes and redraws. Every handler first asks for
// the scene's camera and does nothing while no scene is loaded or no camera exists. A press stores
// its viewport position in the camera, and each move with the button held passes a new one to the
// rotation.
quorin::camera_record* scene_camera() {
    quorin::engine* e = quorin::engine::instance();
    if (!e->m_scene || e->m_cameras.empty()) return nullptr;
    return e->m_cameras[0];
}

void viewport_point(HWND dialog, LPARAM position, float& x, float& y) {
    unsigned mx = LOWORD(static_cast<std::uintptr_t>(position));
    unsigned my = HIWORD(static_cast<std::uintptr_t>(position));
    HWND viewport = GetDlgItem(dialog, IDC_VIEWPORT);
    RECT client{};
    GetClientRect(viewport, &client);
    POINT viewport_origin{0, 0}, dialog_origin{0, 0};
    ClientToScreen(viewport, &viewport_origin);
    ClientToScreen(dialog, &dialog_origin);
    // Subtracting the two client origins in screen coordinates gives the viewport's place inside
    // the dialog, wherever the window stands.
    int offset_x = viewport_origin.x - dialog_origin.x;
    int offset_y = viewport_origin.y - dialog_origin.y;
    x = static_cast<float>(static_cast<int>(mx) - offset_x);
    // Flips y: with a viewport 400 high and 80 down, a mouse y of 100 is 20 below its top and
    // gives 380.
    y = static_cast<float>(client.bottom - (static_cast<int>(my) - offset_y));
}

} // namespace

void on_left_button_down(HWND dialog, WPARAM keys, LPARAM position) {
    quorin::camera_record* camera = scene_camera();
    if (!(keys & MK_LBUTTON) || !camera) return;
    viewport_point(dialog, position, camera->last_x, camera->last_y);
}

void on_mouse_move(HWND dialog, WPARAM keys, LPARAM position) {
    quorin::camera_record* camera = scene_camera();
    if (!(keys & MK_LBUTTON) || !camera) return;
    float x, y;
    viewport_point(dialog, position, x, y);
    camera->rotate(x, y);
    render_frame();
}

void on_mouse_wheel(HWND, WPARAM wparam) {
    quorin::camera_record* camera = scene_camera();
    if (!camera) return;
    // Only the sign of the delta counts, so a turn of -240 in one message still divides once.
    // Equal steps out and in cancel, apart from rounding.
    if (GET_WHEEL_DELTA_WPARAM(wparam) < 0)
        camera->zoom /= 1.15f;
    else
        camera->zoom *= 1.15f;
    // The view is brought up to date first, because the product below is formed from it.
    camera->update_view();
    camera->view.multiply(&camera->mvp, &camera->projection);
    render_frame();
}
