// The editor's entry point and its dialog procedure, the program's only event handler.
#pragma once

#include "win32.h"

// Keeps the instance, registers the common controls and runs dialog 1001 modally; returns 0
// after the window was closed, -1 when it cannot be created.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);
INT_PTR dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
