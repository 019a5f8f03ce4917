// Posted messages and timers: what the dialog's loop delivers later. Posted messages are
// delivered in order from FLTK's loop; a timer is an FLTK timeout that sends WM_TIMER, never
// before its period has passed.
#include <FL/Fl.H>

#include <algorithm>
#include <chrono>
#include <deque>
#include <list>
#include <memory>

#include "window_record.h"

namespace {

struct posted_message {
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

std::deque<posted_message>& queue() {
    static std::deque<posted_message> messages;
    return messages;
}

bool delivery_scheduled = false;

void deliver_posted(void*) {
    delivery_scheduled = false;
    // Only what was posted before this round; what the handlers post waits for the next.
    std::size_t count = queue().size();
    for (std::size_t i = 0; i < count && !queue().empty(); ++i) {
        posted_message m = queue().front();
        queue().pop_front();
        SendMessageA(m.window, m.message, m.wparam, m.lparam);
    }
}

using clock = std::chrono::steady_clock;

struct timer {
    HWND window;
    UINT_PTR id;
    double seconds;
    clock::time_point due;
};

std::list<std::unique_ptr<timer>>& timers() {
    static std::list<std::unique_ptr<timer>> all;
    return all;
}

void timer_tick(void* data);

void arm(timer* t) {
    t->due = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(t->seconds));
    Fl::add_timeout(t->seconds, timer_tick, t);
}

void timer_tick(void* data) {
    timer* t = static_cast<timer*>(data);
    // FLTK shortens a timeout added after one that fired late; a period never ends early.
    double early = std::chrono::duration<double>(t->due - clock::now()).count();
    if (early > 0) {
        Fl::add_timeout(early, timer_tick, t);
        return;
    }
    // Re-armed before the handler runs: the handler may kill or restart this timer.
    arm(t);
    HWND window = t->window;
    UINT_PTR id = t->id;
    SendMessageA(window, WM_TIMER, id, 0);
}

std::list<std::unique_ptr<timer>>::iterator find_timer(HWND window, UINT_PTR id) {
    return std::find_if(timers().begin(), timers().end(),
                        [&](const std::unique_ptr<timer>& t) { return t->window == window && t->id == id; });
}

} // namespace

BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (!win32::live(window)) return FALSE;
    queue().push_back({window, message, wparam, lparam});
    if (!delivery_scheduled) {
        delivery_scheduled = true;
        Fl::add_timeout(0.0, deliver_posted);
    }
    return TRUE;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC callback) {
    if (!win32::live(window) || callback) return 0;
    // Win32's shortest period is 10 ms.
    double seconds = std::max(10u, milliseconds) / 1000.0;
    auto existing = find_timer(window, id);
    if (existing != timers().end()) {
        Fl::remove_timeout(timer_tick, existing->get());
        (*existing)->seconds = seconds;
        arm(existing->get());
        return id;
    }
    timers().push_back(std::make_unique<timer>(timer{window, id, seconds, clock::now()}));
    arm(timers().back().get());
    return id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    auto existing = find_timer(window, id);
    if (existing == timers().end()) return FALSE;
    Fl::remove_timeout(timer_tick, existing->get());
    timers().erase(existing);
    return TRUE;
}

namespace win32 {

void forget_window_messages(HWND window) {
    for (auto it = timers().begin(); it != timers().end();) {
        if ((*it)->window == window) {
            Fl::remove_timeout(timer_tick, it->get());
            it = timers().erase(it);
        } else {
            ++it;
        }
    }
    std::deque<posted_message>& q = queue();
    q.erase(std::remove_if(q.begin(), q.end(), [&](const posted_message& m) { return m.window == window; }),
            q.end());
}

} // namespace win32
