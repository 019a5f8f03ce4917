// Creating and destroying the FBX SDK objects of a scene.
#pragma once

#include "fbxsdk.h"

// A manager with IO settings "IOSRoot", plug-ins from the program's folder, and the scene
// "My Scene". Ends the process with exit code 1 when the manager or the scene cannot be made.
void InitializeSdkObjects(FbxManager*& manager, FbxScene*& fbx_scene);

// Destroys the manager and every FBX object it still owns; a null manager is ignored.
void DestroySdkObjects(FbxManager* manager);
