// libGL.so.1 and its GLX calls, resolved by name.
#include "glx.h"

#include <FL/x.H>
#include <dlfcn.h>

#include <type_traits>

#include "window_record.h"

namespace gl_layer {

// Loads the system's OpenGL library once, resolves the GLX calls from it, and hands out the
// display only if it supports GLX. Each step depends on the one before, and a failed load or
// lookup is remembered, not retried.
void* libgl() {
    static void* handle = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    return handle;
}

const glx_api* glx() {
    static const glx_api* api = []() -> const glx_api* {
        void* lib = libgl();
        if (!lib) return nullptr;
        static glx_api a;
        auto find = [lib](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(lib, name));
            return slot != nullptr;
        };
        // The single & evaluates every lookup without short-circuiting; one missing name makes the
        // whole result null.
        bool complete =
            find(a.QueryExtension, "glXQueryExtension") & find(a.ChooseVisual, "glXChooseVisual") &
            find(a.GetConfig, "glXGetConfig") & find(a.CreateContext, "glXCreateContext") &
            find(a.DestroyContext, "glXDestroyContext") & find(a.MakeCurrent, "glXMakeCurrent") &
            find(a.SwapBuffers, "glXSwapBuffers") & find(a.GetProcAddressARB, "glXGetProcAddressARB");
        return complete ? &a : nullptr;
    }();
    return api;
}

Display* glx_display() {
    if (!win32::open_display() || !glx()) return nullptr;
    // -1 means not asked yet. The server is queried once, after the display is open, and the
    // answer is kept.
    static int has_glx = -1;
    if (has_glx < 0) {
        int error_base = 0, event_base = 0;
        has_glx = glx()->QueryExtension(fl_display, &error_base, &event_base) ? 1 : 0;
    }
    return has_glx ? fl_display : nullptr;
}

} // namespace gl_layer
