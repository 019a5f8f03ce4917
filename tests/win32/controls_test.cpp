// The controls of our Win32 layer as a dialog procedure sees them: what the messages do, which
// notifications come back (from the user's hand, not from messages), EN_CHANGE arriving while
// SetWindowTextA still runs, posted against sent messages, and timers.
#include <gtest/gtest.h>

#include <FL/Fl.H>

#include <chrono>
#include <string>
#include <vector>

#include "win32.h"
#include "x_server.h"

namespace {

// Builds one dialog from a template in memory and drives its controls in two ways: with
// SendMessageA, and with pointer and key events that xdotool feeds to the X server. The dialog
// procedure appends commands, scrolls, timers and user messages to the global log, and the tests
// compare that log with the state the controls report. Input from xdotool is handled only while
// the FLTK loop runs, so it has to be followed by pump before the log is read.
constexpr int template_id = 9301;
constexpr int ID_EDIT = 10, ID_LIST = 11, ID_COMBO = 12, ID_SLIDER = 13, ID_CHECK = 14;
// The styles decide what the tests expect. Without LBS_SORT the list keeps the order of adding,
// LBS_EXTENDEDSEL makes a plain click replace the selection, and BS_AUTOCHECKBOX flips the box
// with no help from the dialog procedure.
const DIALOG_ITEM_TEMPLATE items[] = {
    {"Edit", "", ID_EDIT, 5, 5, 80, 14, WS_CHILD | WS_VISIBLE | ES_LEFT | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {"ListBox", "", ID_LIST, 5, 25, 80, 60,
     WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_MULTIPLESEL | LBS_HASSTRINGS | LBS_EXTENDEDSEL | WS_VSCROLL |
         WS_TABSTOP,
     WS_EX_CLIENTEDGE},
    {"ComboBox", "", ID_COMBO, 95, 5, 80, 60, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_TABSTOP, 0},
    {"msctls_trackbar32", "", ID_SLIDER, 95, 25, 80, 18, WS_CHILD | WS_VISIBLE | TBS_NOTICKS | TBS_HORZ, 0},
    {"Button", "Option", ID_CHECK, 95, 50, 60, 10, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
};
// The last value matches the five entries of items and has to change with them.
const DIALOG_TEMPLATE controls_template = {WS_VISIBLE | WS_CAPTION | DS_SETFONT, 0, 0, 0, 190, 95, "controls",
                                           "MS Sans Serif", 8, 0, 0, 0, items, 5};

// What the dialog procedure received.
struct received {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    bool inside_set_text; // while a SetWindowTextA of the test ran
    std::string edit_text; // the edit's text as the procedure read it
};
std::vector<received> log;
bool setting_text = false;

INT_PTR recording_dialog(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COMMAND || message == WM_HSCROLL || message == WM_TIMER || message >= WM_USER) {
        char text[64] = "";
        // Read during the call, because a later read would give only the final text. The buffer
        // cuts it to 63 characters.
        GetWindowTextA(GetDlgItem(dialog, ID_EDIT), text, sizeof text);
        log.push_back({message, wparam, lparam, setting_text, text});
    }
    return FALSE;
}

// Fl::wait may return early, as soon as it has handled an event, so the loop goes by a deadline
// and not by a number of calls. The time is a minimum: a slow handler makes it longer.
void pump(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
        Fl::wait(0.005);
}

std::string display() {
    const char* d = std::getenv("DISPLAY");
    return d ? d : "";
}

class Controls : public testing::Test {
  protected:
    void SetUp() override {
        static const RESOURCE_ENTRY entry = {RT_DIALOG, template_id, &controls_template, sizeof controls_template};
        bind_module_resources(&entry, 1);
        InitCommonControls();
        dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(template_id), nullptr,
                                    recording_dialog, 0);
        ASSERT_NE(dialog, nullptr);
        // Time for the window to appear before anything clicks in it; what creation logged is then
        // dropped, so the counts start at zero.
        pump(0.3);
        log.clear();
    }
    void TearDown() override {
        DestroyWindow(dialog);
        pump(0.05);
    }
    HWND item(int id) const { return GetDlgItem(dialog, id); }
    LRESULT send(int id, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const {
        return SendMessageA(item(id), message, wparam, lparam);
    }
    std::size_t commands(int id, WORD code) const {
        std::size_t n = 0;
        // Compares the whole wparam, id in the low word and code in the high word, so the same
        // code from another control is not counted.
        for (const received& r : log)
            n += r.message == WM_COMMAND && r.wparam == MAKEWPARAM(id, code) ? 1 : 0;
        return n;
    }
    // A point of a control, in screen coordinates, clicked as a hand clicks (with keys held).
    void click(int id, int x, int y, const char* held = nullptr) {
        POINT p{x, y};
        ClientToScreen(item(id), &p);
        x_test::move_pointer(display(), p.x, p.y);
        pump(0.05);
        if (held) x_test::xdotool(display(), {"keydown", held});
        x_test::xdotool(display(), {"click", "1"});
        // Released before the pump, yet the click still counts as Ctrl+click, since an X button
        // event carries the modifier state of its own moment. A key left down would affect all
        // later input.
        if (held) x_test::xdotool(display(), {"keyup", held});
        pump(0.15);
    }

    HWND dialog = nullptr;
};

} // namespace

TEST_F(Controls, EditSendsChangeBeforeSetWindowTextReturns) {
    setting_text = true;
    EXPECT_TRUE(SetWindowTextA(item(ID_EDIT), "42.5"));
    setting_text = false;
    // No pump has run since the call, so the entry can only have been logged inside it.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].wparam, MAKEWPARAM(ID_EDIT, EN_CHANGE));
    EXPECT_EQ(reinterpret_cast<HWND>(log[0].lparam), item(ID_EDIT));
    EXPECT_TRUE(log[0].inside_set_text);
    EXPECT_EQ(log[0].edit_text, "42.5"); // the new text is readable inside the notification

    // Typing sends one EN_CHANGE per character, with the text so far.
    log.clear();
    click(ID_EDIT, 60, 5);
    // The click is there for the focus. End puts the caret behind "42.5" wherever the click
    // landed, so 7 gives "42.57".
    x_test::xdotool(display(), {"key", "End", "7"});
    pump(0.2);
    // Fatal on failure, because back() on an empty log is undefined.
    ASSERT_EQ(commands(ID_EDIT, EN_CHANGE), 1u);
    EXPECT_EQ(log.back().edit_text, "42.57");
    EXPECT_FALSE(log.back().inside_set_text);
}

TEST_F(Controls, ListBoxSelectionByMessagesIsSilentAndByHandNotifies) {
    // Each temporary string dies at the end of its statement, so the list has to keep its own copy
    // for LB_GETTEXT to find later.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(send(ID_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("@body&" + std::to_string(i)).c_str())),
                  i); // unsorted: entry i is the i-th added
    EXPECT_EQ(send(ID_LIST, LB_GETCOUNT), 4);
    char text[32] = "";
    // The length excludes the terminator: "@body&2" has 7 characters.
    EXPECT_EQ(send(ID_LIST, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text)), 7);
    EXPECT_STREQ(text, "@body&2"); // shown as it stands
    // LB_SETSEL takes the state in wparam and the index in lparam. Index 9 lies beyond the four
    // entries and must leave 1 and 3 selected.
    EXPECT_EQ(send(ID_LIST, LB_SETSEL, TRUE, 1), 0);
    EXPECT_EQ(send(ID_LIST, LB_SETSEL, TRUE, 3), 0);
    EXPECT_EQ(send(ID_LIST, LB_SETSEL, TRUE, 9), LB_ERR);
    EXPECT_EQ(send(ID_LIST, LB_GETSELCOUNT), 2);
    int selected[8] = {};
    EXPECT_EQ(send(ID_LIST, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(selected)), 2);
    EXPECT_EQ((std::vector<int>{selected[0], selected[1]}), (std::vector<int>{1, 3}));
    EXPECT_EQ(commands(ID_LIST, LBN_SELCHANGE), 0u);

    // A click selects one line, Ctrl+click adds another: extended selection.
    int line = static_cast<int>(send(ID_LIST, LB_GETITEMHEIGHT));
    ASSERT_GT(line, 0);
    // Aims at the middle of a row. With a line height of 14, entry 0 is clicked at y = 4 + 7 = 11
    // and entry 2 below at 4 + 28 + 7 = 39.
    click(ID_LIST, 20, 4 + line / 2);
    EXPECT_GE(commands(ID_LIST, LBN_SELCHANGE), 1u);
    EXPECT_EQ(send(ID_LIST, LB_GETSELCOUNT), 1);
    EXPECT_EQ(send(ID_LIST, LB_GETSEL, 0), 1);
    click(ID_LIST, 20, 4 + line * 2 + line / 2, "ctrl");
    EXPECT_EQ(send(ID_LIST, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(selected)), 2);
    EXPECT_EQ((std::vector<int>{selected[0], selected[1]}), (std::vector<int>{0, 2}));

    EXPECT_EQ(send(ID_LIST, LB_RESETCONTENT), 0);
    EXPECT_EQ(send(ID_LIST, LB_GETCOUNT), 0);
    EXPECT_EQ(send(ID_LIST, LB_GETSELCOUNT), 0);
}

