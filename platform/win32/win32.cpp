// Window calls before any window exists: every handle names no window.
#include "win32.h"

HWND GetDlgItem(HWND dialog, int /*id*/) {
    if (dialog == nullptr) return nullptr;
    return nullptr;
}

LRESULT SendMessageA(HWND window, UINT /*message*/, WPARAM /*wparam*/, LPARAM /*lparam*/) {
    if (window == nullptr) return 0;
    return 0;
}

BOOL SetWindowTextA(HWND window, const char* /*text*/) {
    if (window == nullptr) return FALSE;
    return FALSE;
}
