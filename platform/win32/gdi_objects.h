// Inside the layer: GDI objects and device contexts. Colour pixels are stored as COLORREF
// values (0x00BBGGRR); a monochrome bitmap stores 0 or 1 per pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "window_record.h"

namespace win32 {

enum class gdi_kind { bitmap, brush };
enum class dc_kind { memory, paint, window };

} // namespace win32

struct HBITMAP__ {
    win32::gdi_kind kind = win32::gdi_kind::bitmap;
    int width = 0;
    int height = 0;
    bool mono = false;
    bool stock = false;
    HDC selected_into = nullptr;
    std::vector<std::uint32_t> pixels; // row by row from the top
};

struct HBRUSH__ {
    win32::gdi_kind kind = win32::gdi_kind::brush;
    COLORREF color = 0;
    bool stock = false;
};

struct HDC__ {
    win32::dc_kind kind = win32::dc_kind::memory;
    HWND window = nullptr;    // paint and window DCs
    HBITMAP bitmap = nullptr; // the surface drawn on (a paint DC owns its own)
    HBRUSH brush = nullptr;
    COLORREF text_color = 0x000000;
    COLORREF bk_color = 0xFFFFFF;
    int bk_mode = OPAQUE;
    int stretch_mode = BLACKONWHITE;
    win32::dialog_font font;
};

namespace win32 {

HDC live_dc(HDC dc);
HBITMAP live_bitmap(HGDIOBJ object);
HBRUSH live_brush(HGDIOBJ object);
// A new bitmap object, registered.
HBITMAP new_bitmap(int width, int height, bool mono);

// The device context handed to an owner-drawn control's WM_DRAWITEM: a colour surface of the
// control's size filled with the button face. present() shows it at (x, y) of the current
// FLTK window; end_paint_dc deletes it.
HDC begin_paint_dc(HWND control, int width, int height);
void present_paint_dc(HDC dc, int x, int y);
void end_paint_dc(HDC dc);

// The window of a DC taken with GetDC, or null.
HWND dc_window(HDC dc);

// Pixel of a surface, unchecked; writes are clipped by the callers.
inline std::uint32_t& pixel(HBITMAP b, int x, int y) {
    return b->pixels[static_cast<std::size_t>(y) * b->width + x];
}

} // namespace win32
