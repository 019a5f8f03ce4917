// Helpers of the saving tests: a deep clone of a fixture scene, a file read back with our
// reader, and what the Open Asset Import Library reads from a file.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "fbxsdk.h"

namespace scene_test {

// A deep clone of a scene, destroyed with the holder.
struct Clone {
    FbxScene* scene;
    explicit Clone(FbxScene* source);
    ~Clone();
    Clone(const Clone&) = delete;
    Clone& operator=(const Clone&) = delete;
    FbxNode* node(const char* name) const;
};

// A file imported by our FBX reader into a manager of its own; `scene` is null on failure.
struct Read_Back {
    FbxManager* manager;
    FbxScene* scene = nullptr;
    explicit Read_Back(const std::string& path);
    ~Read_Back();
    Read_Back(const Read_Back&) = delete;
    Read_Back& operator=(const Read_Back&) = delete;
    FbxNode* node(const char* name) const;
};

// The polygons of a mesh's material element 0, one material index per polygon.
std::vector<int> polygon_materials(const FbxMesh* mesh);
// The sum of the weights of every control point over all clusters of the mesh's skins.
std::vector<double> weight_sums(const FbxMesh* mesh);

// One node as the Open Asset Import Library reads it: its meshes' triangles, the material
// of each triangle, the most UV sets of one mesh, the UV set names where the library gives
// them, and each vertex's summed bone weight.
struct Assimp_Node {
    int triangles = 0;
    std::vector<unsigned> triangle_materials;
    unsigned uv_sets = 0;
    std::vector<std::string> uv_names;
    std::vector<double> vertex_weight_sums; // only for meshes with bones
    bool normals = false;                   // some mesh of the node has normals
    unsigned color_sets = 0;                // the most colour sets of one mesh
};
// By node name; false (with the reason) when the library cannot read the file.
bool assimp_read(const std::string& path, std::map<std::string, Assimp_Node>& nodes, int& animations,
                 std::string& error);

// A fresh, empty folder under the temporary folder, named for the running test.
std::string test_folder();

// Deletes the engine's scene and animation record, as the next load would.
void close_engine_scene();

} // namespace scene_test
