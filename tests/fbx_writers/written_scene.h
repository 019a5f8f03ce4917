// Helpers of the writer tests: real scenes loaded by the scene model and saved with a writer,
// and what a reader finds in a written file, in terms every format can hold.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "fbxsdk.h"

namespace writer_test {

// Real scenes that exercise the writers: many nodes, skins with animation, blend shapes,
// two UV sets, several materials. Only those installed.
std::vector<std::string> real_scenes();

// A scene loaded by the engine (conversions, triangulation, split per material) and saved with
// the writer description through scene::save_to_file; false with the reason on failure.
bool load(const std::string& path);
bool save(const std::string& path, const char* writer, std::string& error);
void close();

// What a file holds, counted alike for our reader and the Open Asset Import Library.
struct counts {
    int mesh_nodes = 0; // nodes that hold triangles
    int triangles = 0;
    std::set<std::string> materials; // names of the materials triangles use
    int uv_sets = 0;                 // most UV sets of one mesh
    std::set<std::string> bones;     // bones that move at least one vertex
    int animations = 0;
    int animated_nodes = 0; // summed over the animations: nodes whose transform has keys
    // The same where a node that holds a skeleton (no joint or mesh itself, joints among its
    // children) hands its keys to its children, as Collada is written.
    int animated_nodes_holders_folded = 0;
    // The sum of x + y + z over every triangle corner in world space, as stored (no animation,
    // no skinning): where the geometry lands.
    double position_sum = 0;
};
bool our_counts(const std::string& path, counts& out, std::string& error);
bool assimp_counts(const std::string& path, counts& out, std::string& error);

// A file imported by our reader into a manager of its own; `scene` is null on failure.
struct read_back {
    FbxManager* manager;
    FbxScene* scene = nullptr;
    std::string error;
    explicit read_back(const std::string& path);
    ~read_back();
    read_back(const read_back&) = delete;
    read_back& operator=(const read_back&) = delete;
};

// A fresh, empty folder under the temporary folder, named for the running test.
std::string test_folder();

} // namespace writer_test
