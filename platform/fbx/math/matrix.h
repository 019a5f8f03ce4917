// Affine and general 4x4 double matrices of the FBX layer. Both are stored for row vectors
// (a point p maps to p * M, the translation sits in row 3), but compose as transforms do:
// A * B applies B first, then A, so (L^-1 * T) * G reads right to left.
#pragma once

#include "math/vector.h"

// An affine transform. Built from translation T, Euler rotation R in degrees (rotate about X
// first, then Y, then Z) and scaling S: scale first, rotate, then translate. Stored for row
// vectors that is S * Rx * Ry * Rz * T; as a composition, T * Rz * Ry * Rx * S.
class FbxAMatrix {
  public:
    FbxVector4 mData[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    FbxAMatrix() = default;
    FbxAMatrix(const FbxVector4& t, const FbxVector4& r, const FbxVector4& s);

    double Get(int row, int col) const { return mData[row][col]; }
    FbxVector4& operator[](int row) { return mData[row]; }
    const FbxVector4& operator[](int row) const { return mData[row]; }
    FbxVector4 GetRow(int row) const { return mData[row]; }
    FbxVector4 GetColumn(int col) const;

    void SetIdentity();
    void SetT(const FbxVector4& t); // the translation row; the rest is kept
    void SetR(const FbxVector4& r); // the 3x3 part becomes the rotation; T kept, scaling reset to 1
    void SetS(const FbxVector4& s); // the 3x3 part becomes the scaling; T kept, rotation reset
    void SetTRS(const FbxVector4& t, const FbxVector4& r, const FbxVector4& s);

    // The decomposition of M = S * R * T. The scaling is the length of each row of the 3x3
    // part, all three negated when it mirrors; the rotation comes out as XYZ Euler degrees.
    FbxVector4 GetT() const;
    FbxVector4 GetR() const;
    FbxVector4 GetS() const;

    FbxAMatrix Inverse() const;
    FbxAMatrix Transpose() const;
    // The transform that applies o first, then this (stored: o's rows times this).
    FbxAMatrix operator*(const FbxAMatrix& o) const;
    // The point (x, y, z, 1) transformed; w of the result is 1.
    FbxVector4 MultT(const FbxVector4& p) const;

    bool operator==(const FbxAMatrix& o) const;
    bool operator!=(const FbxAMatrix& o) const { return !(*this == o); }
};

// A general 4x4 matrix, as bind poses store it.
class FbxMatrix {
  public:
    FbxVector4 mData[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    FbxMatrix() = default;
    FbxMatrix(const FbxAMatrix& m); // NOLINT: implicit, as the bind-pose calls pass either
    // Sixteen values in row-major order.
    explicit FbxMatrix(const double (&values)[16]);

    double Get(int row, int col) const { return mData[row][col]; }
    void Set(int row, int col, double v) { mData[row][col] = v; }
    FbxVector4& operator[](int row) { return mData[row]; }
    const FbxVector4& operator[](int row) const { return mData[row]; }

    // As FbxAMatrix: o applies first.
    FbxMatrix operator*(const FbxMatrix& o) const;
    FbxMatrix Transpose() const;
    // The point (x, y, z, 1) times the matrix, divided by the resulting w (unless it is 0).
    FbxVector4 MultNormalize(const FbxVector4& p) const;

    bool operator==(const FbxMatrix& o) const;
    bool operator!=(const FbxMatrix& o) const { return !(*this == o); }
};
