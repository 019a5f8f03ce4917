// The dialog's layout for a new client size.
#pragma once

#include "win32.h"

// Places the controls for the client size width x height (pixels): the tool and animation
// bars stretch, the hierarchy and inspector keep their widths, the viewport takes the rest;
// then hands the viewport's new client size to the renderer.
void layout_dialog(HWND dialog, int width, int height);
