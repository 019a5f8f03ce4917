// The file dialogs of our layer as a program calls them and a person answers them: a typed
// path, Cancel, a buffer too small, a record of the wrong size; and what comes back in the
// record and the current directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "win32.h"
#include "x_server.h"

namespace {

// Calls the file dialogs on the test's own thread while a second thread plays the user through
// xdotool, since the call blocks until the dialog is answered. That thread waits for the window by
// its title, moves the pointer over it and sends keys, and it is joined before the results are
// checked. The fixture gives each test a temporary folder named after the process id and starts it
// in /, so that a change of directory shows.
std::string display() {
    const char* d = std::getenv("DISPLAY");
    return d ? d : "";
}

void pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Points at the smallest visible window named `title` (a message box over its chooser).
bool point_at(const std::string& title) {
    // The hand starts together with the dialog call, so the window may not exist yet; 100 attempts
    // with 0.1 s between them give it at least ten seconds.
    for (int attempt = 0; attempt < 100; ++attempt, pause(0.1)) {
        // xdotool takes the name as a regular expression. The anchors demand the whole title, and
        // the title must hold no special characters.
        x_test::run_result ids = x_test::run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, display(), 10);
        std::istringstream lines(ids.output);
        std::string id;
        long best_area = -1;
        int best_x = 0, best_y = 0;
        while (std::getline(lines, id)) {
            x_test::run_result g = x_test::run({"xdotool", "getwindowgeometry", "--shell", id}, display(), 10);
            auto value = [&](const std::string& key) {
                // The leading newline ties the key to the start of a line. The added 2 skips that
                // newline and the equals sign: for "\nWIDTH=400" the offset is 5 + 2, the 4 of
                // 400.
                std::size_t at = g.output.find("\n" + key + "=");
                return at == std::string::npos ? -1 : std::atoi(g.output.c_str() + at + key.size() + 2);
            };
            const int x = value("X"), y = value("Y"), w = value("WIDTH"), h = value("HEIGHT");
            // A window that closed between the search and this query yields -1 and is passed over.
            if (w <= 0 || h <= 0) continue;
            if (best_area < 0 || static_cast<long>(w) * h < best_area) {
                best_area = static_cast<long>(w) * h;
                best_x = x + w / 2;
                best_y = y + h / 2;
            }
        }
        if (best_area > 0) {
            x_test::xdotool(display(), {"mousemove", std::to_string(best_x), std::to_string(best_y)});
            pause(0.3);
            return true;
        }
    }
    return false;
}

void keys(const std::vector<std::string>& k) {
    std::vector<std::string> args = {"key", "--delay", "30"};
    args.insert(args.end(), k.begin(), k.end());
    x_test::xdotool(display(), args);
}

void type(const std::string& text) {
    x_test::xdotool(display(), {"type", "--delay", "20", text});
}

// Runs a dialog call on this thread while the hand answers from its own.
BOOL answered(const std::function<BOOL()>& call, const std::function<void()>& hand) {
    std::thread person(hand);
    BOOL result = call();
    // The hand uses variables of the test by reference, so it must end before they go, and before
    // another dialog could receive its keys.
    person.join();
    return result;
}

struct FileDialog : testing::Test {
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("file-dialog-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "scene.fbx") << "x";
        record.lStructSize = sizeof record;
        // Descriptions and patterns alternate, each ended by a null. The literal's own terminator
        // supplies the extra null that closes the list.
        record.lpstrFilter = "All formats (*.fbx;*.dae)\0*.fbx;*.dae\0Text (*.txt)\0*.txt\0";
        // Filters count from 1, so this is the first pair.
        record.nFilterIndex = 1;
        record.lpstrFile = file;
        record.nMaxFile = sizeof file;
        SetCurrentDirectoryA("/");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    char file[512] = "";
    OPENFILENAMEA record{};
};

} // namespace

TEST_F(FileDialog, ATypedPathComesBackWithItsPartsAndBecomesTheFolder) {
    record.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    const std::string real = (folder / "scene.fbx").string();
    BOOL ok = answered([&] { return GetOpenFileNameA(&record); },
                       [&] {
                           if (!point_at("Open")) return;
                           type(real);
                           keys({"Return"});
                       });
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::string(file), real);
    EXPECT_EQ(record.nFilterIndex, 1u);
    // Both offsets count from the start of file, and the extension begins after its dot. For
    // "/tmp/d/scene.fbx" they would be 7 and 13.
    EXPECT_EQ(std::string(file + record.nFileOffset), "scene.fbx");
    EXPECT_EQ(std::string(file + record.nFileExtension), "fbx");
    char cwd[512];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    // Without OFN_NOCHANGEDIR the process moves to the folder of the chosen file; the save below
    // sets the flag and stays in /.
    EXPECT_EQ(std::string(cwd), folder.string());
    EXPECT_EQ(CommDlgExtendedError(), 0u);

    // Save: the name offered, the second filter shown and kept, a new name typed.
    SetCurrentDirectoryA("/");
    record.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
    record.nFilterIndex = 2;
    std::snprintf(file, sizeof file, "Untitled");
    const std::string fresh = (folder / "new.txt").string();
    ok = answered([&] { return GetSaveFileNameA(&record); },
                  [&] {
                      if (!point_at("Save As")) return;
                      // Clears the offered "Untitled", which would otherwise mix with the typed
                      // path.
                      keys({"ctrl+a", "BackSpace"});
                      type(fresh);
                      keys({"Return"});
                  });
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::string(file), fresh);
    EXPECT_EQ(record.nFilterIndex, 2u);
    EXPECT_FALSE(std::filesystem::exists(fresh)); // the dialog only names it
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    EXPECT_EQ(std::string(cwd), "/");
}

TEST_F(FileDialog, CancelAndATooSmallBufferGiveFalse) {
    BOOL ok = answered([&] { return GetOpenFileNameA(&record); },
                       [&] {
                           if (point_at("Open")) keys({"Escape"});
                       });
    EXPECT_FALSE(ok);
    // Cancel also returns FALSE; the zero error code is what tells it from a failure.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    char cwd[512];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    EXPECT_EQ(std::string(cwd), "/");

    // Eight bytes cannot hold the full path typed below, so the choice itself succeeds but its
    // return fails, and the buffer stays empty.
    char small[8] = "";
    record.lpstrFile = small;
    record.nMaxFile = sizeof small;
    ok = answered([&] { return GetOpenFileNameA(&record); },
                  [&] {
                      if (!point_at("Open")) return;
                      type((folder / "scene.fbx").string());
                      keys({"Return"});
                  });
    EXPECT_FALSE(ok);
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    EXPECT_EQ(std::string(small), "");

    record.lStructSize = 76; // an older record: refused
    // Called without a hand: the refusal has to come before a window opens, or the call would wait
    // for an answer.
    EXPECT_FALSE(GetOpenFileNameA(&record));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}
