// Pixel formats: GLX visuals that can draw OpenGL, chosen and described by the fields of a
// PIXELFORMATDESCRIPTOR, and set on a window by giving it a surface of that visual.
#include <FL/x.H>

#include "gdi_objects.h"
#include "gl_surface.h"
#include "wgl.h"

using namespace gl_layer;

namespace {

// Translates between PIXELFORMATDESCRIPTOR fields and GLX visual attributes. A format number is a
// 1-based index into pixel_formats(), so choosing, setting and describing all agree on that list.
// ChoosePixelFormat only returns a number; SetPixelFormat creates the surface that GetPixelFormat
// and the context calls later look up by window.
int config(const XVisualInfo& v, int attribute) {
    int value = 0;
    // GLX takes a non-const pointer, so it gets a copy and the shared list stays untouched.
    XVisualInfo copy = v;
    glx()->GetConfig(glx_display(), &copy, attribute, &value);
    return value;
}

bool valid_format(int format) {
    return format >= 1 && format <= static_cast<int>(pixel_formats().size());
}

} // namespace

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor) {
    Display* d = glx_display();
    if (!win32::dc_window(dc) || !descriptor || !d) return 0;
    const PIXELFORMATDESCRIPTOR& p = *descriptor;
    // Minimum bits per colour channel: 24 or 32 colour bits ask for 8, 16 ask for 5, and 8 ask for
    // 1.
    int per_channel = p.cColorBits >= 24 ? 8 : p.cColorBits >= 15 ? 5 : 1;
    std::vector<int> attributes = {GLX_RED_SIZE, per_channel,   GLX_GREEN_SIZE,
                                   per_channel,  GLX_BLUE_SIZE, per_channel};
    // GLX_RGBA and GLX_DOUBLEBUFFER are flags that stand alone in the list, while the size
    // attributes are each followed by a minimum value.
    if (p.iPixelType == PFD_TYPE_RGBA) attributes.push_back(GLX_RGBA);
    if (p.dwFlags & PFD_DOUBLEBUFFER) attributes.push_back(GLX_DOUBLEBUFFER);
    if (p.cAlphaBits) attributes.insert(attributes.end(), {GLX_ALPHA_SIZE, 1});
    if (p.cDepthBits) attributes.insert(attributes.end(), {GLX_DEPTH_SIZE, p.cDepthBits});
    if (p.cStencilBits) attributes.insert(attributes.end(), {GLX_STENCIL_SIZE, p.cStencilBits});
    attributes.push_back(0); // None
    XVisualInfo* chosen = glx()->ChooseVisual(d, DefaultScreen(d), attributes.data());
    if (!chosen) return 0;
    // The id is read before XFree releases the visual, then looked up in the list; a match at
    // index 4 returns format 5.
    VisualID id = chosen->visualid;
    XFree(chosen);
    const std::vector<XVisualInfo>& formats = pixel_formats();
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (formats[i].visualid == id) return static_cast<int>(i) + 1;
    return 0;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* /*descriptor*/) {
    HWND window = win32::dc_window(dc);
    if (!window || !glx_display() || !valid_format(format)) return FALSE;
    // A window keeps its first surface, so contexts already made for its format continue to match.
    if (gl_surface* existing = surface_of(window)) return existing->format() == format ? TRUE : FALSE;
    gl_surface* surface = new gl_surface(window, format, pixel_formats()[format - 1]);
    if (!surface->valid()) {
        // The constructor has already put the surface in the map, so release() is needed to remove
        // it as well as free it.
        surface->release();
        return FALSE;
    }
    win32::attach_native_surface(window, surface);
    return TRUE;
}

int GetPixelFormat(HDC dc) {
    gl_surface* surface = surface_of(win32::dc_window(dc));
    return surface ? surface->format() : 0;
}

int DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* descriptor) {
    if (!win32::dc_window(dc) || !glx_display()) return 0;
    int count = static_cast<int>(pixel_formats().size());
    // A null descriptor just asks for the count, so the format number is not checked in that case.
    if (!descriptor) return count;
    if (!valid_format(format) || size < sizeof(PIXELFORMATDESCRIPTOR)) return 0;
    const XVisualInfo& v = pixel_formats()[format - 1];
    PIXELFORMATDESCRIPTOR p{};
    p.nSize = sizeof p;
    p.nVersion = 1;
    // Every visual in the list passed the GLX_USE_GL test, so OpenGL support is set without asking
    // again.
    p.dwFlags =
        PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (config(v, GLX_DOUBLEBUFFER) ? PFD_DOUBLEBUFFER : 0);
    p.iPixelType = config(v, GLX_RGBA) ? PFD_TYPE_RGBA : PFD_TYPE_COLORINDEX;
    p.cRedBits = static_cast<BYTE>(config(v, GLX_RED_SIZE));
    p.cGreenBits = static_cast<BYTE>(config(v, GLX_GREEN_SIZE));
    p.cBlueBits = static_cast<BYTE>(config(v, GLX_BLUE_SIZE));
    p.cAlphaBits = static_cast<BYTE>(config(v, GLX_ALPHA_SIZE));
    // Alpha is left out of the sum: 8 red, 8 green, 8 blue and 8 alpha bits give 24.
    p.cColorBits = static_cast<BYTE>(p.cRedBits + p.cGreenBits + p.cBlueBits);
    p.cDepthBits = static_cast<BYTE>(config(v, GLX_DEPTH_SIZE));
    p.cStencilBits = static_cast<BYTE>(config(v, GLX_STENCIL_SIZE));
    p.cAuxBuffers = static_cast<BYTE>(config(v, GLX_AUX_BUFFERS));
    p.iLayerType = PFD_MAIN_PLANE;
    *descriptor = p;
    return count;
}
