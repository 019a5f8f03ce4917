// The inspector: the selection, the face counter, the quality box and slider, and the options.
// The quality box feeds back: writing it sends EN_CHANGE, which applies its value again.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "QuorinLOD.h"
#include "commands.h"
#include "editor_globals.h"
#include "engine.h"
#include "reduction_options.h"
#include "renderer.h"
#include "resource_ids.h"

namespace {

using quorin::body;

body* selected_body(int index) {
    quorin::scene* s = quorin::engine::instance()->m_scene;
    if (!s || index < 0 || static_cast<std::size_t>(index) >= s->bodies.size()) return nullptr;
    return s->bodies[static_cast<std::size_t>(index)];
}

// Each index block is a count followed by its corners: the counts are taken off.
int faces_now(const body& b) {
    return (b.current_triangle_count - static_cast<int>(b.meshes.size())) / 3;
}

int faces_in_all(const body& b) {
    return (static_cast<int>(b.triangles.size()) - static_cast<int>(b.meshes.size())) / 3;
}

void show_face_count(int now, int all) {
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d", now, all);
    SetWindowTextA(GetDlgItem(main_dialog, IDC_FACE_COUNT), text);
}

// Writes q into the quality box unless the box already reads it. Writing it applies it again
// (EN_CHANGE); the text written reads back as q to two decimals, which ends the chain. A text
// that is already there is not written again: for a NaN, which never reads back equal, that
// would never end.
void show_quality_text(float q) {
    HWND box = GetDlgItem(main_dialog, IDC_QUALITY);
    char text[64] = "";
    GetWindowTextA(box, text, sizeof text);
    if (static_cast<float>(std::atof(text)) == q) return;
    char written[64];
    std::snprintf(written, sizeof written, "%.2f", static_cast<double>(q));
    if (std::strcmp(written, text) == 0) return;
    SetWindowTextA(box, written);
}

// q truncated toward zero as a slider position; the slider runs from 0 to 100, so the value is
// held there first (no float beyond the int range is converted). A NaN applies the full lists.
int slider_position(float q) {
    if (q != q || q >= 100.0f) return 100;
    if (q <= 0.0f) return 0;
    return static_cast<int>(q);
}

void show_quality_slider(float q) {
    HWND slider = GetDlgItem(main_dialog, IDC_QUALITY_SLIDER);
    if (static_cast<float>(SendMessageA(slider, TBM_GETPOS, 0, 0)) == q) return;
    SendMessageA(slider, TBM_SETPOS, TRUE, slider_position(q));
}

} // namespace

void update_face_count_label() {
    if (!scene_loaded()) return;
    int now = 0, all = 0, count = 0;
    float quality_sum = 0.0f;
    for (int index : selected_bodies) {
        const body* b = selected_body(index);
        if (!b) continue;
        now += faces_now(*b);
        all += faces_in_all(*b);
        quality_sum += b->quality;
        ++count;
    }
    show_face_count(now, all);
    // No average over no body (a scene without mesh nodes): the quality controls stay.
    if (count == 0) return;
    const float q = quality_sum / static_cast<float>(count);
    show_quality_text(q);
    show_quality_slider(q);
}

void apply_quality(float percent) {
    if (!scene_loaded()) return;
    int now = 0, all = 0;
    for (int index : selected_bodies) {
        body* b = selected_body(index);
        if (!b) continue;
        // Room for the full list, which any level fits in.
        if (b->current_triangles.size() < b->triangles.size()) b->current_triangles.resize(b->triangles.size());
        int written = 0;
        // Nothing happens for a body without a live progressive mesh: it keeps its list.
        if (get_triangle_list(b->mesh_id, percent, b->current_triangles.data(), &written)) {
            b->current_triangle_count = written;
            if (written > 0) b->RecalculateNormals();
        }
        b->quality = percent;
        now += faces_now(*b);
        all += faces_in_all(*b);
    }
    show_face_count(now, all);
    show_quality_text(percent);
    show_quality_slider(percent);
}

void update_selection(HWND window, bool select_all) {
    quorin::engine* e = quorin::engine::instance();
    if (!e->m_scene) return;
    selected_bodies.clear();
    HWND list = GetDlgItem(window, IDC_HIERARCHY);
    const LRESULT chosen = SendMessageA(list, LB_GETSELCOUNT, 0, 0);
    if (select_all || chosen <= 0) {
        SendMessageA(list, LB_SETSEL, FALSE, -1);
        for (std::size_t i = 0; i < e->m_scene->bodies.size(); ++i)
            selected_bodies.push_back(static_cast<int>(i));
    } else {
        std::vector<int> items(static_cast<std::size_t>(chosen));
        LRESULT got = SendMessageA(list, LB_GETSELITEMS, items.size(), reinterpret_cast<LPARAM>(items.data()));
        for (LRESULT i = 0; i < got; ++i)
            if (selected_body(items[static_cast<std::size_t>(i)])) selected_bodies.push_back(items[static_cast<std::size_t>(i)]);
    }
    e->m_scene->focus_selected(e->m_animation);
    if (!e->m_cameras.empty()) {
        quorin::camera_record* camera = e->m_cameras[0];
        camera->update_view();
        camera->view.multiply(&camera->mvp, &camera->projection);
    }
    update_face_count_label();
    render_frame();
}

void on_options_changed(HWND window) {
    if (!scene_loaded()) return;
    ShowWindow(GetDlgItem(window, IDC_PROGRESS), SW_SHOW);
    ShowWindow(GetDlgItem(window, IDC_STATUS), SW_SHOW);
    update_selection(window, true);
    reoptimize_all();
    ShowWindow(GetDlgItem(window, IDC_PROGRESS), SW_HIDE);
    ShowWindow(GetDlgItem(window, IDC_STATUS), SW_HIDE);
}

void reoptimize_all() {
    if (!scene_loaded()) return;
    optimize_every_body(main_dialog);
    apply_quality(100.0f);
    render_frame();
}
