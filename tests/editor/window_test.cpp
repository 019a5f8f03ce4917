// The editor's window after start-up: title, icon, controls at the template's places with
// their classes, captions and styles, tab order, and the state start-up leaves them in.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "camera_record.h"
#include "editor_fixture.h"
#include "editor_globals.h"
#include "engine.h"
#include "resource_ids.h"
#include "template_cases.h"

using namespace editor_test;

namespace {

using Window = editor_window;

// The dialog manager's base units follow from the client size: 640 x 360 dialog units.
struct base_units {
    // Pixels per 4 horizontal and per 8 vertical dialog units.
    int x, y;
};

// Reverses the dialog scaling: a client area of 1120 x 675 pixels gives 1120 / 160 = 7 and 675 /
// 45 = 15. The integer division is exact only if the client size is a multiple of 160 x 45, which
// the client area test checks.
base_units units_of(HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    return {client.right / 160, client.bottom / 45};
}

} // namespace

TEST_F(Window, TitleAndIconAreSet) {
    EXPECT_EQ(text_of(dialog), "Trimview - Desktop Edition V4.0");
    HICON big = reinterpret_cast<HICON>(SendMessageA(dialog, WM_GETICON, ICON_BIG, 0));
    // Without this check, two null handles would satisfy the comparison that follows.
    EXPECT_NE(big, nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(dialog, WM_GETICON, ICON_SMALL, 0)), big);
    // What the X server holds for a window manager: the icon's sizes that fit its property.
    EXPECT_EQ(x_test::icon_sizes(display(), x_window), (std::vector<int>{48, 32, 24, 16}));
}

TEST_F(Window, ClientAreaIsTheTemplateSizeInDialogUnits) {
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right % 160, 0);
    EXPECT_EQ(client.bottom % 45, 0);
    base_units u = units_of(dialog);
    // Ranges instead of fixed values, since base units depend on the dialog's font. They allow a
    // client area from 800 x 495 to 1440 x 765 pixels, which fits the screen used for the centring
    // check below.
    EXPECT_GE(u.x, 5);
    EXPECT_LE(u.x, 9);
    EXPECT_GE(u.y, 11);
    EXPECT_LE(u.y, 17);
    // MapDialogRect scales by the dialog's own base units, so this confirms the client size
    // without using units_of.
    RECT mapped{0, 0, 640, 360};
    MapDialogRect(dialog, &mapped);
    EXPECT_EQ(mapped.right, client.right);
    EXPECT_EQ(mapped.bottom, client.bottom);
    // The X window has that size too, centred on the 1600 x 1200 screen.
    int x, y, w, h;
    ASSERT_TRUE(x_test::window_geometry(display(), x_window, x, y, w, h));
    EXPECT_EQ(w, client.right);
    EXPECT_EQ(h, client.bottom);
    EXPECT_EQ(x, (1600 - w) / 2);
    EXPECT_EQ(y, (1200 - h) / 2);
}

TEST_F(Window, ControlsAreTheTemplatesInOrder) {
    base_units u = units_of(dialog);
    for (const control_case& c : template_controls) {
        SCOPED_TRACE(c.id);
        HWND control = item(c.id);
        // Stops the test here, because the calls below need a real window.
        ASSERT_NE(control, nullptr);
        char class_name[64];
        GetClassNameA(control, class_name, sizeof class_name);
        EXPECT_STREQ(class_name, c.class_name);
        EXPECT_EQ(text_of(control), c.caption);
        // Equality, not a mask: a style bit too many fails just like a missing one.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(control, GWL_STYLE)), c.style | WS_CHILD);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(control, GWL_EXSTYLE)), c.ex_style);
        // IsWindowVisible also requires visible parents, so this holds for the visible rows only
        // while the dialog itself is shown.
        EXPECT_EQ(IsWindowVisible(control) != 0, (c.style & WS_VISIBLE) != 0);
        RECT r = rect_in_dialog(dialog, c.id);
        // With a base unit of 7, x = 15 gives (105 + 2) / 4 = 26 pixels.
        EXPECT_EQ(r.left, mul_div(c.x, u.x, 4));
        EXPECT_EQ(r.top, mul_div(c.y, u.y, 8));
        // The width is scaled by itself, not taken between two scaled edges. For control 1031 with
        // a base unit of 7, 82 units give 144 pixels, while the edges at 549 and 631 units would
        // scale to 961 and 1104, only 143 apart.
        EXPECT_EQ(r.right - r.left, mul_div(c.w, u.x, 4));
        // A drop-down list keeps its closed height; the template's height is its list's.
        if (c.id == IDC_ANIM_STACK)
            EXPECT_LT(r.bottom - r.top, mul_div(c.h, u.y, 8));
        else
            EXPECT_EQ(r.bottom - r.top, mul_div(c.h, u.y, 8));
    }
}

