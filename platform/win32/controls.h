// Inside the layer: the standard controls. Each maker gives a control its FLTK widget, its kind
// and its window procedure, and shapes the control's rectangle where Win32 does (a combo box
// keeps its closed height).
#pragma once

#include "window_record.h"

namespace win32 {

// False for an unknown class, or for a common control before InitCommonControls.
bool make_control(HWND control, const char* class_name);

void make_button(HWND control);
void make_static(HWND control);
void make_edit(HWND control);
void make_list_box(HWND control);
void make_combo_box(HWND control);
void make_trackbar(HWND control);
void make_progress(HWND control);

// The font of the control's dialog on a widget's label and text.
void apply_font(HWND control);

} // namespace win32
