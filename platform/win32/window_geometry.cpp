// Window geometry: client and window rectangles, coordinate conversions, moving and sizing,
// the native surfaces that follow their controls, and the mouse hit test.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>

#include "window_record.h"

namespace win32 {

// Computes where windows and controls lie and moves them. A control's stored rectangle, in its
// parent's client coordinates, is the source: apply_geometry copies it to the FLTK widget and then
// places the native surface, if one is attached. For a top-level window the FLTK window itself
// holds position and size, and the stored rectangle is not consulted. Screen positions come from
// climbing the parents up to that window, so a change to a control's rectangle must be followed by
// apply_geometry to become visible.
int mul_div(int a, int b, int c) {
    if (c == 0) return -1;
    long long p = static_cast<long long>(a) * b;
    long long q = c;
    // Makes the divisor positive so that the rounding below has to look only at the sign of the
    // product.
    if (q < 0) {
        p = -p;
        q = -q;
    }
    // Adding half the divisor rounds to nearest; negative products are rounded as positives and
    // negated, since integer division cuts towards zero. 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5 *
    // 1 / 2 gives -3.
    long long r = p >= 0 ? (p + q / 2) / q : -((-p + q / 2) / q);
    return static_cast<int>(r);
}

int client_inset(HWND window) {
    HWND w = live(window);
    return w && w->parent && (w->ex_style & WS_EX_CLIENTEDGE) ? 2 : 0;
}

// Recurses up to the top-level window, whose widget position is already on the screen. With a
// dialog at (100, 80), a control at (10, 20) with a client edge has its origin at (112, 102).
POINT client_origin(HWND window) {
    HWND w = live(window);
    if (!w) return {0, 0};
    if (!w->parent) return w->widget ? POINT{w->widget->x(), w->widget->y()} : POINT{0, 0};
    POINT p = client_origin(w->parent);
    int inset = client_inset(w);
    return {p.x + w->rect.left + inset, p.y + w->rect.top + inset};
}

POINT client_size(HWND window) {
    HWND w = live(window);
    if (!w) return {0, 0};
    if (!w->parent) return w->widget ? POINT{w->widget->w(), w->widget->h()} : POINT{0, 0};
    int inset = client_inset(w);
    // The inset is taken off both sides: a control 50 wide with a client edge has 46 left, and one
    // 3 wide gets 0 instead of -1.
    return {std::max<LONG>(0, w->rect.right - w->rect.left - 2 * inset),
            std::max<LONG>(0, w->rect.bottom - w->rect.top - 2 * inset)};
}

namespace {

// A control's place inside its top-level window's client area.
POINT offset_in_top(HWND window) {
    POINT p{0, 0};
    // Stops before the top-level window, whose own position must not count in an offset within it.
    for (HWND w = live(window); w && w->parent; w = w->parent) {
        p.x += w->rect.left;
        p.y += w->rect.top;
    }
    return p;
}

void place_surface(HWND window) {
    HWND w = live(window);
    if (!w || !w->surface) return;
    // While the top-level window is hidden the surface waits outside it, so that it outlives
    // the X window that FLTK destroys on hiding.
    Fl_Window* top = top_level_widget(w);
    HWND top_window = top_level(w);
    // With no FLTK window this is false before top_window is dereferenced. fl_xid is asked only
    // for a shown window, which is when an X window exists; otherwise the surface gets parent 0.
    bool shown = top && top->shown() && (top_window->style & WS_VISIBLE);
    unsigned long parent_xid = shown ? fl_xid(top) : 0;
    POINT offset = offset_in_top(w);
    POINT size = client_size(w);
    int inset = client_inset(w);
    w->surface->place(parent_xid, offset.x + inset, offset.y + inset, size.x, size.y,
                      IsWindowVisible(w) != 0);
}

// True means the hit test skips this control and goes on to those behind it. Statics take the
// mouse only with SS_NOTIFY, the other kinds only while enabled.
bool lets_mouse_through(HWND w) {
    switch (w->kind) {
    case window_kind::group_box:
        return true;
    case window_kind::static_text:
    case window_kind::black_rect:
        return (w->style & SS_NOTIFY) == 0;
    default:
        return (w->style & WS_DISABLED) != 0;
    }
}

} // namespace

void apply_geometry(HWND window) {
    HWND w = live(window);
    if (!w || !w->parent || !w->widget) return;
    // An inverted rectangle counts as zero size, so FLTK is not handed a negative width or height.
    w->widget->resize(w->rect.left, w->rect.top, std::max<LONG>(0, w->rect.right - w->rect.left),
                      std::max<LONG>(0, w->rect.bottom - w->rect.top));
    place_surface(w);
}

void place_surfaces(HWND top) {
    HWND t = live(top);
    if (!t) return;
    for (HWND child : t->children)
        place_surface(child);
}

// Places the surface at once, without waiting for the next move. Passing null detaches the old
// surface but does not release it; that stays with its owner.
void attach_native_surface(HWND window, native_surface* surface) {
    HWND w = live(window);
    if (!w) return;
    w->surface = surface;
    place_surface(w);
}

HWND hit_test(HWND dialog, int x, int y) {
    HWND d = live(dialog);
    if (!d) return nullptr;
    // The first match in template order wins where controls overlap. Right and bottom edges are
    // outside: a control from 10 to 60 takes x from 10 to 59, so neighbours sharing an edge never
    // both match.
    for (HWND child : d->children) {
        if (!(child->style & WS_VISIBLE) || lets_mouse_through(child)) continue;
        const RECT& r = child->rect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return child;
    }
    return d;
}

} // namespace win32

