// The Win32 user-interface calls the system makes, as our own layer.
// Handles are opaque pointers; a null handle names no window, and calls on it do nothing,
// as Win32 does for a window that does not exist.
#pragma once

#include <cstdint>

struct HWND__;
typedef HWND__* HWND;
typedef unsigned int UINT;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef int BOOL;

#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif

// Progress bar messages.
constexpr UINT WM_USER = 0x0400;
constexpr UINT PBM_SETRANGE = WM_USER + 1;
constexpr UINT PBM_SETPOS = WM_USER + 2;

constexpr LPARAM MAKELPARAM(unsigned low, unsigned high) {
    return static_cast<LPARAM>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}

// The child control of `dialog` with identifier `id`, or null.
HWND GetDlgItem(HWND dialog, int id);
// Delivers a message to a window's procedure; 0 for a window that does not exist.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Sets a window's text; FALSE for a window that does not exist.
BOOL SetWindowTextA(HWND window, const char* text);
