// Dialog template 1001 as the editor's window must show it: every control with its class,
// caption, styles beyond WS_CHILD and place in dialog units, in tab order.
#pragma once

#include "win32.h"

namespace editor_test {

// Holds the expected dialog as a table, one row per control, with the scaling helper that turns
// its dialog units into pixels. The window tests look up each row's control by id, compare class,
// caption and styles, and scale the place with mul_div. They also derive the expected tab order
// from the rows, so the sequence of rows matters as much as their contents. Styles are compared
// for equality, so a row must list every bit except WS_CHILD, which the comparison adds.
struct control_case {
    int id;
    const char* class_name;
    const char* caption;
    DWORD style; // beyond WS_CHILD
    DWORD ex_style;
    int x, y, w, h;
};

// Rows without this flag, 1020 and 1021, are expected to be hidden after start-up.
constexpr DWORD V = WS_VISIBLE;
// Used for the six buttons of the top row and for 1024, the play button; WS_TABSTOP puts them in
// the tab order.
constexpr DWORD tool = BS_OWNERDRAW | WS_TABSTOP | V;
constexpr DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP | V;

// Keep the rows in tab order: 1007 is the first with WS_TABSTOP and so the control expected to
// have the focus at start-up. Being inline, the array is one object however many sources include
// it.
inline const control_case template_controls[] = {
    {1002, "Button", "", BS_GROUPBOX | V, 0, 3, 0, 636, 48},
    {1003, "Button", "Hierarchy", BS_GROUPBOX | V, 0, 3, 39, 141, 210},
    {1004, "Button", "Inspector", BS_GROUPBOX | V, 0, 495, 46, 141, 210},
    {1005, "Button", "Scene", BS_GROUPBOX | V, 0, 150, 39, 222, 210},
    {1006, "Button", "Animation", BS_GROUPBOX | V, 0, 3, 318, 633, 42},
    {1007, "Button", "Open Mesh", tool, 0, 15, 6, 54, 39},
    {1008, "Button", "Save Mesh", tool, 0, 75, 6, 54, 39},
    {1009, "Button", "Wire Frame", tool, 0, 135, 6, 54, 39},
    {1010, "Button", "Flat Mode", tool, 0, 195, 6, 54, 39},
    {1011, "Button", "Flat Line", tool, 0, 255, 6, 54, 39},
    {1012, "Button", "Smooth Mode", tool, 0, 315, 6, 54, 39},
    {1013, "ListBox", "",
     LBS_NOTIFY | LBS_MULTIPLESEL | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL | WS_VSCROLL | WS_HSCROLL |
         WS_TABSTOP | V,
     WS_EX_CLIENTEDGE, 12, 51, 123, 264},
    {1014, "Button", "Protect Boundary", check, 0, 504, 57, 75, 9},
    {1015, "Static", "Faces", SS_LEFT | V, 0, 507, 165, 24, 9},
    {1016, "Static", "0/0", SS_LEFT | V, 0, 534, 166, 99, 9},
    {1017, "Static", "Quality", SS_LEFT | V, 0, 504, 183, 24, 9},
    {1018, "Edit", "", ES_LEFT | WS_TABSTOP | V, WS_EX_CLIENTEDGE, 531, 180, 99, 15},
    {1019, "msctls_trackbar32", "", TBS_NOTICKS | V, 0, 501, 198, 135, 18},
    {1020, "msctls_progress32", "", 0, 0, 507, 219, 123, 9},
    {1021, "Static", "Loading...", SS_LEFT, 0, 507, 233, 123, 9},
    {1022, "ComboBox", "", CBS_DROPDOWNLIST | WS_TABSTOP | V, 0, 9, 336, 117, 15},
    {1023, "msctls_trackbar32", "", TBS_AUTOTICKS | V, 0, 138, 336, 336, 18},
    {1024, "Button", "", tool, 0, 480, 333, 21, 20},
    {1025, "Static", "", SS_BLACKRECT | V, 0, 153, 51, 321, 264},
    {1026, "Button", "More Details", check, 0, 504, 73, 75, 9},
    {1027, "Button", "Protect Symmetry", check, 0, 504, 89, 75, 9},
    {1028, "Button", "Protect Hard Edge", check, 0, 504, 105, 75, 9},
    {1029, "Button", "Beautiful Triangles", check, 0, 504, 120, 75, 9},
    {1030, "Button", "Use Detail Map", check, 0, 504, 135, 75, 9},
    {1031, "Edit", "", ES_LEFT | WS_TABSTOP | V, WS_EX_CLIENTEDGE, 549, 147, 82, 15},
    {1032, "Static", "Detail Boost", SS_LEFT | V, 0, 504, 150, 39, 9},
};

// Win32's MulDiv, rounding halves away from zero.
inline int mul_div(int a, int b, int c) { return static_cast<int>((static_cast<long long>(a) * b + c / 2) / c); }

} // namespace editor_test
