// Stand-ins for FBX layer calls that are not there yet (see fbx_pending.h).
#include "fbx_pending.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "fbx_transform_chain.h"

namespace fs = std::filesystem;

namespace fbx_pending {

namespace {

std::string forward_slashes(const char* path) {
    std::string out = path ? path : "";
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string cleaned(const std::string& path) {
    if (path.empty()) return path;
    std::string out = fs::path(path).lexically_normal().generic_string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

fbx_eval::transform_components components_of(const FbxNode* node) {
    fbx_eval::transform_components c;
    c.translation = FbxVector4(node->LclTranslation.Get());
    c.rotation_offset = FbxVector4(node->RotationOffset.Get());
    c.rotation_pivot = FbxVector4(node->RotationPivot.Get());
    c.pre_rotation = FbxVector4(node->PreRotation.Get());
    c.rotation = FbxVector4(node->LclRotation.Get());
    c.post_rotation = FbxVector4(node->PostRotation.Get());
    c.scaling_offset = FbxVector4(node->ScalingOffset.Get());
    c.scaling_pivot = FbxVector4(node->ScalingPivot.Get());
    c.scaling = FbxVector4(node->LclScaling.Get());
    int order = node->RotationOrder.Get();
    c.rotation_order = order >= 0 && order <= 6 ? static_cast<fbx_eval::euler_order>(order) : fbx_eval::euler_order::xyz;
    return c;
}

FbxAMatrix static_global_transform(const FbxNode* node) {
    std::vector<const FbxNode*> chain;
    for (const FbxNode* n = node; n; n = n->GetParent()) chain.push_back(n);
    FbxAMatrix global;
    FbxVector4 parent_scaling(1, 1, 1);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        int type = (*it)->InheritType.Get();
        auto inherit = type >= 0 && type <= 2 ? static_cast<fbx_eval::inherit_type>(type) : fbx_eval::inherit_type::rrss;
        global = fbx_eval::global_transform(global, parent_scaling, components_of(*it), inherit);
        parent_scaling = FbxVector4((*it)->LclScaling.Get());
    }
    return global;
}

} // namespace

FbxString application_directory() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) return FbxString(fs::current_path(error).generic_string());
    return FbxString(exe.parent_path().generic_string());
}

FbxString path_resolve(const char* path) {
    std::string p = forward_slashes(path);
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(p), error);
    return FbxString(cleaned(error ? p : absolute.generic_string()));
}

FbxString path_folder_name(const char* path) {
    std::string p = forward_slashes(path);
    size_t slash = p.find_last_of('/');
    if (slash == std::string::npos) return FbxString("");
    return FbxString(slash == 0 ? std::string("/") : p.substr(0, slash));
}

FbxString path_file_name(const char* path, bool with_extension) {
    std::string p = forward_slashes(path);
    size_t slash = p.find_last_of('/');
    std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    if (!with_extension) {
        size_t dot = name.find_last_of('.');
        if (dot != std::string::npos && dot > 0) name.resize(dot);
    }
    return FbxString(name);
}

FbxString path_bind(const char* root, const char* file) {
    std::string r = forward_slashes(root);
    std::string f = forward_slashes(file);
    if (r.empty()) return FbxString(cleaned(f));
    if (f.empty()) return FbxString(cleaned(r));
    return FbxString(cleaned(r + "/" + f));
}

void convert_axis_system(const FbxAxisSystem&, FbxScene*) {}

void convert_system_unit(const FbxSystemUnit&, FbxScene*, const FbxSystemUnit::ConversionOptions&) {}

bool triangulate(FbxManager*, FbxScene*, bool, bool) { return false; }

bool split_meshes_per_material(FbxManager*, FbxScene*, bool) { return false; }

bool evaluate_global_bounding_box(FbxNode* node, FbxVector4& min, FbxVector4& max, FbxVector4& center,
                                  const FbxTime&) {
    min = max = center = FbxVector4(0, 0, 0);
    if (!node) return false;
    std::vector<FbxVector4> points;
    for (int i = 0; i < node->GetNodeAttributeCount(); ++i) {
        const FbxMesh* mesh = FbxCast<FbxMesh>(node->GetNodeAttributeByIndex(i));
        if (mesh) points.insert(points.end(), mesh->control_points().begin(), mesh->control_points().end());
    }
    FbxAMatrix geometric = fbx_eval::geometric_transform(node->GetGeometricTranslation(FbxNode::eSourcePivot),
                                                         node->GetGeometricRotation(FbxNode::eSourcePivot),
                                                         node->GetGeometricScaling(FbxNode::eSourcePivot));
    FbxAMatrix world = fbx_eval::attribute_transform(static_global_transform(node), geometric);
    return fbx_eval::world_bounding_box(points.data(), points.size(), world, min, max, center);
}

} // namespace fbx_pending
