// Status texts and progress of loading and of a body's fill steps, seen by the dialog's real
// progress bar and status label.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "body.h"
#include "engine.h"
#include "progress.h"
#include "recording_dialog.h"
#include "scene_fixture.h"

namespace {

using recording_dialog::events;

// The bar positions and status texts, in order (the range sent with every text left out).
std::vector<std::string> reports() {
    std::vector<std::string> out;
    for (const std::string& e : events)
        if (e.rfind("range ", 0) != 0) out.push_back(e);
    return out;
}

// The engine is a singleton that outlives a test, so the scene a test loaded is released here. The
// base tear-down runs first.
struct Sink_Fixture : recording_dialog::sink_fixture {
    void TearDown() override {
        recording_dialog::sink_fixture::TearDown();
        quorin::engine* e = quorin::engine::instance();
        e->release_scene();
    }
};

// The events with each step's reset to 0 (sent just before its text) left out.
std::vector<std::string> without_resets() {
    // A "pos 0" is dropped only when the very next event is a text. For "pos 0", "text A", "pos
    // 0", "pos 100" the result is "text A", "pos 0", "pos 100": the second 0 is the report at item
    // 0 and has to stay.
    std::vector<std::string> out;
    const std::vector<std::string> all = reports();
    for (size_t i = 0; i < all.size(); ++i)
        if (!(all[i] == "pos 0" && i + 1 < all.size() && all[i + 1].rfind("text ", 0) == 0))
            out.push_back(all[i]);
    return out;
}

std::vector<std::string> texts() {
    // Keeps the texts alone and cuts the five characters of "text " off each, so the tests compare
    // bare messages.
    std::vector<std::string> out;
    for (const std::string& e : reports())
        if (e.rfind("text ", 0) == 0) out.push_back(e.substr(5));
    return out;
}

} // namespace

namespace {

TEST_F(Sink_Fixture, ImportProgressFillsTwentyToEighty) {
    // The importer's 0 to 100 percent maps to 20 + 0.6 * percentage. The last case gives 39.98 and
    // expects 39, which pins down that the position is truncated and not rounded.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "pos 20"}, {50.0f, "pos 50"}, {100.0f, "pos 80"}, {33.3f, "pos 39"}};
    for (auto [percentage, expected] : cases) {
        events.clear();
        // The callback has to cope with a null first argument and return true. Its text argument
        // must not reach the label, so the position is the one event expected.
        EXPECT_TRUE(quorin::scene::ImporterProgressCallback(nullptr, percentage, "ignored"));
        EXPECT_EQ(reports(), std::vector<std::string>{expected});
    }
}

TEST_F(Sink_Fixture, BodyStepsReportInConstructionOrder) {
    scene_test::Fbx_Scene s;
    FbxNode* node = s.add_node("n");
    FbxMesh* mesh = s.add_mesh(node, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    // One triangle with a skin, normals per polygon corner and uvs per control point gives the
    // skeleton, normal and uv steps data to work on.
    s.add_skin(mesh, {{{0, 1.0}}});
    FbxLayerElementNormal* normals = mesh->CreateElementNormal();
    normals->SetMappingMode(FbxLayerElement::eByPolygonVertex);
    for (int i = 0; i < 3; ++i)
        normals->GetDirectArray().Add(FbxVector4(0, 0, 1, 0));
    FbxLayerElementUV* uvs = mesh->CreateElementUV("uv");
    uvs->SetMappingMode(FbxLayerElement::eByControlPoint);
    for (int i = 0; i < 3; ++i)
        uvs->GetDirectArray().Add(FbxVector2(i, 0));
    // Cleared after the mesh is built, so that what follows comes from the constructor of the
    // body.
    events.clear();
    quorin::body b(node);
    // "Filling normals..." is expected twice, once before the skeleton and once after the
    // triangles, so the whole sequence is compared and not just which texts occur.
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"Filling vertices...", "Filling indices...", "Filling normals...",
                                        "Filling skeleton...", "Permutating...", "Filling triangles...",
                                        "Filling normals...", "Filling uvs..."}));
    // Each pass: the reset to 0, a report at item 0, 100 at its end.
    const std::vector<std::string> seen = without_resets();
    std::vector<std::string> first(seen.begin(), seen.begin() + 3);
    EXPECT_EQ(first, (std::vector<std::string>{"text Filling vertices...", "pos 0", "pos 100"}));
    EXPECT_EQ(seen.back(), "pos 100");
}

TEST_F(Sink_Fixture, LoadingReportsEveryStep) {
    std::string path = scene_test::shared_model("blender_279_uv_sets_7400_binary.fbx");
    if (path.empty()) GTEST_SKIP() << "shared FBX models not found";
    ASSERT_TRUE(quorin::engine::instance()->load_scene(path));
    std::vector<std::string> texts_seen = texts();
    // Stops the test here if fewer than two texts came, because the next checks index the first
    // two.
    ASSERT_GE(texts_seen.size(), 2u);
    EXPECT_EQ(texts_seen[0], "Creating scene...");
    EXPECT_EQ(texts_seen[1], "Loading from file...");
    std::vector<std::string> load;
    // Each text switches the flag: positions are collected from "Loading from file..." up to the
    // next text, which leaves out the positions of the other steps.
    bool inside = false;
    for (const std::string& e : without_resets()) {
        if (e.rfind("text ", 0) == 0)
            inside = e == "text Loading from file...";
        else if (inside)
            load.push_back(e);
    }
    // Two positions are checked at the head and five at the tail, so seven entries keep the two
    // checks from overlapping. What lies between depends on how often the importer reports, and is
    // left open.
    ASSERT_GE(load.size(), 7u);
    EXPECT_EQ(load[0], "pos 10");
    EXPECT_EQ(load[1], "pos 20");
    // The 80 is where the import callback ends at 100 percent; the four positions after it belong
    // to the work that follows the import.
    const std::vector<std::string> tail(load.end() - 5, load.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"pos 80", "pos 85", "pos 90", "pos 95", "pos 100"}));

    // Without this the events of the successful load would still be in the list when the failing
    // one is checked.
    events.clear();
    EXPECT_FALSE(quorin::engine::instance()->load_scene("/nonexistent/file.fbx"));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Creating scene...", "Loading from file..."}));
    EXPECT_EQ(reports().back(), "pos 10"); // the bar stays where the load stopped
}

TEST_F(Sink_Fixture, SavingReportsTenFiftyNinetyHundred) {
    std::string path = scene_test::shared_model("blender_279_uv_sets_7400_binary.fbx");
    if (path.empty()) GTEST_SKIP() << "shared FBX models not found";
    ASSERT_TRUE(quorin::engine::instance()->load_scene(path));
    // Drops the events of the load, so that the list compared below holds those of the save alone.
    events.clear();
    const std::string out = testing::TempDir() + "progress-save.fbx";
    EXPECT_TRUE(quorin::engine::instance()->m_scene->save_to_file(out.c_str(), "FBX binary (*.fbx)"));
    std::remove(out.c_str());
    // This compares the unfiltered reports, so the reset to 0 sent before the text is part of the
    // expected list.
    EXPECT_EQ(reports(), (std::vector<std::string>{"pos 0", "text Saving to file...", "pos 10", "pos 50", "pos 90",
                                                "pos 100"}));
}

} // namespace
