// The OpenGL entry-point table: one process-wide record of every command's entry point,
// filled by name at run time, and the pointer through which every OpenGL call is made.
// The record's layout is generated at build time from the Khronos core-profile header.
#pragma once

#include "gl_function_table.h"
#include "wgl.h"

// The table; every slot null until load_gl_functions fills it.
extern gl_function_table gl_functions;
// Null until the table is filled, then &gl_functions for the rest of the process.
extern gl_function_table* current_gl_functions;

// The entry point of a command: wglGetProcAddress's answer, or, only when that is null, the
// module's own export of that name; null when neither knows the name.
PROC load_gl_proc(HMODULE module, const char* name);
// Fills every slot of the table in slot order with load_gl_proc; null answers stay null.
void load_gl_functions(HMODULE module, gl_function_table* table);
// True when every named slot of the table holds an entry point.
bool gl_functions_present(const gl_function_table& table, const char* const* names, int count);
