// MessageBoxA: a modal FLTK window with the caption, an icon for the style, the text and an
// OK button. Enter, Escape, the button and the close box all end it with IDOK.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "window_record.h"

namespace {

struct icon_look {
    const char* glyph;
    Fl_Color color;
};

icon_look look_of(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return {"X", FL_RED};
    case MB_ICONQUESTION:
        return {"?", FL_BLUE};
    case MB_ICONEXCLAMATION:
        return {"!", FL_YELLOW};
    case MB_ICONASTERISK:
        return {"i", FL_BLUE};
    default:
        return {nullptr, FL_BLACK};
    }
}

void close_box(Fl_Widget* widget, void*) {
    Fl_Window* w = widget->as_window() ? widget->as_window() : widget->window();
    if (w) w->hide();
}

} // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (!win32::open_display()) return 0;
    const char* message = text ? text : "";
    fl_font(FL_HELVETICA, 12);
    int text_w = 360, text_h = 0;
    fl_measure(message, text_w, text_h, 0);
    text_w = std::max(text_w, 120);
    text_h = std::max(text_h, 34);
    icon_look look = look_of(type);
    int icon_w = look.glyph ? 50 : 0;
    int width = 20 + icon_w + text_w + 20, height = 20 + text_h + 20 + 25 + 10;

    Fl_Window box(width, height, caption ? caption : "Error");
    if (look.glyph) {
        Fl_Box* icon = new Fl_Box(20, 20, 34, 34, look.glyph);
        icon->box(FL_OVAL_BOX);
        icon->color(look.color);
        icon->labelfont(FL_HELVETICA_BOLD);
        icon->labelsize(24);
        icon->labelcolor(look.color == FL_YELLOW ? FL_BLACK : FL_WHITE);
    }
    // A left-aligned label is drawn 3 pixels in from each side: the box is that much wider.
    Fl_Box* label = new Fl_Box(20 + icon_w - 3, 20, text_w + 6, text_h);
    label->copy_label(message);
    label->labelsize(12);
    label->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    Fl_Return_Button* ok = new Fl_Return_Button((width - 80) / 2, height - 35, 80, 25, "OK");
    ok->callback(close_box);
    box.end();
    box.callback(close_box);
    box.set_modal();
    POINT centre{Fl::w() / 2, Fl::h() / 2};
    if (HWND o = win32::live(owner)) {
        POINT origin = win32::client_origin(o), size = win32::client_size(o);
        centre = {origin.x + size.x / 2, origin.y + size.y / 2};
    }
    box.position(centre.x - width / 2, centre.y - height / 2);
    box.show();
    while (box.shown())
        Fl::wait(1e20);
    return IDOK;
}
