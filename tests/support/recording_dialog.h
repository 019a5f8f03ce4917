// The progress sink on the real window layer: a hidden dialog with the progress bar 1020 and
// the status label 1021, whose window procedures are subclassed to record every report they
// receive as a line of `events`: "range LO HI", "pos N", "text T", or "lost message" /
// "lost text" when a report reaches the other control. The tests run on an X server of their
// own (x_test_main.cpp), since the dialog manager measures its font there.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress.h"
#include "win32.h"

namespace recording_dialog {

inline std::vector<std::string> events;
inline WNDPROC bar_proc = nullptr;
inline WNDPROC label_proc = nullptr;

inline LRESULT record_bar(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == PBM_SETRANGE)
        events.push_back("range " + std::to_string(lparam & 0xFFFF) + " " +
                         std::to_string((lparam >> 16) & 0xFFFF));
    else if (message == PBM_SETPOS)
        events.push_back("pos " + std::to_string(wparam));
    else if (message == WM_SETTEXT)
        events.push_back("lost text");
    return CallWindowProcA(bar_proc, window, message, wparam, lparam);
}

inline LRESULT record_label(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_SETTEXT)
        events.push_back(std::string("text ") + reinterpret_cast<const char*>(lparam));
    else if (message == PBM_SETRANGE || message == PBM_SETPOS)
        events.push_back("lost message");
    return CallWindowProcA(label_proc, window, message, wparam, lparam);
}

inline INT_PTR quiet_dialog(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

constexpr int sink_template_id = 9001;
inline const DIALOG_ITEM_TEMPLATE sink_items[] = {
    {"msctls_progress32", "", 1020, 4, 4, 123, 9, WS_CHILD, 0},
    {"Static", "Loading...", 1021, 4, 18, 123, 9, WS_CHILD | SS_LEFT, 0},
};
inline const DIALOG_TEMPLATE sink_template = {DS_SETFONT,      0, 0, 0, 140, 32,         "progress sink",
                                              "MS Sans Serif", 8, 0, 0, 0,   sink_items, 2};

// Makes a recording dialog the progress sink for one test, with no events yet.
struct sink_fixture : testing::Test {
    HWND dialog = nullptr;

    void SetUp() override {
        static const RESOURCE_ENTRY entry = {RT_DIALOG, sink_template_id, &sink_template,
                                             sizeof sink_template};
        bind_module_resources(&entry, 1);
        InitCommonControls();
        dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(sink_template_id), nullptr,
                                    quiet_dialog, 0);
        ASSERT_NE(dialog, nullptr);
        bar_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(GetDlgItem(dialog, 1020), GWLP_WNDPROC,
                                                               reinterpret_cast<LONG_PTR>(record_bar)));
        label_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(GetDlgItem(dialog, 1021), GWLP_WNDPROC,
                                                                 reinterpret_cast<LONG_PTR>(record_label)));
        events.clear();
        main_dialog = dialog;
        status_label = GetDlgItem(dialog, 1021);
    }
    void TearDown() override {
        main_dialog = nullptr;
        status_label = nullptr;
        DestroyWindow(dialog);
    }

    // What the real controls show now.
    int bar_position() const {
        return static_cast<int>(SendMessageA(GetDlgItem(dialog, 1020), PBM_GETPOS, 0, 0));
    }
    std::string label_text() const {
        char text[256] = "";
        GetWindowTextA(GetDlgItem(dialog, 1021), text, sizeof text);
        return text;
    }
};

} // namespace recording_dialog
