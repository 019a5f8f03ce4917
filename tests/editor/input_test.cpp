// Keys, mouse, buttons and painting before any scene is opened: what reaches the dialog, and
// that none of it changes the view.
#include <gtest/gtest.h>

#include <cstring>

#include "camera_record.h"
#include "editor_fixture.h"
#include "editor_globals.h"
#include "engine.h"
#include "resource_ids.h"

using namespace editor_test;

namespace {

using Input = editor_window;

// The camera record's state, compared field by field through its bytes.
struct camera_state {
    unsigned char bytes[sizeof(quorin::camera_record)];
    // The bytes are a snapshot, so a record taken before the input can be set against the live one
    // afterwards.
    explicit camera_state(const quorin::camera_record& c) { std::memcpy(bytes, &c, sizeof bytes); }
    // The comparison is by bit pattern and covers padding too: 0.0 against -0.0 counts as a
    // change, while a NaN that nobody touched still counts as equal.
    bool operator==(const camera_state& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
};

// The editor's camera: the first record (each test's start-up appends one more).
quorin::camera_record& camera() { return *quorin::engine::instance()->m_cameras.front(); }

} // namespace

// Three controls each get one Return and one Escape, which is where the counts of 3 come from. The
// dialog does receive the keys, as IDOK and IDCANCEL commands; the test holds that it does not act
// on them.
TEST_F(Input, EnterAndEscapeDoNothing) {
    record_messages();
    mouse_to(IDC_VIEWPORT, 20, 20);
    for (int id : {IDC_OPEN_MESH, IDC_QUALITY, IDC_HIERARCHY}) {
        SetFocus(item(id));
        x_test::xdotool(display(), {"key", "Return", "Escape"});
        pump(0.2);
    }
    EXPECT_EQ(log.count(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED)), 3u);
    EXPECT_EQ(log.count(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)), 3u);
    EXPECT_EQ(log.count(WM_CLOSE), 0u);
    EXPECT_TRUE(IsWindowVisible(dialog));
    // This box starts out checked, so a key that reached it as a click would show here as a
    // cleared box.
    EXPECT_EQ(SendMessageA(item(IDC_PROTECT_BOUNDARY), BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
}

TEST_F(Input, AltF4ClosesTheDialog) {
    record_messages();
    mouse_to(IDC_VIEWPORT, 20, 20);
    x_test::xdotool(display(), {"key", "alt+F4"});
    // The wait has to succeed before the counts mean anything, because they describe a close that
    // has run to its end.
    ASSERT_TRUE(pump_until([&] { return !IsWindowVisible(dialog); }, 5));
    EXPECT_EQ(log.count(WM_SYSCOMMAND, SC_CLOSE), 1u);
    EXPECT_EQ(log.count(WM_CLOSE), 1u);
    // Closing also gives up the rendering context and clears the global that held it.
    EXPECT_EQ(gl_render_context, nullptr);
}

TEST_F(Input, MouseAndWheelBeforeASceneChangeNothing) {
    ASSERT_FALSE(scene_loaded());
    camera_state before(camera());
    record_messages();
    RECT v;
    GetWindowRect(item(IDC_VIEWPORT), &v);
    // xdotool takes screen coordinates, which is why the viewport's window rectangle is the base.
    // The drag passes through a middle point so that motion happens with the button held. In X the
    // wheel is buttons 4 (up) and 5 (down).
    drive({{"mousemove", std::to_string(v.left + 100), std::to_string(v.top + 100)},
           {"mousedown", "1"},
           {"mousemove", std::to_string(v.left + 140), std::to_string(v.top + 120)},
           {"mousemove", std::to_string(v.left + 180), std::to_string(v.top + 140)},
           {"mouseup", "1"},
           {"click", "4"},
           {"click", "5"},
           {"click", "5"}});
    pump(0.3);
    // The viewport takes no mouse: the press, the drag and the wheel reach the dialog...
    ASSERT_EQ(log.count(WM_LBUTTONDOWN), 1u);
    // MK_LBUTTON in the wparam marks a move made with the button down; the move that first brings
    // the pointer to the viewport lacks it.
    bool dragged = false;
    for (const auto& e : log.entries)
        dragged = dragged || (e.message == WM_MOUSEMOVE && (e.wparam & MK_LBUTTON));
    EXPECT_TRUE(dragged);
    EXPECT_EQ(log.count(WM_MOUSEWHEEL), 3u);
    std::vector<int> deltas;
    for (const auto& e : log.entries) {
        if (e.message == WM_MOUSEWHEEL) deltas.push_back(GET_WHEEL_DELTA_WPARAM(e.wparam));
        if (e.message != WM_LBUTTONDOWN) continue;
        // The lparam holds the position in the dialog's client area, so the press 100 pixels into
        // the viewport arrives as the viewport's offset in the dialog plus 100.
        RECT r = rect_in_dialog(dialog, IDC_VIEWPORT);
        EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(e.lparam)), r.left + 100);
        EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(e.lparam)), r.top + 100);
    }
    EXPECT_EQ(deltas, (std::vector<int>{WHEEL_DELTA, -WHEEL_DELTA, -WHEEL_DELTA})); // up, then down twice
    // ... and change nothing without a scene.
    EXPECT_TRUE(camera_state(camera()) == before);
}

