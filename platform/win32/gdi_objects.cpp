// GDI objects and device contexts: creation, selection, deletion, their colours and modes,
// system colours, and the window DCs of GetDC.
#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "gdi_objects.h"

namespace win32 {

namespace {

// The set of DCs that exist now. As a local static it is built at first use, so it is ready even
// for a call made while other globals are being initialised.
std::unordered_set<HDC>& dcs() {
    static std::unordered_set<HDC> all;
    return all;
}

// Bitmaps and brushes share this set. A handle is looked up here by address before anything is
// read through it; creation must insert and deletion must erase, or the live_ checks go wrong.
std::unordered_set<void*>& objects() {
    static std::unordered_set<void*> all;
    return all;
}

// A memory DC starts with this 1 x 1 monochrome bitmap selected, as in Win32.
HBITMAP stock_bitmap() {
    // One bitmap serves all memory DCs. Its stock flag exempts it from the one-DC rule and from
    // deletion.
    static HBITMAP b = [] {
        HBITMAP s = new_bitmap(1, 1, true);
        s->stock = true;
        return s;
    }();
    return b;
}

HBRUSH stock_brush(COLORREF color) {
    HBRUSH b = new HBRUSH__;
    b->color = color;
    b->stock = true;
    objects().insert(b);
    return b;
}

// Reads the kind at the very start of the object, so both object types must keep it as their first
// member. Call it only after the handle was found in objects(), since it dereferences the pointer.
win32::gdi_kind kind_of(HGDIOBJ object) {
    return *static_cast<win32::gdi_kind*>(object);
}

} // namespace

// Compares addresses only, so a handle that was already deleted gives null without being read.
HDC live_dc(HDC dc) {
    return dc && dcs().count(dc) ? dc : nullptr;
}

HBITMAP live_bitmap(HGDIOBJ object) {
    if (!object || !objects().count(object) || kind_of(object) != gdi_kind::bitmap) return nullptr;
    return static_cast<HBITMAP>(object);
}

HBRUSH live_brush(HGDIOBJ object) {
    if (!object || !objects().count(object) || kind_of(object) != gdi_kind::brush) return nullptr;
    return static_cast<HBRUSH>(object);
}

// Negative sizes become 0, and pixels start at 0, which is black in both formats. The product is
// taken in size_t so that large sizes do not overflow int. The caller frees the bitmap with
// DeleteObject.
HBITMAP new_bitmap(int width, int height, bool mono) {
    HBITMAP b = new HBITMAP__;
    b->width = std::max(0, width);
    b->height = std::max(0, height);
    b->mono = mono;
    b->pixels.assign(static_cast<std::size_t>(b->width) * b->height, 0);
    objects().insert(b);
    return b;
}

// Starts an off-screen surface for painting one control, already filled with the button face
// colour. Draw on it, copy it out with present_paint_dc, then free it with end_paint_dc; DeleteDC
// refuses this kind.
HDC begin_paint_dc(HWND control, int width, int height) {
    HDC dc = new HDC__;
    dc->kind = dc_kind::paint;
    dc->window = control;
    dc->bitmap = new_bitmap(width, height, false);
    std::fill(dc->bitmap->pixels.begin(), dc->bitmap->pixels.end(), GetSysColor(COLOR_BTNFACE));
    // Marks the surface as in use, so DeleteObject refuses it while the DC lives.
    dc->bitmap->selected_into = dc;
    HWND c = live(control);
    if (c && c->parent) dc->font = c->parent->font;
    dcs().insert(dc);
    return dc;
}

// Unpacks each pixel to three bytes in red, green, blue order, as fl_draw_image expects, and draws
// at x, y of FLTK's current drawing surface. The DC stays valid afterwards.
void present_paint_dc(HDC dc, int x, int y) {
    HDC d = live_dc(dc);
    if (!d || !d->bitmap) return;
    HBITMAP b = d->bitmap;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(b->width) * b->height * 3);
    for (std::size_t i = 0; i < b->pixels.size(); ++i) {
        rgb[3 * i] = GetRValue(b->pixels[i]);
        rgb[3 * i + 1] = GetGValue(b->pixels[i]);
        rgb[3 * i + 2] = GetBValue(b->pixels[i]);
    }
    if (b->width > 0 && b->height > 0) fl_draw_image(rgb.data(), x, y, b->width, b->height, 3);
}

