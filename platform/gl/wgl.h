// Our WGL: the pixel-format calls, the OpenGL rendering context of a window and its buffer
// swap, and the module calls through which OpenGL's entry points are found. Over GLX, with
// the system's libGL.so.1 loaded at run time in place of opengl32.dll.
#pragma once

#include "win32_types.h"

struct HGLRC__;
typedef HGLRC__* HGLRC;
typedef void (*PROC)();
typedef void (*FARPROC)();

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};

constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_STEREO = 0x00000002;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_TYPE_COLORINDEX = 1;
constexpr BYTE PFD_MAIN_PLANE = 0;

// The best pixel format (counted from 1) of the display for the descriptor, or 0 when the
// display has no OpenGL (no GLX) or nothing fits. `dc` is a window's DC (GetDC).
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
// Gives the DC's window that pixel format: it gets a native OpenGL surface of its client
// size. A window's format can be set once; setting the same again succeeds, another fails.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
int GetPixelFormat(HDC dc);
// Describes a format; returns the number of formats, 0 on failure.
int DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* descriptor);
// Shows the back buffer of the DC's window.
BOOL SwapBuffers(HDC dc);

// A rendering context for the DC's window, which must have a pixel format; a compatibility
// context, so client-side vertex arrays work.
HGLRC wglCreateContext(HDC dc);
// Makes the context current on this thread with the DC's window; (null, null) makes none current.
BOOL wglMakeCurrent(HDC dc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);
HGLRC wglGetCurrentContext();
// The entry point of an OpenGL command for the current context; null while none is current.
PROC wglGetProcAddress(LPCSTR name);

// "opengl32.dll" (in any case) loads the system's OpenGL library; other names give null.
HMODULE LoadLibraryA(LPCSTR name);
BOOL FreeLibrary(HMODULE module);
// A function exported by a loaded library, or null.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
