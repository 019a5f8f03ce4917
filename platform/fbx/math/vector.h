// Small value types of the FBX layer: vectors, property tuples and colours, all doubles.
#pragma once

#include <cstdint>

using FbxLongLong = int64_t;
using FbxDouble = double;

// Two doubles, e.g. a texture coordinate.
class FbxVector2 {
  public:
    double mData[2] = {0.0, 0.0};

    FbxVector2() = default;
    FbxVector2(double x, double y) : mData{x, y} {}

    double& operator[](int i) { return mData[i]; }
    const double& operator[](int i) const { return mData[i]; }
    bool operator==(const FbxVector2& o) const { return mData[0] == o.mData[0] && mData[1] == o.mData[1]; }
    bool operator!=(const FbxVector2& o) const { return !(*this == o); }
};

// A three-double property value (Lcl Translation, colours of materials, ...).
class FbxDouble3 {
  public:
    double mData[3] = {0.0, 0.0, 0.0};

    FbxDouble3() = default;
    FbxDouble3(double x, double y, double z) : mData{x, y, z} {}

    double& operator[](int i) { return mData[i]; }
    const double& operator[](int i) const { return mData[i]; }
    bool operator==(const FbxDouble3& o) const {
        return mData[0] == o.mData[0] && mData[1] == o.mData[1] && mData[2] == o.mData[2];
    }
    bool operator!=(const FbxDouble3& o) const { return !(*this == o); }
};

// A four-double property value.
class FbxDouble4 {
  public:
    double mData[4] = {0.0, 0.0, 0.0, 0.0};

    FbxDouble4() = default;
    FbxDouble4(double x, double y, double z, double w) : mData{x, y, z, w} {}

    double& operator[](int i) { return mData[i]; }
    const double& operator[](int i) const { return mData[i]; }
    bool operator==(const FbxDouble4& o) const;
    bool operator!=(const FbxDouble4& o) const { return !(*this == o); }
};

// Four doubles: a point (w = 1), a direction, Euler angles in degrees or a scaling.
// The default and the three-double form are points: w = 1.
class FbxVector4 {
  public:
    double mData[4] = {0.0, 0.0, 0.0, 1.0};

    FbxVector4() = default;
    FbxVector4(double x, double y, double z, double w = 1.0) : mData{x, y, z, w} {}
    explicit FbxVector4(const FbxDouble3& v) : mData{v[0], v[1], v[2], 1.0} {}
    explicit FbxVector4(const FbxDouble4& v) : mData{v[0], v[1], v[2], v[3]} {}

    double& operator[](int i) { return mData[i]; }
    const double& operator[](int i) const { return mData[i]; }

    // All four coordinates, exact.
    bool operator==(const FbxVector4& o) const;
    bool operator!=(const FbxVector4& o) const { return !(*this == o); }

    // Component-wise on all four coordinates.
    FbxVector4 operator+(const FbxVector4& o) const;
    FbxVector4 operator-(const FbxVector4& o) const;
    FbxVector4 operator*(double s) const;
    FbxVector4 operator-() const;

    // These use x, y, z only; w of the results is 0 for directions, unchanged for Normalize.
    double Length() const;
    FbxVector4& Normalize(); // leaves a zero vector as it is
    double DotProduct(const FbxVector4& o) const;
    FbxVector4 CrossProduct(const FbxVector4& o) const;
};

// A colour, doubles, not clamped.
class FbxColor {
  public:
    double mRed = 0.0;
    double mGreen = 0.0;
    double mBlue = 0.0;
    double mAlpha = 1.0;

    FbxColor() = default;
    FbxColor(double r, double g, double b, double a = 1.0) : mRed(r), mGreen(g), mBlue(b), mAlpha(a) {}

    bool operator==(const FbxColor& o) const {
        return mRed == o.mRed && mGreen == o.mGreen && mBlue == o.mBlue && mAlpha == o.mAlpha;
    }
    bool operator!=(const FbxColor& o) const { return !(*this == o); }
};