TEST_F(Window, StartUpLeavesTheControlsAtTheirDefaults) {
    const std::pair<int, WPARAM> checks[] = {{IDC_PROTECT_BOUNDARY, BST_CHECKED},   {IDC_MORE_DETAILS, BST_UNCHECKED},
                                             {IDC_PROTECT_SYMMETRY, BST_UNCHECKED}, {IDC_PROTECT_HARD_EDGE, BST_UNCHECKED},
                                             {IDC_BEAUTIFUL_TRIANGLES, BST_CHECKED}, {IDC_USE_DETAIL_MAP, BST_UNCHECKED}};
    for (auto [id, state] : checks)
        EXPECT_EQ(SendMessageA(item(id), BM_GETCHECK, 0, 0), static_cast<LRESULT>(state)) << id;
    EXPECT_EQ(SendMessageA(item(IDC_QUALITY_SLIDER), TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(SendMessageA(item(IDC_QUALITY_SLIDER), TBM_GETRANGEMAX, 0, 0), 100);
    // A track bar starts at 0 by itself, so 100 shows that start-up has set the position.
    EXPECT_EQ(SendMessageA(item(IDC_QUALITY_SLIDER), TBM_GETPOS, 0, 0), 100);
    EXPECT_EQ(SendMessageA(item(IDC_ANIM_SLIDER), TBM_GETRANGEMAX, 0, 0), 24);
    EXPECT_EQ(SendMessageA(item(IDC_ANIM_SLIDER), TBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(text_of(item(IDC_FACE_COUNT)), "0/0");
    EXPECT_EQ(text_of(item(IDC_QUALITY)), "");
    EXPECT_EQ(text_of(item(IDC_DETAIL_BOOST)), "");
    EXPECT_EQ(SendMessageA(item(IDC_HIERARCHY), LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(item(IDC_ANIM_STACK), CB_GETCOUNT, 0, 0), 0);
    // The progress sink is this dialog; the first tab stop has the focus.
    EXPECT_EQ(main_dialog, dialog);
    EXPECT_EQ(status_label, item(IDC_STATUS));
    EXPECT_EQ(GetFocus(), item(IDC_OPEN_MESH));
    // The program's folder, without its trailing separator.
    std::string folder = program_directory;
    EXPECT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    // The viewport's pixel format: double-buffered RGBA, 24 colour bits, at least 16 depth bits.
    ASSERT_NE(gl_device_context, nullptr);
    ASSERT_NE(gl_render_context, nullptr);
    PIXELFORMATDESCRIPTOR p{};
    // The descriptor is filled only when the call succeeds, so a failure must stop the test before
    // the fields are read.
    ASSERT_GT(DescribePixelFormat(gl_device_context, GetPixelFormat(gl_device_context), sizeof p, &p), 0);
    EXPECT_TRUE(p.dwFlags & PFD_DOUBLEBUFFER);
    EXPECT_EQ(p.iPixelType, PFD_TYPE_RGBA);
    EXPECT_EQ(p.cRedBits + p.cGreenBits + p.cBlueBits, 24);
    EXPECT_GE(p.cDepthBits, 16);
}

TEST_F(Window, TabVisitsTheTabStopsInTemplateOrder) {
    std::vector<int> expected;
    // The expectation comes from the template table, so a control added there with WS_TABSTOP and
    // WS_VISIBLE joins this test without further change.
    for (const control_case& c : template_controls)
        if ((c.style & WS_TABSTOP) && (c.style & WS_VISIBLE)) expected.push_back(c.id);
    expected.push_back(expected.front()); // and round again
    mouse_to(IDC_VIEWPORT, 10, 10);
    // The first entry is the focus before any key, so the loop starts at 1: the 17 tab stops plus
    // the repeated first make 18 entries and need 17 Tab presses.
    std::vector<int> seen = {GetDlgCtrlID(GetFocus())};
    for (std::size_t i = 1; i < expected.size(); ++i) {
        x_test::xdotool(display(), {"key", "Tab"});
        // The key arrives through the X server, so events must be pumped until the focus moves. If
        // it does not move in time, the same id is noted twice and the final comparison fails.
        pump_until([&] { return GetDlgCtrlID(GetFocus()) != seen.back(); }, 2);
        seen.push_back(GetDlgCtrlID(GetFocus()));
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(Window, ScreenShowsTheControlsAtTheirPlaces) {
    x_test::picture shot = x_test::screenshot(display(), x_test::output_folder() + "/editor-window.png");
    ASSERT_GT(shot.width, 0);
    POINT origin{0, 0};
    // Control rectangles are relative to the dialog's client area, the screenshot to the screen;
    // this offset joins the two.
    ClientToScreen(dialog, &origin);
    auto screen = [&](LONG x, LONG y) { return shot.at(origin.x + x, origin.y + y); };
    // The viewport is a black (or, once drawn, uniformly cleared) rectangle exactly at its place.
    RECT v = rect_in_dialog(dialog, IDC_VIEWPORT);
    // The corner pixel is the reference, so the check holds for whatever single colour the
    // viewport has.
    const unsigned char* corner = screen(v.left, v.top);
    // Every seventh pixel in both directions is enough to notice a control or drawing inside the
    // rectangle, at about 1/49 of the comparisons.
    for (LONG y = v.top; y < v.bottom; y += 7)
        for (LONG x = v.left; x < v.right; x += 7)
            ASSERT_TRUE(std::equal(corner, corner + 3, screen(x, y))) << x << "," << y;
    // Just outside it the dialog's face shows.
    const unsigned char face[3] = {240, 240, 240};
    // The right edge is exclusive, so v.right is already the first pixel outside and + 2 the
    // third.
    EXPECT_TRUE(std::equal(face, face + 3, screen(v.right + 2, v.top + 40)));
    // The list box is white inside its sunken edge; hidden controls leave the face.
    RECT list = rect_in_dialog(dialog, IDC_HIERARCHY);
    const unsigned char white[3] = {255, 255, 255};
    EXPECT_TRUE(std::equal(white, white + 3, screen(list.left + 10, list.top + 10)));
    RECT progress = rect_in_dialog(dialog, IDC_PROGRESS);
    // The progress bar is hidden, so the dialog's face must show where it would be.
    EXPECT_TRUE(std::equal(face, face + 3, screen(progress.left + 5, progress.top + 4)));
}

namespace {

// A file that cannot be opened gives an empty vector; the callers check the size before reading
// from it.
std::vector<unsigned char> picture_file(const std::string& name) {
    std::ifstream in(std::string(TRIMVIEW_SOURCE_DIR) + "/editor/resources/pictures/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads an unsigned little-endian number of up to four bytes, starting with the highest byte: 18
// 00 in hex gives 0, then 0 << 8 | 0x18 = 24. Reading past the end throws, because of at().
unsigned little(const std::vector<unsigned char>& f, std::size_t at, int bytes) {
    unsigned v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | f.at(at + static_cast<std::size_t>(i));
    return v;
}

} // namespace

TEST(Resources, PicturesHaveTheirSizesAndDepths) {
    const struct {
        int id;
        const char* file;
        int size;
    } bitmaps[] = {{IDB_OPEN_MESH, "open_mesh.bmp", 64}, {IDB_SAVE_MESH, "save_mesh.bmp", 64},
                   {IDB_WIRE_FRAME, "wire_frame.bmp", 64}, {IDB_FLAT_MODE, "flat_mode.bmp", 64},
                   {IDB_FLAT_LINE, "flat_line.bmp", 64},   {IDB_SMOOTH_MODE, "smooth_mode.bmp", 64},
                   {IDB_PLAY, "play.bmp", 24},             {IDB_PAUSE, "pause.bmp", 24}};
    for (const auto& b : bitmaps) {
        SCOPED_TRACE(b.file);
        std::vector<unsigned char> f = picture_file(b.file);
        // A BMP file header takes 14 bytes and the common info header 40, so more than 54 means
        // that both are there with some data behind them.
        ASSERT_GT(f.size(), 54u);
        EXPECT_EQ(little(f, 28, 2), 24u); // bits per pixel
        HBITMAP loaded = static_cast<HBITMAP>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(b.id), IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE));
        ASSERT_NE(loaded, nullptr);
        BITMAP info{};
        ASSERT_GT(GetObjectA(loaded, sizeof info, &info), 0);
        EXPECT_EQ(info.bmWidth, b.size);
        EXPECT_EQ(info.bmHeight, b.size);
        // The bitmap was loaded without LR_SHARED, so it belongs to the caller and is deleted in
        // each round.
        DeleteObject(loaded);
    }
    // The icon group: five 32-bit images, 256 (written as 0), 48, 32, 24 and 16 pixels square.
    std::vector<unsigned char> ico = picture_file("trimview.ico");
    // The ICO header of 6 bytes and five directory entries of 16 make 86 bytes. The loop below
    // indexes the entries without bounds checks and relies on this.
    ASSERT_GE(ico.size(), 6u + 5 * 16);
    ASSERT_EQ(little(ico, 4, 2), 5u);
    std::vector<unsigned> sizes;
    for (std::size_t i = 0; i < 5; ++i) {
        // Entries start at 6, 22, 38, 54 and 70; in each, byte 0 is the width, byte 1 the height,
        // and bytes 6 and 7 the bits per pixel.
        std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(ico[entry], ico[entry + 1]);
        EXPECT_EQ(little(ico, entry + 6, 2), 32u);
        sizes.push_back(ico[entry] ? ico[entry] : 256u);
    }
    EXPECT_EQ(sizes, (std::vector<unsigned>{256, 48, 32, 24, 16}));
    EXPECT_NE(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_TRIMVIEW)), nullptr);
    // An id without an icon must give null; otherwise the success just above would prove nothing
    // about the resource.
    EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(3100)), nullptr);
}
