// The scene model's calls of the FBX layer's path utilities, axis and unit conversions,
// geometry converter, node evaluations and normal generation, in one place.
#pragma once

#include "fbxsdk.h"

namespace fbx_pending {

// FbxGetApplicationDirectory: the folder of the running program.
FbxString application_directory();

// FbxPathUtils::Resolve, GetFolderName, GetFileName and Bind (always with path cleaning).
// Both '/' and '\' count as separators, since scene files often come from Windows.
FbxString path_resolve(const char* path);
FbxString path_folder_name(const char* path);
FbxString path_file_name(const char* path, bool with_extension = true);
FbxString path_bind(const char* root, const char* file);

// FbxAxisSystem::ConvertScene and FbxSystemUnit::ConvertScene.
void convert_axis_system(const FbxAxisSystem& target, FbxScene* scene);
void convert_system_unit(const FbxSystemUnit& target, FbxScene* scene,
                         const FbxSystemUnit::ConversionOptions& options);

// FbxGeometryConverter::Triangulate and SplitMeshesPerMaterial over the whole scene.
bool triangulate(FbxManager* manager, FbxScene* scene, bool replace, bool legacy);
bool split_meshes_per_material(FbxManager* manager, FbxScene* scene, bool replace);

// FbxNode::EvaluateGlobalBoundingBoxMinMaxCenter; false, with all three at the origin, for a
// null node or one without control points.
bool evaluate_global_bounding_box(FbxNode* node, FbxVector4& min, FbxVector4& max, FbxVector4& center,
                                  const FbxTime& time);

// FbxNode::EvaluateGlobalTransform with the source pivot, no target, no forced evaluation;
// the identity for a null node.
FbxAMatrix evaluate_global_transform(FbxNode* node, const FbxTime& time);

// FbxMesh::GenerateNormals; false for a null mesh.
bool generate_normals(FbxMesh* mesh, bool overwrite, bool by_control_point, bool clockwise);

} // namespace fbx_pending
