// The progress reports of a build, seen by the dialog's real progress bar and status label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh_test_support.h"
#include "progress.h"
#include "recording_dialog.h"

namespace {

using recording_dialog::events;

using Sink_Fixture = recording_dialog::sink_fixture;

// The reports after `text` up to the next step's reset, as "pos N" entries.
std::vector<std::string> step(const std::string& text) {
    std::vector<std::string> out;
    bool inside = false;
    for (const std::string& e : events) {
        if (e.rfind("range ", 0) == 0) inside = false; // the next step's reset
        if (e.rfind("text ", 0) == 0) {
            inside = e == "text " + text;
            continue;
        }
        if (inside && e.rfind("pos ", 0) == 0) out.push_back(e);
    }
    return out;
}

} // namespace

TEST_F(Sink_Fixture, StatusTextResetsTheBarThenSetsTheLabel) {
    set_status_text("Loading from file...");
    set_progress(37);
    EXPECT_EQ(events,
              (std::vector<std::string>{"range 0 100", "pos 0", "text Loading from file...", "pos 37"}));
    EXPECT_EQ(bar_position(), 37);
    EXPECT_EQ(label_text(), "Loading from file...");
}

TEST_F(Sink_Fixture, BuildReportsEveryStep) {
    Generated_Mesh m = displaced_sphere(29); // 10092 faces, 30276 half-edges, closed
    ASSERT_EQ(m.triangle_total(), 10092);
    int handle = create_from(m);
    delete_progressive_mesh(handle);

    std::vector<std::string> texts;
    for (const std::string& e : events)
        if (e.rfind("text ", 0) == 0) texts.push_back(e.substr(5));
    EXPECT_EQ(texts, (std::vector<std::string>{"Preparing...", "Calculating normals...",
                                               "Calculating boundaries...", "Calculating symmetries...",
                                               "Calculating costs...", "Optimizing..."}));
    using Reports = std::vector<std::string>;
    EXPECT_EQ(step("Preparing..."), (Reports{"pos 40", "pos 70", "pos 100"}));
    EXPECT_EQ(step("Calculating normals..."), (Reports{"pos 99", "pos 100"})); // face 10000 of 10092
    EXPECT_EQ(step("Calculating boundaries..."), (Reports{"pos 100"}));        // nothing flagged
    EXPECT_EQ(step("Calculating symmetries..."), (Reports{"pos 100"}));        // no mirrored UVs
    EXPECT_EQ(step("Calculating costs..."), (Reports{"pos 33", "pos 66", "pos 99", "pos 100"}));

    // Optimizing: one report each time more than 2,500 faces went, then 100.
    Reports optimizing = step("Optimizing...");
    ASSERT_EQ(optimizing.size(), 5u); // after about 2,502, 5,004, 7,506 and 10,008 faces
    int previous = 0;
    for (std::size_t i = 0; i + 1 < optimizing.size(); ++i) {
        int percent = std::stoi(optimizing[i].substr(4));
        EXPECT_GT(percent, previous);
        EXPECT_GE(percent, 24 * static_cast<int>(i + 1)) << optimizing[i]; // > 2,500 of 10,092 faces each
        previous = percent;
    }
    EXPECT_EQ(optimizing.back(), "pos 100");
    for (const std::string& e : events)
        EXPECT_EQ(e.find("lost"), std::string::npos) << e;
}

TEST_F(Sink_Fixture, NoReportsWithoutADialog) {
    main_dialog = nullptr;
    set_status_text("Preparing...");
    set_progress(50);
    EXPECT_TRUE(events.empty());
}
