// Rectangles: filling, framing, the push-button frame, and the RECT helpers.
#include <algorithm>

#include "gdi_objects.h"

using namespace win32;

namespace {

// Fills [left, right) x [top, bottom) of the DC's surface, clipped to it.
bool fill(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
    HDC d = live_dc(dc);
    if (!d || !d->bitmap) return false;
    HBITMAP b = d->bitmap;
    // A monochrome surface takes the brush as white (1) or black (0) by its brightness.
    unsigned brightness = (GetRValue(color) * 30u + GetGValue(color) * 59u + GetBValue(color) * 11u) / 100u;
    // The weights sum to 100, so brightness stays within 0 to 255: pure green gives 150 and
    // becomes 1, pure red gives 76 and becomes 0.
    std::uint32_t value = b->mono ? (brightness >= 128 ? 1u : 0u) : (color & 0xFFFFFF);
    // The loop bounds do the clipping, so coordinates outside the surface are harmless, and an
    // empty or inverted rectangle paints nothing yet still counts as success.
    for (int y = std::max(0, top); y < std::min(b->height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(b->width, right); ++x)
            pixel(b, x, y) = value;
    return true;
}

// One bevel ring just inside r: top and left in `light`, bottom and right in `dark`.
void bevel(HDC dc, const RECT& r, COLORREF light, COLORREF dark) {
    // The light strips stop one pixel short, which leaves the top-right and bottom-left corners to
    // the dark strips.
    fill(dc, r.left, r.top, r.right - 1, r.top + 1, light);
    fill(dc, r.left, r.top, r.left + 1, r.bottom - 1, light);
    fill(dc, r.left, r.bottom - 1, r.right, r.bottom, dark);
    fill(dc, r.right - 1, r.top, r.right, r.bottom, dark);
}

} // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    HBRUSH b = live_brush(brush);
    if (!rect || !b) return 0;
    return fill(dc, rect->left, rect->top, rect->right, rect->bottom, b->color) ? 1 : 0;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    HBRUSH b = live_brush(brush);
    if (!rect || !b || !live_dc(dc)) return 0;
    const RECT& r = *rect;
    // An empty rectangle succeeds without drawing. Without this test, left = right = 5 would still
    // paint columns 4 and 5, because each edge is one pixel thick whatever the size.
    if (r.right <= r.left || r.bottom <= r.top) return 1;
    fill(dc, r.left, r.top, r.right, r.top + 1, b->color);
    fill(dc, r.left, r.bottom - 1, r.right, r.bottom, b->color);
    fill(dc, r.left, r.top, r.left + 1, r.bottom, b->color);
    fill(dc, r.right - 1, r.top, r.right, r.bottom, b->color);
    return 1;
}

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state) {
    if (!rect || !live_dc(dc) || type != DFC_BUTTON || !(state & DFCS_BUTTONPUSH)) return FALSE;
    // The rings are inset on a copy, so the caller's rectangle keeps its values.
    RECT r = *rect;
    bool pushed = (state & DFCS_PUSHED) != 0;
    COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), light = GetSysColor(COLOR_3DLIGHT);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    if (pushed) {
        // A pushed button swaps the light and dark sides of both rings, which makes it look
        // sunken.
        bevel(dc, r, dark, highlight);
        InflateRect(&r, -1, -1);
        bevel(dc, r, shadow, light);
    } else {
        bevel(dc, r, highlight, dark);
        InflateRect(&r, -1, -1);
        bevel(dc, r, light, shadow);
    }
    InflateRect(&r, -1, -1);
    // Two rings take two pixels from each side: a 20 x 10 button keeps a 16 x 6 face.
    fill(dc, r.left, r.top, r.right, r.bottom, GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = {left, top, right, bottom};
    return TRUE;
}

// Each side moves by the full amount, so the width changes by twice dx; negative values shrink.
// With dx = -1, 0..20 becomes 1..19.
BOOL InflateRect(RECT* rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}
