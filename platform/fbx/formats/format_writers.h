// formats/: Collada, OBJ, 3DS and DXF read through the import library; Collada, OBJ, DXF written.
// May include every room of the FBX layer but io/.
//
// The writers of the formats besides FBX: Collada, OBJ and DXF, and what they share. Internal to the layer.
#pragma once

#include <string>
#include <vector>

#include "math/types.h"
#include "objects/status.h"
#include "records/record.h"

class FbxScene;
class FbxNode;
class FbxMesh;
class FbxFileTexture;
class FbxSurfaceMaterial;

namespace fbx_format_writers {

// Each writes the scene to `path`; false, with the reason in `status`, when the file cannot be
// written, and then no file is left behind.
bool write_collada(FbxScene& scene, const std::string& path, FbxStatus& status);
bool write_obj(FbxScene& scene, const std::string& path, FbxStatus& status);
bool write_dxf(FbxScene& scene, const std::string& path, FbxStatus& status);

// Files written side by side: each goes to a temporary file beside its path first, and all are
// renamed into place only once every one is complete. False, with the reason, otherwise.
struct file_content {
    std::string path;
    std::string bytes;
};
bool write_files(const std::vector<file_content>& files, std::string& error);

// How a file written at `written` names a texture's image: from its folder where the image is
// found; where the scene holds the image only inside (a video's embedded content), by the name
// of a file beside `written` that holds it, added to `beside` unless such a file is there
// already (a file of that name holding other bytes is never replaced); otherwise by the bare
// file name it stores, as a file beside `written`.
std::string texture_file_name(const FbxFileTexture& texture, const FbxScene& scene,
                              const std::string& written, std::vector<file_content>& beside);

// A mesh of the scene in world space, as stored (no animation): positions per control point,
// and per polygon its corners as control-point indices, its normals and first-set UVs where
// the mesh has them, and its material index into the node's materials (-1 for none).
struct world_polygon {
    std::vector<int> corners;
    std::vector<FbxVector4> normals;
    std::vector<FbxVector2> uvs;
    int material = -1;
};
struct world_mesh {
    FbxNode* node = nullptr;
    FbxMesh* mesh = nullptr;
    std::vector<FbxVector4> positions;
    std::vector<world_polygon> polygons;
    bool has_normals = false;
    bool has_uvs = false;
};
// Every mesh attribute of every node, nodes depth first from the root.
std::vector<world_mesh> world_meshes(FbxScene& scene);

// Values of a mesh's normal or UV element, one per polygon vertex, with the element's mapping
// and reference modes resolved; empty when the mesh has no such element or it does not fit.
std::vector<FbxVector4> normals_by_corner(const FbxMesh& mesh, int element = 0);
std::vector<FbxVector2> uvs_by_corner(const FbxMesh& mesh, int element = 0);
// A normal under a transform of points, given the transform's inverse; unit length.
FbxVector4 transform_normal(const FbxAMatrix& inverse, const FbxVector4& n);
// The node's geometric transform (its attributes' offset from it).
FbxAMatrix geometric_of(const FbxNode& node);
// The material index of each polygon from material element 0; -1 where there is none.
std::vector<int> polygon_materials(const FbxMesh& mesh);

// A material colour times its factor (no factor: `factor` null), for formats that hold no
// factor; `fallback` where the material has no such colour.
FbxDouble3 factored_color(const FbxSurfaceMaterial& m, const char* color, const char* factor,
                          FbxDouble3 fallback);
// The material's opacity in [0, 1] as FBX readers take it: its Opacity where it has one,
// otherwise one minus the mean of TransparentColor times TransparencyFactor.
double material_opacity(const FbxSurfaceMaterial& m);
// The file texture connected to the material's property, or null.
const FbxFileTexture* texture_of(const FbxSurfaceMaterial& m, const char* property);

// Centimetres per unit of the scene as it was read, before the load converted it to
// centimetres (OriginalUnitScaleFactor); 1 where that is no usable number.
double input_unit(const FbxScene& scene);

} // namespace fbx_format_writers