void end_paint_dc(HDC dc) {
    HDC d = live_dc(dc);
    if (!d) return;
    // Must come before DeleteObject, which refuses a selected bitmap and would leave it allocated.
    d->bitmap->selected_into = nullptr;
    DeleteObject(d->bitmap);
    dcs().erase(d);
    delete d;
}

HWND dc_window(HDC dc) {
    HDC d = live_dc(dc);
    return d && d->kind == dc_kind::window ? d->window : nullptr;
}

} // namespace win32

using namespace win32;

HDC CreateCompatibleDC(HDC dc) {
    // Null is allowed and gives a DC with the default font; a handle that is not null must be
    // live.
    if (dc && !live_dc(dc)) return nullptr;
    HDC m = new HDC__;
    m->kind = dc_kind::memory;
    m->bitmap = stock_bitmap();
    if (dc) m->font = dc->font;
    dcs().insert(m);
    return m;
}

BOOL DeleteDC(HDC dc) {
    HDC d = live_dc(dc);
    if (!d || d->kind != dc_kind::memory) return FALSE;
    // The caller's bitmap outlives the DC; clearing its mark lets it be selected elsewhere or
    // deleted.
    if (d->bitmap && !d->bitmap->stock) d->bitmap->selected_into = nullptr;
    dcs().erase(d);
    delete d;
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    HDC d = live_dc(dc);
    if (!d) return nullptr;
    if (HBITMAP b = live_bitmap(object)) {
        // Only a memory DC takes bitmaps, and a bitmap sits in one DC at a time.
        if (d->kind != dc_kind::memory) return nullptr;
        if (b->selected_into && b->selected_into != d) return nullptr;
        HBITMAP previous = d->bitmap;
        // The old bitmap is unmarked before the new one is marked. When both are the same bitmap,
        // the reverse order would leave it selected but unmarked.
        if (previous && !previous->stock) previous->selected_into = nullptr;
        d->bitmap = b;
        if (!b->stock) b->selected_into = d;
        return previous;
    }
    if (HBRUSH br = live_brush(object)) {
        HBRUSH previous = d->brush;
        d->brush = br;
        return previous;
    }
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
    if (HBITMAP b = live_bitmap(object)) {
        // Stock objects report success but stay, since other DCs and the static caches still hold
        // them.
        if (b->stock) return TRUE;
        if (b->selected_into) return FALSE;
        objects().erase(b);
        delete b;
        return TRUE;
    }
    if (HBRUSH br = live_brush(object)) {
        if (br->stock) return TRUE;
        objects().erase(br);
        delete br;
        return TRUE;
    }
    return FALSE;
}

int GetObjectA(HGDIOBJ object, int size, void* buffer) {
    HBITMAP b = live_bitmap(object);
    if (!b) return 0;
    // A null buffer asks only for the size needed.
    if (!buffer) return static_cast<int>(sizeof(BITMAP));
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = b->width;
    bm.bmHeight = b->height;
    int bits = b->mono ? 1 : 32;
    // Rows round up to whole 16-bit words: 17 monochrome pixels give (17 + 15) / 16 * 2 = 4 bytes,
    // 3 colour pixels give 12.
    bm.bmWidthBytes = (b->width * bits + 15) / 16 * 2;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(bits);
    bm.bmBits = nullptr;
    std::memcpy(buffer, &bm, sizeof bm);
    return static_cast<int>(sizeof(BITMAP));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    HDC d = live_dc(dc);
    if (!d || width < 0 || height < 0) return nullptr;
    // A memory DC makes bitmaps like the one it holds: monochrome while it holds its first.
    bool mono = d->kind == dc_kind::memory && d->bitmap && d->bitmap->mono;
    return new_bitmap(width, height, mono);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
    if (width < 0 || height < 0 || planes != 1 || (bits_per_pixel != 1 && bits_per_pixel != 32))
        return nullptr;
    HBITMAP b = new_bitmap(width, height, bits_per_pixel == 1);
    if (!bits) return b;
    // Win32 rows are padded to 16 bits; monochrome bits run from the high bit.
    const unsigned char* src = static_cast<const unsigned char*>(bits);
    int row_bytes = (width * static_cast<int>(bits_per_pixel) + 15) / 16 * 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* row = src + static_cast<std::size_t>(y) * row_bytes;
            if (bits_per_pixel == 1) {
                // Pixel 10 is in byte 1, shifted right by 7 - 2 = 5.
                pixel(b, x, y) = (row[x / 8] >> (7 - x % 8)) & 1;
            } else {
                const unsigned char* p = row + 4 * x; // blue, green, red, unused
                pixel(b, x, y) = RGB(p[2], p[1], p[0]);
            }
        }
    return b;
}

