// The FBX files of the shared and the Debian model folders, and a summary of a scene as
// our reader and as the Open Asset Import Library see it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "fbxsdk.h"

std::vector<std::string> corpus_files();

// Loads a file into a fresh scene of `manager`; null (and the reason) on failure.
FbxScene* load_scene(FbxManager* manager, const std::string& path, std::string& error);
bool save_scene(FbxManager* manager, FbxScene* scene, const std::string& path, bool ascii, std::string& error);

// What both readers can report about a scene.
struct scene_summary {
    std::vector<std::string> node_names;        // sorted
    int mesh_count = 0;                           // mesh attributes
    std::vector<int> polygons, control_points;    // per mesh, sorted
    std::vector<int> uv_sets;                     // per mesh, sorted
    int clusters = 0;                             // clusters with at least one influence
    double weight_sum = 0;                        // of every influence
    int blend_targets = 0;
    std::vector<std::string> materials;          // sorted, unique
    std::vector<std::string> stacks;             // sorted
    // Sums over every polygon corner of x + y + z of its position, of u + v of its first UV
    // set and of x + y + z of its normal: the values themselves, in a form both readers give.
    double position_sum = 0, uv_sum = 0, normal_sum = 0;
};

scene_summary summarize(FbxScene* scene);
// Adds a mesh's corner sums to a summary.
void add_corner_values(FbxMesh* mesh, scene_summary& s);
// The nodes of the tree below the root, depth first.
std::vector<FbxNode*> tree_nodes(FbxScene* scene);
