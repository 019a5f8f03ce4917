// The axis system of a scene: which axis is up, which is front, and the handedness.
// FbxAxisSystem::ConvertScene needs the scene objects and is defined with them.
#pragma once

class FbxScene;

// Up vector and front vector carry their sign in the value: EUpVector(-eZAxis) is "down
// is Z". The front vector is one of the two axes that are not up, by parity: even is the
// first of them in X, Y, Z order, odd the second. The third ("coord") axis completes a
// right- or left-handed frame: right-handed when coord = up x front.
class FbxAxisSystem {
  public:
    // A fixed underlying type, so that negated values are valid.
    enum EUpVector : int { eXAxis = 1, eYAxis = 2, eZAxis = 3 };
    enum EFrontVector : int { eParityEven = 1, eParityOdd = 2 };
    enum ECoordSystem { eRightHanded = 0, eLeftHanded = 1 };
    enum EPreDefinedAxisSystem { eMayaZUp, eMayaYUp, eMax, eMotionBuilder, eOpenGL, eDirectX, eLightwave };

    // Y up, front +Z (parity odd), right-handed.
    constexpr FbxAxisSystem() = default;
    // Out-of-range values fall back to the default's part.
    constexpr FbxAxisSystem(EUpVector up, EFrontVector front, ECoordSystem coord_system) {
        const int u = up < 0 ? -static_cast<int>(up) : static_cast<int>(up);
        const int f = front < 0 ? -static_cast<int>(front) : static_cast<int>(front);
        if (u >= eXAxis && u <= eZAxis) {
            mUp = static_cast<EUpVector>(u);
            mUpSign = up < 0 ? -1 : 1;
        }
        if (f >= eParityEven && f <= eParityOdd) {
            mFront = static_cast<EFrontVector>(f);
            mFrontSign = front < 0 ? -1 : 1;
        }
        if (coord_system == eLeftHanded) mCoordSystem = eLeftHanded;
    }
    constexpr FbxAxisSystem(EPreDefinedAxisSystem predefined) // NOLINT: as the SDK's constants read
        : FbxAxisSystem(predefined == eMayaZUp || predefined == eMax ? eZAxis : eYAxis,
                        predefined == eMayaZUp || predefined == eMax ? static_cast<EFrontVector>(-eParityOdd)
                                                                     : eParityOdd,
                        predefined == eDirectX || predefined == eLightwave ? eLeftHanded : eRightHanded) {}

    EUpVector GetUpVector(int& sign) const;
    EFrontVector GetFrontVector(int& sign) const;
    ECoordSystem GetCoorSystem() const { return mCoordSystem; }

    // Up vector, front vector and coordinate system, each with its sign.
    bool operator==(const FbxAxisSystem& o) const {
        return mUp == o.mUp && mUpSign == o.mUpSign && mFront == o.mFront && mFrontSign == o.mFrontSign &&
               mCoordSystem == o.mCoordSystem;
    }
    bool operator!=(const FbxAxisSystem& o) const { return !(*this == o); }

    // Converts the scene's node transforms (and their animation) into this axis system and
    // records it in the scene's global settings. Defined by the scene object layer.
    void ConvertScene(FbxScene* scene) const;

    static const FbxAxisSystem MayaZUp;
    static const FbxAxisSystem MayaYUp;
    static const FbxAxisSystem Max;
    static const FbxAxisSystem Motionbuilder;
    static const FbxAxisSystem OpenGL;
    static const FbxAxisSystem DirectX;
    static const FbxAxisSystem Lightwave;

  private:
    EUpVector mUp = eYAxis;
    int mUpSign = 1;
    EFrontVector mFront = eParityOdd;
    int mFrontSign = 1;
    ECoordSystem mCoordSystem = eRightHanded;
};
