// Window handles: the registry of live windows, window procedures, data and text.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "window_record.h"

namespace win32 {

namespace {

// Keeps track of which window handles are alive and serves the calls that read or change a
// window's record. A set answers whether a handle is alive, while a parallel list keeps creation
// order; registering and unregistering must update both. The calls pass their handle through
// live() before touching the record. Text calls travel as messages through SendMessageA to the
// window's current procedure, and DefWindowProcA holds the stored-text behaviour at the end of
// that path.
std::unordered_set<HWND>& registry() {
    static std::unordered_set<HWND> windows;
    return windows;
}

// Windows in creation order, for lookups that must be deterministic.
std::vector<HWND>& creation_order() {
    static std::vector<HWND> windows;
    return windows;
}

} // namespace

// Looks the pointer up by value without dereferencing it, so a handle whose record is already gone
// can be tested too. Null gives null.
HWND__* live(HWND window) {
    return window && registry().count(window) ? window : nullptr;
}

void register_window(HWND window) {
    registry().insert(window);
    creation_order().push_back(window);
}

// Both containers must drop the handle: one left in the set would still pass live(), and one left
// in the list would still come out of all_windows().
void unregister_window(HWND window) {
    registry().erase(window);
    std::vector<HWND>& order = creation_order();
    order.erase(std::remove(order.begin(), order.end(), window), order.end());
}

// Returns a copy, so a caller may create or destroy windows while walking it. Entries can
// therefore die during the walk and need live() again.
std::vector<HWND> all_windows() {
    return creation_order();
}

// Opens the connection itself and hands it to FLTK, because FLTK's own opening ends the program
// when there is no display; here the caller gets false instead.
bool open_display() {
    if (fl_display) return true;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    fl_open_display(display);
    return true;
}

HWND top_level(HWND window) {
    HWND w = live(window);
    while (w && w->parent)
        w = w->parent;
    return w;
}

// Null for a dead handle, for a top-level record without a widget, and for a widget that is not an
// FLTK window.
Fl_Window* top_level_widget(HWND window) {
    HWND top = top_level(window);
    return top && top->widget ? top->widget->as_window() : nullptr;
}

// The low word carries the id and the high word the code: id 5 with code 2 gives 0x00020005. The
// parent's procedure runs before this returns and may destroy the control, so callers must check
// the handle again afterwards.
void notify_parent(HWND control, WORD code) {
    HWND c = live(control);
    if (!c || !c->parent) return;
    SendMessageA(c->parent, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(c->id), code),
                 reinterpret_cast<LPARAM>(c));
}

void show_text(HWND window) {
    HWND w = live(window);
    if (!w || !w->widget) return;
    // These kinds draw their text as the FLTK label. For the others the text stays in the record
    // and the widget is left alone.
    switch (w->kind) {
    case window_kind::dialog:
    case window_kind::group_box:
    case window_kind::push_button:
    case window_kind::owner_draw_button:
    case window_kind::check_box:
    case window_kind::static_text:
        // copy_label gives the widget its own copy, so a later change of the record's string
        // cannot leave the label pointing at freed memory.
        w->widget->copy_label(w->text.c_str());
        w->widget->redraw();
        break;
    default:
        break;
    }
}

} // namespace win32

using win32::live;

// Searches direct children in template order; when several share an id, the first one wins.
HWND GetDlgItem(HWND dialog, int id) {
    HWND d = live(dialog);
    if (!d) return nullptr;
    for (HWND child : d->children)
        if (child->id == id) return child;
    return nullptr;
}

int GetDlgCtrlID(HWND window) {
    HWND w = live(window);
    return w ? w->id : 0;
}

BOOL IsWindow(HWND window) {
    return live(window) ? TRUE : FALSE;
}

// Calls the procedure directly, so the handler has finished when this returns. A 0 can mean a dead
// window, a missing procedure or simply the handler's answer.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND w = live(window);
    if (!w || !w->proc) return 0;
    return w->proc(w, message, wparam, lparam);
}

// Lets a subclass pass a message on to the procedure it replaced. It calls the given one, not the
// window's current one, which would lead straight back into the subclass.
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (!proc || !live(window)) return 0;
    return proc(window, message, wparam, lparam);
}

// Returns the old value, which a subclass must keep for CallWindowProcA. An index not handled
// here, such as GWL_STYLE, changes nothing and yields 0, the same as a dead window.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    HWND w = live(window);
    if (!w) return 0;
    LONG_PTR previous = 0;
    switch (index) {
    case GWLP_WNDPROC:
        previous = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_ID:
        previous = w->id;
        w->id = static_cast<int>(value);
        break;
    case GWLP_USERDATA:
        previous = w->user_data;
        w->user_data = value;
        break;
    default:
        break;
    }
    return previous;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
    HWND w = live(window);
    if (!w) return 0;
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_ID:
        return w->id;
    case GWLP_USERDATA:
        return w->user_data;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->ex_style);
    default:
        return 0;
    }
}

int GetClassNameA(HWND window, LPSTR buffer, int max_count) {
    HWND w = live(window);
    if (!w || !buffer || max_count <= 0) return 0;
    // One place is kept for the zero: with max_count 4, "Button" becomes "But" and 3 is returned.
    std::size_t n = std::min<std::size_t>(w->class_name.size(), static_cast<std::size_t>(max_count - 1));
    std::memcpy(buffer, w->class_name.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    if (!live(window)) return FALSE;
    // Goes through the window's procedure, so a subclass sees the change and can refuse it by
    // returning 0.
    return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextA(HWND window, LPSTR buffer, int max_count) {
    if (!live(window) || !buffer || max_count <= 0) return 0;
    return static_cast<int>(
        SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(max_count), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND window) {
    if (!live(window)) return 0;
    return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND w = live(window);
    if (!w) return 0;
    switch (message) {
    case WM_SETTEXT:
        // A null pointer clears the text.
        w->text = lparam ? reinterpret_cast<const char*>(lparam) : "";
        win32::show_text(w);
        return TRUE;
    case WM_GETTEXT: {
        // The zero test must come first: wparam is unsigned, so wparam - 1 would otherwise wrap to
        // a huge limit.
        if (wparam == 0 || !lparam) return 0;
        std::size_t n = std::min<std::size_t>(w->text.size(), wparam - 1);
        std::memcpy(reinterpret_cast<char*>(lparam), w->text.data(), n);
        reinterpret_cast<char*>(lparam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    // The terminating zero is not counted, so a buffer for WM_GETTEXT needs one character more.
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_SETICON: {
        // wparam indexes the two-element icon array, so larger values are turned away before use.
        // Controls have no icons of their own.
        if (w->parent || wparam > ICON_BIG) return 0;
        HICON previous = w->icons[wparam];
        w->icons[wparam] = reinterpret_cast<HICON>(lparam);
        win32::apply_icons(w);
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON:
        return wparam <= ICON_BIG ? reinterpret_cast<LRESULT>(w->icons[wparam]) : 0;
    case WM_CLOSE:
        // The window may be gone after this call, so the record is not touched again.
        DestroyWindow(w);
        return 0;
    case WM_MOUSEWHEEL:
        // A child that does not use the wheel hands it to its parent.
        return w->parent ? SendMessageA(w->parent, message, wparam, lparam) : 0;
    default:
        return 0;
    }
}
