// Windows, dialogs, messages, timers and message boxes: the user-interface calls of our layer.
// Every control is an FLTK widget; every FLTK event reaches the window procedure as the message
// Win32 would send. All calls run on the one user-interface thread.
#pragma once

#include "win32_constants.h"

// Registers the classes of the common controls (track bars and progress bars); a dialog that
// uses them cannot be created before this was called once.
void InitCommonControls();

// Runs a dialog from a template resource modally: WM_INITDIALOG, then the dialog's loop until
// EndDialog. Returns the value given to EndDialog, or -1 when the dialog cannot be created
// (no such template, an unknown control class, or no display).
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC dialog_proc,
                        LPARAM init_param);
// Creates the dialog without a loop of its own; null when it cannot be created.
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC dialog_proc,
                        LPARAM init_param);
// Ends a dialog's loop with `result` and hides it; FALSE for a window that is no dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// Converts a rectangle from dialog units to pixels with the dialog font's character size.
BOOL MapDialogRect(HWND dialog, RECT* rect);

// The child control of `dialog` with identifier `id`, or null.
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
// The window's class name, as the template named it; returns its length.
int GetClassNameA(HWND window, LPSTR buffer, int max_count);

// Delivers a message to a window's procedure now; 0 for a window that does not exist.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Queues a message that the loop delivers later; FALSE for a window that does not exist.
BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// GWLP_WNDPROC (subclassing), GWLP_ID and GWLP_USERDATA; GWL_STYLE and GWL_EXSTYLE are read only.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrA(HWND window, int index);

// Sets a window's text (WM_SETTEXT); an edit control sends EN_CHANGE before this returns.
BOOL SetWindowTextA(HWND window, LPCSTR text);
// Copies at most max_count - 1 characters and a terminating zero; returns the characters copied.
int GetWindowTextA(HWND window, LPSTR buffer, int max_count);
int GetWindowTextLengthA(HWND window);

BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
// Gives the keyboard focus; returns the window that had it.
HWND SetFocus(HWND window);
HWND GetFocus();

// Starts or restarts timer `id` of the window: WM_TIMER every `milliseconds`. The callback is
// not supported and must be null. Returns the id, or 0 for a window that does not exist.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC callback);
BOOL KillTimer(HWND window, UINT_PTR id);

// Schedules the window for painting; the rectangle and the erase flag are accepted as given.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND window);

// Client rectangle (origin 0, 0), window rectangle in screen coordinates, and conversions.
BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// Moves and sizes a window; a child's position is in its parent's client coordinates.
// Negative sizes count as 0. The insert-after window is ignored (no z-order changes).
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int cx, int cy, UINT flags);

// A modal message box with the caption, the text, an OK button and the icon of the style;
// returns IDOK. Only MB_OK boxes are supported.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// The icon group `name` of the module, or null. Icons are shared and need no freeing.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
// IMAGE_BITMAP: a new bitmap of the resource (the caller deletes it); null when there is none.
HGDIOBJ LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);

// The device context of a window's client area (for OpenGL), released with ReleaseDC; null
// for a window that does not exist.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
