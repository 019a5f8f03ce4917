// Statics: text labels and black rectangles. They take no input.
#include <FL/Fl_Box.H>
#include <FL/fl_draw.H>

#include "controls.h"

namespace win32 {

namespace {

// Text is drawn edge to edge, without the margin FLTK leaves around labels.
class static_widget : public Fl_Box {
  public:
    static_widget() : Fl_Box(0, 0, 0, 0) {}
    int handle(int) override { return 0; }
    void draw() override {
        draw_box();
        if (!label() || !*label()) return;
        fl_font(labelfont(), labelsize());
        fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
        fl_draw(label(), x(), y(), w(), h(), align(), nullptr, 0);
    }
};

LRESULT static_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcA(window, message, wparam, lparam);
}

} // namespace

void make_static(HWND control) {
    HWND c = live(control);
    static_widget* widget = new static_widget();
    if ((c->style & SS_TYPEMASK) == SS_BLACKRECT) {
        c->kind = window_kind::black_rect;
        widget->box(FL_FLAT_BOX);
        widget->color(FL_BLACK);
    } else {
        c->kind = window_kind::static_text;
        widget->box(FL_NO_BOX);
        Fl_Align horizontal = FL_ALIGN_LEFT;
        if ((c->style & SS_TYPEMASK) == SS_CENTER) horizontal = FL_ALIGN_CENTER;
        if ((c->style & SS_TYPEMASK) == SS_RIGHT) horizontal = FL_ALIGN_RIGHT;
        widget->align(horizontal | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP | FL_ALIGN_CLIP);
        widget->copy_label(c->text.c_str());
    }
    c->widget = widget;
    c->proc = static_proc;
}

} // namespace win32
