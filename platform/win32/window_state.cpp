// Window state: visibility, enabling, keyboard focus, painting and destruction.
#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>

#include "window_record.h"

using win32::live;
using win32::window_kind;

namespace {

// Statics and group boxes are painted by the dialog itself in Win32: showing, hiding or
// invalidating them repaints the dialog behind them too.
bool painted_by_parent(HWND w) {
    return w->kind == window_kind::static_text || w->kind == window_kind::black_rect ||
           w->kind == window_kind::group_box;
}

// The record's rectangle becomes a position and a size for FLTK: left 10, top 20, right 110,
// bottom 45 damages 100 by 25 pixels at (10, 20). An empty or inverted rectangle damages nothing,
// and neither does a record without a top-level widget.
void damage_parent_area(HWND w) {
    Fl_Window* top = win32::top_level_widget(w);
    if (!top) return;
    const RECT& r = w->rect;
    if (r.right > r.left && r.bottom > r.top)
        top->damage(FL_DAMAGE_ALL, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

// The result is the visibility before the call, not success, so FALSE can also mean that a hidden
// window has just been shown. WS_VISIBLE changes together with the widget because IsWindowVisible
// reads only the style bits.
BOOL ShowWindow(HWND window, int command) {
    HWND w = live(window);
    if (!w) return FALSE;
    BOOL was_visible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    bool show = command != SW_HIDE;
    if (!w->widget) return was_visible;
    if (!w->parent) {
        // A record without a parent must hold an Fl_Window here, since the result is used
        // unchecked.
        Fl_Window* top = w->widget->as_window();
        if (show) {
            w->style |= WS_VISIBLE;
            if (!top->shown() && !win32::open_display()) return was_visible;
            top->show();
        } else {
            w->style &= ~WS_VISIBLE;
        }
        win32::place_surfaces(w); // before FLTK destroys the X window on hiding
        if (!show) top->hide();
        return was_visible;
    }
    if (show) {
        w->style |= WS_VISIBLE;
        w->widget->show();
    } else {
        w->style &= ~WS_VISIBLE;
        w->widget->hide();
    }
    if (painted_by_parent(w)) damage_parent_area(w);
    win32::apply_geometry(w);
    return was_visible;
}

BOOL IsWindowVisible(HWND window) {
    // One hidden ancestor hides the whole chain. A dead handle skips the loop entirely, so the
    // last line checks the handle again to tell that case from a fully visible chain.
    for (HWND w = live(window); w; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return FALSE;
    return live(window) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    HWND w = live(window);
    if (!w) return FALSE;
    BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable) {
        w->style &= ~WS_DISABLED;
        // Only child controls are switched in FLTK. A top-level window just carries the style bit,
        // which IsWindowEnabled reads back.
        if (w->widget && w->parent) w->widget->activate();
    } else {
        w->style |= WS_DISABLED;
        if (w->widget && w->parent) w->widget->deactivate();
    }
    if (w->widget) w->widget->redraw();
    return was_disabled;
}

BOOL IsWindowEnabled(HWND window) {
    HWND w = live(window);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND GetFocus() {
    Fl_Widget* focus = Fl::focus();
    if (!focus) return nullptr;
    // FLTK knows only widgets, so the record is found by searching for the one that holds the
    // focused widget. Focus on a widget that has no record gives null.
    for (HWND w : win32::all_windows())
        if (w->widget == focus) return w;
    return nullptr;
}

HWND SetFocus(HWND window) {
    // This has to be read before the focus moves, as it is both the return value and the widget to
    // redraw. A null window clears the focus, while a dead handle leaves it where it was.
    HWND previous = GetFocus();
    HWND w = live(window);
    if (window && !w) return nullptr;
    Fl_Widget* target = w ? w->widget : nullptr;
    // Controls outside the tab order still take the focus when asked for it.
    bool in_tab_order = target && target->visible_focus();
    // Fl::focus() ignores a widget whose visible_focus flag is off, so the flag is raised for the
    // call and then put back, which keeps the control out of the tab order.
    if (target) target->set_visible_focus();
    Fl::focus(target);
    if (target && !in_tab_order) target->clear_visible_focus();
    // Owner-drawn buttons show the focus: both ends of the change draw again.
    if (previous && previous->widget) previous->widget->redraw();
    if (target) target->redraw();
    return previous;
}

BOOL InvalidateRect(HWND window, const RECT* /*rect*/, BOOL /*erase*/) {
    // A null handle redraws every top-level window. The rectangle and the erase flag are ignored,
    // so the whole widget is always redrawn.
    if (!window) {
        for (HWND w : win32::all_windows())
            if (!w->parent && w->widget) w->widget->redraw();
        return TRUE;
    }
    HWND w = live(window);
    if (!w) return FALSE;
    if (!w->widget) return TRUE;
    w->widget->redraw();
    if (w->parent && painted_by_parent(w)) damage_parent_area(w);
    return TRUE;
}

BOOL UpdateWindow(HWND window) {
    if (!live(window)) return FALSE;
    // This draws the pending damage of all FLTK windows, not just that of the given one.
    Fl::flush();
    return TRUE;
}

BOOL DestroyWindow(HWND window) {
    HWND w = live(window);
    if (!w) return FALSE;
    // Children first, then the window; FLTK deletes the child widgets with their window.
    std::vector<HWND> children = w->children;
    for (HWND child : children) {
        // Each child receives WM_DESTROY while its record is still registered and its widget still
        // exists. The record itself is freed only at the very end, through the copied list.
        SendMessageA(child, WM_DESTROY, 0, 0);
        if (child->surface) child->surface->release();
        win32::forget_window_messages(child);
        win32::unregister_window(child);
    }
    SendMessageA(w, WM_DESTROY, 0, 0);
    if (w->surface) w->surface->release();
    win32::forget_window_messages(w);
    if (w->parent) {
        // The parent must drop its pointer to this record, or its own DestroyWindow would later
        // walk a freed child.
        std::vector<HWND>& siblings = w->parent->children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (*it == w) {
                siblings.erase(it);
                break;
            }
    }
    win32::unregister_window(w);
    // FLTK must not be left with its focus on a widget that is about to be deleted; contains()
    // covers a focus deeper inside this one.
    if (Fl::focus() && w->widget && (Fl::focus() == w->widget || w->widget->contains(Fl::focus())))
        Fl::focus(nullptr);
    if (w->widget) {
        if (!w->parent) {
            w->widget->hide();
            delete w->widget;
        } else {
            if (Fl_Group* group = w->widget->parent()) group->remove(w->widget);
            delete w->widget;
        }
    }
    for (HWND child : children)
        delete child;
    delete w;
    return TRUE;
}
