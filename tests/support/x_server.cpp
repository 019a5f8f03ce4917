// Xvfb servers, program runs and the X clients of the GUI tests.
#include "x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

// Starts X servers and programs for the GUI tests, sends them input and reads back what is on the
// screen. Programs go through spawn and wait_for, with DISPLAY replaced in a copy of the
// environment and output collected in temporary files, while each window query opens and closes
// its own connection. An x_server has to outlive whatever uses its display. Failure to start,
// connect or find something comes back as -1, false, 0 or an empty result.
extern char** environ;

namespace x_test {

namespace {

using clock = std::chrono::steady_clock;

// Builds the null-terminated pointer array that process creation expects. The pointers lead into
// the given strings, which must outlive the array and stay unchanged; the non-const reference
// keeps temporaries out.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// The environment with DISPLAY replaced.
std::vector<std::string> environment_with(const std::string& display) {
    std::vector<std::string> out;
    // The eight characters compared include the equals sign, so a longer name that merely begins
    // with DISPLAY is kept.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) out.push_back(*e);
    // With an empty display the variable is left out, so the child doesn't inherit this process's
    // one.
    if (!display.empty()) out.push_back("DISPLAY=" + display);
    return out;
}

// Starts a program, looked up in PATH, and returns its process id or -1. The arguments must not be
// empty, since the first is the program, and the caller has to reap the child with wait_for. An
// empty output_file or working_directory leaves that setting as inherited.
int spawn(const std::vector<std::string>& arguments, const std::string& display,
          const std::string& output_file, const std::string& working_directory) {
    std::vector<std::string> args = arguments, env = environment_with(display);
    std::vector<char*> argv = c_strings(args), envp = c_strings(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output_file.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // The actions run in the order added: descriptor 1 is on the file by now, and copying it
        // to 2 makes both share one file offset, so neither stream overwrites the other.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    // The folder changes after the output file is opened, so a relative output path still counts
    // from the parent's folder.
    if (!working_directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, working_directory.c_str());
    pid_t pid = -1;
    int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// Waits for the process; its exit code (128 + signal when killed), or -1 at the deadline.
int wait_for(int pid, double seconds) {
    auto deadline = clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        // WNOHANG gives 0 while the child runs. An exit status can be collected only once; a later
        // call for the same child gets an error and returns -1.
        pid_t r = waitpid(pid, &status, WNOHANG);
        // A child ended by SIGKILL, signal 9, gives 137.
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // Checked after the poll, so even a wait of 0 seconds looks at the process once.
        if (r < 0 || clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes a name only, not the file. The process id separates test processes running side by side,
// the counter the calls within one; the counter has no lock.
std::string temp_file(const char* stem) {
    static int counter = 0;
    return output_folder() + "/" + stem + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter) +
           ".txt";
}

Display* open(const std::string& display) {
    return XOpenDisplay(display.c_str());
}

// Copies the name, because Xlib's buffer has to be released with XFree. A window without a name
// gives an empty string.
std::string name_of(Display* d, Window w) {
    char* name = nullptr;
    std::string out;
    if (XFetchName(d, w, &name) && name) out = name;
    if (name) XFree(name);
    return out;
}

} // namespace

// Looks for an executable Xvfb in the PATH folders without starting it. Empty PATH entries are
// skipped.
bool xvfb_installed() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access((folder + "/Xvfb").c_str(), X_OK) == 0) return true;
    return false;
}

// Returns once the server has reported its display, has closed the pipe, or 30 seconds have
// passed. display_ is set only if a number was read.
x_server::x_server(bool glx) {
    int fds[2];
    if (pipe(fds) != 0) return;
    // With -displayfd the server picks a free display number itself and writes it to the pipe, so
    // parallel runs don't collide. -noreset keeps it from resetting when its last client leaves,
    // which happens often here as each query disconnects again.
    std::vector<std::string> arguments = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                          "-screen",   "0",          "1600x1200x24",
                                          "-nolisten", "tcp",        "-noreset"};
    if (!glx) arguments.insert(arguments.end(), {"-extension", "GLX"});
    std::vector<std::string> env = environment_with("");
    std::vector<char*> argv = c_strings(arguments), envp = c_strings(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    // While this copy of the write end stayed open, the pipe would not report end of file if the
    // server died early, and the loop below would run to its deadline.
    close(fds[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    auto deadline = clock::now() + std::chrono::seconds(30);
    // The short poll timeout lets the deadline be checked while nothing arrives.
    while (pid_ > 0 && clock::now() < deadline && poll(&p, 1, 100) >= 0) {
        char c;
        if (!(p.revents & (POLLIN | POLLHUP))) continue;
        // A newline or end of file ends the number: the bytes "99" and a newline give display
        // ":99".
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
}

// SIGTERM comes first so that the server can remove its lock file and socket. If it is still there
// after 10 seconds it is killed, and the second wait reaps it.
x_server::~x_server() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (wait_for(pid_, 10) < 0) {
        kill(pid_, SIGKILL);
        wait_for(pid_, 10);
    }
}

run_result run(const std::vector<std::string>& arguments, const std::string& display, double seconds) {
    run_result result;
    std::string output = temp_file("run");
    int pid = spawn(arguments, display, output, "");
    if (pid <= 0) return result;
    result.exit_code = wait_for(pid, seconds);
    result.finished = result.exit_code >= 0;
    if (!result.finished) {
        // The killed child is reaped before its file is read, so the result still carries what it
        // printed up to then.
        kill(pid, SIGKILL);
        wait_for(pid, 10);
    }
    result.output = read_file(output);
    std::remove(output.c_str());
    return result;
}

background_program::background_program(const std::vector<std::string>& arguments, const std::string& display,
                                       const std::string& working_directory)
    : output_file_(temp_file("program")) {
    pid_ = spawn(arguments, display, output_file_, working_directory);
}

background_program::~background_program() {
    // After wait has reaped the process its id may be reused for another one, so the signal is
    // sent only while ended_ is false.
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        wait_for(pid_, 10);
    }
    std::remove(output_file_.c_str());
}

// Can be called again after the program has ended, as the exit code is kept from the one time it
// could be collected. A result of -1 means not started or not ended in time.
int background_program::wait(double seconds) {
    if (ended_) return exit_code_;
    if (pid_ <= 0) return -1;
    int code = wait_for(pid_, seconds);
    if (code >= 0) {
        ended_ = true;
        exit_code_ = code;
    }
    return code;
}

// Polls once through wait, which also stores the exit code if the program has just ended.
bool background_program::running() {
    return pid_ > 0 && !ended_ && wait(0) < 0;
}

std::string background_program::output() const {
    return read_file(output_file_);
}

bool xdotool(const std::string& display, const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    run_result r = run(command, display, 30);
    return r.finished && r.exit_code == 0;
}

namespace {

bool pointer_at(Display* d, int x, int y) {
    Window root, child;
    int root_x = -1, root_y = -1, window_x, window_y;
    unsigned mask;
    return XQueryPointer(d, DefaultRootWindow(d), &root, &child, &root_x, &root_y, &window_x, &window_y, &mask) &&
           root_x == x && root_y == y;
}

} // namespace

bool move_pointer(const std::string& display, int x, int y) {
    Display* d = open(display);
    if (!d) return false;
    bool there = pointer_at(d, x, y);
    if (!there && xdotool(display, {"mousemove", std::to_string(x), std::to_string(y)})) {
        auto deadline = clock::now() + std::chrono::seconds(5);
        // The end of xdotool is not taken as proof of arrival; the server is asked until it
        // reports the position or 5 seconds are over.
        while (!(there = pointer_at(d, x, y)) && clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    XCloseDisplay(d);
    return there;
}

// Captures the root window with ImageMagick and unpacks it to 3 bytes per pixel. Any failure to
// capture or parse gives an empty picture, while the PNG copy is optional and its result is
// ignored.
picture screenshot(const std::string& display, const std::string& png_path) {
    picture p;
    // The ending selects the PPM format for import.
    std::string ppm = temp_file("screen") + ".ppm";
    run_result r = run({"import", "-window", "root", "-depth", "8", ppm}, display, 60);
    if (!r.finished || r.exit_code != 0) return p;
    std::string data = read_file(ppm);
    if (!png_path.empty()) run({"convert", ppm, png_path}, "", 60);
    std::remove(ppm.c_str());
    // P6, width, height, 255, one white-space byte, then the pixels.
    std::istringstream header(data);
    std::string magic;
    int max = 0;
    header >> magic >> p.width >> p.height >> max;
    // Reading stops right behind 255, on the white-space byte, hence the + 1. A header of "P6",
    // "1600 1200" and "255", each with a newline, has 17 bytes: tellg gives 16, start is 17, and
    // 5760000 pixel bytes follow.
    std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    std::size_t bytes = static_cast<std::size_t>(p.width) * p.height * 3;
    if (magic != "P6" || max != 255 || data.size() < start + bytes) return picture{};
    p.rgb.assign(data.begin() + static_cast<std::ptrdiff_t>(start),
                 data.begin() + static_cast<std::ptrdiff_t>(start + bytes));
    return p;
}

// Looks among the root's direct children, where top-level windows are as long as no window manager
// reparents them, for a viewable one with exactly this name.
unsigned long find_window(const std::string& display, const std::string& name, double seconds) {
    auto deadline = clock::now() + std::chrono::duration<double>(seconds);
    Display* d = open(display);
    if (!d) return 0;
    Window found = 0;
    // The first flag grants one search even when seconds is 0.
    for (bool first = true; !found && (first || clock::now() < deadline); first = false) {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                XWindowAttributes a;
                if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
                    name_of(d, children[i]) == name)
                    found = children[i];
            }
            if (children) XFree(children);
        }
        if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(d);
    return found;
}

// Applies the same visibility test as find_window, but looks once and doesn't wait.
std::vector<std::string> window_names(const std::string& display) {
    std::vector<std::string> names;
    Display* d = open(display);
    if (!d) return names;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) {
                std::string n = name_of(d, children[i]);
                if (!n.empty()) names.push_back(n);
            }
        }
        if (children) XFree(children);
    }
    XCloseDisplay(d);
    return names;
}

