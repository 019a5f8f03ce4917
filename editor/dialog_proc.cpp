// The dialog procedure: every message the editor handles, the display-mode buttons, the
// sliders, the timers, playback and closing. Mouse handling is in viewport_mouse.cpp.
#include "dialog_proc.h"

#include <FreeImage.h>

#include <cstdlib>

#include "commands.h"
#include "editor_globals.h"
#include "engine.h"
#include "layout.h"
#include "owner_buttons.h"
#include "renderer.h"
#include "resource_ids.h"
#include "start_up.h"
#include "viewport_mouse.h"

namespace {

quorin::camera_record* camera() {
    quorin::engine* e = quorin::engine::instance();
    return e->m_cameras.empty() ? nullptr : e->m_cameras[0];
}

// Guards every use of m_animation in toggle_playback and on_slider, which dereference it without a
// test of their own.
bool has_stacks() {
    quorin::engine* e = quorin::engine::instance();
    return e->m_scene && e->m_animation && e->m_animation->stack_names.GetCount() > 0;
}

// WM_MOUSEWHEEL goes to the window with the focus, so a list or slider that kept it after a click
// would take the wheel from the view.
void focus_viewport() {
    SetFocus(GetDlgItem(main_dialog, IDC_VIEWPORT));
}

// One button id sets all three flags, so the modes exclude each other: IDC_FLAT_LINE gives flat
// and overlay, IDC_SMOOTH_MODE clears all three. draw_body reads the flags at the next draw.
void set_display_mode(int id) {
    quorin::camera_record* c = camera();
    if (!scene_loaded() || !c) return;
    c->wireframe = id == IDC_WIRE_FRAME;
    c->flat = id == IDC_FLAT_MODE || id == IDC_FLAT_LINE;
    c->overlay = id == IDC_FLAT_LINE;
    render_frame();
}

// The playback timer's period: one frame of the scene's time mode, in whole milliseconds.
UINT frame_milliseconds() {
    float seconds =
        static_cast<float>(quorin::engine::instance()->m_animation->frame_period.GetSecondDouble());
    // The fraction is cut off: at 24 frames a second, 41.67 ms becomes 41.
    double ms = static_cast<double>(seconds) * 1000.0;
    // Written as a negated test so that NaN gives 0 as well; converting NaN, a negative or a too
    // large double to UINT is undefined.
    if (!(ms >= 0.0)) return 0;
    return ms >= 4294967295.0 ? 4294967295u : static_cast<UINT>(ms);
}

void toggle_playback(HWND dialog) {
    if (!has_stacks()) return;
    is_playing = !is_playing;
    if (is_playing)
        SetTimer(dialog, TIMER_PLAYBACK, frame_milliseconds(), nullptr);
    else
        KillTimer(dialog, TIMER_PLAYBACK);
    // The play button is owner-drawn, so its picture changes only when it is painted again.
    InvalidateRect(GetDlgItem(dialog, IDC_PLAY), nullptr, TRUE);
}

void on_command(HWND dialog, int id, int code) {
    switch (id) {
    case IDC_OPEN_MESH:
        on_open_mesh(dialog);
        break;
    case IDC_SAVE_MESH:
        on_save_mesh(dialog);
        break;
    case IDC_WIRE_FRAME:
    case IDC_FLAT_MODE:
    case IDC_FLAT_LINE:
    case IDC_SMOOTH_MODE:
        set_display_mode(id);
        break;
    case IDC_HIERARCHY:
        // The list box also reports focus changes under this id; only a new selection may refill
        // selected_bodies.
        if (code != LBN_SELCHANGE) break;
        update_selection(dialog, false);
        focus_viewport();
        break;
    case IDC_PROTECT_BOUNDARY:
    case IDC_MORE_DETAILS:
    case IDC_PROTECT_SYMMETRY:
    case IDC_PROTECT_HARD_EDGE:
    case IDC_BEAUTIFUL_TRIANGLES:
    case IDC_USE_DETAIL_MAP:
        on_options_changed(dialog);
        break;
    case IDC_QUALITY: {
        if (code != EN_CHANGE || !scene_loaded()) break;
        char text[64] = "";
        GetWindowTextA(GetDlgItem(dialog, IDC_QUALITY), text, sizeof text);
        // atof gives 0 for text without a number, so an emptied box passes quality 0 to
        // apply_quality.
        apply_quality(static_cast<float>(std::atof(text)));
        render_frame();
        break;
    }
    case IDC_ANIM_STACK:
        // Sent when the user accepts a choice. The CB_SETCURSEL in on_anim_stack_changed raises no
        // notification, so this case does not trigger itself.
        if (code != CBN_SELENDOK) break;
        on_anim_stack_changed(dialog, false);
        focus_viewport();
        break;
    case IDC_PLAY:
        toggle_playback(dialog);
        break;
    case IDC_DETAIL_BOOST:
        if (code == EN_CHANGE &&
            SendMessageA(GetDlgItem(dialog, IDC_USE_DETAIL_MAP), BM_GETCHECK, 0, 0) == BST_CHECKED)
            on_options_changed(dialog);
        break;
    default: // IDOK and IDCANCEL from Enter and Escape among them
        break;
    }
}

void on_slider(HWND dialog, WORD code, HWND slider) {
    // A drag sends SB_THUMBTRACK at each move; arrow keys and clicks on the track take effect
    // through the SB_ENDSCROLL that closes them.
    if (code != SB_THUMBTRACK && code != SB_ENDSCROLL) return;
    if (slider == GetDlgItem(dialog, IDC_QUALITY_SLIDER)) {
        if (scene_loaded()) {
            LRESULT position = SendMessageA(GetDlgItem(main_dialog, IDC_QUALITY_SLIDER), TBM_GETPOS, 0, 0);
            apply_quality(static_cast<float>(position));
            render_frame();
        }
    } else if (slider == GetDlgItem(dialog, IDC_ANIM_SLIDER)) {
        if (has_stacks()) {
            quorin::animation* a = quorin::engine::instance()->m_animation;
            int position = static_cast<int>(SendMessageA(slider, TBM_GETPOS, 0, 0));
            a->current = a->start + a->frame_period * position;
            // The slider's frame count is rounded, so its last position can pass the stop: a stack
            // 2.6 frames long gets 3 positions after the start, and the third lies 0.4 frames too
            // late. The start is tested last and so wins if the stop comes before it.
            if (a->current > a->stop) a->current = a->stop;
            if (a->current < a->start) a->current = a->start;
            render_frame();
        }
    }
    focus_viewport();
}

void on_timer(HWND dialog, UINT_PTR id) {
    if (id == TIMER_PLAYBACK) {
        on_play_timer(dialog);
    } else if (id == TIMER_REDRAW) {
        // SetTimer repeats until killed; without this the view would be redrawn every 100 ms after
        // a single WM_PAINT.
        KillTimer(dialog, TIMER_REDRAW);
        render_frame();
    }
}

void report_release_failure(const char* text) {
    MessageBoxA(nullptr, text, "SHUTDOWN ERROR", MB_OK | MB_ICONINFORMATION);
}

// The rendering context is detached and deleted before the device context it draws to is released.
// A failed step is reported but does not stop the closing, and EndDialog's 0 becomes the result of
// WinMain.
void close_dialog(HWND dialog) {
    FreeImage_DeInitialise();
    if (gl_render_context) {
        if (!wglMakeCurrent(nullptr, nullptr)) report_release_failure("Release Of DC And RC Failed.");
        if (!wglDeleteContext(gl_render_context)) report_release_failure("Release Rendering Context Failed.");
        gl_render_context = nullptr;
    }
    if (gl_device_context) {
        if (!ReleaseDC(GetDlgItem(dialog, IDC_VIEWPORT), gl_device_context))
            report_release_failure("Release Device Context Failed.");
        gl_device_context = nullptr; // released: never released twice
    }
    EndDialog(dialog, 0);
}

bool is_owner_drawn(UINT id) {
    // Relies on the ids from IDC_OPEN_MESH to IDC_SMOOTH_MODE forming one block of owner-drawn
    // buttons; a control numbered in between would be treated as one too.
    return (id >= IDC_OPEN_MESH && id <= IDC_SMOOTH_MODE) || id == IDC_PLAY;
}

} // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    instance_handle = instance;
    // Must come before the dialog is created: DialogBoxParamA returns -1 if a control's window
    // class, such as the slider's, is not registered.
    InitCommonControls();
    return static_cast<int>(
        DialogBoxParamA(instance_handle, MAKEINTRESOURCEA(IDD_TRIMVIEW), nullptr, dialog_proc, 0));
}

