// Dialog template 1001: the editor's window and its 31 controls, in tab order.
#include "dialog_template.h"

#include "resource_ids.h"

namespace {

// Lays out the editor's main window as constant data, with no code that runs. A few shared style
// sets are combined into a table of controls, and the window's own record points at that table and
// takes its length from it. Other code finds a control through its identifier, so rows can move or
// change text without touching the handlers, but their order still decides how Tab walks the
// window.
constexpr DWORD visible = WS_CHILD | WS_VISIBLE;
// Owner-drawn, so the system paints nothing of the button itself and its text is not shown unless
// the drawing code puts it there.
constexpr DWORD tool_button = visible | BS_OWNERDRAW | WS_TABSTOP;
// The automatic kind flips its own check mark on a click, so handlers only have to read the state.
constexpr DWORD option = visible | BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD label = visible | SS_LEFT;
constexpr DWORD frame = visible | BS_GROUPBOX;

// Each row gives class, text, identifier, x, y, width, height, style and extended style.
// Coordinates share the 640 by 360 space of the window: the animation frame starts at y 318 and is
// 42 high, so it ends exactly at 360. The progress bar and the "Loading..." text lack WS_VISIBLE
// and stay hidden until something shows them.
const DIALOG_ITEM_TEMPLATE controls[] = {
    {"Button", "", IDC_TOOLBAR_FRAME, 3, 0, 636, 48, frame, 0},
    {"Button", "Hierarchy", IDC_HIERARCHY_FRAME, 3, 39, 141, 210, frame, 0},
    {"Button", "Inspector", IDC_INSPECTOR_FRAME, 495, 46, 141, 210, frame, 0},
    {"Button", "Scene", IDC_SCENE_FRAME, 150, 39, 222, 210, frame, 0},
    {"Button", "Animation", IDC_ANIMATION_FRAME, 3, 318, 633, 42, frame, 0},
    {"Button", "Open Mesh", IDC_OPEN_MESH, 15, 6, 54, 39, tool_button, 0},
    {"Button", "Save Mesh", IDC_SAVE_MESH, 75, 6, 54, 39, tool_button, 0},
    {"Button", "Wire Frame", IDC_WIRE_FRAME, 135, 6, 54, 39, tool_button, 0},
    {"Button", "Flat Mode", IDC_FLAT_MODE, 195, 6, 54, 39, tool_button, 0},
    {"Button", "Flat Line", IDC_FLAT_LINE, 255, 6, 54, 39, tool_button, 0},
    {"Button", "Smooth Mode", IDC_SMOOTH_MODE, 315, 6, 54, 39, tool_button, 0},
    {"ListBox", "", IDC_HIERARCHY, 12, 51, 123, 264,
     visible | LBS_NOTIFY | LBS_MULTIPLESEL | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL |
         WS_VSCROLL | WS_HSCROLL | WS_TABSTOP,
     WS_EX_CLIENTEDGE},
    {"Button", "Protect Boundary", IDC_PROTECT_BOUNDARY, 504, 57, 75, 9, option, 0},
    {"Static", "Faces", IDC_FACES_LABEL, 507, 165, 24, 9, label, 0},
    {"Static", "0/0", IDC_FACE_COUNT, 534, 166, 99, 9, label, 0},
    {"Static", "Quality", IDC_QUALITY_LABEL, 504, 183, 24, 9, label, 0},
    {"Edit", "", IDC_QUALITY, 531, 180, 99, 15, visible | ES_LEFT | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {"msctls_trackbar32", "", IDC_QUALITY_SLIDER, 501, 198, 135, 18, visible | TBS_NOTICKS | TBS_HORZ, 0},
    {"msctls_progress32", "", IDC_PROGRESS, 507, 219, 123, 9, WS_CHILD, 0},
    {"Static", "Loading...", IDC_STATUS, 507, 233, 123, 9, WS_CHILD | SS_LEFT, 0},
    {"ComboBox", "", IDC_ANIM_STACK, 9, 336, 117, 15, visible | CBS_DROPDOWNLIST | WS_TABSTOP, 0},
    {"msctls_trackbar32", "", IDC_ANIM_SLIDER, 138, 336, 336, 18, visible | TBS_AUTOTICKS | TBS_HORZ, 0},
    {"Button", "", IDC_PLAY, 480, 333, 21, 20, tool_button, 0},
    {"Static", "", IDC_VIEWPORT, 153, 51, 321, 264, visible | SS_BLACKRECT, 0},
    {"Button", "More Details", IDC_MORE_DETAILS, 504, 73, 75, 9, option, 0},
    {"Button", "Protect Symmetry", IDC_PROTECT_SYMMETRY, 504, 89, 75, 9, option, 0},
    {"Button", "Protect Hard Edge", IDC_PROTECT_HARD_EDGE, 504, 105, 75, 9, option, 0},
    {"Button", "Beautiful Triangles", IDC_BEAUTIFUL_TRIANGLES, 504, 120, 75, 9, option, 0},
    {"Button", "Use Detail Map", IDC_USE_DETAIL_MAP, 504, 135, 75, 9, option, 0},
    {"Edit", "", IDC_DETAIL_BOOST, 549, 147, 82, 15, visible | ES_LEFT | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {"Static", "Detail Boost", IDC_DETAIL_BOOST_LABEL, 504, 150, 39, 9, label, 0},
};

} // namespace

// The resource table stores this record's address, and the record in turn points at the controls,
// so both need static storage. The count is computed from the array, so a new row needs no second
// edit.
const DIALOG_TEMPLATE trimview_dialog = {
    WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_CENTER |
        DS_SETFONT,
    0,
    10,
    10,
    640,
    360,
    TRIMVIEW_TITLE,
    "MS Sans Serif",
    8,
    0,
    0,
    0,
    controls,
    static_cast<int>(sizeof controls / sizeof controls[0]),
};
