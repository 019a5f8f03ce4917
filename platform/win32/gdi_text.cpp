// DrawTextA: lines broken at words to the rectangle's width, measured and drawn in the DC's
// font. Glyphs are drawn by FLTK into an offscreen, read back as coverage and blended onto the
// surface in the text colour, so text lands on the same surface as every other GDI call.
#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <string>
#include <vector>

#include "gdi_objects.h"

using namespace win32;

namespace {

// Measures in whatever font FLTK has current, so DrawTextA selects the DC's font before anything
// is measured.
double text_width(const std::string& s) {
    return s.empty() ? 0.0 : fl_width(s.c_str(), static_cast<int>(s.size()));
}

// Rounds to the nearest pixel: 41.4 gives 41 and 41.5 gives 42.
int width_of(const std::string& s) {
    return static_cast<int>(text_width(s) + 0.5);
}

// '&' marks the next character as a shortcut and is not drawn; "&&" draws one '&'.
std::string strip_prefixes(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
        } else if (i + 1 < s.size()) {
            // The index moves past the marked character, so the second '&' of a pair is not read
            // as a new marker: "A && &B" becomes "A & B". A lone '&' at the end is dropped.
            out += s[++i];
        }
    }
    return out;
}

std::vector<std::string> break_lines(const std::string& text, int max_width, UINT format) {
    std::vector<std::string> paragraphs;
    if (format & DT_SINGLELINE) {
        paragraphs.push_back(text);
    } else {
        std::size_t start = 0;
        // Runs one step past the last character so the text after the final newline is kept too:
        // "a\n" gives "a" and "", and an empty text gives one empty line.
        for (std::size_t i = 0; i <= text.size(); ++i)
            if (i == text.size() || text[i] == '\n') {
                std::string p = text.substr(start, i - start);
                if (!p.empty() && p.back() == '\r') p.pop_back();
                paragraphs.push_back(p);
                start = i + 1;
            }
    }
    // DT_SINGLELINE wins over DT_WORDBREAK.
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) return paragraphs;
    std::vector<std::string> lines;
    for (const std::string& p : paragraphs) {
        std::string line;
        std::size_t i = 0;
        if (p.empty()) lines.push_back("");
        while (i < p.size()) {
            std::size_t end = p.find(' ', i);
            if (end == std::string::npos) end = p.size();
            std::string word = p.substr(i, end - i);
            std::string candidate = line.empty() ? word : line + " " + word;
            // Breaks only when the line already holds something, so a word wider than max_width
            // stays whole on its own line.
            if (!line.empty() && width_of(candidate) > max_width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            i = end + 1;
            if (end == p.size()) lines.push_back(line);
        }
    }
    return lines;
}

// Blends one line of text onto the surface at (x, y), clipped to `clip`.
void draw_line(HDC__& dc, const std::string& line, int x, int y, int line_height, const RECT& clip) {
    int w = width_of(line) + 2;
    if (line.empty() || w <= 0 || line_height <= 0 || !open_display()) return;
    Fl_Offscreen offscreen = fl_create_offscreen(w, line_height);
    std::vector<unsigned char> coverage(static_cast<std::size_t>(w) * line_height * 3);
    fl_begin_offscreen(offscreen);
    fl_color(FL_WHITE);
    fl_rectf(0, 0, w, line_height);
    fl_color(FL_BLACK);
    fl_font(dc.font.face, dc.font.size);
    fl_draw(line.c_str(), static_cast<int>(line.size()), 0, line_height - fl_descent());
    // Must come before fl_end_offscreen, while the offscreen is still the surface being read.
    // Without alpha the result is three bytes per pixel, which sizes the buffer.
    fl_read_image(coverage.data(), 0, 0, w, line_height);
    fl_end_offscreen();
    fl_delete_offscreen(offscreen);

    HBITMAP b = dc.bitmap;
    COLORREF color = dc.text_color;
    for (int j = 0; j < line_height; ++j)
        for (int i = 0; i < w; ++i) {
            int px = x + i, py = y + j;
            if (px < clip.left || px >= clip.right || py < clip.top || py >= clip.bottom) continue;
            // The clip rectangle may reach outside the bitmap, and pixel() does no checking of its
            // own.
            if (px < 0 || py < 0 || px >= b->width || py >= b->height) continue;
            // Black was drawn on white, so the inverted green byte is the coverage: 255 gives 0
            // (untouched) and 0 gives 255 (full text colour).
            unsigned a = 255u - coverage[(static_cast<std::size_t>(j) * w + i) * 3 + 1];
            if (a == 0) continue;
            std::uint32_t& d = pixel(b, px, py);
            if (b->mono) {
                // One bit cannot hold a blend: half coverage or more sets the pixel, to 1 if the
                // text colour equals the background colour and to 0 otherwise.
                if (a >= 128) d = color == dc.bk_color ? 1u : 0u;
                continue;
            }
            auto mix = [a](unsigned under, unsigned over) {
                // Adding 127 rounds to nearest. White under black at coverage 128 gives (255 * 127
                // + 0 + 127) / 255 = 127; coverage 255 gives exactly the text colour.
                return (under * (255u - a) + over * a + 127u) / 255u;
            };
            d = RGB(mix(GetRValue(d), GetRValue(color)), mix(GetGValue(d), GetGValue(color)),
                    mix(GetBValue(d), GetBValue(color)));
        }
}

} // namespace

int DrawTextA(HDC dc, LPCSTR text, int length, RECT* rect, UINT format) {
    HDC__* d = live_dc(dc);
    if (!d || !text || !rect || !open_display()) return 0;
    std::string s = length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(length));
    if (!(format & DT_NOPREFIX)) s = strip_prefixes(s);
    fl_font(d->font.face, d->font.size);
    int line_height = fl_height();
    std::vector<std::string> lines = break_lines(s, rect->right - rect->left, format);
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, width_of(line));
    int height = line_height * static_cast<int>(lines.size());

    // Only right and bottom change and nothing is drawn, so this works on a DC without a bitmap.
    // Three lines of 14 pixels from top 10 set bottom to 52.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    if (!d->bitmap) return 0;
    int top = rect->top;
    if (format & DT_SINGLELINE) {
        // In a rectangle 30 high with a 14-pixel line, centring starts the text 8 down and
        // DT_BOTTOM 16 down. The later test wins if both flags are set, as DT_RIGHT does over
        // DT_CENTER.
        if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - line_height) / 2;
        if (format & DT_BOTTOM) top = rect->bottom - line_height;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int w = width_of(lines[i]);
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - w) / 2;
        if (format & DT_RIGHT) x = rect->right - w;
        int y = top + line_height * static_cast<int>(i);
        // The fill has to precede draw_line, which blends the glyphs with the pixels already
        // there.
        if (d->bk_mode == OPAQUE) {
            HBRUSH bk = CreateSolidBrush(d->bk_color);
            RECT area{x, y, x + w, y + line_height};
            FillRect(dc, &area, bk);
            DeleteObject(bk);
        }
        draw_line(*d, lines[i], x, y, line_height, *rect);
    }
    // For a vertically aligned single line the result runs from the rectangle's top to the text's
    // bottom: 8 + 14 = 22 in the centred case above.
    return (format & (DT_VCENTER | DT_BOTTOM)) && (format & DT_SINGLELINE) ? top - rect->top + height
                                                                           : height;
}