// FALSE hands the message on to the dialog manager's default handling, TRUE ends it here.
INT_PTR dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        on_init_dialog(window);
        return TRUE;
    case WM_SIZE:
        layout_dialog(window, LOWORD(static_cast<std::uintptr_t>(lparam)),
                      HIWORD(static_cast<std::uintptr_t>(lparam)));
        return FALSE;
    case WM_PAINT:
        // Setting a running timer again restarts its 100 ms, so a burst of paint messages ends in
        // one render_frame. Returning FALSE matters: the default handling validates the window,
        // and without that WM_PAINT would keep coming.
        SetTimer(window, TIMER_REDRAW, 100, nullptr);
        return FALSE;
    case WM_CLOSE:
        close_dialog(window);
        return TRUE;
    case WM_DRAWITEM: {
        DRAWITEMSTRUCT* item = reinterpret_cast<DRAWITEMSTRUCT*>(lparam);
        if (!item || item->CtlType != ODT_BUTTON || !is_owner_drawn(item->CtlID)) return FALSE;
        return draw_owner_button(window, item);
    }
    case WM_COMMAND:
        on_command(window, LOWORD(wparam), HIWORD(wparam));
        return TRUE;
    case WM_TIMER:
        on_timer(window, wparam);
        return FALSE;
    case WM_HSCROLL:
        on_slider(window, LOWORD(wparam), reinterpret_cast<HWND>(lparam));
        return FALSE;
    case WM_LBUTTONDOWN:
        on_left_button_down(window, wparam, lparam);
        return FALSE;
    case WM_MOUSEMOVE:
        on_mouse_move(window, wparam, lparam);
        return FALSE;
    case WM_MOUSEWHEEL:
        on_mouse_wheel(window, wparam);
        return FALSE;
    default:
        return FALSE;
    }
}
