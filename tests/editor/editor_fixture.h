// The editor's dialog in the test process, started as WinMain starts it but driven by the
// test: the test pumps the loop, reads the controls through the window layer, and drives the
// real window with xdotool where a person would use it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "win32.h"
#include "x_server.h"

namespace editor_test {

// Runs the window loop for `seconds`.
void pump(double seconds);
// Runs the loop until `done` holds, at most `seconds`; whether it held.
bool pump_until(const std::function<bool()>& done, double seconds = 10);

// The X display of the test process.
std::string display();

// A control's window rectangle in its dialog's client coordinates.
RECT rect_in_dialog(HWND dialog, int id);
std::string text_of(HWND window);

// The messages a dialog's procedure received, recorded by subclassing the dialog.
struct message_log {
    struct entry {
        UINT message;
        WPARAM wparam;
        LPARAM lparam;
        double time;  // seconds since the log started
        UINT item_id; // WM_DRAWITEM: the control drawn (its record lives only during the message)
    };
    std::vector<entry> entries;
    std::size_t count(UINT message, WPARAM wparam) const;
    std::size_t count(UINT message) const;
};

class editor_window : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts recording the dialog's messages into `log`.
    void record_messages();
    HWND item(int id) const { return GetDlgItem(dialog, id); }
    // A point of a control's client area in screen coordinates.
    POINT screen_point(int id, int x, int y) const;
    // Moves the mouse there (xdotool) and pumps until the move arrived.
    void mouse_to(int id, int x, int y);
    // xdotool steps, one at a time with the loop running between them, as a hand moves the
    // mouse; a step "mousemove X Y" waits until the pointer is at that screen point.
    void drive(const std::vector<std::vector<std::string>>& steps);

    HWND dialog = nullptr;
    unsigned long x_window = 0;
    message_log log;
};

} // namespace editor_test
