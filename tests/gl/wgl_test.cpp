// Our WGL: the viewport's pixel format, a rendering context that draws client-side vertex
// arrays and swaps onto the screen, the OpenGL library by its Windows name, and every failure
// reported as a result.
#include <gtest/gtest.h>

#include <FL/Fl.H>

#include "gdi_objects.h"
#include "wgl.h"
#include "win32.h"
#include "x_server.h"

namespace {

// The few OpenGL commands and enums the tests call, reached through wglGetProcAddress.
using gl_enum = unsigned int;
constexpr gl_enum GL_COLOR_BUFFER_BIT = 0x4000, GL_TRIANGLES = 0x0004, GL_FLOAT = 0x1406,
                  GL_VERTEX_ARRAY = 0x8074, GL_RGBA = 0x1908, GL_UNSIGNED_BYTE = 0x1401, GL_VERSION = 0x1F02;
// The pointers are usable only after load_calls has filled them while a context is current,
// because wglGetProcAddress returns null without one.
struct gl_calls {
    void (*ClearColor)(float, float, float, float);
    void (*Clear)(gl_enum);
    void (*Color4f)(float, float, float, float);
    void (*EnableClientState)(gl_enum);
    void (*VertexPointer)(int, gl_enum, int, const void*);
    void (*DrawArrays)(gl_enum, int, int);
    void (*Finish)();
    void (*ReadPixels)(int, int, int, int, gl_enum, gl_enum, void*);
    gl_enum (*GetError)();
    const unsigned char* (*GetString)(gl_enum);
};

// Takes the slot by reference because a gtest ASSERT needs a void function. A failed ASSERT leaves
// only this function, so the caller carries on with a null slot.
template <typename F> void find(F& slot, const char* name) {
    slot = reinterpret_cast<F>(wglGetProcAddress(name));
    ASSERT_NE(slot, nullptr) << name;
}

// Needs a current context. It runs through all names even when one is missing, so the test must
// check HasFatalFailure before it calls through any of the pointers.
gl_calls load_calls() {
    gl_calls gl{};
    find(gl.ClearColor, "glClearColor");
    find(gl.Clear, "glClear");
    find(gl.Color4f, "glColor4f");
    find(gl.EnableClientState, "glEnableClientState");
    find(gl.VertexPointer, "glVertexPointer");
    find(gl.DrawArrays, "glDrawArrays");
    find(gl.Finish, "glFinish");
    find(gl.ReadPixels, "glReadPixels");
    find(gl.GetError, "glGetError");
    find(gl.GetString, "glGetString");
    return gl;
}

constexpr int surface_template_id = 9201;
constexpr int surface_id = 100;
// The black control matches neither the yellow nor the blue the swap test looks for, so a window
// that was never drawn to cannot pass.
const DIALOG_ITEM_TEMPLATE surface_items[] = {
    {"Static", "", surface_id, 10, 10, 80, 60, WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 0},
};
const DIALOG_TEMPLATE surface_template = {WS_VISIBLE | WS_CAPTION | DS_SETFONT, 0, 0, 0, 100, 80, "gl surface",
                                          "MS Sans Serif", 8, 0, 0, 0, surface_items, 1};

// FALSE leaves every message to the default dialog handling.
INT_PTR quiet_dialog(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// A request, not an exact match: the format test demands 24 colour bits exactly but accepts more
// than 16 depth bits.
PIXELFORMATDESCRIPTOR viewport_descriptor() {
    PIXELFORMATDESCRIPTOR p{};
    p.nSize = sizeof p;
    p.nVersion = 1;
    p.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    p.iPixelType = PFD_TYPE_RGBA;
    p.cColorBits = 24;
    p.cDepthBits = 16;
    return p;
}

// A shown dialog with one static control, and that control's device context.
class Wgl : public testing::Test {
  protected:
    void SetUp() override {
        // Static, so the entry is still valid when the dialog is created and after SetUp has
        // returned.
        static const RESOURCE_ENTRY entry = {RT_DIALOG, surface_template_id, &surface_template,
                                             sizeof surface_template};
        bind_module_resources(&entry, 1);
        dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(surface_template_id), nullptr,
                                    quiet_dialog, 0);
        ASSERT_NE(dialog, nullptr);
        control = GetDlgItem(dialog, surface_id);
        dc = GetDC(control);
        ASSERT_NE(dc, nullptr);
        // Gives the window time to appear before a test draws to it or takes a screenshot.
        pump(0.2);
    }
    // Runs even when an ASSERT in SetUp has failed, so dc may be null here. It is also null after
    // the failure test, which releases the DC itself.
    void TearDown() override {
        if (dc) ReleaseDC(control, dc);
        DestroyWindow(dialog);
        pump(0.05);
    }
    // Runs the event loop in steps of at most 10 ms, about 20 of them for 0.2. Fl::wait returns
    // early when events arrive, so the time is a limit and not a guaranteed delay.
    static void pump(double seconds) {
        for (double t = 0; t < seconds; t += 0.01)
            Fl::wait(0.01);
    }
    // The viewport's format, set on the control.
    int set_viewport_format() {
        // Folds both failures, no matching format and a refused one, into 0. That is unambiguous
        // because format numbers start at 1.
        PIXELFORMATDESCRIPTOR p = viewport_descriptor();
        int format = ChoosePixelFormat(dc, &p);
        return format > 0 && SetPixelFormat(dc, format, &p) ? format : 0;
    }

    HWND dialog = nullptr, control = nullptr;
    HDC dc = nullptr;
};

} // namespace

