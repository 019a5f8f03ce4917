// layout_dialog: every control is placed in a fixed order, each size read from the control
// itself just before it is placed. No result of the window calls is checked.
#include "layout.h"

#include "renderer.h"
#include "resource_ids.h"

namespace {

struct extent {
    int w, h;
};

// Screen coordinates are enough here: only differences are used. The rectangle starts zeroed, so a
// control that is not found measures 0 by 0.
extent size_of(HWND dialog, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    return {r.right - r.left, r.bottom - r.top};
}

// Without SWP_NOZORDER the null second argument of SetWindowPos would mean HWND_TOP and raise the
// control.
constexpr UINT keep = SWP_NOZORDER | SWP_NOACTIVATE;

void move(HWND dialog, int id, int x, int y) {
    SetWindowPos(GetDlgItem(dialog, id), nullptr, x, y, 0, 0, keep | SWP_NOSIZE);
}

void resize(HWND dialog, int id, int w, int h) {
    SetWindowPos(GetDlgItem(dialog, id), nullptr, 0, 0, w, h, keep | SWP_NOMOVE);
}

void place(HWND dialog, int id, int x, int y, int w, int h) {
    SetWindowPos(GetDlgItem(dialog, id), nullptr, x, y, w, h, keep);
}

} // namespace

void layout_dialog(HWND dialog, int W, int H) {
    const int T = size_of(dialog, IDC_TOOLBAR_FRAME).h;
    resize(dialog, IDC_TOOLBAR_FRAME, W - 9, T);

    const int A = size_of(dialog, IDC_ANIMATION_FRAME).h;
    place(dialog, IDC_ANIMATION_FRAME, 5, H - A - 9, W - 9, A);

    const extent combo = size_of(dialog, IDC_ANIM_STACK);
    const int C = combo.w;
    // A drop-down combo box counts its open list in the height it is given but measures as the
    // closed box, so repeated layouts do not make it grow.
    place(dialog, IDC_ANIM_STACK, 23, H - combo.h - 25, C, 5 * combo.h);

    const extent play = size_of(dialog, IDC_PLAY);
    const int P = play.w;
    move(dialog, IDC_PLAY, W - P - 20, H - play.h - 25);

    const int slider_h = size_of(dialog, IDC_ANIM_SLIDER).h;
    // Fills the gap between combo and play button: with W = 1000, C = 150, P = 40 it runs from 175
    // for 765 pixels to 940, where the button starts.
    place(dialog, IDC_ANIM_SLIDER, C + 25, H - slider_h - 25, W - P - C - 45, slider_h);

    // M is the band between the two bars. Frames of height M - 10 from T end one pixel above the
    // animation frame.
    const int M = H - A - T;
    const int L = size_of(dialog, IDC_HIERARCHY_FRAME).w;
    place(dialog, IDC_HIERARCHY_FRAME, 0, T, L, M - 10);
    place(dialog, IDC_HIERARCHY, 13, T + 18, size_of(dialog, IDC_HIERARCHY).w, M - 40);

    const int inspector_w = size_of(dialog, IDC_INSPECTOR_FRAME).w;
    const int X = W - inspector_w;
    place(dialog, IDC_INSPECTOR_FRAME, X - 4, T, inspector_w, M - 10);
    move(dialog, IDC_PROTECT_BOUNDARY, X + 5, T + 30);
    move(dialog, IDC_MORE_DETAILS, X + 5, T + 60);
    move(dialog, IDC_PROTECT_SYMMETRY, X + 5, T + 90);
    move(dialog, IDC_PROTECT_HARD_EDGE, X + 5, T + 130);
    move(dialog, IDC_BEAUTIFUL_TRIANGLES, X + 5, T + 160);
    move(dialog, IDC_USE_DETAIL_MAP, X + 5, T + 200);
    move(dialog, IDC_DETAIL_BOOST_LABEL, X + 5, T + 230);
    // Each value box starts 5 pixels after its label ends, whatever the label's width.
    move(dialog, IDC_DETAIL_BOOST, X + size_of(dialog, IDC_DETAIL_BOOST_LABEL).w + 10, T + 225);
    move(dialog, IDC_FACES_LABEL, X + 5, T + 270);
    move(dialog, IDC_FACE_COUNT, X + size_of(dialog, IDC_FACES_LABEL).w + 10, T + 270);
    move(dialog, IDC_QUALITY_LABEL, X + 5, T + 300);
    move(dialog, IDC_QUALITY, X + size_of(dialog, IDC_QUALITY_LABEL).w + 10, T + 295);
    move(dialog, IDC_QUALITY_SLIDER, X, T + 330);
    move(dialog, IDC_PROGRESS, X + 5, T + 370);
    move(dialog, IDC_STATUS, X + 5, T + 400);

    // Ends at X - 13, 9 pixels before the inspector frame; the viewport lies 20 pixels inside at
    // either side.
    place(dialog, IDC_SCENE_FRAME, L + 14, T, X - L - 27, M - 10);
    place(dialog, IDC_VIEWPORT, L + 34, T + 20, X - L - 67, M - 45);

    // Read after the viewport is placed, or the renderer would get the old size. A client
    // rectangle starts at 0, 0, so right and bottom are its width and height.
    RECT viewport{};
    GetClientRect(GetDlgItem(dialog, IDC_VIEWPORT), &viewport);
    resize_view(viewport.right, viewport.bottom);
}
