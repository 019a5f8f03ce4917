// Trimview as a program: its window on the display, the close box, start-up without OpenGL,
// and what its file exports and imports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>

#include "x_server.h"

namespace {

// Runs the built editor as a separate process and judges it by what other programs can see: X
// windows, exit codes and the binary's symbol tables. The window tests find a window by title,
// move the pointer onto it, send keys and then wait for the exit code. The last test starts no
// editor; it reads the output of nm and readelf.
const char* const title = "Trimview - Desktop Edition V4.0";

std::string display() { return std::getenv("DISPLAY"); }

std::string editor_folder() {
    std::string path = TRIMVIEW_EDITOR;
    return path.substr(0, path.rfind('/'));
}

} // namespace

TEST(Program, ShowsItsWindowAndTheCloseBoxEndsItWithZero) {
    x_test::background_program editor({TRIMVIEW_EDITOR}, display(), editor_folder());
    ASSERT_TRUE(editor.started());
    unsigned long window = x_test::find_window(display(), title, 30);
    ASSERT_NE(window, 0u) << editor.output();
    EXPECT_EQ(x_test::icon_sizes(display(), window), (std::vector<int>{48, 32, 24, 16}));
    int x, y, w, h;
    ASSERT_TRUE(x_test::window_geometry(display(), window, x, y, w, h));
    // Four horizontal dialog units make one base unit, eight vertical ones another: 640 / 4 = 160
    // and 360 / 8 = 45, so whole base units leave no remainder.
    EXPECT_EQ(w % 160, 0); // 640 x 360 dialog units
    EXPECT_EQ(h % 45, 0);
    x_test::screenshot(display(), x_test::output_folder() + "/program-window.png");
    // Enter and Escape leave it running.
    x_test::move_pointer(display(), x + w / 2, y + h / 2);
    x_test::xdotool(display(), {"key", "Return", "Escape"});
    EXPECT_EQ(editor.wait(0.5), -1);
    ASSERT_TRUE(x_test::close_window(display(), window));
    EXPECT_EQ(editor.wait(20), 0) << editor.output();
}

TEST(Program, WithoutOpenGlTwoMessageBoxesThenExitZero) {
    // Declared before the editor, so this server is destroyed after it.
    x_test::x_server no_glx(false);
    ASSERT_TRUE(no_glx.running());
    const std::string& d = no_glx.display();
    x_test::background_program editor({TRIMVIEW_EDITOR}, d, editor_folder());
    ASSERT_TRUE(editor.started());

    unsigned long first = x_test::find_window(d, "ERROR", 30);
    ASSERT_NE(first, 0u) << editor.output();
    std::vector<std::string> names = x_test::window_names(d);
    // The boxes must come one after the other: while the first is up, the second's title may not
    // be listed yet.
    EXPECT_EQ(std::count(names.begin(), names.end(), "SHUTDOWN ERROR"), 0);
    x_test::screenshot(d, x_test::output_folder() + "/program-no-glx-1.png");
    int x, y, w, h;
    ASSERT_TRUE(x_test::window_geometry(d, first, x, y, w, h));
    x_test::move_pointer(d, x + w / 2, y + h / 2);
    x_test::xdotool(d, {"key", "Return"});

    unsigned long second = x_test::find_window(d, "SHUTDOWN ERROR", 30);
    ASSERT_NE(second, 0u) << editor.output();
    x_test::screenshot(d, x_test::output_folder() + "/program-no-glx-2.png");
    ASSERT_TRUE(x_test::window_geometry(d, second, x, y, w, h));
    x_test::move_pointer(d, x + w / 2, y + h / 2);
    x_test::xdotool(d, {"key", "Return"});
    EXPECT_EQ(editor.wait(20), 0) << editor.output();
}

TEST(Program, WithoutADisplayExitsWithWinMainsMinusOne) {
    x_test::run_result result = x_test::run({TRIMVIEW_EDITOR}, "", 30);
    ASSERT_TRUE(result.finished) << result.output;
    // An exit status keeps the low eight bits, so -1 arrives as 255.
    EXPECT_EQ(result.exit_code, 255);
}

TEST(Program, ExportsTheMeshFunctionsAndLinksNoOpenGl) {
    x_test::run_result defined = x_test::run({"nm", "-D", "--defined-only", TRIMVIEW_EDITOR}, "");
    ASSERT_EQ(defined.exit_code, 0);
    // The type letter in front and the newline behind make each match a whole, unmangled name: a
    // longer name with the same beginning does not pass.
    for (const char* name : {" T create_progressive_mesh\n", " T get_triangle_list\n", " T delete_progressive_mesh\n"})
        EXPECT_NE(defined.output.find(name), std::string::npos) << name;

    x_test::run_result undefined = x_test::run({"nm", "-D", "--undefined-only", TRIMVIEW_EDITOR}, "");
    ASSERT_EQ(undefined.exit_code, 0);
    std::istringstream lines(undefined.output);
    std::string line;
    while (std::getline(lines, line)) {
        // The name follows the last space; without a space, npos + 1 wraps to 0 and the whole line
        // is taken.
        std::string symbol = line.substr(line.find_last_of(' ') + 1);
        // The capital after "gl" separates OpenGL calls from C library names: glClear matches,
        // glob does not.
        bool opengl = (symbol.size() > 2 && symbol.compare(0, 2, "gl") == 0 && std::isupper(symbol[2])) ||
                      symbol.compare(0, 3, "glX") == 0 || symbol.compare(0, 3, "wgl") == 0;
        EXPECT_FALSE(opengl) << symbol;
    }
    x_test::run_result needed = x_test::run({"readelf", "-d", TRIMVIEW_EDITOR}, "");
    EXPECT_EQ(needed.output.find("libGL"), std::string::npos) << needed.output;
    // Needs its own search, because "libOpenGL" does not contain "libGL".
    EXPECT_EQ(needed.output.find("libOpenGL"), std::string::npos);
}