TEST_F(Wgl, ViewportFormatIsDoubleBufferedRgbaAndSetOnce) {
    PIXELFORMATDESCRIPTOR asked = viewport_descriptor();
    int format = ChoosePixelFormat(dc, &asked);
    ASSERT_GT(format, 0);
    PIXELFORMATDESCRIPTOR p{};
    // The return value is the highest format number, not just a success flag, so it bounds the
    // formats that can be tried below.
    int count = DescribePixelFormat(dc, format, sizeof p, &p);
    ASSERT_GE(count, format);
    // Masked, since a format may carry further flags beyond the three asked for.
    EXPECT_EQ(p.dwFlags & (PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER),
              PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER);
    EXPECT_EQ(p.iPixelType, PFD_TYPE_RGBA);
    EXPECT_EQ(p.cColorBits, 24);
    EXPECT_GE(p.cDepthBits, 16);

    // Choosing and describing a format must not set it.
    EXPECT_EQ(GetPixelFormat(dc), 0);
    ASSERT_TRUE(SetPixelFormat(dc, format, &asked));
    EXPECT_EQ(GetPixelFormat(dc), format);
    EXPECT_TRUE(SetPixelFormat(dc, format, &asked)); // the same again
    // Any valid number that differs from the chosen one will do: 2 if the choice was 1, otherwise
    // 1. With a single format there is nothing to switch to and the check is skipped.
    int other = format == 1 ? 2 : 1;
    if (other <= count) {
        EXPECT_FALSE(SetPixelFormat(dc, other, &asked));
    }
    // The refused change must leave the first format in place.
    EXPECT_EQ(GetPixelFormat(dc), format);
}

