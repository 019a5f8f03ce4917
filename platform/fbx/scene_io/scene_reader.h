// Internals of the scene reader shared by its FBX 7.x and 6.1 halves: the reading context,
// checked access to record values, and the readers of object data both versions store alike.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "objects/status.h"
#include "records/record.h"
#include "scene_io/scene_io.h"

class FbxObject;
class FbxScene;
class FbxMesh;
class FbxShape;
class FbxCluster;
class FbxSkin;
class FbxPose;
class FbxAnimCurve;
class FbxFileTexture;
class FbxSurfaceMaterial;
class FbxBlendShapeChannel;

namespace fbx_scene_io {

// Target of a 7.x shape or a 6.1 shape record: deltas at indices, resolved against the
// base mesh once the connections are known.
struct pending_shape {
    FbxShape* shape;
    FbxMesh* base; // known at once in 6.1; found through the connections in 7.x
    std::vector<int64_t> indices;
    std::vector<double> deltas;
    std::vector<double> normals;
    std::vector<fbx_io::record> originals; // kept as they were when no base mesh is found
};

struct pending_pose_node {
    FbxPose* pose;
    int64_t node_id;
    std::string node_name;
    std::vector<double> matrix;
    bool local;
};

struct reader {
    FbxScene& scene;
    FbxStatus& status;
    std::unordered_map<int64_t, FbxObject*> by_id;       // 7.x
    std::unordered_map<std::string, FbxObject*> by_name; // 6.1, "Class::Name"
    std::vector<pending_shape> shapes;
    std::vector<pending_pose_node> pose_nodes;

    void warn(const std::string& text) { status.AddWarning(text); }
};

// --- checked access to values ---
const fbx_io::record* find_child(const fbx_io::record& r, std::string_view name);
std::string string_value(const fbx_io::record& r, size_t index = 0);
int64_t int_value(const fbx_io::record& r, size_t index, int64_t fallback);
double double_value(const fbx_io::record& r, size_t index, double fallback);
// Numbers of a record: one array value, or (6.1 text) a list of scalar values.
bool read_numbers(const fbx_io::record& r, std::vector<double>& out);
bool read_integers(const fbx_io::record& r, std::vector<int64_t>& out);
std::string display_name(const std::string& stored); // "Name" of "Name\0\1Class" or "Class::Name"
std::string name_key(const std::string& stored);     // "Class::Name" of either form

// --- readers of object data; each takes the object's child records and keeps what it
// does not interpret in the object's kept records ---
void read_properties(const fbx_io::record& block, FbxObject& object);
void read_mesh(reader& r, FbxMesh& mesh, const std::vector<const fbx_io::record*>& children);
void read_cluster(reader& r, FbxCluster& cluster, const fbx_io::record& rec);
void read_skin(reader& r, FbxSkin& skin, const fbx_io::record& rec);
void read_texture(FbxFileTexture& texture, const fbx_io::record& rec);
// A material of the class its shading model names (Phong, Lambert, or the plain base class).
FbxSurfaceMaterial* create_material(FbxScene& scene, const fbx_io::record& rec, const std::string& name);
void read_anim_curve(reader& r, FbxAnimCurve& curve, const fbx_io::record& rec);
void read_pose(reader& r, FbxPose& pose, const fbx_io::record& rec);
void read_takes(reader& r, const fbx_io::record& takes);
void keep_children(FbxObject& object, const fbx_io::record& rec,
                   std::initializer_list<std::string_view> interpreted);
// A blend-shape channel's weight at rest: its own DeformPercent or, as files before 7.2 keep
// it, the number property named after the channel on its mesh (7.1) or the mesh's model
// (6.1). False when neither is there.
bool find_rest_weight(const FbxBlendShapeChannel& channel, double& weight);
// Sets the channel's weight at rest, as a property the way 7.x files store it.
void set_rest_weight(FbxBlendShapeChannel& channel, double weight);
std::string shading_model_of(const fbx_io::record& rec);

// After the connections: repairs the node tree, checks clusters and resolves shapes and
// poses.
void resolve(reader& r);

bool read_scene_v7(reader& r, const fbx_io::document& doc, const progress& report);
bool read_scene_v6(reader& r, const fbx_io::document& doc, const progress& report);
// 6.1 takes as animation stacks with curves (after the objects and connections).
void read_takes_v6(reader& r);

} // namespace fbx_scene_io
