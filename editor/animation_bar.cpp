// The animation bar: the choice of a stack and the playback step. The frame slider runs from 0
// to the stack's frame count F; the time shown is animation::current.
#include "commands.h"
#include "editor_globals.h"
#include "engine.h"
#include "renderer.h"
#include "resource_ids.h"

namespace {

// F = (stop - start) / frame period + 0.5 in seconds, truncated. The slider's range pair holds
// 16 bits, so F is held within 0 to 65,535: a stop before the start, or a frame period of
// zero, gives 0 (no frame count below 0 reaches the playback step's modulo).
int frame_count(const quorin::animation& a) {
    const double frames =
        (a.stop.GetSecondDouble() - a.start.GetSecondDouble()) / a.frame_period.GetSecondDouble() + 0.5;
    if (!(frames >= 0.0)) return 0;
    if (frames >= 65535.0) return 65535;
    return static_cast<int>(frames);
}

void set_frame_range(HWND dialog, int frames) {
    HWND slider = GetDlgItem(dialog, IDC_ANIM_SLIDER);
    SendMessageA(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, static_cast<unsigned>(frames)));
    SendMessageA(slider, TBM_SETPOS, TRUE, 0);
}

} // namespace

void on_anim_stack_changed(HWND window, bool first) {
    quorin::engine* e = quorin::engine::instance();
    if (!e->m_scene) return;
    HWND box = GetDlgItem(window, IDC_ANIM_STACK);
    LRESULT index = 0;
    if (first)
        SendMessageA(box, CB_SETCURSEL, 0, 0);
    else
        index = SendMessageA(box, CB_GETCURSEL, 0, 0);
    SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (index == CB_ERR || !e->m_animation) return;
    e->m_animation->set_current_anim_stack(static_cast<int>(index));
    set_frame_range(window, frame_count(*e->m_animation));
    update_selection(window, true);
}

void on_play_timer(HWND window) {
    quorin::engine* e = quorin::engine::instance();
    if (!e->m_scene) {
        KillTimer(window, TIMER_PLAYBACK);
        is_playing = false;
        InvalidateRect(GetDlgItem(window, IDC_PLAY), nullptr, TRUE);
        return;
    }
    quorin::animation* a = e->m_animation;
    if (!a || a->stack_names.GetCount() <= 0) return;
    HWND slider = GetDlgItem(window, IDC_ANIM_SLIDER);
    const int frames = frame_count(*a);
    const int position = (static_cast<int>(SendMessageA(slider, TBM_GETPOS, 0, 0)) + 1) % (frames + 1);
    a->current = a->start + a->frame_period * position;
    if (a->current > a->stop) a->current = a->stop;
    if (a->current < a->start) a->current = a->start;
    SendMessageA(slider, TBM_SETPOS, TRUE, position);
    render_frame();
}
