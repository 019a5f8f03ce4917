// A person at the editor while it is busy in a modal window (a file chooser, a message box):
// the test's own thread is inside that window's loop, so the hand works from a thread of its
// own, with xdotool only; what the modal window shows is read on the loop's thread, between
// its events.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace editor_test {

class person {
  public:
    // Starts the hand at once: each step waits for its own window.
    explicit person(std::function<void()> steps);
    ~person(); // waits for the hand
    bool done() const { return done_; }

  private:
    std::atomic<bool> done_{false};
    std::thread hand_;
};

// Waits at most 30 s for the top-level window named `title`, puts the pointer on its middle;
// false when it did not come.
bool point_at_window(const std::string& title);
// Types text with xdotool's keyboard, a key every 20 ms.
void type_text(const std::string& text);
void press(const std::string& keys);
// The texts of a modal window named `title` while it is up, read on the loop's thread: its
// labels (a message box's text) and the items of its choice menus (a chooser's filters).
// `act` runs there once the window is found (e.g. choosing a filter as a hand would).
class modal_watch {
  public:
    explicit modal_watch(std::string title, std::function<void(void* window)> act = nullptr);
    ~modal_watch();
    bool seen() const { return seen_; }
    const std::vector<std::string>& labels() const { return labels_; }
    const std::vector<std::string>& choices() const { return choices_; }

  private:
    static void poll(void* self);
    std::string title_;
    std::function<void(void*)> act_;
    bool seen_ = false;
    std::vector<std::string> labels_, choices_;
};

// Chooses entry `index` of the first choice menu of a window handed to a modal_watch action.
void choose_filter(void* window, int index);

} // namespace editor_test
