// The person's hand and the modal windows' texts.
#include "person.h"

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>

#include <cstdlib>

#include "x_server.h"

namespace editor_test {

namespace {

// Acts on the editor from outside and reads its modal windows from inside. The steps given to
// person run on a second thread and reach the windows through xdotool; point_at_window must come
// before type_text or press, since the window under the pointer takes the keys. modal_watch stays
// on the FLTK loop's thread, polls the window list, copies the texts and hands the window to its
// action, where choose_filter can be used.
std::string x_display() {
    const char* d = std::getenv("DISPLAY");
    return d ? d : "";
}

void collect(Fl_Widget* w, std::vector<std::string>& labels, std::vector<std::string>& choices) {
    if (w->label() && *w->label()) labels.push_back(w->label());
    // FLTK's size() counts the terminating item, hence the - 1; items without text, such as
    // submenu ends, are skipped.
    if (Fl_Choice* c = dynamic_cast<Fl_Choice*>(w))
        for (int i = 0; i < c->size() - 1; ++i)
            if (c->text(i)) choices.push_back(c->text(i));
    if (Fl_Group* g = w->as_group())
        for (int i = 0; i < g->children(); ++i)
            collect(g->child(i), labels, choices);
}

Fl_Choice* first_choice(Fl_Widget* w) {
    if (Fl_Choice* c = dynamic_cast<Fl_Choice*>(w)) return c;
    if (Fl_Group* g = w->as_group())
        for (int i = 0; i < g->children(); ++i)
            if (Fl_Choice* c = first_choice(g->child(i))) return c;
    return nullptr;
}

} // namespace

// done_ is declared before hand_, so it is initialised before the thread that sets it can start.
person::person(std::function<void()> steps)
    : hand_([this, steps] {
          steps();
          done_ = true;
      }) {}

person::~person() {
    if (hand_.joinable()) hand_.join();
}

// Only other programs here (xdotool): Xlib is not called from this thread.
bool point_at_window(const std::string& title) {
    const std::string d = x_display();
    x_test::run_result found = x_test::run(
        {"xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + title + "$", "getwindowgeometry", "--shell"},
        d, 30);
    if (!found.finished || found.exit_code != 0) return false;
    auto value = [&](const std::string& key) {
        std::size_t at = found.output.find(key + "=");
        // A missing key gives -1, which the range check below rejects. For "WIDTH=400" atoi starts
        // after the equals sign and stops at the line's end.
        return at == std::string::npos ? -1 : std::atoi(found.output.c_str() + at + key.size() + 1);
    };
    const int x = value("X"), y = value("Y"), width = value("WIDTH"), height = value("HEIGHT");
    if (x < 0 || y < 0 || width <= 0 || height <= 0) return false;
    x_test::xdotool(d, {"mousemove", std::to_string(x + width / 2), std::to_string(y + height / 2)});
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the window takes the keys
    return true;
}

void type_text(const std::string& text) {
    x_test::xdotool(x_display(), {"type", "--delay", "20", text});
}

void press(const std::string& keys) {
    x_test::xdotool(x_display(), {"key", keys});
}

modal_watch::modal_watch(std::string title, std::function<void(void*)> act)
    : title_(std::move(title)), act_(std::move(act)) {
    Fl::add_timeout(0.05, poll, this);
}

modal_watch::~modal_watch() {
    Fl::remove_timeout(poll, this);
}

void modal_watch::poll(void* data) {
    modal_watch* self = static_cast<modal_watch*>(data);
    for (Fl_Window* w = Fl::first_window(); w && !self->seen_; w = Fl::next_window(w)) {
        if (!w->shown() || !w->label() || self->title_ != w->label()) continue;
        // Set before the action runs; it ends the window loop and keeps the timeout from being
        // armed again, so the action runs at most once.
        self->seen_ = true;
        self->labels_.clear();
        self->choices_.clear();
        collect(w, self->labels_, self->choices_);
        if (self->act_) self->act_(w);
    }
    if (!self->seen_) Fl::repeat_timeout(0.05, poll, data);
}

void choose_filter(void* window, int index) {
    Fl_Choice* c = first_choice(static_cast<Fl_Window*>(window));
    if (!c) return;
    // Setting the value does not run the callback in FLTK, so it is called explicitly, as a user's
    // choice would.
    c->value(index);
    c->do_callback();
}

} // namespace editor_test
