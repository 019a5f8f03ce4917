// BitBlt and StretchBlt with SRCCOPY, SRCAND and SRCPAINT between colour and monochrome
// surfaces, with Win32's conversions: colour to monochrome gives 1 where the source pixel is
// the source DC's background colour; monochrome to colour gives the destination DC's text
// colour for 0 and its background colour for 1. HALFTONE stretching averages the source area
// under each destination pixel; the other modes take the nearest source pixel.
#include <algorithm>
#include <cmath>

#include "gdi_objects.h"

using namespace win32;

namespace {

bool known_rop(DWORD rop) {
    return rop == SRCCOPY || rop == SRCAND || rop == SRCPAINT;
}

// A source pixel in the destination's format.
std::uint32_t convert(std::uint32_t value, const HDC__& source, const HDC__& destination) {
    bool from_mono = source.bitmap->mono;
    bool to_mono = destination.bitmap->mono;
    if (from_mono == to_mono) return value;
    if (to_mono) return value == source.bk_color ? 1u : 0u;
    return value ? destination.bk_color : destination.text_color;
}

std::uint32_t combine(std::uint32_t d, std::uint32_t s, DWORD rop) {
    switch (rop) {
    case SRCAND:
        return d & s;
    case SRCPAINT:
        return d | s;
    default:
        return s;
    }
}

void store(HBITMAP target, int x, int y, std::uint32_t value, DWORD rop) {
    if (x < 0 || y < 0 || x >= target->width || y >= target->height) return;
    std::uint32_t& d = pixel(target, x, y);
    d = combine(d, value, rop) & (target->mono ? 1u : 0xFFFFFFu);
}

// The destination and source of a blit, or false when either has no surface.
bool surfaces(HDC destination, HDC source, HDC__*& d, HDC__*& s) {
    d = live_dc(destination);
    s = live_dc(source);
    return d && s && d->bitmap && s->bitmap;
}

std::uint32_t source_at(const HDC__& s, const HDC__& d, int x, int y, bool& inside) {
    inside = x >= 0 && y >= 0 && x < s.bitmap->width && y < s.bitmap->height;
    return inside ? convert(pixel(s.bitmap, x, y), s, d) : 0;
}

// The average colour of the source area [x0, x1) x [y0, y1), weighted by coverage.
std::uint32_t area_average(const HDC__& s, const HDC__& d, double x0, double y0, double x1, double y1) {
    double sum[3] = {0, 0, 0};
    double weight = 0;
    for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
        double wy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
        for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
            double wx = std::min<double>(x + 1, x1) - std::max<double>(x, x0);
            bool inside;
            std::uint32_t c = source_at(s, d, x, y, inside);
            if (!inside || wx <= 0 || wy <= 0) continue;
            double w = wx * wy;
            sum[0] += w * GetRValue(c);
            sum[1] += w * GetGValue(c);
            sum[2] += w * GetBValue(c);
            weight += w;
        }
    }
    if (weight <= 0) return 0;
    auto channel = [&](int i) { return static_cast<unsigned>(std::lround(sum[i] / weight)); };
    return RGB(channel(0), channel(1), channel(2));
}

} // namespace

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD rop) {
    HDC__* d;
    HDC__* s;
    if (!surfaces(destination, source, d, s) || !known_rop(rop)) return FALSE;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            bool inside;
            std::uint32_t value = source_at(*s, *d, source_x + i, source_y + j, inside);
            if (inside) store(d->bitmap, x + i, y + j, value, rop);
        }
    return TRUE;
}

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x, int source_y,
                int source_width, int source_height, DWORD rop) {
    if (width == source_width && height == source_height)
        return BitBlt(destination, x, y, width, height, source, source_x, source_y, rop);
    HDC__* d;
    HDC__* s;
    if (!surfaces(destination, source, d, s) || !known_rop(rop)) return FALSE;
    // Mirroring (negative sizes) is not supported.
    if (width <= 0 || height <= 0 || source_width <= 0 || source_height <= 0) return FALSE;
    double sx = static_cast<double>(source_width) / width;
    double sy = static_cast<double>(source_height) / height;
    bool average = d->stretch_mode == HALFTONE && !d->bitmap->mono;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            std::uint32_t value;
            if (average) {
                value = area_average(*s, *d, source_x + i * sx, source_y + j * sy, source_x + (i + 1) * sx,
                                     source_y + (j + 1) * sy);
            } else {
                bool inside;
                value = source_at(*s, *d, source_x + static_cast<int>((i + 0.5) * sx),
                                  source_y + static_cast<int>((j + 0.5) * sy), inside);
                if (!inside) continue;
            }
            store(d->bitmap, x + i, y + j, value, rop);
        }
    return TRUE;
}
