// The owner-drawn buttons: the six tool-bar buttons and the play button, each a picture whose
// pure white pixels are transparent, with the caption below it.
#pragma once

#include "win32.h"

// Draws the button of a WM_DRAWITEM; always TRUE.
BOOL draw_owner_button(HWND dialog, const DRAWITEMSTRUCT* item);
// Draws the button's picture (pressed: one pixel right and down); 1 when drawn, 0 when the
// button has no picture or it cannot be loaded.
int draw_button_bitmap(const DRAWITEMSTRUCT* item, int pressed);
// Draws the source picture (source_width x source_height, read from 0, 0) at x, y with the
// size width x height, leaving the destination where the picture is pure white.
void draw_transparent_bitmap(HDC destination, int x, int y, int width, int height, HDC source,
                             int source_width, int source_height);