TEST_F(Input, DisplayModesAndPlayWithoutASceneDoNothing) {
    camera_state before(camera());
    record_messages();
    // Each button is clicked at its centre with the real pointer, so the command has to come
    // through the button itself.
    for (int id : {IDC_WIRE_FRAME, IDC_FLAT_LINE, IDC_SMOOTH_MODE, IDC_PLAY}) {
        RECT r;
        GetWindowRect(item(id), &r);
        drive({{"mousemove", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2)},
               {"click", "1"}});
    }
    pump(0.2);
    EXPECT_EQ(log.count(WM_COMMAND, MAKEWPARAM(IDC_WIRE_FRAME, BN_CLICKED)), 1u);
    EXPECT_EQ(log.count(WM_COMMAND, MAKEWPARAM(IDC_PLAY, BN_CLICKED)), 1u);
    EXPECT_TRUE(camera_state(camera()) == before);
    EXPECT_FALSE(is_playing);
    // Playback runs on this timer, so no tick in the log means that Play did not start one.
    EXPECT_EQ(log.count(WM_TIMER, TIMER_PLAYBACK), 0u);
}

TEST_F(Input, SliderMovesEndWithTheFocusOnTheViewport) {
    record_messages();
    RECT r;
    GetWindowRect(item(IDC_ANIM_SLIDER), &r);
    int y = (r.top + r.bottom) / 2;
    // The press lands 8 pixels from the left end, on the thumb resting at 0. A press on the bare
    // channel would page the slider and put another code ahead of SB_THUMBTRACK.
    drive({{"mousemove", std::to_string(r.left + 8), std::to_string(y)},
           {"mousedown", "1"},
           {"mousemove", std::to_string(r.left + 60), std::to_string(y)},
           {"mousemove", std::to_string(r.left + 120), std::to_string(y)},
           {"mouseup", "1"}});
    pump(0.2);
    std::vector<WORD> codes;
    for (const auto& e : log.entries)
        if (e.message == WM_HSCROLL) {
            // A trackbar reports through its parent's WM_HSCROLL: the lparam is the slider's
            // handle and the low word of the wparam is the scroll code.
            EXPECT_EQ(reinterpret_cast<HWND>(e.lparam), item(IDC_ANIM_SLIDER));
            codes.push_back(LOWORD(e.wparam));
        }
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), SB_THUMBTRACK);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    EXPECT_GT(SendMessageA(item(IDC_ANIM_SLIDER), TBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(GetFocus(), item(IDC_VIEWPORT));
}

TEST_F(Input, PaintStormGivesOneFrameAHundredMillisecondsAfterTheLast) {
    // Paints and redraw ticks left from start-up run out here; otherwise one of them could be
    // logged as a second tick.
    pump(0.3);
    record_messages();
    // 25 rounds of 12 ms last about 300 ms, three times the redraw delay. A timer that a new paint
    // did not restart would fire in the middle of the storm and give more than one tick.
    for (int i = 0; i < 25; ++i) {
        InvalidateRect(dialog, nullptr, TRUE);
        pump(0.012);
    }
    pump(0.5);
    // Invalidations that come close together can merge into one WM_PAINT, so the test asks for 15
    // rather than 25.
    ASSERT_GE(log.count(WM_PAINT), 15u);
    double last_paint = 0;
    std::vector<double> ticks;
    for (const auto& e : log.entries) {
        if (e.message == WM_PAINT) last_paint = e.time;
        if (e.message == WM_TIMER && e.wparam == TIMER_REDRAW) ticks.push_back(e.time);
    }
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_GE(ticks[0] - last_paint, 0.1); // never early
    // The upper bound leaves 0.2 s beyond the delay for a busy machine.
    EXPECT_LT(ticks[0] - last_paint, 0.3);
}
