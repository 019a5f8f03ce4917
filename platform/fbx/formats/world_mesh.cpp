// The scene's meshes in world space for the writers of formats without a node tree of their
// own (OBJ, DXF), and per-corner values of layer elements.
#include <algorithm>
#include <cmath>

#include "formats/format_writers.h"
#include "math/transform_chain.h"
#include "objects/mesh.h"
#include "objects/node.h"
#include "objects/scene.h"

namespace fbx_format_writers {

namespace {

// The key of a corner's value in an element, -1 when the element maps no value to it.
int element_key(FbxLayerElement::EMappingMode mode, int control_point, int corner, int polygon) {
    switch (mode) {
    case FbxLayerElement::eByControlPoint:
        return control_point;
    case FbxLayerElement::eByPolygonVertex:
        return corner;
    case FbxLayerElement::eByPolygon:
        return polygon;
    case FbxLayerElement::eAllSame:
        return 0;
    default:
        return -1;
    }
}

// Gives one value per polygon corner, polygon after polygon, or an empty vector as soon as one
// corner has no valid value. Callers can therefore treat empty as "no such element" and otherwise
// read an entry for every corner. make_world_mesh reads the result at start + k, which relies on
// the polygons lying back to back in polygon_vertices().
template <class T> std::vector<T> values_by_corner(const FbxMesh& mesh, const FbxLayerElementTemplate<T>& e) {
    const std::vector<T>& direct = e.GetDirectArray().items();
    const std::vector<int>& index = e.GetIndexArray().items();
    const bool indexed = e.GetReferenceMode() != FbxLayerElement::eDirect;
    std::vector<T> out;
    out.reserve(mesh.polygon_vertices().size());
    for (int p = 0; p < mesh.GetPolygonCount(); ++p) {
        const int start = mesh.GetPolygonVertexIndex(p);
        for (int k = 0; k < mesh.GetPolygonSize(p); ++k) {
            const int corner = start + k;
            int key = element_key(e.GetMappingMode(), mesh.polygon_vertices()[corner], corner, p);
            // In an indexed element the key first picks an entry of the index array, and that
            // entry picks the value: control point 5 with index[5] = 2 reads direct[2]. A key
            // outside the index array becomes -1 and is caught by the next check.
            if (indexed) key = key >= 0 && key < static_cast<int>(index.size()) ? index[key] : -1;
            if (key < 0 || key >= static_cast<int>(direct.size())) return {};
            out.push_back(direct[key]);
        }
    }
    return out;
}

// Determinant of the upper 3x3 part; translation plays no role. Only its sign is used: a scaling
// of (-1, 1, 1) gives -1, a mirror, while (-1, -1, 1) gives +1, a plain rotation.
double determinant3(const FbxAMatrix& m) {
    return m.Get(0, 0) * (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) -
           m.Get(0, 1) * (m.Get(1, 0) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 0)) +
           m.Get(0, 2) * (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0));
}

world_mesh make_world_mesh(FbxNode& node, FbxMesh& mesh) {
    world_mesh w;
    w.node = &node;
    w.mesh = &mesh;
    // The geometric offset belongs to the node's attribute and is not inherited by child nodes, so
    // it is combined here rather than in the node's global transform.
    const FbxAMatrix world =
        fbx_eval::attribute_transform(node.EvaluateGlobalTransform(FBXSDK_TIME_INFINITE), geometric_of(node));
    const FbxAMatrix inverse = world.Inverse();
    // A mirroring transform turns the winding; the corners are turned back.
    const bool mirrored = determinant3(world) < 0;
    for (const FbxVector4& p : mesh.control_points())
        w.positions.push_back(world.MultT(p));
    const std::vector<FbxVector4> normals = normals_by_corner(mesh);
    const std::vector<FbxVector2> uvs = uvs_by_corner(mesh);
    const std::vector<int> materials = polygon_materials(mesh);
    // Empty covers both a missing element and one that values_by_corner rejected; the polygons
    // then carry no normals, and the same holds for UVs.
    w.has_normals = !normals.empty();
    w.has_uvs = !uvs.empty();
    for (int p = 0; p < mesh.GetPolygonCount(); ++p) {
        world_polygon polygon;
        polygon.material = materials[p];
        const int start = mesh.GetPolygonVertexIndex(p);
        bool fits = true;
        for (int k = 0; k < mesh.GetPolygonSize(p); ++k) {
            const int cp = mesh.polygon_vertices()[start + k];
            // Control point indices come from the mesh unchecked, so a negative or too large one
            // marks the whole polygon, which is then left out below.
            fits = fits && cp >= 0 && cp < static_cast<int>(w.positions.size());
            polygon.corners.push_back(cp);
            if (w.has_normals) polygon.normals.push_back(transform_normal(inverse, normals[start + k]));
            if (w.has_uvs) polygon.uvs.push_back(uvs[start + k]);
        }
        // All three lists are reversed together so that each normal and UV stays with its corner:
        // (0, 1, 2) becomes (2, 1, 0). Lists that were not filled are empty and stay so.
        if (mirrored) {
            std::reverse(polygon.corners.begin(), polygon.corners.end());
            std::reverse(polygon.normals.begin(), polygon.normals.end());
            std::reverse(polygon.uvs.begin(), polygon.uvs.end());
        }
        // Polygons with a bad index or fewer than three corners are dropped, so a position in
        // w.polygons need not equal the polygon's index in the mesh.
        if (fits && polygon.corners.size() >= 3) w.polygons.push_back(std::move(polygon));
    }
    return w;
}

} // namespace

