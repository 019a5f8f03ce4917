// Scene files for the evaluation tests: loading and saving through our importer and
// exporter, and the reference positions of the shared models' .obj companions.
#pragma once

#include <string>
#include <vector>

#include "fbxsdk.h"

// The shared model folder's file, or empty when it is absent.
std::string shared_model(const std::string& name);

// Loads a file into a fresh scene of `manager`; null (and the reason) on failure.
FbxScene* load_scene(FbxManager* manager, const std::string& path, std::string& error);
bool save_scene(FbxManager* manager, FbxScene* scene, const std::string& path, bool ascii, std::string& error);

// The positions ("v" lines) of a Wavefront file and its "# ufbx:" hints.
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
