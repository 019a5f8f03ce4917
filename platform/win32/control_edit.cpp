// Edit controls: one line of text. Typing and writing the text from code both send EN_CHANGE
// to the dialog, the latter before SetWindowTextA returns.
#include <FL/Fl_Input.H>

#include "controls.h"

namespace win32 {

namespace {

void typed(Fl_Widget* widget, void* data) {
    HWND c = live(static_cast<HWND>(data));
    if (!c) return;
    c->text = static_cast<Fl_Input*>(widget)->value();
    notify_parent(c, EN_CHANGE);
}

LRESULT edit_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND c = live(window);
    if (!c) return 0;
    if (message == WM_SETTEXT) {
        c->text = lparam ? reinterpret_cast<const char*>(lparam) : "";
        static_cast<Fl_Input*>(c->widget)->value(c->text.c_str());
        notify_parent(c, EN_CHANGE);
        return TRUE;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

} // namespace

void make_edit(HWND control) {
    HWND c = live(control);
    c->kind = window_kind::edit;
    Fl_Input* widget = new Fl_Input(0, 0, 0, 0);
    widget->box((c->ex_style & WS_EX_CLIENTEDGE) ? FL_DOWN_BOX : FL_BORDER_BOX);
    widget->when(FL_WHEN_CHANGED);
    widget->callback(typed, c);
    widget->value(c->text.c_str());
    c->widget = widget;
    c->proc = edit_proc;
}

} // namespace win32
