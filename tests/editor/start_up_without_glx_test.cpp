// Start-up on a display without OpenGL, through the program's own entry: the two message
// boxes, in order, with their captions, texts and icons, then the dialog closes itself and
// WinMain returns 0. Each box is read while it is up (it is the modal window) and closed.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include <string>
#include <vector>

#include "dialog_proc.h"
#include "editor_globals.h"
#include "resource_ids.h"

namespace {

struct shown_box {
    std::string caption, text, icon;
    LRESULT quality_position; // of slider 1019 while the box is up
    bool operator==(const shown_box&) const = default;
};

std::vector<shown_box> boxes;

// Every 50 ms: the modal window, when there is one, is a message box; note it and close it.
void read_and_close(void*) {
    if (Fl_Window* box = Fl::modal()) {
        shown_box seen{box->label() ? box->label() : "", "", "", -1};
        for (int i = 0; i < box->children(); ++i) {
            Fl_Widget* w = box->child(i);
            if (!w->label() || dynamic_cast<Fl_Button*>(w)) continue;
            (std::string(w->label()).size() == 1 ? seen.icon : seen.text) = w->label();
        }
        if (main_dialog) seen.quality_position = SendMessageA(GetDlgItem(main_dialog, IDC_QUALITY_SLIDER), TBM_GETPOS, 0, 0);
        boxes.push_back(seen);
        box->hide();
    }
    Fl::repeat_timeout(0.05, read_and_close);
}

} // namespace

TEST(StartUpWithoutOpenGl, TwoMessageBoxesThenTheDialogEndsWithZero) {
    Fl::add_timeout(0.05, read_and_close);
    static char no_arguments[] = "";
    int result = WinMain(GetModuleHandleA(nullptr), nullptr, no_arguments, SW_SHOWDEFAULT);
    Fl::remove_timeout(read_and_close);

    EXPECT_EQ(result, 0);
    // The reason with an exclamation mark, then the shutdown note with an information sign;
    // the sliders were never set (the track bar's own position 0, not 100).
    EXPECT_EQ(boxes, (std::vector<shown_box>{{"ERROR", "Can't Find A Suitable PixelFormat.", "!", 0},
                                             {"SHUTDOWN ERROR", "Initialize OpenGL failed.", "i", 0}}));
    // The closing released the device context that start-up had obtained; no context was made.
    EXPECT_EQ(gl_device_context, nullptr);
    EXPECT_EQ(gl_render_context, nullptr);
    EXPECT_FALSE(IsWindowVisible(main_dialog));
}
