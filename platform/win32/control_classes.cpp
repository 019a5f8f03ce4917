// The window classes a dialog template may name, and the common controls' registration.
#include <FL/Fl_Browser_.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Menu_.H>
#include <FL/Fl_Widget.H>

#include <strings.h>

#include "controls.h"

namespace {

bool common_controls_registered = false;

} // namespace

void InitCommonControls() {
    common_controls_registered = true;
}

namespace win32 {

bool make_control(HWND control, const char* class_name) {
    if (!class_name) return false;
    struct entry {
        const char* name;
        bool common;
        void (*make)(HWND);
    };
    static const entry classes[] = {
        {"Button", false, make_button},
        {"Static", false, make_static},
        {"Edit", false, make_edit},
        {"ListBox", false, make_list_box},
        {"ComboBox", false, make_combo_box},
        {"msctls_trackbar32", true, make_trackbar},
        {"msctls_progress32", true, make_progress},
    };
    for (const entry& e : classes) {
        if (strcasecmp(e.name, class_name) != 0) continue;
        if (e.common && !common_controls_registered) return false;
        e.make(control);
        apply_font(control);
        return true;
    }
    return false;
}

void apply_font(HWND control) {
    HWND c = live(control);
    if (!c || !c->widget || !c->parent) return;
    const dialog_font& f = c->parent->font;
    c->widget->labelfont(f.face);
    c->widget->labelsize(f.size);
    if (Fl_Input_* input = dynamic_cast<Fl_Input_*>(c->widget)) {
        input->textfont(f.face);
        input->textsize(f.size);
    }
    if (Fl_Browser_* browser = dynamic_cast<Fl_Browser_*>(c->widget)) {
        browser->textfont(f.face);
        browser->textsize(f.size);
    }
    if (Fl_Menu_* menu = dynamic_cast<Fl_Menu_*>(c->widget)) {
        menu->textfont(f.face);
        menu->textsize(f.size);
    }
}

} // namespace win32
