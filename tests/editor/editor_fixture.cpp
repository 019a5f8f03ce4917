// The editor's dialog in the test process.
#include "editor_fixture.h"

#include <FL/Fl.H>

#include <chrono>
#include <cstdlib>

#include "dialog_proc.h"
#include "editor_globals.h"
#include "resource_ids.h"

namespace editor_test {

namespace {

using clock = std::chrono::steady_clock;

// Runs the editor's dialog inside the test process and lets tests watch and drive it. SetUp
// creates the dialog and waits for its X window; nothing in it moves on unless a test calls pump
// or pump_until, which run the FLTK loop. Recording works by replacing the dialog's procedure with
// one that logs a message and hands it on. That procedure is a plain function, so the log, its
// start time and the replaced procedure are kept in these file-wide variables.
message_log* active_log = nullptr;
WNDPROC dialog_manager = nullptr;
clock::time_point log_start;

LRESULT recording_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (active_log) {
        double t = std::chrono::duration<double>(clock::now() - log_start).count();
        // Only for WM_DRAWITEM does lparam point to this structure, so it is not read as one for
        // other messages.
        UINT item_id = message == WM_DRAWITEM ? reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)->CtlID : 0;
        active_log->entries.push_back({message, wparam, lparam, t, item_id});
    }
    return CallWindowProcA(dialog_manager, window, message, wparam, lparam);
}

} // namespace

void pump(double seconds) {
    auto end = clock::now() + std::chrono::duration<double>(seconds);
    while (clock::now() < end) {
        double left = std::chrono::duration<double>(end - clock::now()).count();
        // Waits in slices of at most 10 ms so the end time is kept; the 0 covers the clock passing
        // the end since the loop test.
        Fl::wait(left > 0.01 ? 0.01 : (left > 0 ? left : 0));
    }
}

bool pump_until(const std::function<bool()>& done, double seconds) {
    auto end = clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // time of 0.
    while (!done()) {
        if (clock::now() > end) return false;
        Fl::wait(0.01);
    }
    return true;
}

std::string display() {
    const char* d = std::getenv("DISPLAY");
    return d ? d : "";
}

RECT rect_in_dialog(HWND dialog, int id) {
    // Stays all zero when there is no such control, before the dialog's origin is taken off.
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    OffsetRect(&r, -origin.x, -origin.y);
    return r;
}

std::string text_of(HWND window) {
    // Holds 255 characters and the closing zero; longer texts come back cut.
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::size_t message_log::count(UINT message, WPARAM wparam) const {
    std::size_t n = 0;
    for (const entry& e : entries)
        n += e.message == message && e.wparam == wparam ? 1 : 0;
    return n;
}

std::size_t message_log::count(UINT message) const {
    std::size_t n = 0;
    for (const entry& e : entries)
        n += e.message == message ? 1 : 0;
    return n;
}

void editor_window::SetUp() {
    instance_handle = GetModuleHandleA(nullptr);
    InitCommonControls();
    dialog = CreateDialogParamA(instance_handle, MAKEINTRESOURCEA(IDD_TRIMVIEW), nullptr, dialog_proc, 0);
    ASSERT_NE(dialog, nullptr);
    x_window = x_test::find_window(display(), TRIMVIEW_TITLE, 0);
    // The X server may show the window later than the create call returns, so the search is
    // repeated while the loop runs.
    ASSERT_TRUE(pump_until([&] { return (x_window = x_test::find_window(display(), TRIMVIEW_TITLE, 0)) != 0; }));
    pump(0.2); // the first paint and its redraw timer
}

void editor_window::TearDown() {
    // Recording ends first, so the messages of closing and destroying stay out of the log, which
    // belongs to the test object.
    active_log = nullptr;
    if (IsWindow(dialog)) {
        if (IsWindowVisible(dialog)) SendMessageA(dialog, WM_CLOSE, 0, 0);
        DestroyWindow(dialog);
    }
    // These globals outlive the test, so they are cleared before the next one makes its own
    // dialog.
    main_dialog = nullptr;
    status_label = nullptr;
    pump(0.05);
}

void editor_window::record_messages() {
    log.entries.clear();
    log_start = clock::now();
    active_log = &log;
    WNDPROC previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recording_proc)));
    // On a second call the current procedure is already the recording one; storing it would make
    // it call itself without end.
    if (previous != recording_proc) dialog_manager = previous;
}

POINT editor_window::screen_point(int id, int x, int y) const {
    POINT p{x, y};
    // An id of 0 stands for the dialog's own client area.
    ClientToScreen(id ? item(id) : dialog, &p);
    return p;
}

void editor_window::mouse_to(int id, int x, int y) {
    POINT p = screen_point(id, x, y);
    x_test::move_pointer(display(), p.x, p.y);
    pump(0.05);
}

void editor_window::drive(const std::vector<std::vector<std::string>>& steps) {
    for (const std::vector<std::string>& step : steps) {
        // Moves go through move_pointer, which waits for the pointer to arrive; other steps are
        // handed to xdotool as they are.
        if (step.size() == 3 && step[0] == "mousemove")
            x_test::move_pointer(display(), std::stoi(step[1]), std::stoi(step[2]));
        else
            x_test::xdotool(display(), step);
        pump(0.05);
    }
}

} // namespace editor_test
