// The mouse over the dialog: a left-button drag rotates the model, the wheel zooms.
#pragma once

#include "win32.h"

void on_left_button_down(HWND dialog, WPARAM keys, LPARAM position);
void on_mouse_move(HWND dialog, WPARAM keys, LPARAM position);
void on_mouse_wheel(HWND dialog, WPARAM wparam);
