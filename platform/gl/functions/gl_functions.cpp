// The table and the lookup of one entry point.
#include "gl_functions.h"

#include <cstring>

// Holds the process-wide table, resolves one entry point at a time, and checks a table for named
// commands through the generated names and offsets.
static_assert(sizeof(gl_function_table) == gl_function_count * sizeof(PROC), "one pointer per slot");

gl_function_table gl_functions{};
gl_function_table* current_gl_functions = nullptr;

// While no context is current, wglGetProcAddress gives null, so only the module's exports can
// answer.
PROC load_gl_proc(HMODULE module, const char* name) {
    PROC entry = wglGetProcAddress(name);
    if (!entry) entry = GetProcAddress(module, name);
    return entry;
}

bool gl_functions_present(const gl_function_table& table, const char* const* names, int count) {
    for (int n = 0; n < count; ++n) {
        int slot = 0;
        while (slot < gl_function_count && std::strcmp(gl_function_names[slot], names[n]) != 0)
            ++slot;
        // A name the table has no slot for counts as absent.
        if (slot == gl_function_count) return false;
        PROC entry = nullptr;
        std::memcpy(&entry, reinterpret_cast<const char*>(&table) + gl_function_offsets[slot], sizeof entry);
        if (!entry) return false;
    }
    return true;
}
