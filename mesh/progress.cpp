// Progress reporter of the editor build: writes to the dialog's progress bar and status label.
#include "progress.h"

#ifndef TRIMBATCH_BUILD

namespace {
constexpr int progress_bar_id = 1020;
}

HWND main_dialog = nullptr;
HWND status_label = nullptr;

void set_status_text(std::string text) {
    if (main_dialog == nullptr) return;
    HWND bar = GetDlgItem(main_dialog, progress_bar_id);
    SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendMessageA(bar, PBM_SETPOS, 0, 0);
    SetWindowTextA(status_label, text.c_str());
}

void set_progress(int percent) {
    if (main_dialog == nullptr) return;
    SendMessageA(GetDlgItem(main_dialog, progress_bar_id), PBM_SETPOS, static_cast<WPARAM>(percent), 0);
}

#endif
