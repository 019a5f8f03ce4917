// A test with an empty FBX scene of its own, destroyed with its manager afterwards.
#pragma once

#include <gtest/gtest.h>

#include "fbxsdk.h"

class fbx_scene_fixture : public ::testing::Test {
  protected:
    void SetUp() override {
        manager = FbxManager::Create();
        scene = FbxScene::Create(manager, "My Scene");
    }
    void TearDown() override { manager->Destroy(); }

    // A new node named `name` under `parent`.
    FbxNode* add_node(FbxNode* parent, const char* name) {
        FbxNode* node = FbxNode::Create(scene, name);
        parent->AddChild(node);
        return node;
    }

    FbxManager* manager = nullptr;
    FbxScene* scene = nullptr;
};
