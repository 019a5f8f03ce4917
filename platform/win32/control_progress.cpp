// Progress bars: an integer position within a range, shown as a filled bar.
#include <FL/Fl_Progress.H>

#include <algorithm>

#include "controls.h"

namespace win32 {

namespace {

class progress_widget : public Fl_Progress {
  public:
    progress_widget() : Fl_Progress(0, 0, 0, 0) {
        box(FL_DOWN_BOX);
        color(FL_WHITE);
        selection_color(fl_rgb_color(6, 176, 37));
        show_range();
    }
    int low = 0;
    int high = 100;
    int pos = 0;
    void show_range() {
        minimum(static_cast<float>(low));
        maximum(static_cast<float>(std::max(high, low + 1)));
        value(static_cast<float>(pos));
    }
};

LRESULT progress_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND c = live(window);
    if (!c) return 0;
    progress_widget* p = static_cast<progress_widget*>(c->widget);
    switch (message) {
    case PBM_SETRANGE: {
        LRESULT previous = MAKELPARAM(static_cast<unsigned>(p->low), static_cast<unsigned>(p->high));
        p->low = LOWORD(static_cast<std::uintptr_t>(lparam));
        p->high = HIWORD(static_cast<std::uintptr_t>(lparam));
        p->pos = std::clamp(p->pos, p->low, std::max(p->low, p->high));
        p->show_range();
        return previous;
    }
    case PBM_SETPOS: {
        LRESULT previous = p->pos;
        p->pos = std::clamp(static_cast<int>(wparam), p->low, std::max(p->low, p->high));
        p->show_range();
        return previous;
    }
    case PBM_GETPOS:
        return p->pos;
    case PBM_GETRANGE:
        return wparam ? p->low : p->high;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

} // namespace

void make_progress(HWND control) {
    HWND c = live(control);
    c->kind = window_kind::progress;
    c->widget = new progress_widget();
    c->proc = progress_proc;
}

} // namespace win32
