// The module and file-system calls of our layer. Paths use '/' where Win32 writes '\'.
#pragma once

#include "win32_types.h"

// The program's own module for a null name; null for any other name.
HMODULE GetModuleHandleA(LPCSTR name);
// The full path of the program's file. Copies at most size - 1 characters and a zero; returns
// the characters copied (size when the path was cut), 0 on failure.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
BOOL SetCurrentDirectoryA(LPCSTR path);
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
