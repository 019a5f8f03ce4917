// Rendering contexts: GLX contexts made for a window's visual, made current on its surface,
// and the buffer swap and entry-point lookup that need them.
#include <FL/x.H>

#include <set>

#include "gdi_objects.h"
#include "gl_surface.h"
#include "wgl.h"

using namespace gl_layer;

// Keeps the set of live rendering contexts, plus the current one and its drawable, and carries out
// the WGL context calls through GLX. Creating a context and making it current both go through the
// surface of the DC's window, so SetPixelFormat has to come first. A handle is looked up in the
// set before it is dereferenced. Deleting the current context, or releasing the surface it draws
// on, makes it non-current first.
struct HGLRC__ {
    GLXContext context = nullptr;
    int format = 0;
};

namespace {

std::set<HGLRC>& contexts() {
    static std::set<HGLRC> all;
    return all;
}

HGLRC current = nullptr;
Window current_drawable = 0;

// Compares only the pointer value, so a null or already deleted handle gives null without being
// read.
HGLRC live(HGLRC context) {
    return context && contexts().count(context) ? context : nullptr;
}

// The record is cleared only after GLX accepts the release; on failure it still names the old
// context.
bool release_current() {
    if (!current) return true;
    if (!glx()->MakeCurrent(glx_display(), 0, nullptr)) return false;
    current = nullptr;
    current_drawable = 0;
    return true;
}

} // namespace

namespace gl_layer {

void forget_drawable(Window xid) {
    if (current && current_drawable == xid) release_current();
}

} // namespace gl_layer

HGLRC wglCreateContext(HDC dc) {
    gl_surface* surface = surface_of(win32::dc_window(dc));
    Display* d = glx_display();
    if (!surface || !d) return nullptr;
    XVisualInfo visual = surface->visual();
    // A direct context without a share list; GLX gives a compatibility profile here.
    GLXContext context = glx()->CreateContext(d, &visual, nullptr, True);
    if (!context) return nullptr;
    HGLRC rc = new HGLRC__{context, surface->format()};
    contexts().insert(rc);
    return rc;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
    if (!context) return release_current() ? TRUE : FALSE;
    HGLRC rc = live(context);
    gl_surface* surface = surface_of(win32::dc_window(dc));
    // The context was created for one visual, so a surface with another format number is refused
    // before GLX is asked.
    if (!rc || !surface || surface->format() != rc->format || !glx_display()) return FALSE;
    if (!glx()->MakeCurrent(glx_display(), surface->xid(), rc->context)) return FALSE;
    current = rc;
    current_drawable = surface->xid();
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context) {
    HGLRC rc = live(context);
    if (!rc) return FALSE;
    // If the release fails, the context stays in the set and can still be used or deleted later.
    if (rc == current && !release_current()) return FALSE;
    glx()->DestroyContext(glx_display(), rc->context);
    contexts().erase(rc);
    delete rc;
    return TRUE;
}

HGLRC wglGetCurrentContext() {
    return current;
}

PROC wglGetProcAddress(LPCSTR name) {
    if (!current || !name) return nullptr;
    return glx()->GetProcAddressARB(reinterpret_cast<const unsigned char*>(name));
}

BOOL SwapBuffers(HDC dc) {
    gl_surface* surface = surface_of(win32::dc_window(dc));
    if (!surface || !glx_display()) return FALSE;
    glx()->SwapBuffers(glx_display(), surface->xid());
    return TRUE;
}