std::vector<int> icon_sizes(const std::string& display, unsigned long window) {
    std::vector<int> sizes;
    Display* d = open(display);
    if (!d) return sizes;
    Atom icon = XInternAtom(d, "_NET_WM_ICON", False), type;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length limit counts 32-bit units, so 1 << 24 allows 64 MiB of icon data.
    if (XGetWindowProperty(d, window, icon, 0, 1 << 24, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        const unsigned long* v = reinterpret_cast<const unsigned long*>(data); // format 32 is long in Xlib
        // Icons follow one another as width, height, then width * height pixels. With sizes 16 and
        // 32, i goes from 0 to 258 to 1284, which is the count, and the loop ends.
        for (unsigned long i = 0; i + 1 < count;) {
            unsigned long w = v[i], h = v[i + 1];
            // A zero or non-square size ends the list; sizes read before it are kept.
            if (w == 0 || w != h) break;
            sizes.push_back(static_cast<int>(w));
            i += 2 + w * h;
        }
    }
    if (data) XFree(data);
    XCloseDisplay(d);
    return sizes;
}

// Sends the request a window manager sends for its close button, so the program can react in its
// own way. True means the event was sent, not that the window has closed.
bool close_window(const std::string& display, unsigned long window) {
    Display* d = open(display);
    if (!d) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    Status sent = XSendEvent(d, window, False, NoEventMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
    return sent != 0;
}

// A window's own x and y are relative to its parent, so its origin is translated to root
// coordinates to give a position on the screen.
bool window_geometry(const std::string& display, unsigned long window, int& x, int& y, int& width,
                     int& height) {
    Display* d = open(display);
    if (!d) return false;
    XWindowAttributes a;
    Window child;
    bool ok = XGetWindowAttributes(d, window, &a) &&
              XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    width = a.width;
    height = a.height;
    XCloseDisplay(d);
    return ok;
}

std::string output_folder() {
    std::string folder = TRIMVIEW_TEST_OUTPUT;
    // The result is ignored because the folder usually exists by the second call. Only the last
    // part of the path is created; its parent must be there.
    mkdir(folder.c_str(), 0755);
    return folder;
}

} // namespace x_test
