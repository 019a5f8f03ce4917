// The owner-drawn buttons: their pictures on screen with pure white transparent, the pressed
// look one pixel down and right, and the transparent drawing itself on memory surfaces.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "editor_fixture.h"
#include "owner_buttons.h"
#include "resource_ids.h"

using namespace editor_test;

namespace {

using Buttons = editor_window;

// Checks the button pictures in two ways: on a screenshot of the running dialog, against colours
// worked out from the BMP files, and by calling draw_transparent_bitmap on memory surfaces. For
// the screenshot, read_bmp loads a file, expected_picture scales it and puts the face colour in
// place of white, and screen_at reads the matching screen pixel. All three meet in this colour
// type, whose comparison and output operators let a failed check print both colours.
struct rgb {
    int r, g, b;
    bool operator==(const rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& out, const rgb& c) { return out << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// A 24-bit BMP file of the editor's resources, read on its own (rows bottom-up, BGR).
std::vector<rgb> read_bmp(const std::string& name, int& size) {
    std::ifstream in(std::string(TRIMVIEW_SOURCE_DIR) + "/editor/resources/pictures/" + name, std::ios::binary);
    std::vector<unsigned char> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](std::size_t o) { return f[o] | f[o + 1] << 8 | f[o + 2] << 16 | f[o + 3] << 24; };
    // Only the width is read from the header; the pictures are taken to be square.
    size = static_cast<int>(u32(18));
    // BMP rows are padded to a multiple of four bytes: a width of 18 has 54 bytes of colour and
    // takes 56.
    std::size_t offset = u32(10), row = (size * 3 + 3) / 4 * 4;
    std::vector<rgb> pixels(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Row 0 of the result is the last row in the file, hence size - 1 - y.
            const unsigned char* p = &f[offset + row * (size - 1 - y) + 3 * x];
            pixels[static_cast<std::size_t>(y) * size + x] = {p[2], p[1], p[0]};
        }
    return pixels;
}

// The picture as the button shows it over its face: halved by averaging 2 x 2 blocks (for
// the tool bar), with every pixel that stays pure white showing the face instead.
std::vector<rgb> expected_picture(const std::vector<rgb>& source, int size, int divisor) {
    int n = size / divisor;
    std::vector<rgb> out(static_cast<std::size_t>(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int r = 0, g = 0, b = 0;
            for (int j = 0; j < divisor; ++j)
                for (int i = 0; i < divisor; ++i) {
                    const rgb& s = source[static_cast<std::size_t>(y * divisor + j) * size + x * divisor + i];
                    r += s.r, g += s.g, b += s.b;
                }
            int d = divisor * divisor;
            // Adding half the divisor rounds to the nearest value: three white pixels and a black
            // one sum to 765, and (765 + 2) / 4 is 191. With a divisor of 1 the colours pass
            // unchanged.
            rgb c{(r + d / 2) / d, (g + d / 2) / d, (b + d / 2) / d};
            // White is tested after averaging, so a block with one black pixel becomes grey and is
            // drawn instead of turning transparent.
            out[static_cast<std::size_t>(y) * n + x] = c == rgb{255, 255, 255} ? rgb{240, 240, 240} : c;
        }
    return out;
}

rgb screen_at(const x_test::picture& shot, int x, int y) {
    const unsigned char* p = shot.at(x, y);
    return {p[0], p[1], p[2]};
}

struct picture_case {
    int id;
    const char* file;
};

const picture_case pictures[] = {{IDC_OPEN_MESH, "open_mesh.bmp"},   {IDC_SAVE_MESH, "save_mesh.bmp"},
                                 {IDC_WIRE_FRAME, "wire_frame.bmp"}, {IDC_FLAT_MODE, "flat_mode.bmp"},
                                 {IDC_FLAT_LINE, "flat_line.bmp"},   {IDC_SMOOTH_MODE, "smooth_mode.bmp"},
                                 {IDC_PLAY, "play.bmp"}};

// A colour surface of its own for drawing on, filled with `fill`.
struct surface {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
    surface(int w, int h, COLORREF fill) {
        dc = CreateCompatibleDC(nullptr);
        // A new memory context starts with a one-pixel monochrome bitmap, so a 32-bit one has to
        // be selected before colours can be drawn.
        bitmap = CreateBitmap(w, h, 1, 32, nullptr);
        previous = SelectObject(dc, bitmap);
        RECT all{0, 0, w, h};
        HBRUSH b = CreateSolidBrush(fill);
        FillRect(dc, &all, b);
        DeleteObject(b);
    }
    ~surface() {
        // The order matters: GDI does not delete a bitmap that is still selected into a context,
        // so the first one is put back before the rest is released.
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
    void set(int x, int y, COLORREF c) const {
        // FillRect leaves out the right and bottom edges, so this rectangle covers exactly one
        // pixel.
        RECT r{x, y, x + 1, y + 1};
        HBRUSH b = CreateSolidBrush(c);
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
};

} // namespace

TEST_F(Buttons, PicturesShowWithPureWhiteTransparent) {
    x_test::picture shot = x_test::screenshot(display(), x_test::output_folder() + "/editor-buttons.png");
    ASSERT_GT(shot.width, 0);
    for (const picture_case& c : pictures) {
        SCOPED_TRACE(c.file);
        int size = 0;
        std::vector<rgb> source = read_bmp(c.file, size);
        // The play button shows its picture at full size; the others are tool bar buttons with the
        // picture halved.
        int divisor = c.id == IDC_PLAY ? 1 : 2;
        std::vector<rgb> expected = expected_picture(source, size, divisor);
        RECT r;
        // Window rectangles are in screen coordinates, the same as those of the screenshot.
        GetWindowRect(item(c.id), &r);
        int w = r.right - r.left, h = r.bottom - r.top, n = size / divisor;
        // Tool bar buttons keep the bottom quarter for the caption, so the picture is centred in
        // the rest: a height of 40 leaves 30.
        int area_h = divisor == 2 ? h - h / 4 : h;
        int left = r.left + (w - n) / 2, top = r.top + (area_h - n) / 2;
        // Counts every wrong pixel while only the first three are printed, so a misplaced picture
        // does not flood the output.
        int mismatches = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (!(screen_at(shot, left + x, top + y) == expected[static_cast<std::size_t>(y) * n + x]) &&
                    mismatches++ < 3)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << screen_at(shot, left + x, top + y) << " not "
                                  << expected[static_cast<std::size_t>(y) * n + x];
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(Buttons, PressedButtonShowsPictureAndCaptionOnePixelDownRight) {
    // Focus is given before the first shot as well, so that the focus look is in both pictures and
    // does not count as a difference.
    SetFocus(item(IDC_SAVE_MESH)); // a pressed button has the focus
    pump(0.1);
    RECT r;
    GetWindowRect(item(IDC_SAVE_MESH), &r);
    x_test::picture released = x_test::screenshot(display());
    POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    drive({{"mousemove", std::to_string(centre.x), std::to_string(centre.y)}, {"mousedown", "1"}});
    pump(0.15);
    x_test::picture pressed = x_test::screenshot(display(), x_test::output_folder() + "/editor-pressed.png");
    // Released away from the button: no click.
    drive({{"mousemove", "5", "5"}, {"mouseup", "1"}});
    // These checks wait until the mouse button is up again; ending the test earlier would leave it
    // held down for the tests that follow.
    ASSERT_GT(released.width, 0);
    ASSERT_GT(pressed.width, 0);
    int differing = 0, checked = 0;
    // The margins keep the frame out of the comparison, and the larger one at the right and bottom
    // makes room for the shifted pixel at x + 1, y + 1.
    for (int y = r.top + 3; y < r.bottom - 4; ++y)
        for (int x = r.left + 3; x < r.right - 4; ++x) {
            rgb before = screen_at(released, x, y), after = screen_at(pressed, x + 1, y + 1);
            differing += before == after ? 0 : 1;
            // Counts only pixels that differ from the face colour; a blank button would match
            // itself when shifted and prove nothing.
            checked += before == rgb{240, 240, 240} ? 0 : 1;
        }
    EXPECT_GT(checked, 200); // picture and caption pixels were compared
    EXPECT_EQ(differing, 0);
    // The frame is flat: the raised white edge is gone.
    EXPECT_EQ(screen_at(released, r.left + 1, r.top + 5), (rgb{255, 255, 255}));
    EXPECT_EQ(screen_at(pressed, r.left + 1, r.top + 5), (rgb{160, 160, 160}));
}

TEST(TransparentBitmap, AllWhitePictureDrawsNothing) {
    surface source(24, 24, RGB(255, 255, 255));
    surface target(40, 40, RGB(12, 200, 99));
    draw_transparent_bitmap(target.dc, 5, 5, 24, 24, source.dc, 24, 24);
    // The whole target is scanned, so drawing outside the 24 x 24 area would be noticed too. The
    // assertion stops at the first wrong pixel.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(target.at(x, y), RGB(12, 200, 99)) << x << "," << y;
}

TEST(TransparentBitmap, SameSizeIsCopiedAndWhiteLeftOut) {
    surface source(8, 8, RGB(255, 255, 255));
    // As 3 and 8 share no factor, i * 3 % 8 puts one pixel in each row and column: 0, 3, 6, 1, 4,
    // 7, 2, 5. Their green of 254 keeps them all from being pure white.
    for (int i = 0; i < 8; ++i)
        source.set(i, (i * 3) % 8, RGB(10 * i, 254, 255 - i)); // near-white stays opaque
    surface target(12, 12, RGB(1, 2, 3));
    draw_transparent_bitmap(target.dc, 2, 3, 8, 8, source.dc, 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            COLORREF s = source.at(x, y);
            EXPECT_EQ(target.at(x + 2, y + 3), s == RGB(255, 255, 255) ? RGB(1, 2, 3) : s) << x << "," << y;
        }
}

TEST(TransparentBitmap, HalvingAveragesTwoByTwoAndKeepsOnlyAllWhiteTransparent) {
    surface source(4, 2, RGB(255, 255, 255));
    source.set(0, 0, RGB(0, 0, 0)); // left block: three white, one black
    surface target(2, 1, RGB(50, 60, 70));
    draw_transparent_bitmap(target.dc, 0, 0, 2, 1, source.dc, 4, 2);
    // White counts in the average: 3 * 255 / 4 is 191. Leaving white out before averaging would
    // give black here.
    EXPECT_EQ(target.at(0, 0), RGB(191, 191, 191));
    EXPECT_EQ(target.at(1, 0), RGB(50, 60, 70));
}
