// Open and Save as a person uses them: the button, a path typed into the file chooser, the
// scene shown; every save format with its extension rule, read back; failures that say why.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "commands.h"
#include "commands_fixture.h"
#include "editor_globals.h"
#include "engine.h"
#include "myfbxutility.h"
#include "resource_ids.h"
#include "save_formats.h"

using namespace editor_test;

namespace {

using OpenSave = commands_window;

const std::string sausage = shared_model("blender_279_sausage_6100_ascii.fbx");

std::string current_directory() {
    char buffer[4096] = "";
    // If getcwd fails the result is empty, which then differs from the program's folder in the
    // comparisons.
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

std::vector<std::string> list_entries(HWND list) {
    std::vector<std::string> out;
    LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        // LB_GETTEXT is given no buffer size, so a name has to fit in 255 bytes and its
        // terminator.
        char text[256] = "";
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

// The same reading as for a list box, with the combo box's own messages; the order is that of the
// drop-down list.
std::vector<std::string> combo_entries(HWND box) {
    std::vector<std::string> out;
    LRESULT n = SendMessageA(box, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char text[256] = "";
        SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

// The triangles of a scene file as our reader gives them (every body at full size).
int triangles_read_back(const std::string& path) {
    // The file is read into a scene of its own with its own SDK manager, so the scene open in the
    // editor is not disturbed.
    quorin::scene s;
    InitializeSdkObjects(s.manager, s.fbx_scene);
    // -1 cannot equal a face count, so a file that does not load fails the caller's comparison.
    if (!s.load_from_file(path.c_str())) return -1;
    // Loading alone does not fill the body list; it is gathered from the root node down before
    // anything can be counted.
    s.get_bodies_recursive(s.fbx_scene->GetRootNode());
    int total = 0;
    for (const quorin::body* b : s.bodies)
        total += (static_cast<int>(b->triangles.size()) - static_cast<int>(b->meshes.size())) / 3;
    return total;
}

// The "Faces:" line of `assimp info`, or -1.
int assimp_faces(const std::string& path) {
    x_test::run_result r = x_test::run({"assimp", "info", path}, "", 120);
    // The leading line break ties the match to the start of a line. The searched text is 7
    // characters long, hence the 7 added below; atoi then skips the blanks before the number.
    std::size_t at = r.output.find("\nFaces:");
    return at == std::string::npos ? -1 : std::atoi(r.output.c_str() + at + 7);
}

// The viewport's pixels on the screen.
std::vector<unsigned char> viewport_pixels(HWND viewport, const std::string& png = "") {
    RECT r;
    GetWindowRect(viewport, &r);
    x_test::picture shot = x_test::screenshot(display(), png);
    std::vector<unsigned char> out;
    // Two pixels are left off at each side, so the viewport's edge does not count as picture. If
    // the screenshot failed, its width is 0 and the result is empty.
    for (int y = r.top + 2; y < r.bottom - 2 && shot.width > 0; ++y)
        for (int x = r.left + 2; x < r.right - 2; ++x)
            out.insert(out.end(), shot.at(x, y), shot.at(x, y) + 3);
    return out;
}

} // namespace

TEST(AppendExtension, AddsTheExtensionUnlessTheNameEndsWithItInAnyCase) {
    // The dot belongs to the extension, so the bare name fbx still gets one. A different extension
    // is added rather than exchanged, as in model.fbx.dxf. The last row shows that case is ignored
    // in the name only: an extension passed in capitals is not found in x.dae and is added.
    const struct {
        const char *path, *extension, *expected;
    } cases[] = {{"model", ".fbx", "model.fbx"},           {"MODEL.FBX", ".fbx", "MODEL.FBX"},
                 {"dir/Model.Fbx", ".fbx", "dir/Model.Fbx"}, {"model.fbx", ".dxf", "model.fbx.dxf"},
                 {"", ".obj", ".obj"},                     {"a.OBJ", ".obj", "a.OBJ"},
                 {"fbx", ".fbx", "fbx.fbx"},               {"x.dae", ".DAE", "x.dae.DAE"}};
    for (const auto& c : cases) {
        std::string path = c.path;
        // The path is changed in place, and a fresh copy for each row keeps the cases apart.
        append_extension(path, c.extension);
        EXPECT_EQ(path, c.expected) << c.path << " + " << c.extension;
    }
}

TEST_F(OpenSave, OpenByHandShowsTheWholeSceneAtFullQuality) {
    // This picture of the empty viewport is taken before anything is opened and is the base for
    // the pixel comparison at the end.
    const std::vector<unsigned char> empty = viewport_pixels(item(IDC_VIEWPORT));
    modal_watch chooser("Open");
    // Save before any scene: no dialog.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_SAVE_MESH, BN_CLICKED), 0);
    // The current folder is moved away first; otherwise the check that Open puts the program's
    // folder back would hold without any work done.
    SetCurrentDirectoryA("/");
    ASSERT_TRUE(open_by_hand(sausage));
    ASSERT_TRUE(scene_loaded());
    ASSERT_TRUE(chooser.seen());
    ASSERT_FALSE(chooser.choices().empty());
    EXPECT_EQ(chooser.choices()[0], "All formats ({*.fbx,*.dae,*.obj,*.3ds,*.dxf})");
    EXPECT_EQ(current_directory(), program_directory);

    quorin::engine* e = quorin::engine::instance();
    const quorin::scene& s = *e->m_scene;
    ASSERT_FALSE(s.bodies.empty());
    std::vector<std::string> names;
    int all = 0;
    for (const quorin::body* b : s.bodies) {
        names.push_back(b->name);
        all += (static_cast<int>(b->triangles.size()) - static_cast<int>(b->meshes.size())) / 3;
        EXPECT_EQ(b->quality, 100.0f);
        EXPECT_GE(b->mesh_id, 0);
    }
    // The list must follow the order of the bodies, because a list index is used as a body index
    // when entries are selected.
    EXPECT_EQ(list_entries(item(IDC_HIERARCHY)), names);
    std::vector<std::string> stacks;
    for (int i = 0; i < e->m_animation->stack_names.GetCount(); ++i)
        stacks.push_back(e->m_animation->stack_names[i]->Buffer());
    ASSERT_GT(stacks.size(), 1u); // several takes
    EXPECT_EQ(combo_entries(item(IDC_ANIM_STACK)), stacks);
    EXPECT_EQ(SendMessageA(item(IDC_ANIM_STACK), CB_GETCURSEL, 0, 0), 0);
    // Both halves of the counter are the same at full quality: a scene of 1200 faces shows
    // 1200/1200.
    EXPECT_EQ(text_of(item(IDC_FACE_COUNT)), std::to_string(all) + "/" + std::to_string(all));
    EXPECT_EQ(quality_text(), "100.00");
    EXPECT_EQ(text_of(item(IDC_DETAIL_BOOST)), "10");
    EXPECT_EQ(SendMessageA(item(IDC_QUALITY_SLIDER), TBM_GETPOS, 0, 0), 100);
    EXPECT_EQ(SendMessageA(item(IDC_ANIM_SLIDER), TBM_GETPOS, 0, 0), 0);
    EXPECT_GT(SendMessageA(item(IDC_ANIM_SLIDER), TBM_GETRANGEMAX, 0, 0), 0);
    // Right after opening, every body is selected although no entry in the list is highlighted.
    EXPECT_EQ(selected_bodies.size(), s.bodies.size());
    EXPECT_EQ(SendMessageA(item(IDC_HIERARCHY), LB_GETSELCOUNT, 0, 0), 0);
    EXPECT_FALSE(IsWindowVisible(item(IDC_PROGRESS)));
    EXPECT_FALSE(IsWindowVisible(item(IDC_STATUS)));
    // Each row is a check box and its expected state, 1 for checked and 0 for clear.
    const int defaults[][2] = {{IDC_PROTECT_BOUNDARY, 1}, {IDC_MORE_DETAILS, 0},       {IDC_PROTECT_SYMMETRY, 0},
                               {IDC_PROTECT_HARD_EDGE, 0}, {IDC_BEAUTIFUL_TRIANGLES, 1}, {IDC_USE_DETAIL_MAP, 0}};
    for (const auto& d : defaults)
        EXPECT_EQ(SendMessageA(item(d[0]), BM_GETCHECK, 0, 0), d[1]) << d[0];

    // The sausage's take moves it out of its bind-pose box; a static scene of seven materials
    // opened after it shows in the middle of the view.
    ASSERT_TRUE(open_by_hand(shared_model("blender_suzanne_multimaterial_7400_binary.fbx")));
    ASSERT_TRUE(scene_loaded());
    EXPECT_EQ(list_entries(item(IDC_HIERARCHY)), std::vector<std::string>{"Suzanne"});
    // The stacks of the previous scene must be gone from the box, not merely joined by the new
    // scene's none.
    EXPECT_EQ(SendMessageA(item(IDC_ANIM_STACK), CB_GETCOUNT, 0, 0), 0);
    // The redraw follows a paint by a tenth of a second, so the screenshot waits longer than that.
    pump(0.3);
    const std::vector<unsigned char> shown =
        viewport_pixels(item(IDC_VIEWPORT), x_test::output_folder() + "/open-suzanne.png");
    // The loop below reads both pictures at the same offsets, so their sizes must agree first.
    ASSERT_EQ(shown.size(), empty.size());
    std::size_t differing = 0;
    // A pixel is three bytes and counts once, however many of its channels differ.
    for (std::size_t i = 0; i < shown.size(); i += 3)
        differing += shown[i] != empty[i] || shown[i + 1] != empty[i + 1] || shown[i + 2] != empty[i + 2];
    // The size divided by 3 is the number of pixels, and a fiftieth of that is 2 percent: 6144
    // pixels for a picture of 640 by 480.
    EXPECT_GT(differing, shown.size() / 3 / 50) << "the model covers part of the viewport";
}

TEST_F(OpenSave, ASceneWithoutStacksLeavesTheFrameSliderAtZeroAndPlayInert) {
    ASSERT_TRUE(open_by_hand(shared_model("blender_suzanne_multimaterial_7400_binary.fbx")));
    ASSERT_TRUE(scene_loaded());
    ASSERT_EQ(quorin::engine::instance()->m_animation->stack_names.GetCount(), 0);
    EXPECT_EQ(SendMessageA(item(IDC_ANIM_STACK), CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(item(IDC_ANIM_SLIDER), TBM_GETRANGEMIN, 0, 0), 0);
    // With no stack the range is 0 to 0, so the slider has nowhere to go.
    EXPECT_EQ(SendMessageA(item(IDC_ANIM_SLIDER), TBM_GETRANGEMAX, 0, 0), 0);
    click(IDC_PLAY);
    pump(0.3);
    EXPECT_FALSE(is_playing);
    // Names outside ASCII come through the conversion as they are.
    ASSERT_TRUE(open_by_hand(assimp_model("cubes_with_names.fbx")));
    ASSERT_TRUE(scene_loaded());
    const auto& bodies = quorin::engine::instance()->m_scene->bodies;
    std::vector<std::string> names;
    for (const quorin::body* b : bodies)
        names.push_back(b->name);
    EXPECT_EQ(list_entries(item(IDC_HIERARCHY)), names);
    EXPECT_NE(std::find(names.begin(), names.end(), "Куб1"), names.end());
}

TEST_F(OpenSave, SaveInEveryFormatAddsItsExtensionAndReadsBackWithTheCounterFaces) {
    ASSERT_TRUE(open_by_hand(sausage));
    ASSERT_TRUE(scene_loaded());
    // The quality is halved so that the reduced and the full face counts differ. A save that wrote
    // the full model would read back as all, not now.
    apply_quality(50.0f);
    int now, all;
    face_count(now, all);
    ASSERT_GT(now, 0);
    ASSERT_LT(now, all);

    // The index is the chooser's file type, counted from 1. The typed names cover one without an
    // extension, one that already has it in capitals, and one that ends in another format's
    // extension.
    const struct {
        int index;
        const char *typed, *saved;
        bool assimp; // the Open Asset Import Library reads FBX from 7.1 on only
    } cases[] = {{1, "binary", "binary.fbx", true},   {2, "model", "model.fbx", true},
                 {3, "scene", "scene.dae", true},     {4, "MODEL.FBX", "MODEL.FBX", false},
                 {5, "old", "old.fbx", false},        {6, "mesh", "mesh.obj", true},
                 {7, "model.fbx", "model.fbx.dxf", true}};
    std::vector<std::string> filters;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        // Each format gets an empty folder, so the number of files in it afterwards is what this
        // one save wrote.
        const std::string folder = fresh_folder("save-" + std::to_string(c.index));
        modal_watch chooser("Save As");
        ASSERT_TRUE(save_by_hand(folder + "/" + c.typed, c.index));
        // The list is replaced on each pass, and the one from the last chooser is compared after
        // the loop.
        filters = chooser.choices();
        EXPECT_EQ(current_directory(), program_directory);
        const std::string path = folder + "/" + c.saved;
        ASSERT_TRUE(std::filesystem::exists(path));
        // The OBJ format writes a second file next to the mesh; the other formats write one.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), c.index == 6 ? 2 : 1);
        // The saved file must hold exactly the faces that the counter shows, read first by the
        // editor's own loader and then, where the format allows it, by an independent one.
        EXPECT_EQ(triangles_read_back(path), now);
        if (c.assimp) {
            EXPECT_EQ(assimp_faces(path), now);
        }
        EXPECT_FALSE(IsWindowVisible(item(IDC_PROGRESS)));
    }
    ASSERT_GE(filters.size(), 7u);
    // The chooser offers the table's formats in the table's order, so file type 1 is entry 0.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(filters[static_cast<std::size_t>(i)], save_formats[i].description);
}

TEST_F(OpenSave, FailedOpenAndSaveSayWhyAndTheEditorStaysUsable) {
    ASSERT_TRUE(open_by_hand(sausage));
    ASSERT_TRUE(scene_loaded());
    const std::string folder = fresh_folder("failures");
    const std::string broken = folder + "/broken.fbx";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the file is opened.
    std::ofstream(broken) << "this is no scene\n";

    modal_watch message("Open Mesh");
    // The helper is set up before Open is pressed, so that somebody is there to answer the message
    // box when it comes up.
    person answer([] {
        if (point_at_window("Open Mesh")) press("Return");
    });
    ASSERT_TRUE(open_by_hand(broken));
    pump_until([&] { return answer.done(); }, 30);
    ASSERT_TRUE(message.seen());
    x_test::screenshot(display(), x_test::output_folder() + "/open-failed.png");
    std::string text;
    // The box has several labels; the one that names the file is the message itself.
    for (const std::string& l : message.labels())
        if (l.find(broken) != std::string::npos) text = l;
    const std::string reason = quorin::engine::instance()->load_status.GetErrorString();
    EXPECT_FALSE(reason.empty());
    // Success is the text of a status without an error, so it would mean that the reason for the
    // failure had been lost.
    EXPECT_NE(reason, "Success");
    EXPECT_EQ(text, "Cannot open " + broken + "\n\n" + reason);
    // A failed Open does not bring the earlier scene back: the lists are empty and the counter
    // reads 0/0.
    EXPECT_FALSE(scene_loaded());
    EXPECT_EQ(SendMessageA(item(IDC_HIERARCHY), LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(item(IDC_ANIM_STACK), CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(text_of(item(IDC_FACE_COUNT)), "0/0");
    EXPECT_FALSE(IsWindowVisible(item(IDC_PROGRESS)));
    EXPECT_EQ(current_directory(), program_directory);

    // Still usable: a good scene opens again, and a save into a missing folder says why and
    // writes nothing.
    ASSERT_TRUE(open_by_hand(sausage));
    ASSERT_TRUE(scene_loaded());
    const std::string missing = folder + "/no-such-folder";
    modal_watch save_message("Save Mesh");
    person answer_save([] {
        if (point_at_window("Save Mesh")) press("Return");
    });
    ASSERT_TRUE(save_by_hand(missing + "/model", 1));
    pump_until([&] { return answer_save.done(); }, 30);
    ASSERT_TRUE(save_message.seen());
    std::string save_text;
    for (const std::string& l : save_message.labels())
        if (l.find("Cannot save") == 0) save_text = l;
    const std::string save_reason = quorin::engine::instance()->m_scene->save_status.GetErrorString();
    EXPECT_NE(save_reason, "Success");
    // The message names the path with the extension already added, so model typed in the chooser
    // is reported as model.fbx.
    EXPECT_EQ(save_text, "Cannot save " + missing + "/model.fbx\n\n" + save_reason);
    // The save must not create the missing folder on its way to failing.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1); // broken.fbx only
    // Unlike a failed Open, a failed Save leaves the scene loaded.
    EXPECT_TRUE(scene_loaded());
    EXPECT_FALSE(IsWindowVisible(item(IDC_PROGRESS)));
}

TEST_F(OpenSave, CancelledDialogsOnlyPutTheProgramFolderBack) {
    ASSERT_TRUE(open_by_hand(sausage));
    ASSERT_TRUE(scene_loaded());
    // The pointer is kept for comparison: the same address after each cancel shows that the scene
    // was not replaced.
    const quorin::scene* before = quorin::engine::instance()->m_scene;
    const std::string counter = text_of(item(IDC_FACE_COUNT));
    for (int id : {IDC_OPEN_MESH, IDC_SAVE_MESH}) {
        SCOPED_TRACE(id);
        // Moved away on each pass, so that Open and Save each have to put the folder back
        // themselves.
        SetCurrentDirectoryA("/");
        const std::string title = id == IDC_OPEN_MESH ? "Open" : "Save As";
        person hand([&] {
            if (point_at_window(title)) press("Escape");
        });
        // The helper is done once Escape has been pressed; the pump after it gives the button's
        // command time to finish.
        click_until(id, [&] { return hand.done(); });
        pump(0.3);
        EXPECT_EQ(current_directory(), program_directory);
        EXPECT_EQ(quorin::engine::instance()->m_scene, before);
        EXPECT_EQ(text_of(item(IDC_FACE_COUNT)), counter);
        EXPECT_FALSE(IsWindowVisible(item(IDC_PROGRESS)));
    }
    // A cancelled Save must not write a file under a default name.
    EXPECT_FALSE(std::filesystem::exists(std::string(program_directory) + "/Untitled.fbx"));
}
