// List boxes: lines of text with single or extended (multiple) selection. A selection the user
// changes sends LBN_SELCHANGE when the box has LBS_NOTIFY; changes made by messages do not.
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Multi_Browser.H>

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "controls.h"

namespace win32 {

namespace {

bool multiple(HWND c) {
    return (c->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

Fl_Browser* browser_of(HWND c) {
    return static_cast<Fl_Browser*>(c->widget);
}

void selection_changed(Fl_Widget*, void* data) {
    HWND c = live(static_cast<HWND>(data));
    if (c && (c->style & LBS_NOTIFY)) notify_parent(c, LBN_SELCHANGE);
}

// FLTK's browsers keep the height of a line to themselves.
template <class Browser> class list_widget : public Browser {
  public:
    list_widget() : Browser(0, 0, 0, 0) {}
    int line_height() const { return this->size() > 0 ? this->item_height(this->find_line(1)) : this->incr_height(); }
};

int line_height(HWND c) {
    if (multiple(c)) return static_cast<list_widget<Fl_Multi_Browser>*>(c->widget)->line_height();
    return static_cast<list_widget<Fl_Hold_Browser>*>(c->widget)->line_height();
}

bool valid(Fl_Browser* b, WPARAM index) {
    return static_cast<int>(index) >= 0 && static_cast<int>(index) < b->size();
}

LRESULT copy_line(Fl_Browser* b, WPARAM index, LPARAM buffer) {
    if (!valid(b, index)) return LB_ERR;
    const char* text = b->text(static_cast<int>(index) + 1);
    std::size_t n = text ? std::strlen(text) : 0;
    if (buffer) {
        std::memcpy(reinterpret_cast<char*>(buffer), text ? text : "", n);
        reinterpret_cast<char*>(buffer)[n] = '\0';
    }
    return static_cast<LRESULT>(n);
}

LRESULT list_box_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND c = live(window);
    if (!c) return 0;
    Fl_Browser* b = browser_of(c);
    const int count = b->size();
    switch (message) {
    case LB_ADDSTRING: {
        const char* text = lparam ? reinterpret_cast<const char*>(lparam) : "";
        int line = count + 1;
        if (c->style & LBS_SORT)
            for (line = 1; line <= count && strcasecmp(b->text(line), text) <= 0; ++line) {
            }
        b->insert(line, text);
        return line - 1;
    }
    case LB_RESETCONTENT:
        b->clear();
        return 0;
    case LB_GETCOUNT:
        return count;
    case LB_SETSEL: {
        if (!multiple(c)) return LB_ERR;
        int index = static_cast<int>(lparam);
        if (index == -1) {
            for (int line = 1; line <= count; ++line)
                b->select(line, wparam ? 1 : 0);
            return 0;
        }
        if (index < 0 || index >= count) return LB_ERR;
        b->select(index + 1, wparam ? 1 : 0);
        return 0;
    }
    case LB_GETSEL:
        return valid(b, wparam) ? (b->selected(static_cast<int>(wparam) + 1) ? 1 : 0) : LB_ERR;
    case LB_SETCURSEL: {
        if (multiple(c)) return LB_ERR;
        b->deselect();
        if (!valid(b, wparam)) return LB_ERR;
        b->select(static_cast<int>(wparam) + 1);
        return static_cast<LRESULT>(wparam);
    }
    case LB_GETCURSEL:
        for (int line = 1; line <= count; ++line)
            if (b->selected(line)) return line - 1;
        return LB_ERR;
    case LB_GETSELCOUNT: {
        if (!multiple(c)) return LB_ERR;
        int n = 0;
        for (int line = 1; line <= count; ++line)
            n += b->selected(line) ? 1 : 0;
        return n;
    }
    case LB_GETSELITEMS: {
        if (!multiple(c) || !lparam) return LB_ERR;
        int* out = reinterpret_cast<int*>(lparam);
        int n = 0;
        for (int line = 1; line <= count && n < static_cast<int>(wparam); ++line)
            if (b->selected(line)) out[n++] = line - 1;
        return n;
    }
    case LB_GETITEMHEIGHT:
        return line_height(c);
    case LB_GETTEXT:
        return copy_line(b, wparam, lparam);
    case LB_GETTEXTLEN:
        return copy_line(b, wparam, 0);
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

} // namespace

void make_list_box(HWND control) {
    HWND c = live(control);
    c->kind = window_kind::list_box;
    Fl_Browser* widget = multiple(c) ? static_cast<Fl_Browser*>(new list_widget<Fl_Multi_Browser>)
                                     : static_cast<Fl_Browser*>(new list_widget<Fl_Hold_Browser>);
    widget->box((c->ex_style & WS_EX_CLIENTEDGE) ? FL_DOWN_BOX : FL_BORDER_BOX);
    widget->color(FL_WHITE);
    // Lines are shown as they are: no format or column characters.
    widget->format_char(0);
    widget->column_char(0);
    unsigned char bars = 0;
    if (c->style & WS_VSCROLL) bars |= Fl_Browser_::VERTICAL;
    if (c->style & WS_HSCROLL) bars |= Fl_Browser_::HORIZONTAL;
    widget->has_scrollbar(bars);
    widget->when(FL_WHEN_CHANGED);
    widget->callback(selection_changed, c);
    c->widget = widget;
    c->proc = list_box_proc;
}

} // namespace win32
