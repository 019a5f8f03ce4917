// Scene files for the evaluation tests: the shared models loaded through our importer
// (load_scene and save_scene come with the object layer's corpus helpers), and the
// reference positions of their .obj companions.
#pragma once

#include <string>
#include <vector>

#include "corpus.h"
#include "fbxsdk.h"

// The shared model folder's file, or empty when it is absent.
std::string shared_model(const std::string& name);

bool save_scene(FbxManager* manager, FbxScene* scene, const std::string& path, bool ascii,
                std::string& error);

// A shared model loaded into a manager of its own, destroyed with it.
struct model_scene {
    explicit model_scene(const std::string& name);
    ~model_scene() { manager->Destroy(); }
    model_scene(const model_scene&) = delete;
    model_scene& operator=(const model_scene&) = delete;

    FbxManager* manager;
    FbxScene* scene = nullptr;
    bool absent = false; // the shared model folder does not hold the file
    std::string error;
};

// The positions ("v" lines) of a Wavefront file and the hint lines beside them.
struct reference_positions {
    std::vector<FbxVector4> points;
    double tolerance = 0.001;
    bool bad_order = false;
};
bool read_reference(const std::string& path, reference_positions& out);

// Linear blend skinning and blend shapes as the tests compute them from the scene's
// objects: the world-space control points of every mesh of the scene at `time`, in
// depth-first node order.
std::vector<FbxVector4> world_points(FbxScene* scene, FbxTime time);
// The same for one mesh.
std::vector<FbxVector4> mesh_world_points(FbxMesh* mesh, FbxTime time);

// The largest distance from a point of `a` to its nearest point in `b` and back.
double point_set_distance(const std::vector<FbxVector4>& a, const std::vector<FbxVector4>& b);
