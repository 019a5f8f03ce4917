// FbxAMatrix and FbxMatrix: composition, decomposition, products and inverse.
#include "math/matrix.h"

#include <cmath>

#include "math/rotation.h"

namespace {

using fbx_eval::mat3;

// Copies only the upper-left 3x3 block. The translation in row 3 is left out, so the determinant,
// inverse and decomposition built on this see scaling and rotation alone.
mat3 linear_part(const FbxAMatrix& m) {
    mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m.mData[i][j];
    return r;
}

// Row 3 and column 3 are not touched, which is what lets SetR and SetS keep the translation.
void set_linear_part(FbxAMatrix& m, const mat3& r) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.mData[i][j] = r.m[i][j];
}

using rows = FbxVector4[4];

// The stored product for "first, then second": first's rows times second.
void multiply(const rows& first, const rows& second, rows& out) {
    // `out` must be a different array from both inputs, because it is written while their entries
    // are still being read. The callers pass a fresh local result.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double v = 0.0;
            for (int k = 0; k < 4; ++k)
                v += first[i][k] * second[k][j];
            out[i][j] = v;
        }
}

void transpose(const rows& in, rows& out) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[i][j] = in[j][i];
}

bool equal(const rows& a, const rows& b) {
    for (int i = 0; i < 4; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

} // namespace

// The member initialiser has already set the identity; SetTRS then overwrites all sixteen entries.
FbxAMatrix::FbxAMatrix(const FbxVector4& t, const FbxVector4& r, const FbxVector4& s) {
    SetTRS(t, r, s);
}

FbxVector4 FbxAMatrix::GetColumn(int col) const {
    return {mData[0][col], mData[1][col], mData[2][col], mData[3][col]};
}

void FbxAMatrix::SetIdentity() {
    *this = FbxAMatrix();
}

// t[3] is ignored and the corner is written as 1, so the row stays a translation whatever w the
// caller passes.
void FbxAMatrix::SetT(const FbxVector4& t) {
    mData[3] = {t[0], t[1], t[2], 1.0};
}

void FbxAMatrix::SetR(const FbxVector4& r) {
    set_linear_part(*this, fbx_eval::euler_matrix(r[0], r[1], r[2], fbx_eval::euler_order::xyz));
}

void FbxAMatrix::SetS(const FbxVector4& s) {
    set_linear_part(*this, fbx_eval::scale_matrix(s[0], s[1], s[2]));
}

void FbxAMatrix::SetTRS(const FbxVector4& t, const FbxVector4& r, const FbxVector4& s) {
    const mat3 rot = fbx_eval::euler_matrix(r[0], r[1], r[2], fbx_eval::euler_order::xyz);
    // With row vectors the left factor applies first, so each row i of the rotation is multiplied
    // by s[i]. For s = (2, 1, 1) and 90 degrees about Z, row 0 is (0, 2, 0), and GetS reads the 2
    // back as that row's length.
    set_linear_part(*this, fbx_eval::scale_matrix(s[0], s[1], s[2]) * rot);
    // set_linear_part skips column 3, so old values there would survive; SetT below fills the
    // remaining corner.
    for (int j = 0; j < 3; ++j)
        mData[j][3] = 0.0;
    SetT(t);
}

FbxVector4 FbxAMatrix::GetT() const {
    return {mData[3][0], mData[3][1], mData[3][2], 1.0};
}

// The signs given to SetTRS are not always returned. A scaling of (-1, 1, 1) comes back as (-1,
// -1, -1), and GetR then reports a half turn about X that makes up the difference.
FbxVector4 FbxAMatrix::GetS() const {
    const fbx_eval::scale_rotation sr = fbx_eval::split_scale_rotation(linear_part(*this));
    return {sr.scale[0], sr.scale[1], sr.scale[2], 1.0};
}

// The scaling has to be divided out first, since the Euler extraction expects rows of unit length.
FbxVector4 FbxAMatrix::GetR() const {
    const fbx_eval::scale_rotation sr = fbx_eval::split_scale_rotation(linear_part(*this));
    const fbx_eval::vec3 e = fbx_eval::euler_xyz_degrees(sr.rotation);
    return {e[0], e[1], e[2], 1.0};
}

FbxAMatrix FbxAMatrix::Inverse() const {
    const mat3 a = linear_part(*this);
    FbxAMatrix r;
    const double det = fbx_eval::determinant(a);
    // Only an exact zero or a non-finite determinant counts as singular; a tiny nonzero one is
    // still inverted.
    if (det == 0.0 || !std::isfinite(det)) {
        // No inverse: a collapsed transform maps everything to the origin.
        set_linear_part(r, mat3::zero());
        r.mData[3] = {0.0, 0.0, 0.0, 1.0};
        return r;
    }
    const mat3 inv = fbx_eval::inverse(a, det);
    set_linear_part(r, inv);
    // p * A + t = q  =>  p = (q - t) * A^-1
    for (int j = 0; j < 3; ++j) {
        // Accumulates -t * A^-1. For a scaling of 2 and a translation of 6 along X this gives -3:
        // the point 1 maps to 8, and 8 * 0.5 - 3 is 1 again.
        double v = 0.0;
        for (int k = 0; k < 3; ++k)
            v -= mData[3][k] * inv.m[k][j];
        r.mData[3][j] = v;
    }
    r.mData[3][3] = 1.0;
    return r;
}

// The translation moves into column 3, which MultT does not read, so the result is in general no
// longer an affine transform.
FbxAMatrix FbxAMatrix::Transpose() const {
    FbxAMatrix r;
    transpose(mData, r.mData);
    return r;
}

FbxAMatrix FbxAMatrix::operator*(const FbxAMatrix& o) const {
    FbxAMatrix r;
    multiply(o.mData, mData, r.mData); // o applies first
    return r;
}

// p[3] is ignored and taken as 1, so the translation always applies: this is for points, not
// directions.
FbxVector4 FbxAMatrix::MultT(const FbxVector4& p) const {
    FbxVector4 r(0.0, 0.0, 0.0, 1.0);
    for (int j = 0; j < 3; ++j)
        r[j] = p[0] * mData[0][j] + p[1] * mData[1][j] + p[2] * mData[2][j] + mData[3][j];
    return r;
}

bool FbxAMatrix::operator==(const FbxAMatrix& o) const {
    return equal(mData, o.mData);
}

FbxMatrix::FbxMatrix(const FbxAMatrix& m) {
    for (int i = 0; i < 4; ++i)
        mData[i] = m.mData[i];
}

// For an affine matrix values[12] to values[14] are the translation, as they land in row 3.
FbxMatrix::FbxMatrix(const double (&values)[16]) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            mData[i][j] = values[4 * i + j];
}

FbxMatrix FbxMatrix::operator*(const FbxMatrix& o) const {
    FbxMatrix r;
    multiply(o.mData, mData, r.mData); // o applies first
    return r;
}

FbxMatrix FbxMatrix::Transpose() const {
    FbxMatrix r;
    transpose(mData, r.mData);
    return r;
}

// Unlike MultT this computes w from column 3, so projective matrices work. A raw result of x = 4
// with w = 2 gives x = 2.
FbxVector4 FbxMatrix::MultNormalize(const FbxVector4& p) const {
    double v[4];
    for (int j = 0; j < 4; ++j)
        v[j] = p[0] * mData[0][j] + p[1] * mData[1][j] + p[2] * mData[2][j] + mData[3][j];
    // With w = 0 the coordinates are returned undivided rather than as infinities or NaN.
    if (v[3] != 0.0)
        for (int j = 0; j < 3; ++j)
            v[j] /= v[3];
    return {v[0], v[1], v[2], 1.0};
}

bool FbxMatrix::operator==(const FbxMatrix& o) const {
    return equal(mData, o.mData);
}
