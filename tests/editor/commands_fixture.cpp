// The commands' fixture: the person's hand on the editor's buttons and dialogs.
#include "commands_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "editor_globals.h"
#include "engine.h"
#include "resource_ids.h"

namespace editor_test {

// Drives the editor's commands through real clicks and typed text, on top of the dialog set up by
// editor_window. Opening and saving share one pattern: a person object with the steps for the
// chooser is made first, then the button is clicked and the window loop runs until those steps are
// done. TearDown clears the playback and scene state that would otherwise reach the next test in
// the same process.
std::string shared_model(const std::string& name) {
    return std::string(TRIMVIEW_SHARED_MODELS) + "/fbx/" + name;
}

std::string assimp_model(const std::string& name) {
    return std::string(TRIMVIEW_ASSIMP_MODELS) + "/FBX/" + name;
}

std::string fresh_folder(const std::string& name) {
    const std::string folder = x_test::output_folder() + "/" + name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void commands_window::SetUp() {
    const std::string program = TRIMVIEW_EDITOR;
    // The folder has to change before the base class creates the dialog, which starts from it.
    ASSERT_EQ(chdir(program.substr(0, program.rfind('/')).c_str()), 0);
    editor_window::SetUp();
}

void commands_window::TearDown() {
    // Playback stops before the scene is released, so no timer tick finds it gone; the dialog
    // still exists here, as the base class destroys it last.
    if (is_playing) KillTimer(dialog, TIMER_PLAYBACK);
    is_playing = false;
    quorin::engine::instance()->release_scene();
    selected_bodies.clear();
    editor_window::TearDown();
}

void commands_window::click(int id) {
    RECT r;
    GetWindowRect(item(id), &r);
    x_test::move_pointer(display(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // Lets the dialog handle the move before the click arrives.
    pump(0.05);
    x_test::xdotool(display(), {"click", "1"});
}

bool commands_window::click_until(int id, const std::function<bool()>& done, double seconds) {
    click(id);
    return pump_until(done, seconds);
}

bool commands_window::open_by_hand(const std::string& path) {
    bool came = false;
    person hand([&] {
        came = point_at_window("Open");
        if (!came) return;
        type_text(path);
        press("Return");
    });
    click_until(IDC_OPEN_MESH, [&] { return hand.done(); });
    pump(0.3); // the load and the first frames after the chooser closed
    return came;
}

bool commands_window::save_by_hand(const std::string& path, int index) {
    bool came = false;
    // The filter index counts from 1 here and from 0 in choose_filter.
    modal_watch filter("Save As", [index](void* window) { choose_filter(window, index - 1); });
    person hand([&] {
        came = point_at_window("Save As");
        if (!came) return;
        // Clears the name already in the field, so that the typed path replaces it.
        press("ctrl+a");
        press("BackSpace");
        type_text(path);
        press("Return");
    });
    click_until(IDC_SAVE_MESH, [&] { return hand.done(); });
    pump(0.3);
    return came && filter.seen();
}

void commands_window::face_count(int& now, int& all) const {
    // A number that cannot be read stays -1: "120/400" gives 120 and 400, an empty text gives -1
    // for both.
    now = all = -1;
    std::sscanf(text_of(item(IDC_FACE_COUNT)).c_str(), "%d/%d", &now, &all);
}

} // namespace editor_test
