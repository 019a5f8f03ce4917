// The predefined axis systems and the signed up and front vectors.
#include "math/axis_system.h"

// Returns each vector as a positive enumerator with its sign apart, and defines the shared
// predefined systems.
FbxAxisSystem::EUpVector FbxAxisSystem::GetUpVector(int& sign) const {
    sign = mUpSign;
    return mUp;
}

FbxAxisSystem::EFrontVector FbxAxisSystem::GetFrontVector(int& sign) const {
    sign = mFrontSign;
    return mFront;
}

// Built at compile time, so other static initialisers can use them. This one is Z up, front -Y:
// odd parity picks the second of X and Y.
constinit const FbxAxisSystem FbxAxisSystem::MayaZUp(FbxAxisSystem::eMayaZUp);
constinit const FbxAxisSystem FbxAxisSystem::MayaYUp(FbxAxisSystem::eMayaYUp);
constinit const FbxAxisSystem FbxAxisSystem::Max(FbxAxisSystem::eMax);
constinit const FbxAxisSystem FbxAxisSystem::Motionbuilder(FbxAxisSystem::eMotionBuilder);
constinit const FbxAxisSystem FbxAxisSystem::OpenGL(FbxAxisSystem::eOpenGL);
constinit const FbxAxisSystem FbxAxisSystem::DirectX(FbxAxisSystem::eDirectX);
constinit const FbxAxisSystem FbxAxisSystem::Lightwave(FbxAxisSystem::eLightwave);
