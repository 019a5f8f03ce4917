// An Xvfb server of its own for a test process (on a free display that the server chooses),
// and the program runs and X clients the GUI tests use: xdotool, ImageMagick's import, and
// Xlib calls for what a window manager would do.
#pragma once

#include <string>
#include <vector>

namespace x_test {

// Xvfb is on the PATH.
bool xvfb_installed();

// Starts Xvfb with a 1600 x 1200 x 24 screen; without the GLX extension when glx is false.
class x_server {
  public:
    explicit x_server(bool glx = true);
    ~x_server();
    x_server(const x_server&) = delete;
    x_server& operator=(const x_server&) = delete;
    bool running() const { return pid_ > 0 && !display_.empty(); }
    // ":N"
    const std::string& display() const { return display_; }

  private:
    int pid_ = -1;
    std::string display_;
};

// The result of a finished program.
struct run_result {
    bool finished = false; // false: still running at the deadline, and killed
    int exit_code = -1;
    std::string output; // standard output and error
};

// Runs a program with arguments and DISPLAY set, waits at most `seconds`.
run_result run(const std::vector<std::string>& arguments, const std::string& display, double seconds = 60);

// A program started in the background (its output goes to a file).
class background_program {
  public:
    background_program(const std::vector<std::string>& arguments, const std::string& display,
                       const std::string& working_directory = "");
    ~background_program();
    background_program(const background_program&) = delete;
    background_program& operator=(const background_program&) = delete;
    bool started() const { return pid_ > 0; }
    // Waits at most `seconds` for the program to end; its exit code, or -1 if it did not end.
    int wait(double seconds);
    bool running();
    std::string output() const;

  private:
    int pid_ = -1;
    int exit_code_ = -1;
    bool ended_ = false;
    std::string output_file_;
};

// xdotool with these arguments on the display; true when it succeeded.
bool xdotool(const std::string& display, const std::vector<std::string>& arguments);
// Moves the pointer to the screen point with xdotool and waits until it is there. (xdotool's
// own --sync waits for a motion that never comes when the pointer is already at that point.)
bool move_pointer(const std::string& display, int x, int y);

// An RGB picture read back from the screen.
struct picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// A screenshot of the whole screen with ImageMagick's import; also kept as a PNG under
// `png_path` when that is not empty (for a person to look at).
picture screenshot(const std::string& display, const std::string& png_path = "");

// Xlib helpers on a display of their own connection.
// The top-level window whose name (WM_NAME) is `name`, waiting at most `seconds`; 0 if none.
unsigned long find_window(const std::string& display, const std::string& name, double seconds = 20);
// All top-level windows' names, in stacking order.
std::vector<std::string> window_names(const std::string& display);
// The sizes of the images in the window's _NET_WM_ICON.
std::vector<int> icon_sizes(const std::string& display, unsigned long window);
// What a window manager does for the close box: WM_DELETE_WINDOW.
bool close_window(const std::string& display, unsigned long window);
// The window's position on the screen and its size.
bool window_geometry(const std::string& display, unsigned long window, int& x, int& y, int& width,
                     int& height);

// The folder for the files of the tests (screenshots) in the build tree, created when needed.
std::string output_folder();

} // namespace x_test
