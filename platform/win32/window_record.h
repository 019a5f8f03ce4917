// Inside the layer: what a window handle points at, and the helpers the layer's parts share.
// Nothing outside platform/win32 and platform/gl includes this.
#pragma once

#include <FL/Enumerations.H>

#include <string>
#include <vector>

#include "win32.h"

class Fl_Widget;
class Fl_Window;

namespace win32 {

enum class window_kind {
    dialog,
    group_box,
    push_button,
    owner_draw_button,
    check_box,
    static_text,
    black_rect,
    edit,
    list_box,
    combo_box,
    trackbar,
    progress
};

// A native window (the OpenGL surface of a control) that follows the control's place and
// visibility. The layer calls place() whenever one of them changes, or when the top-level
// window gets its X window; release() when the control is destroyed.
struct native_surface {
    virtual ~native_surface() = default;
    virtual void place(unsigned long parent_xid, int x, int y, int width, int height, bool visible) = 0;
    virtual void release() = 0;
};

// The font of a dialog and its base units (average character width and height in pixels).
struct dialog_font {
    Fl_Font face = FL_HELVETICA;
    Fl_Fontsize size = 11;
    int base_x = 6;
    int base_y = 13;
};

} // namespace win32

struct HWND__ {
    win32::window_kind kind = win32::window_kind::dialog;
    HWND parent = nullptr;      // the dialog of a control; null for a top-level window
    std::vector<HWND> children; // template order, which is also the tab and z order
    int id = 0;
    std::string class_name;
    std::string text;
    DWORD style = 0;
    DWORD ex_style = 0;
    RECT rect{};            // a control's window rectangle in its parent's client coordinates
    WNDPROC proc = nullptr; // the window procedure in use (a subclass may replace it)
    DLGPROC dialog_proc = nullptr;
    LONG_PTR user_data = 0;
    HINSTANCE instance = nullptr;
    Fl_Widget* widget = nullptr; // owned by the FLTK tree of the top-level window
    win32::dialog_font font;
    bool ended = false; // dialogs: EndDialog was called
    INT_PTR result = 0;
    HICON icons[2] = {nullptr, nullptr};      // ICON_SMALL, ICON_BIG
    int drop_height = 0;                      // combo boxes: the extent of the dropped list
    win32::native_surface* surface = nullptr; // owned by whoever attached it
};

namespace win32 {

// The window if it is alive, else null: every call checks its handle through this.
HWND__* live(HWND window);
void register_window(HWND window);
void unregister_window(HWND window);
std::vector<HWND> all_windows();

// Opens the X display once; false when there is none.
bool open_display();

// The top-level window of a window, and its FLTK window (null while it has none).
HWND top_level(HWND window);
Fl_Window* top_level_widget(HWND window);
// Screen position of a window's client origin.
POINT client_origin(HWND window);
// Client size of a window.
POINT client_size(HWND window);
// The border inside a control's window rectangle (2 for WS_EX_CLIENTEDGE, else 0).
int client_inset(HWND window);

// Gives a control's widget the place of its rectangle and tells its native surface.
void apply_geometry(HWND window);
// Tells every native surface of a top-level window where it is now.
void place_surfaces(HWND top);
void attach_native_surface(HWND window, native_surface* surface);

// Stops the window's timers and drops the messages posted to it (before it is destroyed).
void forget_window_messages(HWND window);

// Sends WM_COMMAND with the control's id and `code` to its parent.
void notify_parent(HWND control, WORD code);
// Shows the window text on the widget (labels, titles).
void show_text(HWND window);
// Sets the FLTK window's icons from ICON_BIG and ICON_SMALL.
void apply_icons(HWND top);

// MulDiv with Win32's rounding (halves away from zero).
int mul_div(int a, int b, int c);

// The deepest visible control under a point of the dialog's client area that takes the mouse
// (statics and group boxes let it through, as Win32's hit test does); the dialog itself when
// none does.
HWND hit_test(HWND dialog, int x, int y);

} // namespace win32
