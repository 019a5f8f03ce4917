// The scene model's calls of the FBX layer's path utilities, conversions, geometry converter,
// node evaluations and normal generation (see fbx_pending.h).
#include "fbx_pending.h"

namespace fbx_pending {

// Forwards each call to one FBX SDK operation, with some arguments fixed here and no state kept
// between calls. The two geometry conversions build a short-lived FbxGeometryConverter on the
// given manager, which should be the one that owns the scene. The node evaluations and the normal
// generation check for a null node or mesh first; the other functions pass their arguments
// straight on.
FbxString application_directory() {
    return FbxGetApplicationDirectory();
}

FbxString path_resolve(const char* path) {
    return FbxPathUtils::Resolve(path);
}

FbxString path_folder_name(const char* path) {
    return FbxPathUtils::GetFolderName(path);
}

FbxString path_file_name(const char* path, bool with_extension) {
    return FbxPathUtils::GetFileName(path, with_extension);
}

FbxString path_bind(const char* root, const char* file) {
    return FbxPathUtils::Bind(root, file, true);
}

void convert_axis_system(const FbxAxisSystem& target, FbxScene* scene) {
    target.ConvertScene(scene);
}

void convert_system_unit(const FbxSystemUnit& target, FbxScene* scene,
                         const FbxSystemUnit::ConversionOptions& options) {
    target.ConvertScene(scene, options);
}

bool triangulate(FbxManager* manager, FbxScene* scene, bool replace, bool legacy) {
    FbxGeometryConverter converter(manager);
    return converter.Triangulate(scene, replace, legacy);
}

bool split_meshes_per_material(FbxManager* manager, FbxScene* scene, bool replace) {
    FbxGeometryConverter converter(manager);
    return converter.SplitMeshesPerMaterial(scene, replace);
}

bool evaluate_global_bounding_box(FbxNode* node, FbxVector4& min, FbxVector4& max, FbxVector4& center,
                                  const FbxTime& time) {
    // The outputs are filled here too, so a caller that ignores the result reads the origin rather
    // than stale values.
    if (!node) {
        min = max = center = FbxVector4(0, 0, 0);
        return false;
    }
    return node->EvaluateGlobalBoundingBoxMinMaxCenter(min, max, center, time);
}

FbxAMatrix evaluate_global_transform(FbxNode* node, const FbxTime& time) {
    // A default-built FbxAMatrix is the identity, so callers can multiply by the result without a
    // check of their own.
    return node ? node->EvaluateGlobalTransform(time, FbxNode::eSourcePivot, false, false) : FbxAMatrix();
}

bool generate_normals(FbxMesh* mesh, bool overwrite, bool by_control_point, bool clockwise) {
    return mesh && mesh->GenerateNormals(overwrite, by_control_point, clockwise);
}

} // namespace fbx_pending
