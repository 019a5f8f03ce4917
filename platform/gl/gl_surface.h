// Inside the layer: the native OpenGL surface of a window, an X child window of the chosen
// visual inside the top-level window at the control's place. It selects no input, so the
// mouse over it reaches the dialog, as over a static control.
#pragma once

#include "glx.h"
#include "window_record.h"

namespace gl_layer {

class gl_surface : public win32::native_surface {
  public:
    gl_surface(HWND window, int format, const XVisualInfo& visual);
    void place(unsigned long parent_xid, int x, int y, int width, int height, bool visible) override;
    // Destroys the X window and the surface itself; the window is being destroyed.
    void release() override;

    HWND window() const { return window_; }
    int format() const { return format_; }
    const XVisualInfo& visual() const { return visual_; }
    Window xid() const { return xid_; }
    bool valid() const { return xid_ != 0; }

  private:
    HWND window_;
    int format_;
    XVisualInfo visual_;
    Colormap colormap_ = 0;
    Window xid_ = 0;
    unsigned long parent_ = 0;
    bool mapped_ = false;
};

// Makes no context current when one is current on this drawable (which is going away).
void forget_drawable(Window xid);

// The surface of a window (set by SetPixelFormat), or null.
gl_surface* surface_of(HWND window);
// The X visuals that can draw OpenGL, in pixel-format order (format n is entry n - 1).
const std::vector<XVisualInfo>& pixel_formats();

} // namespace gl_layer