using win32::live;

BOOL GetClientRect(HWND window, RECT* rect) {
    if (!live(window) || !rect) return FALSE;
    POINT size = win32::client_size(window);
    *rect = {0, 0, size.x, size.y};
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    HWND w = live(window);
    if (!w || !rect) return FALSE;
    if (w->parent) {
        // Uses the parent's client origin, not the control's own, because the window rectangle
        // includes the control's client edge.
        POINT origin = win32::client_origin(w->parent);
        *rect = {origin.x + w->rect.left, origin.y + w->rect.top, origin.x + w->rect.right,
                 origin.y + w->rect.bottom};
        return TRUE;
    }
    Fl_Window* top = w->widget ? w->widget->as_window() : nullptr;
    if (!top) return FALSE;
    // The frame the window manager adds, split evenly at the sides and the rest on top.
    int side = std::max(0, (top->decorated_w() - top->w()) / 2);
    // For a 100 by 100 window decorated to 108 by 130, side is 4 and title is 130 - 100 - 4 = 26.
    int title = std::max(0, top->decorated_h() - top->h() - side);
    *rect = {top->x() - side, top->y() - title, top->x() + top->w() + side, top->y() + top->h() + side};
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
    if (!live(window) || !point) return FALSE;
    POINT origin = win32::client_origin(window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    if (!live(window) || !point) return FALSE;
    POINT origin = win32::client_origin(window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND /*insert_after*/, int x, int y, int cx, int cy, UINT flags) {
    HWND w = live(window);
    if (!w) return FALSE;
    cx = std::max(0, cx);
    cy = std::max(0, cy);
    if (!w->parent) {
        Fl_Window* top = w->widget ? w->widget->as_window() : nullptr;
        if (!top) return FALSE;
        RECT frame;
        GetWindowRect(w, &frame);
        // The caller's numbers describe the outer frame while FLTK wants the client area, so the
        // frame is measured and taken off. With sides of 4 and a title of 26, position (50, 50)
        // becomes (54, 76) and size 300 by 200 becomes 292 by 170.
        int extra_w = (frame.right - frame.left) - top->w();
        int extra_h = (frame.bottom - frame.top) - top->h();
        int left = flags & SWP_NOMOVE ? top->x() : x + (top->x() - frame.left);
        int top_y = flags & SWP_NOMOVE ? top->y() : y + (top->y() - frame.top);
        // At least 1, because X does not accept windows of zero width or height.
        int width = flags & SWP_NOSIZE ? top->w() : std::max(1, cx - extra_w);
        int height = flags & SWP_NOSIZE ? top->h() : std::max(1, cy - extra_h);
        top->resize(left, top_y, width, height);
        return TRUE;
    }
    RECT& r = w->rect;
    // Taken before the corner moves, so that a call with SWP_NOSIZE keeps the old size when right
    // and bottom are rebuilt below.
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    if (!(flags & SWP_NOSIZE)) {
        width = cx;
        // A combo box keeps its closed height; the height given is the extent of its list.
        if (w->kind == win32::window_kind::combo_box)
            w->drop_height = cy;
        else
            height = cy;
    }
    if (!(flags & SWP_NOMOVE)) {
        r.left = x;
        r.top = y;
    }
    r.right = r.left + width;
    r.bottom = r.top + height;
    win32::apply_geometry(w);
    // The whole top-level window is redrawn because the area the control has left belongs to its
    // parent.
    if (Fl_Window* top = win32::top_level_widget(w)) top->redraw();
    return TRUE;
}
