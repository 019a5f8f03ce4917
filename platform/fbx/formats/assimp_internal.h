// Shared by the parts of the Open Asset Import Library reader: the reading context and the
// conversions of the library's values into ours.
#pragma once

#include <assimp/scene.h>
#include <string>
#include <unordered_map>
#include <vector>

#include "math/types.h"
#include "objects/status.h"

class FbxBlendShapeChannel;
class FbxMesh;
class FbxNode;
class FbxScene;
class FbxSurfaceMaterial;

namespace fbx_assimp {

struct context {
    const aiScene& source;
    FbxScene& scene;
    FbxStatus& status;
    std::string file_path;
    // Our node for each library node, and the first of each name (bones and channels
    // refer to nodes by name).
    std::unordered_map<const aiNode*, FbxNode*> nodes;
    std::unordered_map<std::string, FbxNode*> by_name;
    // The library node's global transform in our scene (the axis and unit conversion the
    // library put on its root taken out).
    std::unordered_map<const aiNode*, FbxAMatrix> globals;
    // Our material for each library material, made on first use.
    std::vector<FbxSurfaceMaterial*> materials;
    FbxSurfaceMaterial* fallback_material = nullptr;
    // The blend-shape channel of each morph target (by its index in its mesh), by the name
    // of the library mesh and of the node holding it: morph animations name either.
    std::unordered_map<std::string, std::vector<FbxBlendShapeChannel*>> morph_channels;

    void warn(const std::string& text) { status.AddWarning(text); }
};

// The library's matrices act on column vectors; ours are stored for row vectors.
inline FbxAMatrix to_fbx(const aiMatrix4x4& m) {
    FbxAMatrix out;
    const ai_real* rows[4] = {m[0], m[1], m[2], m[3]};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[c][r] = rows[r][c];
    return out;
}

inline FbxVector4 to_fbx(const aiVector3D& v, double w = 1.0) {
    return FbxVector4(v.x, v.y, v.z, w);
}

// One FbxMesh on the node made of all the library meshes the node lists (formats/assimp_mesh.cpp).
void read_node_meshes(context& c, const aiNode& from, FbxNode& node);
// Our material for a library material index (formats/assimp_material.cpp); never null.
FbxSurfaceMaterial* material_for(context& c, unsigned index);
// Animation stacks from the library's animations (formats/assimp_anim.cpp).
void read_animations(context& c);

} // namespace fbx_assimp
