// FBX SDK set-up and tear-down for a scene.
#include "myfbxutility.h"

#include <cstdio>
#include <cstdlib>

#include "fbx_pending.h"

void InitializeSdkObjects(FbxManager*& manager, FbxScene*& fbx_scene) {
    manager = FbxManager::Create();
    if (!manager) {
        std::printf("Error: Unable to create FBX Manager!\n");
        std::exit(1);
    }
    FbxIOSettings* settings = FbxIOSettings::Create(manager, "IOSRoot");
    manager->SetIOSettings(settings);
    manager->LoadPluginsDirectory(fbx_pending::application_directory(), nullptr);
    fbx_scene = FbxScene::Create(manager, "My Scene");
    if (!fbx_scene) {
        std::printf("Error: Unable to create FBX scene!\n");
        std::exit(1);
    }
}

void DestroySdkObjects(FbxManager* manager) {
    if (manager) manager->Destroy();
}
