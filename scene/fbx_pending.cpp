// Stand-ins for FBX layer calls that are not there yet (see fbx_pending.h).
#include "fbx_pending.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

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
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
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

bool triangulate(FbxManager*, FbxScene*, bool, bool) {
    return false;
}

bool split_meshes_per_material(FbxManager*, FbxScene*, bool) {
    return false;
}

bool evaluate_global_bounding_box(FbxNode* node, FbxVector4& min, FbxVector4& max, FbxVector4& center,
                                  const FbxTime& time) {
    if (!node) {
        min = max = center = FbxVector4(0, 0, 0);
        return false;
    }
    return node->EvaluateGlobalBoundingBoxMinMaxCenter(min, max, center, time);
}

} // namespace fbx_pending

namespace fbx_pending {

FbxAMatrix evaluate_global_transform(FbxNode* node, const FbxTime& time) {
    return node ? node->EvaluateGlobalTransform(time, FbxNode::eSourcePivot, false, false) : FbxAMatrix();
}

namespace {

FbxVector4 polygon_normal(const FbxMesh& mesh, int polygon) {
    // Newell's sum: twice the polygon's area along its normal, for any simple polygon.
    const FbxVector4* points = mesh.GetControlPoints();
    const int size = mesh.GetPolygonSize(polygon);
    double n[3] = {0, 0, 0};
    for (int i = 0; i < size; ++i) {
        const int a = mesh.GetPolygonVertex(polygon, i), b = mesh.GetPolygonVertex(polygon, (i + 1) % size);
        if (a < 0 || b < 0 || a >= mesh.GetControlPointsCount() || b >= mesh.GetControlPointsCount())
            continue;
        const FbxVector4 &p = points[a], &q = points[b];
        n[0] += (p[1] - q[1]) * (p[2] + q[2]);
        n[1] += (p[2] - q[2]) * (p[0] + q[0]);
        n[2] += (p[0] - q[0]) * (p[1] + q[1]);
    }
    return FbxVector4(n[0], n[1], n[2], 0);
}

FbxVector4 unit(const FbxVector4& v) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return length > 0 ? FbxVector4(v[0] / length, v[1] / length, v[2] / length, 0) : FbxVector4(0, 0, 0, 0);
}

} // namespace

bool generate_normals(FbxMesh* mesh, bool overwrite, bool by_control_point, bool clockwise) {
    if (!mesh || !by_control_point) return false;
    if (mesh->GetElementNormalCount() > 0 && !overwrite) return true;
    const double sign = clockwise ? -1.0 : 1.0;
    const int points = mesh->GetControlPointsCount();
    std::vector<FbxVector4> sums(static_cast<size_t>(points), FbxVector4(0, 0, 0, 0));
    for (int p = 0; p < mesh->GetPolygonCount(); ++p) {
        const FbxVector4 face = polygon_normal(*mesh, p);
        for (int i = 0; i < mesh->GetPolygonSize(p); ++i) {
            const int cp = mesh->GetPolygonVertex(p, i);
            if (cp < 0 || cp >= points) continue;
            FbxVector4& sum = sums[static_cast<size_t>(cp)];
            for (int k = 0; k < 3; ++k)
                sum[k] += sign * face[k];
        }
    }
    FbxLayerElementNormal* element =
        mesh->GetElementNormalCount() > 0 ? mesh->GetElementNormal(0) : mesh->CreateElementNormal();
    element->SetReferenceMode(FbxLayerElement::eDirect);
    element->GetIndexArray().Clear();
    element->SetMappingMode(FbxLayerElement::eByControlPoint);
    auto& direct = element->GetDirectArray();
    direct.Clear();
    for (const FbxVector4& sum : sums)
        direct.Add(unit(sum));
    return true;
}

} // namespace fbx_pending
