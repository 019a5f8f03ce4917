// The inspector and the animation bar with a scene opened by hand: quality by the slider and
// by typing (with the quality box's echo), the selection's average, option changes that
// re-optimise everything, and playback.
#include <gtest/gtest.h>

#include "commands.h"
#include "commands_fixture.h"
#include "editor_globals.h"
#include "engine.h"
#include "resource_ids.h"

using namespace editor_test;

namespace {

using Inspector = commands_window;

const std::string sausage = shared_model("blender_279_sausage_6100_ascii.fbx");
const std::string cubes = assimp_model("cubes_with_names.fbx");

// The order is that of the scene's bodies, which is also the order of the hierarchy list. A scene
// must be loaded.
std::vector<float> qualities() {
    std::vector<float> out;
    for (const quorin::body* b : quorin::engine::instance()->m_scene->bodies)
        out.push_back(b->quality);
    return out;
}

void select_entries(HWND dialog, const std::vector<int>& entries) {
    HWND list = GetDlgItem(dialog, IDC_HIERARCHY);
    // An index of -1 addresses the whole list, so the old selection is cleared before the new
    // entries are added.
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    for (int e : entries)
        SendMessageA(list, LB_SETSEL, TRUE, e);
    // LB_SETSEL does not notify the parent, so the selection change is sent by hand. With no
    // entries given, the dialog sees a list without a highlight and takes that as every body.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_HIERARCHY, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

} // namespace

TEST_F(Inspector, QualityBySliderAndByTypingWithTheBoxsEcho) {
    ASSERT_TRUE(open_by_hand(sausage));
    ASSERT_TRUE(scene_loaded());
    int now, all;
    face_count(now, all);
    // At full quality the two counts agree; the later checks measure the drop from here.
    ASSERT_EQ(now, all);

    // The slider dragged from its right end to its middle.
    RECT r;
    GetWindowRect(item(IDC_QUALITY_SLIDER), &r);
    const int y = (r.top + r.bottom) / 2;
    // The press is 4 pixels inside the right end, where the thumb rests at 100. The moves go to
    // three quarters and then to half of the width.
    drive({{"mousemove", std::to_string(r.right - 4), std::to_string(y)},
           {"mousedown", "1"},
           {"mousemove", std::to_string(r.right - (r.right - r.left) / 4), std::to_string(y)},
           {"mousemove", std::to_string((r.left + r.right) / 2), std::to_string(y)},
           {"mouseup", "1"}});
    pump(0.3);
    const LRESULT position = SendMessageA(item(IDC_QUALITY_SLIDER), TBM_GETPOS, 0, 0);
    // The thumb's travel does not match the control's width exactly, so the middle is accepted
    // within 15 steps of 50.
    EXPECT_GT(position, 35);
    EXPECT_LT(position, 65);
    EXPECT_EQ(qualities()[0], static_cast<float>(position));
    char expected[16];
    // A quality set by the slider is written with two decimals, so position 50 shows as 50.00.
    std::snprintf(expected, sizeof expected, "%.2f", static_cast<double>(position));
    EXPECT_EQ(quality_text(), expected);
    face_count(now, all);
    // The face count follows the quality within 15 percentage points: at position 50, a model of
    // 1000 faces must show more than 350 and fewer than 650.
    EXPECT_GT(now, all * (position - 15) / 100);
    EXPECT_LT(now, all * (position + 15) / 100);

    // Typed: every text applies at once, 5 and then 50.
    click(IDC_QUALITY);
    pump(0.1);
    // With the old text selected, the next key replaces it instead of being added to it.
    press("ctrl+a");
    pump(0.1);
    press("5");
    pump(0.2);
    // Typed text stays as typed: the box shows 5, not 5.00. Writing the number back in two
    // decimals would spoil the next keystroke.
    EXPECT_EQ(quality_text(), "5");
    EXPECT_EQ(qualities()[0], 5.0f);
    EXPECT_EQ(SendMessageA(item(IDC_QUALITY_SLIDER), TBM_GETPOS, 0, 0), 5);
    int at_five;
    face_count(at_five, all);
    // The caret still stands after the 5, so this key makes the text 50 and applies a second
    // quality.
    press("0");
    pump(0.2);
    EXPECT_EQ(quality_text(), "50");
    EXPECT_EQ(qualities()[0], 50.0f);
    face_count(now, all);
    EXPECT_GT(now, at_five);
    // The tolerance is a tenth of all faces: for 1000 faces, anything from 400 to 600 passes.
    EXPECT_NEAR(now, all / 2, all / 10);

    // 150: the full lists, 150 stays in the box and the slider stops at 100.
    press("ctrl+a");
    type_text("150");
    pump(0.3);
    EXPECT_EQ(quality_text(), "150");
    face_count(now, all);
    EXPECT_EQ(now, all);
    EXPECT_EQ(SendMessageA(item(IDC_QUALITY_SLIDER), TBM_GETPOS, 0, 0), 100);
    // A text that is no number applies 0: the fully collapsed lists; and NaN ends its echo.
    press("ctrl+a");
    type_text("x");
    pump(0.2);
    EXPECT_EQ(qualities()[0], 0.0f);
    face_count(now, all);
    EXPECT_LT(now, all / 10);
    press("ctrl+a");
    type_text("nan");
    pump(0.2);
    // The text survives, and the counter below shows the full lists, the same result as for 150.
    EXPECT_EQ(quality_text(), "nan");
    face_count(now, all);
    EXPECT_EQ(now, all);
}

TEST_F(Inspector, BodiesAtThirtyAndSeventySelectedTogetherEndAtTheirAverage) {
    ASSERT_TRUE(open_by_hand(cubes));
    ASSERT_TRUE(scene_loaded());
    ASSERT_GE(quorin::engine::instance()->m_scene->bodies.size(), 2u);
    select_entries(dialog, {0});
    EXPECT_EQ(selected_bodies, std::vector<int>{0});
    // The quality goes to the selected bodies alone, so setting 70 on the second body below must
    // leave this 30 in place.
    apply_quality(30.0f);
    select_entries(dialog, {1});
    apply_quality(70.0f);
    EXPECT_EQ(qualities()[0], 30.0f);
    EXPECT_EQ(qualities()[1], 70.0f);
    // Selecting the two together is itself a change: (30 + 70) / 2 = 50 is shown and also written
    // into both bodies, with no further input.
    select_entries(dialog, {0, 1});
    EXPECT_EQ(selected_bodies, (std::vector<int>{0, 1}));
    EXPECT_EQ(quality_text(), "50.00");
    EXPECT_EQ(qualities()[0], 50.0f);
    EXPECT_EQ(qualities()[1], 50.0f);
    EXPECT_EQ(SendMessageA(item(IDC_QUALITY_SLIDER), TBM_GETPOS, 0, 0), 50);
    // The counter sums the selection only.
    int now, all;
    face_count(now, all);
    const auto& bodies = quorin::engine::instance()->m_scene->bodies;
    int expected_all = 0;
    // A body's triangle list holds three entries for each face and one extra for each mesh. With 2
    // meshes and 10 faces it has 32 entries, and (32 - 2) / 3 gives 10.
    for (int i : {0, 1})
        expected_all += (static_cast<int>(bodies[i]->triangles.size()) - static_cast<int>(bodies[i]->meshes.size())) / 3;
    EXPECT_EQ(all, expected_all);
    // No entry left highlighted: every body.
    select_entries(dialog, {});
    // The empty highlight and the full selection hold at the same time, so the list's own
    // selection count cannot stand in for selected_bodies.
    EXPECT_EQ(selected_bodies.size(), bodies.size());
    EXPECT_EQ(SendMessageA(item(IDC_HIERARCHY), LB_GETSELCOUNT, 0, 0), 0);
}

TEST_F(Inspector, AnOptionChangeReoptimisesEveryBodyAndReturnsThemToFullQuality) {
    ASSERT_TRUE(open_by_hand(cubes));
    ASSERT_TRUE(scene_loaded());
    const std::size_t n = quorin::engine::instance()->m_scene->bodies.size();
    select_entries(dialog, {1});
    // One body is lowered first, so that the return of every body to 100 can be seen.
    apply_quality(30.0f);
    click(IDC_PROTECT_SYMMETRY);
    pump(0.5);
    EXPECT_EQ(SendMessageA(item(IDC_PROTECT_SYMMETRY), BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    // The option change also drops the single selection and selects every body again.
    EXPECT_EQ(selected_bodies.size(), n);
    EXPECT_EQ(qualities(), std::vector<float>(n, 100.0f));
    EXPECT_EQ(quality_text(), "100.00");
    EXPECT_FALSE(IsWindowVisible(item(IDC_PROGRESS)));

    // Detail Boost re-optimises at each keystroke only while Use Detail Map is checked.
    apply_quality(30.0f);
    click(IDC_DETAIL_BOOST);
    pump(0.1);
    // End puts the caret after the 10 already in the box, so typing 5 makes it 105.
    press("End");
    press("5");
    pump(0.3);
    EXPECT_EQ(text_of(item(IDC_DETAIL_BOOST)), "105");
    // Re-optimising would have put the bodies back to 100; the 30 that stays shows that the
    // keystroke did not start it.
    EXPECT_EQ(qualities(), std::vector<float>(n, 30.0f));
    click(IDC_USE_DETAIL_MAP);
    pump(0.5);
    EXPECT_EQ(qualities(), std::vector<float>(n, 100.0f));
    // Checking the box has just reset the qualities, so they are lowered again to make the next
    // reset visible.
    apply_quality(30.0f);
    click(IDC_DETAIL_BOOST);
    pump(0.1);
    press("End");
    // BackSpace turns 105 back into 10, and this single keystroke is enough to re-optimise now
    // that the box is checked.
    press("BackSpace");
    pump(0.3);
    EXPECT_EQ(text_of(item(IDC_DETAIL_BOOST)), "10");
    EXPECT_EQ(qualities(), std::vector<float>(n, 100.0f));
}

TEST_F(Inspector, PlaybackStepsTheFramesWrapsAfterTheLastAndOpenStopsIt) {
    ASSERT_TRUE(open_by_hand(sausage));
    ASSERT_TRUE(scene_loaded());
    quorin::animation& a = *quorin::engine::instance()->m_animation;
    HWND slider = item(IDC_ANIM_SLIDER);
    const int frames = static_cast<int>(SendMessageA(slider, TBM_GETRANGEMAX, 0, 0));
    // Adding 0.5 rounds to the nearest whole frame. A quotient of 24.9999 from floating-point
    // division would otherwise be cut to 24 instead of 25.
    const int expected =
        static_cast<int>((a.stop.GetSecondDouble() - a.start.GetSecondDouble()) / a.frame_period.GetSecondDouble() + 0.5);
    ASSERT_EQ(frames, expected);
    ASSERT_GT(frames, 1);
    // Two steps past the last frame cover the wrap: with 10 frames, steps 10, 11 and 12 give
    // positions 10, 0 and 1.
    for (int step = 1; step <= frames + 2; ++step) {
        // The timer's handler is called directly, so each pass is exactly one step whatever the
        // machine's speed.
        on_play_timer(dialog);
        const int position = step % (frames + 1);
        ASSERT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), position) << step;
        FbxTime time = a.start + a.frame_period * position;
        // The frame count is rounded, so the last frame can fall past the end of the stack; the
        // time is then held at the stop.
        if (time > a.stop) time = a.stop;
        ASSERT_EQ(a.current, time) << step;
    }
    // Another stack from the box: its own range, from frame 0.
    SendMessageA(item(IDC_ANIM_STACK), CB_SETCURSEL, 1, 0);
    // CB_SETCURSEL sends no notification, so the choice is reported to the dialog by hand.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_ANIM_STACK, CBN_SELENDOK), 0);
    EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(a.current, a.start);

    // Played by hand; Open stops it.
    record_messages();
    click(IDC_PLAY);
    pump(0.3);
    ASSERT_TRUE(is_playing);
    EXPECT_GE(log.count(WM_TIMER, TIMER_PLAYBACK), 3u);
    EXPECT_GT(SendMessageA(slider, TBM_GETPOS, 0, 0), 0);
    ASSERT_TRUE(open_by_hand(sausage));
    EXPECT_FALSE(is_playing);
    // Ticks from before the second Open are dropped, so whatever is counted next comes from a
    // timer still running.
    log.entries.clear();
    pump(0.2);
    EXPECT_EQ(log.count(WM_TIMER, TIMER_PLAYBACK), 0u);

    // A tick after a failed Open stops the timer itself.
    is_playing = true;
    // The flag and the timer are set by hand to get playback running with no scene, the state that
    // a failed Open leaves behind. At 30 ms, a timer that went on would tick several times in each
    // of the waits below.
    SetTimer(dialog, TIMER_PLAYBACK, 30, nullptr);
    quorin::engine::instance()->release_scene();
    pump(0.2);
    EXPECT_FALSE(is_playing);
    log.entries.clear();
    pump(0.2);
    EXPECT_EQ(log.count(WM_TIMER, TIMER_PLAYBACK), 0u);
}
