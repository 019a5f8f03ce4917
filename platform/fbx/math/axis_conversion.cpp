// Axis systems: the file's six properties and the conversion between two systems.
#include "math/axis_conversion.h"

namespace fbx_eval {

namespace {

// The sign of e_a x e_b along the third axis: +1 for (X, Y), (Y, Z), (Z, X).
int cross_sign(int a, int b) {
    return (b - a + 3) % 3 == 1 ? 1 : -1;
}

// The axis of the front vector: of the two axes that are not up, the first (even parity)
// or the second (odd parity) in X, Y, Z order.
int front_axis_of(int up_axis, FbxAxisSystem::EFrontVector parity) {
    const int first = up_axis == 0 ? 1 : 0;
    const int second = up_axis == 2 ? 1 : 2;
    return parity == FbxAxisSystem::eParityEven ? first : second;
}

struct signed_axes {
    int axis[3]; // coord, up, front
    int sign[3];
};

signed_axes axes_of(const FbxAxisSystem& a) {
    const axis_settings s = settings_of(a);
    return {{s.coord_axis, s.up_axis, s.front_axis}, {s.coord_sign, s.up_sign, s.front_sign}};
}

} // namespace

bool axis_system_from_settings(const axis_settings& s, FbxAxisSystem& out) {
    const int axes[3] = {s.up_axis, s.front_axis, s.coord_axis};
    for (int a : axes)
        if (a < 0 || a > 2) return false;
    if (s.up_axis == s.front_axis || s.up_axis == s.coord_axis || s.front_axis == s.coord_axis) return false;
    if (s.up_sign == 0 || s.front_sign == 0 || s.coord_sign == 0) return false;
    const int up_sign = s.up_sign > 0 ? 1 : -1;
    const int front_sign = s.front_sign > 0 ? 1 : -1;
    const int coord_sign = s.coord_sign > 0 ? 1 : -1;
    const FbxAxisSystem::EFrontVector parity =
        front_axis_of(s.up_axis, FbxAxisSystem::eParityEven) == s.front_axis ? FbxAxisSystem::eParityEven
                                                                             : FbxAxisSystem::eParityOdd;
    // Right-handed when coord = up x front.
    const bool right = coord_sign == up_sign * front_sign * cross_sign(s.up_axis, s.front_axis);
    out = FbxAxisSystem(static_cast<FbxAxisSystem::EUpVector>(up_sign * (s.up_axis + 1)),
                        static_cast<FbxAxisSystem::EFrontVector>(front_sign * parity),
                        right ? FbxAxisSystem::eRightHanded : FbxAxisSystem::eLeftHanded);
    return true;
}

axis_settings settings_of(const FbxAxisSystem& a) {
    axis_settings s;
    int up_sign = 1, front_sign = 1;
    s.up_axis = a.GetUpVector(up_sign) - 1;
    s.up_sign = up_sign;
    s.front_axis = front_axis_of(s.up_axis, a.GetFrontVector(front_sign));
    s.front_sign = front_sign;
    s.coord_axis = 3 - s.up_axis - s.front_axis;
    const int right_sign = up_sign * front_sign * cross_sign(s.up_axis, s.front_axis);
    s.coord_sign = a.GetCoorSystem() == FbxAxisSystem::eRightHanded ? right_sign : -right_sign;
    return s;
}

FbxAMatrix axis_conversion_matrix(const FbxAxisSystem& from, const FbxAxisSystem& to) {
    // Row vectors: q = p * M with M = sum over the three roles of (from axis)^T (to axis).
    const signed_axes f = axes_of(from), t = axes_of(to);
    FbxAMatrix m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = 0.0;
    for (int role = 0; role < 3; ++role)
        m[f.axis[role]][t.axis[role]] = f.sign[role] * t.sign[role];
    return m;
}

} // namespace fbx_eval
