// Small scenes built in memory for the scene model's tests, and the real-model folders.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "fbxsdk.h"

namespace scene_test {

// A manager and a scene, destroyed with the fixture.
struct Fbx_Scene {
    FbxManager* manager;
    FbxScene* scene;
    Fbx_Scene();
    ~Fbx_Scene();
    Fbx_Scene(const Fbx_Scene&) = delete;
    Fbx_Scene& operator=(const Fbx_Scene&) = delete;

    // A node under `parent` (the root when null) with no attribute.
    FbxNode* add_node(const char* name, FbxNode* parent = nullptr);
    // A mesh from points (x, y, z per point) and polygons (control-point runs), made the
    // node's default attribute when it is the first, else added as a further attribute.
    FbxMesh* add_mesh(FbxNode* node, const std::vector<double>& points,
                      const std::vector<std::vector<int>>& polygons);
    // A skin on the mesh with one cluster per bone list entry: influences as (point, weight).
    FbxSkin* add_skin(FbxMesh* mesh, const std::vector<std::vector<std::pair<int, double>>>& clusters,
                      bool linked = true);
    FbxNode* bone = nullptr; // the link of every cluster made by add_skin
};

// The file in a models folder, or empty when it is not on this machine.
std::string shared_model(const char* name);
std::string assimp_model(const char* name);

} // namespace scene_test
