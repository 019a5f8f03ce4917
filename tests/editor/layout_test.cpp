// The layout for a new client size: the window is resized through X, as a window manager
// resizes it, and the controls are read back through the window layer.
#include <gtest/gtest.h>

#include <map>

#include "editor_fixture.h"
#include "resource_ids.h"
#include "template_cases.h"

using namespace editor_test;

namespace {

// The fixture adds a resize through the X server and a snapshot of the controls. A test takes a
// snapshot, resizes, takes another and compares the two.
class Layout : public editor_window {
  protected:
    // Resizes the window's client area and waits for its WM_SIZE.
    void resize_to(int width, int height) {
        x_test::xdotool(display(), {"windowsize", std::to_string(x_window), std::to_string(width), std::to_string(height)});
        // xdotool returns before the dialog has handled its new size, so the messages are pumped
        // until the client area has exactly the size asked for. A failed wait leaves this helper,
        // not the test that called it.
        ASSERT_TRUE(pump_until([&] {
            RECT c;
            GetClientRect(dialog, &c);
            return c.right == width && c.bottom == height;
        }));
        // The client size can be right before the controls have been placed; this lets the
        // remaining messages through.
        pump(0.05);
    }
    std::map<int, RECT> rects() const {
        std::map<int, RECT> out;
        for (const control_case& c : template_controls)
            out[c.id] = rect_in_dialog(dialog, c.id);
        return out;
    }
};

// With n = 37, the row {IDC_PLAY, 1, 0, 0, 0} means that the button moves 37 pixels to the right
// and keeps its top and its size.
struct change {
    int id;
    int dx, dy, dw, dh; // in multiples of n
};

void expect_changes(const std::map<int, RECT>& before, const std::map<int, RECT>& after, int n,
                    const std::vector<change>& changes) {
    for (const control_case& c : template_controls) {
        // A control missing from the list is expected not to move or grow at all, so a test names
        // just the controls that change.
        change expected{c.id, 0, 0, 0, 0};
        for (const change& ch : changes)
            if (ch.id == c.id) expected = ch;
        const RECT& a = before.at(c.id);
        const RECT& b = after.at(c.id);
        SCOPED_TRACE(c.id);
        EXPECT_EQ(b.left - a.left, expected.dx * n);
        EXPECT_EQ(b.top - a.top, expected.dy * n);
        EXPECT_EQ((b.right - b.left) - (a.right - a.left), expected.dw * n);
        EXPECT_EQ((b.bottom - b.top) - (a.bottom - a.top), expected.dh * n);
    }
}

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

} // namespace

TEST_F(Layout, ControlsTakeTheirPlacesForTheClientSize) {
    const int W = 1100, H = 660;
    std::map<int, RECT> before = rects();
    resize_to(W, H);
    std::map<int, RECT> r = rects();
    const int T = height(r[IDC_TOOLBAR_FRAME]), A = height(r[IDC_ANIMATION_FRAME]);
    const int L = width(r[IDC_HIERARCHY_FRAME]), X = W - width(r[IDC_INSPECTOR_FRAME]);
    // M is the height left between the tool bar and the animation bar. If those took 80 and 70 of
    // the 660 pixels, M would be 510, the hierarchy frame 500 high and its list 470.
    const int M = H - A - T;
    // Heights and widths that the layout keeps are the template's.
    EXPECT_EQ(T, height(before[IDC_TOOLBAR_FRAME]));
    EXPECT_EQ(L, width(before[IDC_HIERARCHY_FRAME]));
    EXPECT_EQ(r[IDC_TOOLBAR_FRAME].left, before[IDC_TOOLBAR_FRAME].left);
    EXPECT_EQ(width(r[IDC_TOOLBAR_FRAME]), W - 9);
    EXPECT_EQ(r[IDC_ANIMATION_FRAME].left, 5);
    EXPECT_EQ(r[IDC_ANIMATION_FRAME].top, H - A - 9);
    EXPECT_EQ(r[IDC_ANIM_STACK].top, H - height(r[IDC_ANIM_STACK]) - 25);
    EXPECT_EQ(r[IDC_PLAY].left, W - width(r[IDC_PLAY]) - 20);
    // The slider takes the width that the stack box and the Play button leave, less 45 pixels for
    // the gaps.
    EXPECT_EQ(width(r[IDC_ANIM_SLIDER]), W - width(r[IDC_PLAY]) - width(r[IDC_ANIM_STACK]) - 45);
    EXPECT_EQ(height(r[IDC_HIERARCHY_FRAME]), M - 10);
    EXPECT_EQ(height(r[IDC_HIERARCHY]), M - 40);
    // X is the left edge of the inspector column; the controls in the column and the viewport's
    // width are measured from it.
    EXPECT_EQ(r[IDC_INSPECTOR_FRAME].left, X - 4);
    EXPECT_EQ(r[IDC_DETAIL_BOOST].left, X + width(r[IDC_DETAIL_BOOST_LABEL]) + 10);
    // Edit boxes sit 5 pixels above their labels, which brings the two texts level; the face
    // counter is plain text and shares its label's top.
    EXPECT_EQ(r[IDC_DETAIL_BOOST].top + 5, r[IDC_DETAIL_BOOST_LABEL].top);
    EXPECT_EQ(r[IDC_FACE_COUNT].top, r[IDC_FACES_LABEL].top);
    EXPECT_EQ(r[IDC_QUALITY].top + 5, r[IDC_QUALITY_LABEL].top);
    EXPECT_EQ(r[IDC_QUALITY_SLIDER].left + 5, r[IDC_PROTECT_BOUNDARY].left);
    EXPECT_EQ(r[IDC_STATUS].top, T + 400);
    // The viewport sits 20 pixels inside the scene frame and takes the rest.
    EXPECT_EQ(r[IDC_VIEWPORT].left - r[IDC_SCENE_FRAME].left, 20);
    EXPECT_EQ(r[IDC_VIEWPORT].top - r[IDC_SCENE_FRAME].top, 20);
    EXPECT_EQ(width(r[IDC_VIEWPORT]), X - L - 67);
    EXPECT_EQ(height(r[IDC_VIEWPORT]), M - 45);
    // The tool-bar buttons stay where the template put them.
    for (int id = IDC_OPEN_MESH; id <= IDC_SMOOTH_MODE; ++id)
        EXPECT_EQ(r[id].left, before[id].left) << id;
}

