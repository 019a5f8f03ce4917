// The OpenGL surfaces of windows: X child windows that follow their control, and the exposure
// of a surface, which repaints its dialog (WM_PAINT) as an uncovered control would.
#include "gl_surface.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <algorithm>
#include <map>

namespace gl_layer {

namespace {

// Maps each window to its OpenGL surface and keeps that surface's X window in step with the
// control. The constructor enters a surface in the map and release() takes it out, so surface_of
// and the expose handler find only surfaces not yet released. The list of OpenGL visuals is built
// here too, and its order defines the pixel-format numbers.
std::map<HWND, gl_surface*>& surfaces() {
    static std::map<HWND, gl_surface*> all;
    return all;
}

int on_x_event(void* event, void*) {
    const XEvent* e = static_cast<const XEvent*>(event);
    // X splits one exposure into several events whose count falls to 0; acting on the last gives
    // one repaint instead of many.
    if (e->type != Expose || e->xexpose.count != 0) return 0;
    for (auto& [window, surface] : surfaces())
        if (surface->xid() == e->xexpose.window) InvalidateRect(window, nullptr, FALSE);
    // Zero tells FLTK the event was not consumed, so other handlers still get it.
    return 0;
}

} // namespace

gl_surface::gl_surface(HWND window, int format, const XVisualInfo& visual)
    : window_(window), format_(format), visual_(visual) {
    Display* d = fl_display;
    Window root = RootWindow(d, visual.screen);
    colormap_ = XCreateColormap(d, root, visual.visual, AllocNone);
    XSetWindowAttributes attributes{};
    attributes.colormap = colormap_;
    attributes.background_pixel = BlackPixel(d, visual.screen);
    // With a visual or depth unlike the root's, X fails the creation with BadMatch unless a border
    // pixel and a matching colormap are given.
    attributes.border_pixel = 0;
    attributes.event_mask = ExposureMask;
    // Made outside any window and unmapped; place() moves it into its dialog once that is shown.
    xid_ = XCreateWindow(d, root, 0, 0, 1, 1, 0, visual.depth, InputOutput, visual.visual,
                         CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    parent_ = root;
    // One handler serves all surfaces, so it is added only with the first.
    static bool watching = false;
    if (!watching) {
        Fl::add_system_handler(on_x_event, nullptr);
        watching = true;
    }
    surfaces()[window] = this;
}

void gl_surface::place(unsigned long parent_xid, int x, int y, int width, int height, bool visible) {
    if (!xid_) return;
    Display* d = fl_display;
    unsigned long parent = parent_xid ? parent_xid : RootWindow(d, visual_.screen);
    bool show = parent_xid && visible && width > 0 && height > 0;
    // Unmapping comes before the reparenting; a surface still mapped when moved to the root would
    // show up as a window of its own.
    if (!show && mapped_) {
        XUnmapWindow(d, xid_);
        mapped_ = false;
    }
    if (parent != parent_) {
        XReparentWindow(d, xid_, parent, x, y);
        parent_ = parent;
    }
    // X rejects a zero width or height, so a 0 by 20 control gets a 1 by 20 window, which stays
    // unmapped.
    XMoveResizeWindow(d, xid_, x, y, static_cast<unsigned>(std::max(1, width)),
                      static_cast<unsigned>(std::max(1, height)));
    if (show && !mapped_) {
        XMapWindow(d, xid_);
        mapped_ = true;
    }
    XFlush(d);
}

void gl_surface::release() {
    surfaces().erase(window_);
    if (xid_) {
        // The context has to let go of the drawable while the X window still exists.
        forget_drawable(xid_);
        Display* d = fl_display;
        XDestroyWindow(d, xid_);
        XFreeColormap(d, colormap_);
        XFlush(d);
    }
    // The surface must have been made with new, and no pointer to it may be used after this call.
    delete this;
}

gl_surface* surface_of(HWND window) {
    auto it = surfaces().find(window);
    return it == surfaces().end() ? nullptr : it->second;
}

const std::vector<XVisualInfo>& pixel_formats() {
    static std::vector<XVisualInfo> formats;
    static bool listed = false;
    Display* d = glx_display();
    if (listed || !d) return formats;
    // Set only once a display is there, so an earlier call does not fix an empty list. After that
    // the list never changes and format numbers stay valid.
    listed = true;
    XVisualInfo pattern{};
    pattern.screen = DefaultScreen(d);
    int count = 0;
    XVisualInfo* all = XGetVisualInfo(d, VisualScreenMask, &pattern, &count);
    for (int i = 0; i < count; ++i) {
        int uses_gl = 0;
        if (glx()->GetConfig(d, &all[i], GLX_USE_GL, &uses_gl) == 0 && uses_gl) formats.push_back(all[i]);
    }
    if (all) XFree(all);
    return formats;
}

} // namespace gl_layer