// Multiplies by the transpose of the inverse, which keeps normals perpendicular under uneven
// scaling. With a scale of 2 along X the inverse holds 0.5 there, so (1, 1, 0) becomes (0.5, 1,
// 0), then about (0.447, 0.894, 0) at unit length.
FbxVector4 transform_normal(const FbxAMatrix& inverse, const FbxVector4& n) {
    FbxVector4 r(0, 0, 0, 0);
    for (int j = 0; j < 3; ++j)
        r[j] = n[0] * inverse.Get(j, 0) + n[1] * inverse.Get(j, 1) + n[2] * inverse.Get(j, 2);
    const double length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    // A zero normal stays zero; dividing by its length would give NaN.
    if (length > 0)
        for (int j = 0; j < 3; ++j)
            r[j] /= length;
    return r;
}

FbxAMatrix geometric_of(const FbxNode& node) {
    return fbx_eval::geometric_transform(node.GetGeometricTranslation(FbxNode::eSourcePivot),
                                         node.GetGeometricRotation(FbxNode::eSourcePivot),
                                         node.GetGeometricScaling(FbxNode::eSourcePivot));
}

std::vector<FbxVector4> normals_by_corner(const FbxMesh& mesh, int element) {
    if (element < 0 || element >= static_cast<int>(mesh.normal_elements().size())) return {};
    return values_by_corner(mesh, *mesh.normal_elements()[element]);
}

std::vector<FbxVector2> uvs_by_corner(const FbxMesh& mesh, int element) {
    if (element < 0 || element >= static_cast<int>(mesh.uv_elements().size())) return {};
    return values_by_corner(mesh, *mesh.uv_elements()[element]);
}

std::vector<int> polygon_materials(const FbxMesh& mesh) {
    // One entry per polygon, with -1 for no material, so callers can index the result by polygon
    // without checking its size.
    std::vector<int> out(static_cast<size_t>(mesh.GetPolygonCount()), -1);
    if (mesh.material_elements().empty()) return out;
    const FbxLayerElementMaterial& e = *mesh.material_elements()[0];
    const std::vector<int>& index = e.GetIndexArray().items();
    for (size_t p = 0; p < out.size(); ++p) {
        const int key = element_key(e.GetMappingMode(), 0, 0, static_cast<int>(p));
        // An index array shorter than the polygon count leaves the remaining polygons at -1.
        if (key >= 0 && key < static_cast<int>(index.size())) out[p] = index[key];
    }
    return out;
}

double input_unit(const FbxScene& scene) {
    const double unit = scene.GetGlobalSettings().get_original_unit_scale();
    // A zero, negative, infinite or NaN scale counts as 1, so callers can multiply or divide by
    // the result.
    return std::isfinite(unit) && unit > 0 ? unit : 1.0;
}

// Walks the tree depth first with its own stack, so a deep hierarchy does not use up the call
// stack. A mesh attached to several nodes appears once for each, in that node's world position.
std::vector<world_mesh> world_meshes(FbxScene& scene) {
    std::vector<world_mesh> out;
    std::vector<FbxNode*> stack{scene.GetRootNode()};
    while (!stack.empty()) {
        FbxNode* node = stack.back();
        stack.pop_back();
        for (int a = 0; a < node->GetNodeAttributeCount(); ++a)
            if (FbxMesh* mesh = FbxCast<FbxMesh>(node->GetNodeAttributeByIndex(a)))
                out.push_back(make_world_mesh(*node, *mesh));
        // Pushed last to first so that they are popped first to last: the first child and its
        // whole subtree come out before the second child.
        for (int c = node->GetChildCount() - 1; c >= 0; --c)
            stack.push_back(node->GetChild(c));
    }
    return out;
}

} // namespace fbx_format_writers