TEST_F(Layout, WideningMovesTheRightSideAndStretchesTheMiddle) {
    // The first resize puts the layout's own places into the snapshot. Taken from the template's
    // places, the differences would mix in the change from template to layout.
    resize_to(1100, 660);
    std::map<int, RECT> before = rects();
    // A control that took only part of the growth would miss a whole multiple of n and fail.
    const int n = 37;
    resize_to(1100 + n, 660);
    std::vector<change> changes = {{IDC_TOOLBAR_FRAME, 0, 0, 1, 0}, {IDC_ANIMATION_FRAME, 0, 0, 1, 0},
                                   {IDC_ANIM_SLIDER, 0, 0, 1, 0},   {IDC_SCENE_FRAME, 0, 0, 1, 0},
                                   {IDC_VIEWPORT, 0, 0, 1, 0},      {IDC_PLAY, 1, 0, 0, 0}};
    // The inspector column moves as one block by the full growth and keeps its widths; the
    // hierarchy and the stack box are in neither list and so must stay put.
    for (int id : {IDC_INSPECTOR_FRAME, IDC_PROTECT_BOUNDARY, IDC_MORE_DETAILS, IDC_PROTECT_SYMMETRY, IDC_PROTECT_HARD_EDGE,
                   IDC_BEAUTIFUL_TRIANGLES, IDC_USE_DETAIL_MAP, IDC_DETAIL_BOOST_LABEL, IDC_DETAIL_BOOST, IDC_FACES_LABEL,
                   IDC_FACE_COUNT, IDC_QUALITY_LABEL, IDC_QUALITY, IDC_QUALITY_SLIDER, IDC_PROGRESS, IDC_STATUS})
        changes.push_back({id, 1, 0, 0, 0});
    expect_changes(before, rects(), n, changes);
}

TEST_F(Layout, HeighteningMovesTheBottomAndStretchesTheColumns) {
    resize_to(1100, 660);
    std::map<int, RECT> before = rects();
    const int n = 23;
    resize_to(1100, 660 + n);
    // The inspector's frame grows while the controls inside it are left out, so they must keep
    // their tops. The animation bar moves down as a whole.
    std::vector<change> changes = {{IDC_ANIMATION_FRAME, 0, 1, 0, 0}, {IDC_ANIM_STACK, 0, 1, 0, 0},
                                   {IDC_ANIM_SLIDER, 0, 1, 0, 0},     {IDC_PLAY, 0, 1, 0, 0},
                                   {IDC_HIERARCHY_FRAME, 0, 0, 0, 1}, {IDC_INSPECTOR_FRAME, 0, 0, 0, 1},
                                   {IDC_SCENE_FRAME, 0, 0, 0, 1},     {IDC_HIERARCHY, 0, 0, 0, 1},
                                   {IDC_VIEWPORT, 0, 0, 0, 1}};
    expect_changes(before, rects(), n, changes);
}
