// Drop-down list combo boxes. Picking an entry sends CBN_SELCHANGE (when it changed) and then
// CBN_SELENDOK (always). The window keeps its closed height; the height a template or
// SetWindowPos gives is the extent of the dropped list.
#include <FL/Fl_Choice.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/fl_draw.H>

#include <cstring>
#include <string>
#include <vector>

#include "controls.h"

namespace win32 {

namespace {

class combo_widget : public Fl_Choice {
  public:
    explicit combo_widget(HWND hwnd) : Fl_Choice(0, 0, 0, 0), hwnd(hwnd) {}
    HWND hwnd;
    std::vector<std::string> entries; // as given
    std::vector<std::string> labels;  // '&' doubled, since menus draw '&' as an underline mark
    std::vector<Fl_Menu_Item> items;
    int last = -1;

    void rebuild(int selected) {
        labels.clear();
        for (const std::string& e : entries) {
            std::string l;
            for (char ch : e)
                l += ch == '&' ? "&&" : std::string(1, ch);
            labels.push_back(l);
        }
        items.assign(labels.size() + 1, Fl_Menu_Item{});
        for (std::size_t i = 0; i < labels.size(); ++i)
            items[i].text = labels[i].c_str();
        menu(items.data());
        select(selected);
    }
    void select(int index) {
        if (index < 0 || index >= static_cast<int>(entries.size())) {
            value(static_cast<const Fl_Menu_Item*>(nullptr));
            last = -1;
        } else {
            value(index);
            last = index;
        }
        redraw();
    }
    int selected() const { return last; }
    // An empty box takes the focus too (FLTK's choice ignores every event while empty).
    int handle(int event) override {
        if (event == FL_FOCUS || event == FL_UNFOCUS) {
            redraw();
            return 1;
        }
        return Fl_Choice::handle(event);
    }
};

void picked(Fl_Widget* widget, void*) {
    combo_widget* w = static_cast<combo_widget*>(widget);
    HWND c = live(w->hwnd);
    if (!c) return;
    int now = w->value();
    bool changed = now != w->last;
    w->last = now;
    if (changed) notify_parent(c, CBN_SELCHANGE);
    if (live(c)) notify_parent(c, CBN_SELENDOK);
}

LRESULT copy_entry(combo_widget* w, WPARAM index, LPARAM buffer) {
    if (static_cast<int>(index) < 0 || static_cast<int>(index) >= static_cast<int>(w->entries.size()))
        return CB_ERR;
    const std::string& e = w->entries[index];
    if (buffer) {
        std::memcpy(reinterpret_cast<char*>(buffer), e.c_str(), e.size() + 1);
    }
    return static_cast<LRESULT>(e.size());
}

LRESULT combo_box_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND c = live(window);
    if (!c) return 0;
    combo_widget* w = static_cast<combo_widget*>(c->widget);
    switch (message) {
    case CB_ADDSTRING:
        w->entries.push_back(lparam ? reinterpret_cast<const char*>(lparam) : "");
        w->rebuild(w->selected());
        return static_cast<LRESULT>(w->entries.size() - 1);
    case CB_RESETCONTENT:
        w->entries.clear();
        w->rebuild(-1);
        return 0;
    case CB_GETCOUNT:
        return static_cast<LRESULT>(w->entries.size());
    case CB_SETCURSEL: {
        int index = static_cast<int>(wparam);
        w->select(index);
        return w->selected() == index ? index : CB_ERR;
    }
    case CB_GETCURSEL:
        return w->selected() >= 0 ? w->selected() : CB_ERR;
    case CB_GETLBTEXT:
        return copy_entry(w, wparam, lparam);
    case CB_GETLBTEXTLEN:
        return copy_entry(w, wparam, 0);
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

} // namespace

void make_combo_box(HWND control) {
    HWND c = live(control);
    c->kind = window_kind::combo_box;
    combo_widget* widget = new combo_widget(c);
    widget->when(FL_WHEN_CHANGED | FL_WHEN_NOT_CHANGED);
    widget->callback(picked);
    widget->rebuild(-1);
    // The closed height follows the font, as a dialog manager sizes it.
    fl_font(c->parent->font.face, c->parent->font.size);
    c->drop_height = c->rect.bottom - c->rect.top;
    c->rect.bottom = c->rect.top + fl_height() + 8;
    c->widget = widget;
    c->proc = combo_box_proc;
}

} // namespace win32
