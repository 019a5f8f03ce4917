// Track bars: a horizontal slider over an integer range. Dragging sends WM_HSCROLL with
// SB_THUMBTRACK to the dialog at every move and SB_THUMBPOSITION then SB_ENDSCROLL on release;
// the arrow keys send SB_LINELEFT or SB_LINERIGHT then SB_ENDSCROLL.
#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Slider.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "controls.h"

namespace win32 {

namespace {

class trackbar_widget : public Fl_Slider {
  public:
    explicit trackbar_widget(HWND hwnd) : Fl_Slider(0, 0, 0, 0), hwnd_(hwnd) {
        type(FL_HOR_NICE_SLIDER);
        box(FL_FLAT_BOX);
        step(1);
        slider_size(0.06);
        set_range(0, 100);
        callback([](Fl_Widget*, void*) {}); // the messages below replace FLTK's callback
    }
    int minimum_pos() const { return low_; }
    int maximum_pos() const { return high_; }
    int pos() const { return static_cast<int>(value()); }
    void set_range(int low, int high) {
        low_ = low;
        high_ = high;
        bounds(low, std::max(low, high));
        set_pos(pos());
    }
    void set_pos(int p) {
        value(std::clamp(p, low_, std::max(low_, high_)));
        redraw();
    }

    int handle(int event) override {
        int before = pos();
        int used = Fl_Slider::handle(event);
        set_pos(static_cast<int>(value() + 0.5)); // whole positions only
        HWND self = hwnd_;
        switch (event) {
        case FL_PUSH:
        case FL_DRAG:
            if (used) scroll(SB_THUMBTRACK);
            break;
        case FL_RELEASE:
            if (!used) break;
            scroll(SB_THUMBPOSITION);
            if (live(self)) scroll(SB_ENDSCROLL);
            break;
        case FL_KEYBOARD:
            if (used && pos() != before) {
                scroll(pos() > before ? SB_LINERIGHT : SB_LINELEFT);
                if (live(self)) scroll(SB_ENDSCROLL);
            }
            break;
        default:
            break;
        }
        return used;
    }

    void draw() override {
        Fl_Slider::draw();
        if (!(hwnd_->style & TBS_AUTOTICKS) || high_ <= low_) return;
        fl_color(FL_BLACK);
        int left = x() + 6, right = x() + w() - 7, bottom = y() + h() - 1;
        for (int p = low_; p <= high_; ++p) {
            int tx = left + (right - left) * (p - low_) / (high_ - low_);
            fl_line(tx, bottom - 3, tx, bottom);
        }
    }

  private:
    void scroll(WORD code) {
        HWND c = live(hwnd_);
        if (!c || !c->parent) return;
        SendMessageA(c->parent, WM_HSCROLL, MAKEWPARAM(code, static_cast<unsigned>(pos())),
                     reinterpret_cast<LPARAM>(c));
    }
    HWND hwnd_;
    int low_ = 0;
    int high_ = 100;
};

LRESULT trackbar_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND c = live(window);
    if (!c) return 0;
    trackbar_widget* t = static_cast<trackbar_widget*>(c->widget);
    switch (message) {
    case TBM_GETPOS:
        return t->pos();
    case TBM_GETRANGEMIN:
        return t->minimum_pos();
    case TBM_GETRANGEMAX:
        return t->maximum_pos();
    case TBM_SETPOS:
        t->set_pos(static_cast<int>(lparam));
        return 0;
    case TBM_SETRANGE: // two unsigned 16-bit words: 0 to 65,535
        t->set_range(LOWORD(static_cast<std::uintptr_t>(lparam)), HIWORD(static_cast<std::uintptr_t>(lparam)));
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

} // namespace

void make_trackbar(HWND control) {
    HWND c = live(control);
    c->kind = window_kind::trackbar;
    c->widget = new trackbar_widget(c);
    c->proc = trackbar_proc;
}

} // namespace win32
