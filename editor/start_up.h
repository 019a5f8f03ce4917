// The editor's start-up on WM_INITDIALOG.
#pragma once

#include "wgl.h"
#include "win32.h"

// The viewport's pixel format: double-buffered RGBA with 24 colour and 16 depth bits.
PIXELFORMATDESCRIPTOR viewport_pixel_format();

// Icon, program folder, engine and camera, progress sink, option defaults, the OpenGL context
// and renderer, the sliders, FreeImage and the title. When no OpenGL context can be had, two
// message boxes say why and the dialog posts itself WM_CLOSE.
void on_init_dialog(HWND dialog);
