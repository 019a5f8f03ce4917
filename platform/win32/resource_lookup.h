// Inside the layer: modules, and finding a resource of the program's module.
#pragma once

#include <map>
#include <utility>

#include "win32.h"

// A module: the program itself with its resources, or a library loaded by name.
struct HINSTANCE__ {
    std::map<std::pair<ULONG_PTR, int>, RESOURCE_ENTRY> resources; // (type, id) -> resource
    void* library = nullptr;                                       // the dlopen handle of a loaded library
};

namespace win32 {

HINSTANCE main_module();
// The resource of that type and number, or null.
const RESOURCE_ENTRY* find_resource(HINSTANCE instance, LPCSTR name, LPCSTR type);

} // namespace win32