int SetStretchBltMode(HDC dc, int mode) {
    HDC d = live_dc(dc);
    if (!d || mode < 1 || mode > 4) return 0;
    int previous = d->stretch_mode;
    d->stretch_mode = mode;
    return previous;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    HDC d = live_dc(dc);
    // The failure value has its high byte set, so it cannot be mistaken for a 24-bit colour.
    if (!d || !d->bitmap || x < 0 || y < 0 || x >= d->bitmap->width || y >= d->bitmap->height)
        return 0xFFFFFFFF;
    std::uint32_t p = pixel(d->bitmap, x, y);
    // Monochrome reads as plain white or black; the DC's text and background colours matter only
    // in blits.
    if (d->bitmap->mono) return p ? 0xFFFFFF : 0x000000;
    return p;
}

int SetBkMode(HDC dc, int mode) {
    HDC d = live_dc(dc);
    if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = d->bk_mode;
    d->bk_mode = mode;
    return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    HDC d = live_dc(dc);
    if (!d) return 0xFFFFFFFF;
    COLORREF previous = d->bk_color;
    // Stored pixels have no high byte, and a blit to monochrome compares them with this colour for
    // equality, so a stray high byte would stop every match.
    d->bk_color = color & 0xFFFFFF;
    return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    HDC d = live_dc(dc);
    if (!d) return 0xFFFFFFFF;
    COLORREF previous = d->text_color;
    d->text_color = color & 0xFFFFFF;
    return previous;
}

COLORREF GetSysColor(int index) {
    switch (index) {
    case COLOR_WINDOW:
        return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
        return RGB(0, 0, 0);
    case COLOR_BTNFACE:
        return RGB(240, 240, 240);
    case COLOR_BTNSHADOW:
        return RGB(160, 160, 160);
    case COLOR_GRAYTEXT:
        return RGB(109, 109, 109);
    case COLOR_BTNHIGHLIGHT:
        return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW:
        return RGB(105, 105, 105);
    case COLOR_3DLIGHT:
        return RGB(227, 227, 227);
    default:
        return 0;
    }
}

HBRUSH CreateSolidBrush(COLORREF color) {
    HBRUSH b = new HBRUSH__;
    b->color = color & 0xFFFFFF;
    objects().insert(b);
    return b;
}

HBRUSH GetSysColorBrush(int index) {
    // Each index gets one brush, made at first use and returned again later. It is stock, so a
    // caller's DeleteObject cannot leave a dangling pointer here.
    static HBRUSH brushes[32] = {};
    if (index < 0 || index >= 32) return nullptr;
    if (!brushes[index]) brushes[index] = stock_brush(GetSysColor(index));
    return brushes[index];
}

HGDIOBJ GetStockObject(int index) {
    static HBRUSH white = stock_brush(RGB(255, 255, 255));
    static HBRUSH black = stock_brush(RGB(0, 0, 0));
    switch (index) {
    case WHITE_BRUSH:
        return white;
    case BLACK_BRUSH:
        return black;
    default:
        return nullptr;
    }
}

// Every call allocates a new DC, to be given back through ReleaseDC. A child window takes its
// parent's font, a top-level window its own.
HDC GetDC(HWND window) {
    HWND w = live(window);
    if (!w) return nullptr;
    HDC dc = new HDC__;
    dc->kind = dc_kind::window;
    dc->window = w;
    dc->font = w->parent ? w->parent->font : w->font;
    dcs().insert(dc);
    return dc;
}

int ReleaseDC(HWND window, HDC dc) {
    HDC d = live_dc(dc);
    // The window is compared as a plain handle, not checked with live(), so the DC can be released
    // even after its window is gone. A mismatch leaves the DC alive.
    if (!d || d->kind != dc_kind::window || d->window != window) return 0;
    dcs().erase(d);
    delete d;
    return 1;
}
