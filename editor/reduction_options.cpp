// The reduction options, read from the inspector whenever they are needed.
#include "reduction_options.h"

#include <cstdlib>

#include "engine.h"
#include "resource_ids.h"

namespace {

void check(HWND dialog, int id, WPARAM state) {
    SendMessageA(GetDlgItem(dialog, id), BM_SETCHECK, state, 0);
}

bool checked(HWND dialog, int id) {
    // Only BST_CHECKED counts as true. A control that is not found answers 0 and so reads as
    // unchecked.
    return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED);
}

// An empty or non-numeric box gives 0.
int detail_boost(HWND dialog) {
    char text[64] = "";
    GetWindowTextA(GetDlgItem(dialog, IDC_DETAIL_BOOST), text, sizeof text);
    // atoi takes the leading number and applies no range: "12x" gives 12 and "-3" gives -3.
    return std::atoi(text);
}

} // namespace

// Leaves the Detail Boost box as it is; only the check boxes are set.
void set_default_options(HWND dialog) {
    check(dialog, IDC_PROTECT_BOUNDARY, BST_CHECKED);
    check(dialog, IDC_MORE_DETAILS, BST_UNCHECKED);
    check(dialog, IDC_PROTECT_SYMMETRY, BST_UNCHECKED);
    check(dialog, IDC_PROTECT_HARD_EDGE, BST_UNCHECKED);
    check(dialog, IDC_BEAUTIFUL_TRIANGLES, BST_CHECKED);
    check(dialog, IDC_USE_DETAIL_MAP, BST_UNCHECKED);
}

void optimize_every_body(HWND dialog) {
    quorin::scene* s = quorin::engine::instance()->m_scene;
    if (!s) return;
    // The boxes are read again for each body, so nothing is cached. Six of the arguments are bools
    // passed by position: two swapped ones would still compile, so keep their order in step with
    // body::optimize.
    for (quorin::body* b : s->bodies)
        b->optimize(checked(dialog, IDC_PROTECT_BOUNDARY), checked(dialog, IDC_MORE_DETAILS),
                    checked(dialog, IDC_PROTECT_SYMMETRY), checked(dialog, IDC_PROTECT_HARD_EDGE),
                    checked(dialog, IDC_BEAUTIFUL_TRIANGLES), checked(dialog, IDC_USE_DETAIL_MAP),
                    detail_boost(dialog));
}
