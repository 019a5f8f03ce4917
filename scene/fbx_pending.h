// Calls of the FBX layer that it does not offer yet: path utilities, the application folder,
// the axis and unit conversions of a scene, the geometry converter and normal generation;
// and thin wrappers of the node evaluations it now has. The stand-ins go once the FBX layer
// brings the real calls.
#pragma once

#include <string>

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

// FbxAxisSystem::ConvertScene and FbxSystemUnit::ConvertScene: no conversion happens yet.
void convert_axis_system(const FbxAxisSystem& target, FbxScene* scene);
void convert_system_unit(const FbxSystemUnit& target, FbxScene* scene,
                         const FbxSystemUnit::ConversionOptions& options);

// FbxGeometryConverter::Triangulate and SplitMeshesPerMaterial: the scene is left as read.
bool triangulate(FbxManager* manager, FbxScene* scene, bool replace, bool legacy);
bool split_meshes_per_material(FbxManager* manager, FbxScene* scene, bool replace);

// FbxNode::EvaluateGlobalBoundingBoxMinMaxCenter; false, with all three at the origin, for a
// null node or one without control points.
bool evaluate_global_bounding_box(FbxNode* node, FbxVector4& min, FbxVector4& max, FbxVector4& center,
                                  const FbxTime& time);

// FbxNode::EvaluateGlobalTransform with the source pivot, no target, no forced evaluation;
// the identity for a null node.
FbxAMatrix evaluate_global_transform(FbxNode* node, const FbxTime& time);

// FbxMesh::GenerateNormals, per control point only (false otherwise): normal element 0 with
// one unit normal per control point, the area-weighted sum of the normals of the polygons
// around it; polygons run counter-clockwise unless `clockwise`. An existing element is kept
// unless `overwrite`.
bool generate_normals(FbxMesh* mesh, bool overwrite, bool by_control_point, bool clockwise);

} // namespace fbx_pending
