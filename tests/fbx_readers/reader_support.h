// Loading a file through our importer as the scene model's load does, and what the Open
// Asset Import Library reports about the same file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fbxsdk.h"

struct aiScene;

namespace readers_test {

// A manager and scene filled from a file, the load's conversions optionally run.
struct loaded {
    FbxManager* manager = nullptr;
    FbxScene* scene = nullptr;
    bool ok = false;
    std::string error;
    loaded() = default;
    loaded(const loaded&) = delete;
    loaded& operator=(const loaded&) = delete;
    ~loaded();
};

// Imports with the reader detected from the file (as the load does) or the one given. With
// `convert`, then the load's axis and unit conversions, triangulation and split per material.
std::unique_ptr<loaded> load(const std::string& path, bool convert, int reader = -1);

// The Collada, OBJ, 3DS and DXF files under the library's test models, sorted.
std::vector<std::string> corpus_files();

// Counts that both readers must agree on.
struct summary {
    int nodes = 0;      // below the root; a library root that holds meshes is a node
    int mesh_nodes = 0; // nodes that hold polygons
    int triangles = 0;  // after triangulation
    int materials = 0;  // distinct materials the polygons use
    int uv_sets = 0;    // the most any mesh has
    bool operator==(const summary&) const = default;
};
summary ours(FbxScene* scene);
// Null when the library refuses the file (with its reason in `error`).
bool theirs(const std::string& path, summary& out, std::string& error);

} // namespace readers_test