TEST_F(Controls, ComboBoxPickedByHandEndsWithSelEndOk) {
    EXPECT_EQ(send(ID_COMBO, CB_GETCURSEL), CB_ERR);
    for (const char* stack : {"Take 001", "Walk & Run", "Idle"})
        send(ID_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(stack));
    EXPECT_EQ(send(ID_COMBO, CB_GETCOUNT), 3);
    EXPECT_EQ(send(ID_COMBO, CB_SETCURSEL, 0), 0);
    EXPECT_EQ(send(ID_COMBO, CB_SETCURSEL, 5), CB_ERR);
    EXPECT_EQ(send(ID_COMBO, CB_GETCURSEL), CB_ERR); // an index out of range clears the selection
    // Selects entry 0 again, so that a single Down lands on entry 1.
    EXPECT_EQ(send(ID_COMBO, CB_SETCURSEL, 0), 0);
    char text[32] = "";
    EXPECT_EQ(send(ID_COMBO, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), 10);
    EXPECT_STREQ(text, "Walk & Run");
    EXPECT_TRUE(log.empty()); // messages notify nothing

    // Opened with a click, the second entry chosen with the keyboard. The open list runs a
    // loop of its own inside the click's handling, so the keys come from a timer of that loop.
    Fl::add_timeout(0.3, [](void*) { x_test::xdotool(display(), {"key", "Down", "Return"}); });
    RECT r;
    GetClientRect(item(ID_COMBO), &r);
    // This call spans the whole choice: its pump opens the list, the timer fires in the list's
    // loop, and Return closes it. The timer was started before the click, whose first pump takes
    // 0.05 s, so the list has less than 0.25 s to open.
    click(ID_COMBO, r.right / 2, r.bottom / 2);
    pump(0.3);
    EXPECT_EQ(send(ID_COMBO, CB_GETCURSEL), 1);
    EXPECT_EQ(commands(ID_COMBO, CBN_SELCHANGE), 1u);
    ASSERT_EQ(commands(ID_COMBO, CBN_SELENDOK), 1u);
    EXPECT_EQ(log.back().wparam, MAKEWPARAM(ID_COMBO, CBN_SELENDOK)); // after the change

    EXPECT_EQ(send(ID_COMBO, CB_RESETCONTENT), 0);
    EXPECT_EQ(send(ID_COMBO, CB_GETCOUNT), 0);
    EXPECT_EQ(send(ID_COMBO, CB_GETCURSEL), CB_ERR);
}

