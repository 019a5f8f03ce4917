// Inside the layer: the GLX calls we use, found in libGL.so.1, which is loaded once and stays
// loaded for the life of the process.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace gl_layer {

typedef struct glx_context_record* GLXContext;

enum glx_attribute {
    GLX_USE_GL = 1,
    GLX_BUFFER_SIZE = 2,
    GLX_LEVEL = 3,
    GLX_RGBA = 4,
    GLX_DOUBLEBUFFER = 5,
    GLX_STEREO = 6,
    GLX_AUX_BUFFERS = 7,
    GLX_RED_SIZE = 8,
    GLX_GREEN_SIZE = 9,
    GLX_BLUE_SIZE = 10,
    GLX_ALPHA_SIZE = 11,
    GLX_DEPTH_SIZE = 12,
    GLX_STENCIL_SIZE = 13,
    GLX_ACCUM_RED_SIZE = 14,
    GLX_ACCUM_GREEN_SIZE = 15,
    GLX_ACCUM_BLUE_SIZE = 16,
    GLX_ACCUM_ALPHA_SIZE = 17,
};

struct glx_api {
    Bool (*QueryExtension)(Display*, int*, int*);
    XVisualInfo* (*ChooseVisual)(Display*, int, int*);
    int (*GetConfig)(Display*, XVisualInfo*, int, int*);
    GLXContext (*CreateContext)(Display*, XVisualInfo*, GLXContext, Bool);
    void (*DestroyContext)(Display*, GLXContext);
    Bool (*MakeCurrent)(Display*, XID, GLXContext);
    void (*SwapBuffers)(Display*, XID);
    void (*(*GetProcAddressARB)(const unsigned char*))();
};

// The library's handle (from the first call on), or null when it cannot be loaded.
void* libgl();
// The GLX calls, or null when the library or one of them is missing.
const glx_api* glx();
// The display, when it is open and has the GLX extension; else null.
Display* glx_display();

} // namespace gl_layer
