// A recording stand-in for the dialog's progress bar (1020) and status label (1021). An
// executable that includes this header (from one source file) defines the three window calls
// itself, in place of the platform layer's, and sees every report as a line in `events`:
// "range LO HI", "pos N", "text T", or "lost message"/"lost text" for another window.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress.h"
#include "win32.h"

namespace recording_dialog {

inline HWND const dialog = reinterpret_cast<HWND>(0x1000);
inline HWND const bar = reinterpret_cast<HWND>(0x1020);
inline HWND const label = reinterpret_cast<HWND>(0x1021);
inline std::vector<std::string> events;

// Makes the recording dialog the progress sink for one test, with no events yet.
struct sink_fixture : testing::Test {
    void SetUp() override {
        events.clear();
        main_dialog = dialog;
        status_label = label;
    }
    void TearDown() override {
        main_dialog = nullptr;
        status_label = nullptr;
    }
};

} // namespace recording_dialog

HWND GetDlgItem(HWND dialog, int id) {
    return dialog == recording_dialog::dialog && id == 1020 ? recording_dialog::bar : nullptr;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    std::vector<std::string>& events = recording_dialog::events;
    if (window != recording_dialog::bar) {
        events.push_back("lost message");
        return 0;
    }
    if (message == PBM_SETRANGE)
        events.push_back("range " + std::to_string(lparam & 0xFFFF) + " " + std::to_string(lparam >> 16));
    else if (message == PBM_SETPOS)
        events.push_back("pos " + std::to_string(wparam));
    return 0;
}

BOOL SetWindowTextA(HWND window, const char* text) {
    recording_dialog::events.push_back(window == recording_dialog::label ? std::string("text ") + text
                                                                         : "lost text");
    return TRUE;
}
