// Libraries by name: opengl32.dll is the system's libGL.so.1. Loading it takes a reference of
// its own, so the layer's own hold keeps the library (and every entry point found in it)
// alive after FreeLibrary, as the WGL functions' import does on the original platform.
#include <dlfcn.h>
#include <strings.h>

#include <set>

#include "resource_lookup.h"
#include "wgl.h"

namespace {

std::set<HMODULE>& libraries() {
    static std::set<HMODULE> all;
    return all;
}

} // namespace

HMODULE LoadLibraryA(LPCSTR name) {
    if (!name || strcasecmp(name, "opengl32.dll") != 0) return nullptr;
    void* handle = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    HMODULE module = new HINSTANCE__;
    module->library = handle;
    libraries().insert(module);
    return module;
}

BOOL FreeLibrary(HMODULE module) {
    if (!module || !libraries().count(module)) return FALSE;
    libraries().erase(module);
    dlclose(module->library);
    delete module;
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    if (!module || !name || !libraries().count(module)) return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(module->library, name));
}
