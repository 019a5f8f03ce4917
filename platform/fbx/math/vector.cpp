// Arithmetic of the FBX layer's vectors.
#include "math/vector.h"

#include <cmath>

// Compares, combines and measures the four-double tuples with plain double arithmetic. The
// comparisons and the +, -, * and negation operators treat w like the other coordinates, while
// Length and the two products read x, y and z alone. Normalize rests on Length, and Length on
// DotProduct.
bool FbxDouble4::operator==(const FbxDouble4& o) const {
    return mData[0] == o.mData[0] && mData[1] == o.mData[1] && mData[2] == o.mData[2] &&
           mData[3] == o.mData[3];
}

bool FbxVector4::operator==(const FbxVector4& o) const {
    return mData[0] == o.mData[0] && mData[1] == o.mData[1] && mData[2] == o.mData[2] &&
           mData[3] == o.mData[3];
}

FbxVector4 FbxVector4::operator+(const FbxVector4& o) const {
    return {mData[0] + o.mData[0], mData[1] + o.mData[1], mData[2] + o.mData[2], mData[3] + o.mData[3]};
}

// Two points with w = 1 give w = 0 here, but w = 2 when added.
FbxVector4 FbxVector4::operator-(const FbxVector4& o) const {
    return {mData[0] - o.mData[0], mData[1] - o.mData[1], mData[2] - o.mData[2], mData[3] - o.mData[3]};
}

FbxVector4 FbxVector4::operator*(double s) const {
    return {mData[0] * s, mData[1] * s, mData[2] * s, mData[3] * s};
}

FbxVector4 FbxVector4::operator-() const {
    return {-mData[0], -mData[1], -mData[2], -mData[3]};
}

double FbxVector4::Length() const {
    return std::sqrt(DotProduct(*this));
}

FbxVector4& FbxVector4::Normalize() {
    const double len = Length();
    // A NaN length fails this test too and changes nothing. (3, 0, 4, 1) has length 5 and becomes
    // (0.6, 0, 0.8, 1).
    if (len > 0.0) {
        mData[0] /= len;
        mData[1] /= len;
        mData[2] /= len;
    }
    return *this;
}

double FbxVector4::DotProduct(const FbxVector4& o) const {
    return mData[0] * o.mData[0] + mData[1] * o.mData[1] + mData[2] * o.mData[2];
}

FbxVector4 FbxVector4::CrossProduct(const FbxVector4& o) const {
    return {mData[1] * o.mData[2] - mData[2] * o.mData[1], mData[2] * o.mData[0] - mData[0] * o.mData[2],
            mData[0] * o.mData[1] - mData[1] * o.mData[0], 0.0};
}
