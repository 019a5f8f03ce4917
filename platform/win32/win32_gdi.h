// The GDI subset of our layer: memory device contexts, colour and monochrome bitmaps, blits with
// raster operations, brushes, frames, system colours and text. Colour bitmaps hold 32-bit pixels,
// monochrome ones one bit per pixel with Win32's conversions between the two.
#pragma once

#include "win32_constants.h"

HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Selects a bitmap or a brush into a device context; returns the previous one of that kind.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
// BITMAP of a bitmap: size, row bytes, planes and bits per pixel; returns the bytes written.
int GetObjectA(HGDIOBJ object, int size, void* buffer);

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// planes must be 1 and bits_per_pixel 1 (monochrome) or 32; bits may be null (all zero).
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD rop);
BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x, int source_y,
                int source_width, int source_height, DWORD rop);
int SetStretchBltMode(HDC dc, int mode);
COLORREF GetPixel(HDC dc, int x, int y);

int SetBkMode(HDC dc, int mode);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF SetTextColor(HDC dc, COLORREF color);

HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH GetSysColorBrush(int index);
HGDIOBJ GetStockObject(int index);
COLORREF GetSysColor(int index);

int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state);
// Draws (or with DT_CALCRECT measures into *rect) text in the dialog font; returns its height.
int DrawTextA(HDC dc, LPCSTR text, int length, RECT* rect, UINT format);

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL InflateRect(RECT* rect, int dx, int dy);
BOOL OffsetRect(RECT* rect, int dx, int dy);