TEST_F(Controls, TrackBarRangeAndPositionByMessagesAreSilentAndClamped) {
    send(ID_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(0, 24));
    EXPECT_EQ(send(ID_SLIDER, TBM_GETRANGEMIN), 0);
    EXPECT_EQ(send(ID_SLIDER, TBM_GETRANGEMAX), 24);
    // Pairs of the position asked for and the one held: 30 is cut to 24 and -3 raised to 0, while
    // 24 itself is allowed.
    const std::pair<LPARAM, LRESULT> positions[] = {{7, 7}, {30, 24}, {-3, 0}, {24, 24}};
    for (auto [asked, held] : positions) {
        send(ID_SLIDER, TBM_SETPOS, TRUE, asked);
        EXPECT_EQ(send(ID_SLIDER, TBM_GETPOS), held) << asked;
    }
    // The procedure also logs WM_HSCROLL, so an empty log shows that no scroll message came
    // either.
    EXPECT_TRUE(log.empty());
}

TEST_F(Controls, CheckBoxByMessageIsSilentAndByHandToggles) {
    EXPECT_EQ(send(ID_CHECK, BM_GETCHECK), static_cast<LRESULT>(BST_UNCHECKED));
    send(ID_CHECK, BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(send(ID_CHECK, BM_GETCHECK), static_cast<LRESULT>(BST_CHECKED));
    EXPECT_TRUE(log.empty());
    // The box is checked at this point, so ending unchecked shows that a click toggles and does
    // not merely set.
    click(ID_CHECK, 5, 5);
    EXPECT_EQ(send(ID_CHECK, BM_GETCHECK), static_cast<LRESULT>(BST_UNCHECKED));
    EXPECT_EQ(commands(ID_CHECK, BN_CLICKED), 1u);
}

TEST_F(Controls, PostedMessagesWaitForTheLoopAndSentOnesDoNot) {
    EXPECT_TRUE(PostMessageA(dialog, WM_USER + 1, 11, 22));
    // Sent second but logged first: it reaches the procedure directly, while the posted one stays
    // queued until pump runs.
    SendMessageA(dialog, WM_USER + 2, 0, 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, WM_USER + 2u);
    pump(0.05);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].message, WM_USER + 1u);
    EXPECT_EQ(log[1].wparam, 11u);
    EXPECT_EQ(log[1].lparam, 22);
    // Win32 itself would post to the calling thread's queue for a null window; this layer refuses.
    EXPECT_FALSE(PostMessageA(nullptr, WM_USER, 0, 0));
}

TEST_F(Controls, TimersTickUntilKilled) {
    EXPECT_EQ(SetTimer(dialog, 7, 40, nullptr), 7u);
    pump(0.3);
    std::size_t ticks = 0;
    for (const received& r : log)
        ticks += r.message == WM_TIMER && r.wparam == 7 ? 1 : 0;
    // 300 ms hold seven periods of 40 ms; the bounds leave room for a slow machine and a late end
    // of the pump.
    EXPECT_GE(ticks, 3u);
    EXPECT_LE(ticks, 8u);
    EXPECT_TRUE(KillTimer(dialog, 7));
    log.clear();
    pump(0.15);
    EXPECT_TRUE(log.empty());
    // The timer is already gone, so a second kill reports failure.
    EXPECT_FALSE(KillTimer(dialog, 7));
    // Win32 allows a timer without a window; here the call returns 0.
    EXPECT_EQ(SetTimer(nullptr, 8, 10, nullptr), 0u);
}