TEST_F(Wgl, ContextDrawsClientArraysAndSwapsOntoTheScreen) {
    ASSERT_GT(set_viewport_format(), 0);
    HGLRC rc = wglCreateContext(dc);
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(wglGetProcAddress("glClear"), nullptr); // nothing current yet
    ASSERT_TRUE(wglMakeCurrent(dc, rc));
    EXPECT_EQ(wglGetCurrentContext(), rc);
    gl_calls gl = load_calls();
    // Stops here if a command was not found, before a null pointer is called.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(gl.GetString(GL_VERSION), nullptr);

    // Blue, then two client-array triangles over the left half in yellow.
    RECT client;
    GetClientRect(control, &client);
    // Clip coordinates, as no matrix is ever set: x from -1 to 0 and y from -1 to 1, which is the
    // left half of the control at any size.
    const float left_half[] = {-1, -1, 0, 0, -1, 0, 0, 1, 0, -1, -1, 0, 0, 1, 0, -1, 1, 0};
    gl.ClearColor(0, 0, 1, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.Color4f(1, 1, 0, 1);
    gl.EnableClientState(GL_VERTEX_ARRAY);
    // Stride 0 means tightly packed. The array is read from client memory at the draw call, so it
    // must stay alive until then.
    gl.VertexPointer(3, GL_FLOAT, 0, left_half);
    gl.DrawArrays(GL_TRIANGLES, 0, 6);
    gl.Finish();
    EXPECT_EQ(gl.GetError(), 0u);
    unsigned char left[4] = {}, right[4] = {};
    // Samples at a quarter and three quarters of the width, x = -0.5 and 0.5 in clip space, well
    // away from the colour edge at 0. This reads the back buffer, before the swap. Alpha is not
    // compared, as the descriptor asks for no alpha bits.
    gl.ReadPixels(client.right / 4, client.bottom / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, left);
    gl.ReadPixels(client.right * 3 / 4, client.bottom / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, right);
    EXPECT_EQ((std::vector<int>{left[0], left[1], left[2]}), (std::vector<int>{255, 255, 0}));
    EXPECT_EQ((std::vector<int>{right[0], right[1], right[2]}), (std::vector<int>{0, 0, 255}));

    // The swap shows it at the control's place on the screen.
    ASSERT_TRUE(SwapBuffers(dc));
    gl.Finish();
    // The screen may change a little after the swap returns, so wait before the screenshot.
    pump(0.1);
    POINT origin{0, 0};
    // The screenshot covers the screen, so the control's client origin is needed to find the same
    // two sample points in it.
    ClientToScreen(control, &origin);
    const char* display = std::getenv("DISPLAY");
    x_test::picture shot = x_test::screenshot(display ? display : "");
    ASSERT_GT(shot.width, 0);
    const unsigned char* on_left = shot.at(origin.x + client.right / 4, origin.y + client.bottom / 2);
    const unsigned char* on_right = shot.at(origin.x + client.right * 3 / 4, origin.y + client.bottom / 2);
    EXPECT_EQ((std::vector<int>{on_left[0], on_left[1], on_left[2]}), (std::vector<int>{255, 255, 0}));
    EXPECT_EQ((std::vector<int>{on_right[0], on_right[1], on_right[2]}), (std::vector<int>{0, 0, 255}));

    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(wglGetProcAddress("glClear"), nullptr);
    EXPECT_TRUE(wglDeleteContext(rc));
    EXPECT_FALSE(wglDeleteContext(rc)); // already gone
}

TEST_F(Wgl, EveryFailureIsAResult) {
    PIXELFORMATDESCRIPTOR asked = viewport_descriptor();
    // A DC without a pixel format has no context; formats out of range cannot be set.
    EXPECT_EQ(wglCreateContext(dc), nullptr);
    EXPECT_FALSE(SetPixelFormat(dc, 0, &asked));
    // With no descriptor to fill, the call just returns the highest format number; one more is the
    // first number out of range.
    EXPECT_FALSE(SetPixelFormat(dc, DescribePixelFormat(dc, 1, 0, nullptr) + 1, &asked));
    EXPECT_EQ(DescribePixelFormat(dc, 0, sizeof asked, &asked), 0);
    // No DC at all.
    EXPECT_EQ(ChoosePixelFormat(nullptr, &asked), 0);
    EXPECT_FALSE(SetPixelFormat(nullptr, 1, &asked));
    EXPECT_EQ(wglCreateContext(nullptr), nullptr);
    EXPECT_FALSE(SwapBuffers(nullptr));
    EXPECT_FALSE(wglDeleteContext(nullptr));
    EXPECT_EQ(wglGetProcAddress("glClear"), nullptr);
    // A context cannot be made current on a window of another (or no) format.
    ASSERT_GT(set_viewport_format(), 0);
    HGLRC rc = wglCreateContext(dc);
    ASSERT_NE(rc, nullptr);
    // A live context without a DC is refused, whereas null for both, as in the swap test, releases
    // the current context and succeeds.
    EXPECT_FALSE(wglMakeCurrent(nullptr, rc));
    EXPECT_TRUE(wglDeleteContext(rc));
    EXPECT_FALSE(wglMakeCurrent(dc, rc)); // deleted
    // A window that is gone has no DC; its DC releases once.
    EXPECT_EQ(ReleaseDC(control, dc), 1);
    EXPECT_EQ(ReleaseDC(control, dc), 0);
    // Keeps TearDown from releasing the DC a third time.
    dc = nullptr;
    DestroyWindow(dialog);
    // The control is a child of the dialog and went with it.
    EXPECT_EQ(GetDC(control), nullptr);
}

TEST(WglLibrary, Opengl32IsTheSystemsOpenGlLibrary) {
    // Windows library names ignore case, so both spellings must load.
    for (const char* name : {"opengl32.dll", "OPENGL32.DLL"}) {
        HMODULE library = LoadLibraryA(name);
        ASSERT_NE(library, nullptr) << name;
        EXPECT_NE(GetProcAddress(library, "glClear"), nullptr);
        // A GLX entry point, which no Windows library has: finding it shows that the name leads to
        // the X11 system's own library.
        EXPECT_NE(GetProcAddress(library, "glXGetProcAddressARB"), nullptr);
        EXPECT_EQ(GetProcAddress(library, "no_such_function"), nullptr);
        EXPECT_TRUE(FreeLibrary(library));
        // One load is balanced by one free; the handle is dead after that.
        EXPECT_FALSE(FreeLibrary(library));
    }
    EXPECT_EQ(LoadLibraryA("glu32.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    EXPECT_FALSE(FreeLibrary(nullptr));
}
