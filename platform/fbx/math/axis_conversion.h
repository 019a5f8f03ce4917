// Axis systems as an FBX file's GlobalSettings store them, and the matrix that takes
// coordinates from one axis system to another.
#pragma once

#include "math/axis_system.h"
#include "math/matrix.h"

namespace fbx_eval {

// The GlobalSettings properties UpAxis, UpAxisSign, FrontAxis, FrontAxisSign, CoordAxis
// and CoordAxisSign: axes 0 (X), 1 (Y), 2 (Z), signs 1 or -1.
struct axis_settings {
    int up_axis = 1;
    int up_sign = 1;
    int front_axis = 2;
    int front_sign = 1;
    int coord_axis = 0;
    int coord_sign = 1;
};

// The axis system the properties describe. False, with `out` untouched, when an axis is
// out of range, two axes coincide or a sign is 0.
bool axis_system_from_settings(const axis_settings& s, FbxAxisSystem& out);

// The properties that describe `a`.
axis_settings settings_of(const FbxAxisSystem& a);

// The transform that takes a point given in `from` to the same point given in `to`: up
// stays up, front stays front and the coord axis stays the coord axis (a mirror when the
// handedness differs). A rotation (or mirror) with no translation.
FbxAMatrix axis_conversion_matrix(const FbxAxisSystem& from, const FbxAxisSystem& to);

} // namespace fbx_eval
