// The dialog's handlers with a scene loaded (the bundled sample, which has one animation
// stack): display modes, drag and wheel on the camera, the play toggle, the animation slider.
// Loaded through the scene model directly; the Open command itself is not the subject here.
#include <gtest/gtest.h>

#include "camera_record.h"
#include "editor_fixture.h"
#include "editor_globals.h"
#include "engine.h"
#include "resource_ids.h"

using namespace editor_test;

namespace {

class WithScene : public editor_window {
  protected:
    void SetUp() override {
        editor_window::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(quorin::engine::instance()->load_scene(TRIMVIEW_SOURCE_DIR "/samples/tube.fbx"));
        ASSERT_GT(quorin::engine::instance()->m_animation->stack_names.GetCount(), 0);
        camera().zoom = 10;
    }
    void TearDown() override {
        if (is_playing) SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_PLAY, BN_CLICKED), 0);
        quorin::engine::instance()->release_scene();
        editor_window::TearDown();
    }
    // The editor's camera: the first record.
    static quorin::camera_record& camera() { return *quorin::engine::instance()->m_cameras.front(); }
    void click(int id) {
        RECT r;
        GetWindowRect(item(id), &r);
        drive({{"mousemove", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2)},
               {"click", "1"}});
        pump(0.1);
    }
};

} // namespace

TEST_F(WithScene, DisplayModeButtonsSetTheCameraFlags) {
    const struct {
        int id;
        bool wireframe, flat, overlay;
    } modes[] = {{IDC_FLAT_LINE, false, true, true},
                 {IDC_WIRE_FRAME, true, false, false},
                 {IDC_FLAT_MODE, false, true, false},
                 {IDC_SMOOTH_MODE, false, false, false}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.id);
        click(m.id);
        EXPECT_EQ(camera().wireframe, m.wireframe);
        EXPECT_EQ(camera().flat, m.flat);
        EXPECT_EQ(camera().overlay, m.overlay);
    }
}

TEST_F(WithScene, WheelZoomsByOnePointOneFiveAndKeepsTheMvpCurrent) {
    RECT v;
    GetWindowRect(item(IDC_VIEWPORT), &v);
    drive({{"mousemove", std::to_string(v.left + 50), std::to_string(v.top + 50)}});
    float zoom = camera().zoom;
    drive({{"click", "4"}}); // away from the user
    pump(0.1);
    EXPECT_EQ(camera().zoom, zoom * 1.15f);
    drive({{"click", "5"}, {"click", "5"}});
    pump(0.1);
    EXPECT_EQ(camera().zoom, zoom * 1.15f / 1.15f / 1.15f);
    // A delta of 0 counts as forwards.
    zoom = camera().zoom;
    SendMessageA(dialog, WM_MOUSEWHEEL, MAKEWPARAM(0, 0), 0);
    EXPECT_EQ(camera().zoom, zoom * 1.15f);
    quorin::Matrix4f mvp;
    camera().view.multiply(&mvp, &camera().projection);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(camera().mvp.m[i], mvp.m[i]) << i;
}

TEST_F(WithScene, PressMeasuresFromTheViewportCornerUpwardsAndDragRotates) {
    RECT v = rect_in_dialog(dialog, IDC_VIEWPORT);
    RECT client;
    GetClientRect(item(IDC_VIEWPORT), &client);
    const float rotation[4] = {camera().rotation[0], camera().rotation[1], camera().rotation[2],
                               camera().rotation[3]};
    // Pressed inside the viewport: x from its left edge, y up from its bottom edge.
    SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(v.left + 30, v.top + 40));
    EXPECT_EQ(camera().last_x, 30.0f);
    EXPECT_EQ(camera().last_y, static_cast<float>(client.bottom - 40));
    // Pressed on the dialog's background left of and above the viewport: the same measure.
    POINT background = screen_point(0, v.left - 20, v.top - 10);
    drive({{"mousemove", std::to_string(background.x), std::to_string(background.y)}, {"mousedown", "1"}});
    EXPECT_EQ(camera().last_x, -20.0f);
    EXPECT_EQ(camera().last_y, static_cast<float>(client.bottom + 10));
    // Without the button nothing is taken; with it, the drag turns the trackball.
    SendMessageA(dialog, WM_LBUTTONDOWN, 0, MAKELPARAM(v.left + 5, v.top + 5));
    EXPECT_EQ(camera().last_x, -20.0f);
    drive({{"mousemove", std::to_string(background.x + 60), std::to_string(background.y + 30)}, {"mouseup", "1"}});
    bool turned = false;
    for (int i = 0; i < 4; ++i)
        turned = turned || camera().rotation[i] != rotation[i];
    EXPECT_TRUE(turned);
}

TEST_F(WithScene, PlayStartsAndStopsTheFrameTimerAndRedrawsItsButton) {
    RECT button;
    GetWindowRect(item(IDC_PLAY), &button);
    // The button's pixels on the screen, with the pointer away from it.
    auto button_pixels = [&] {
        drive({{"mousemove", "5", "5"}});
        pump(0.1);
        x_test::picture shot = x_test::screenshot(display());
        std::vector<unsigned char> pixels;
        for (int y = button.top; y < button.bottom && shot.width > 0; ++y)
            for (int x = button.left; x < button.right; ++x)
                pixels.insert(pixels.end(), shot.at(x, y), shot.at(x, y) + 3);
        return pixels;
    };
    const std::vector<unsigned char> stopped = button_pixels();
    ASSERT_FALSE(stopped.empty());

    record_messages();
    click(IDC_PLAY);
    EXPECT_TRUE(is_playing);
    std::size_t redraws = 0;
    for (const auto& e : log.entries)
        redraws += e.message == WM_DRAWITEM && e.item_id == IDC_PLAY ? 1 : 0;
    EXPECT_GE(redraws, 1u);
    log.entries.clear();
    pump(0.3); // 30 frames per second: a tick every 33 ms
    std::size_t ticks = log.count(WM_TIMER, TIMER_PLAYBACK);
    EXPECT_GE(ticks, 4u);
    EXPECT_LE(ticks, 10u);

    // The other picture while playing; the first again once stopped.
    const std::vector<unsigned char> playing = button_pixels();
    EXPECT_NE(playing, stopped);

    click(IDC_PLAY);
    EXPECT_FALSE(is_playing);
    log.entries.clear();
    pump(0.2);
    EXPECT_EQ(log.count(WM_TIMER, TIMER_PLAYBACK), 0u);
    SetFocus(item(IDC_OPEN_MESH)); // as before the first click: without the focus frame
    EXPECT_EQ(button_pixels(), stopped);
}

TEST_F(WithScene, AnimationSliderSetsTheTimeAndHoldsItAtTheStop) {
    quorin::animation* a = quorin::engine::instance()->m_animation;
    HWND slider = item(IDC_ANIM_SLIDER);
    SendMessageA(slider, TBM_SETPOS, TRUE, 12);
    SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), reinterpret_cast<LPARAM>(slider));
    EXPECT_EQ(a->current, a->start + a->frame_period * 12);
    EXPECT_EQ(GetFocus(), item(IDC_VIEWPORT));
    // Other scroll codes are not looked at.
    SendMessageA(slider, TBM_SETPOS, TRUE, 3);
    SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), reinterpret_cast<LPARAM>(slider));
    EXPECT_EQ(a->current, a->start + a->frame_period * 12);
    // A stack shorter than the slider's range: the last positions stay at the stop.
    a->stop = a->start + a->frame_period * 10;
    SendMessageA(slider, TBM_SETPOS, TRUE, 24);
    SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(slider));
    EXPECT_EQ(a->current, a->stop);
}
