// The numbers of Trimview's resources, controls and timers.
#pragma once

// These numbers have to agree with the resources they name: a mismatch still compiles, and the
// lookup fails only at run time.
constexpr int IDD_TRIMVIEW = 1001;

// Control numbers must differ within the dialog, since GetDlgItem finds a control by its number
// alone. Their order carries no meaning.
constexpr int IDC_TOOLBAR_FRAME = 1002;
constexpr int IDC_HIERARCHY_FRAME = 1003;
constexpr int IDC_INSPECTOR_FRAME = 1004;
constexpr int IDC_SCENE_FRAME = 1005;
constexpr int IDC_ANIMATION_FRAME = 1006;
constexpr int IDC_OPEN_MESH = 1007;
constexpr int IDC_SAVE_MESH = 1008;
constexpr int IDC_WIRE_FRAME = 1009;
constexpr int IDC_FLAT_MODE = 1010;
constexpr int IDC_FLAT_LINE = 1011;
constexpr int IDC_SMOOTH_MODE = 1012;
constexpr int IDC_HIERARCHY = 1013;
constexpr int IDC_PROTECT_BOUNDARY = 1014;
constexpr int IDC_FACES_LABEL = 1015;
constexpr int IDC_FACE_COUNT = 1016;
constexpr int IDC_QUALITY_LABEL = 1017;
constexpr int IDC_QUALITY = 1018;
constexpr int IDC_QUALITY_SLIDER = 1019;
constexpr int IDC_PROGRESS = 1020;
constexpr int IDC_STATUS = 1021;
constexpr int IDC_ANIM_STACK = 1022;
constexpr int IDC_ANIM_SLIDER = 1023;
constexpr int IDC_PLAY = 1024;
constexpr int IDC_VIEWPORT = 1025;
constexpr int IDC_MORE_DETAILS = 1026;
constexpr int IDC_PROTECT_SYMMETRY = 1027;
constexpr int IDC_PROTECT_HARD_EDGE = 1028;
constexpr int IDC_BEAUTIFUL_TRIANGLES = 1029;
constexpr int IDC_USE_DETAIL_MAP = 1030;
constexpr int IDC_DETAIL_BOOST = 1031;
constexpr int IDC_DETAIL_BOOST_LABEL = 1032;

// MAKEINTRESOURCEA keeps 16 bits, so resource numbers must stay below 65536. No picture may be
// numbered 0, which picture_of returns for none.
constexpr int IDI_TRIMVIEW = 3001;
constexpr int IDB_OPEN_MESH = 3002;
constexpr int IDB_SAVE_MESH = 3003;
constexpr int IDB_WIRE_FRAME = 3004;
constexpr int IDB_FLAT_MODE = 3005;
constexpr int IDB_FLAT_LINE = 3006;
constexpr int IDB_SMOOTH_MODE = 3007;
// Both pictures belong to the one button IDC_PLAY; is_playing chooses between them.
constexpr int IDB_PLAY = 3008;
constexpr int IDB_PAUSE = 3009;

// The two timer numbers must differ, so that a timer message tells which one fired.
constexpr unsigned TIMER_PLAYBACK = 2001;
constexpr unsigned TIMER_REDRAW = 2002;

// The title bar and the template's caption.
constexpr const char* TRIMVIEW_TITLE = "Trimview - Desktop Edition V4.0";
