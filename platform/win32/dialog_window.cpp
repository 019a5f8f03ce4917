// The FLTK window of a dialog: its events become the messages of the dialog's procedure.
// Mouse messages reach the dialog where no control takes the mouse; Enter and Escape that no
// control uses become IDOK and IDCANCEL; the close box and Alt+F4 are SC_CLOSE; painting is WM_PAINT;
// a new client size is WM_SIZE.
#include <FL/Fl.H>

#include "dialog_window.h"

namespace win32 {

namespace {

WPARAM key_state() {
    int s = Fl::event_state();
    WPARAM keys = 0;
    if (s & FL_BUTTON1) keys |= MK_LBUTTON;
    if (s & FL_BUTTON3) keys |= MK_RBUTTON;
    if (s & FL_BUTTON2) keys |= MK_MBUTTON;
    if (s & FL_SHIFT) keys |= MK_SHIFT;
    if (s & FL_CTRL) keys |= MK_CONTROL;
    return keys;
}

void close_box(Fl_Widget*, void* data) {
    HWND dialog = static_cast<dialog_window*>(data)->hwnd();
    SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

UINT button_message(int button, bool down) {
    switch (button) {
    case FL_RIGHT_MOUSE:
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case FL_MIDDLE_MOUSE:
        return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
        return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}

} // namespace

dialog_window::dialog_window(HWND hwnd, int width, int height)
    : Fl_Double_Window(width, height), hwnd_(hwnd) {
    callback(close_box, this);
}

bool dialog_window::mouse_on_dialog() const {
    int x = Fl::event_x(), y = Fl::event_y();
    if (x < 0 || y < 0 || x >= w() || y >= h()) return false; // the mouse is not captured
    return hit_test(hwnd_, x, y) == hwnd_;
}

void dialog_window::send_mouse(UINT message) {
    SendMessageA(hwnd_, message, key_state(),
                 MAKELPARAM(static_cast<unsigned>(Fl::event_x()), static_cast<unsigned>(Fl::event_y())));
}

int dialog_window::handle(int event) {
    switch (event) {
    case FL_PUSH:
        if (!mouse_on_dialog()) break;
        send_mouse(button_message(Fl::event_button(), true));
        return 1; // the drag and the release come here too
    case FL_RELEASE:
        if (Fl::pushed() != this) break;
        if (mouse_on_dialog()) send_mouse(button_message(Fl::event_button(), false));
        return 1;
    case FL_DRAG:
        if (Fl::pushed() != this) break;
        if (mouse_on_dialog()) send_mouse(WM_MOUSEMOVE);
        return 1;
    case FL_MOVE: {
        int used = Fl_Double_Window::handle(event);
        if (mouse_on_dialog()) send_mouse(WM_MOUSEMOVE);
        return used;
    }
    case FL_MOUSEWHEEL: {
        if (Fl_Double_Window::handle(event)) return 1;
        // FLTK counts wheel steps towards the user; Win32 counts 120 per notch away from him.
        int delta = -Fl::event_dy() * WHEEL_DELTA;
        SendMessageA(
            hwnd_, WM_MOUSEWHEEL,
            MAKEWPARAM(static_cast<unsigned>(key_state()), static_cast<unsigned>(delta)),
            MAKELPARAM(static_cast<unsigned>(Fl::event_x_root()), static_cast<unsigned>(Fl::event_y_root())));
        return 1;
    }
    case FL_SHORTCUT: {
        // The dialog manager takes Enter and Escape before any control does.
        int key = Fl::event_key();
        bool plain = !(Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META));
        if (plain && (key == FL_Enter || key == FL_KP_Enter || key == FL_Escape)) {
            int command = key == FL_Escape ? IDCANCEL : IDOK;
            SendMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(command), BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(hwnd_, command)));
            return 1;
        }
        // Alt+F4 is the system menu's Close, which a window manager would otherwise give.
        bool alt_only = (Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)) == FL_ALT;
        if (alt_only && key == FL_F + 4) {
            SendMessageA(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 1;
        }
        return Fl_Double_Window::handle(event);
    }
    default:
        break;
    }
    return Fl_Double_Window::handle(event);
}

void dialog_window::flush() {
    unsigned char painted = damage() & (FL_DAMAGE_ALL | FL_DAMAGE_EXPOSE);
    Fl_Double_Window::flush();
    if (painted) SendMessageA(hwnd_, WM_PAINT, 0, 0);
}

void dialog_window::resize(int x, int y, int width, int height) {
    bool sized = width != w() || height != h();
    Fl_Double_Window::resize(x, y, width, height);
    if (sized)
        SendMessageA(hwnd_, WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(static_cast<unsigned>(width), static_cast<unsigned>(height)));
}

} // namespace win32
