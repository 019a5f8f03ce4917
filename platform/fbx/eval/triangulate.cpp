// Triangulation of meshes: every polygon cut by the polygon kernel, layer elements along.
#include <vector>

#include "eval/geometry_converter.h"
#include "eval/mesh_remap.h"
#include "math/polygon_triangulate.h"
#include "objects/node.h"
#include "objects/scene.h"

namespace {

bool is_triangulated(const FbxMesh& mesh) {
    // A polygon of fewer than three corners also makes the answer false, so such a mesh is still
    // rebuilt. A mesh without polygons counts as triangulated.
    for (int p = 0; p < mesh.GetPolygonCount(); ++p)
        if (mesh.GetPolygonSize(p) != 3) return false;
    return true;
}

void triangulate_in_place(FbxMesh& mesh) {
    fbx_eval::mesh_selection s;
    const std::vector<int>& vertices = mesh.polygon_vertices();
    const std::vector<FbxVector4>& points = mesh.control_points();
    std::vector<FbxVector4> corners;
    std::vector<int> triangles;
    for (int p = 0; p < mesh.GetPolygonCount(); ++p) {
        const int start = mesh.GetPolygonVertexIndex(p), size = mesh.GetPolygonSize(p);
        // Points and lines have no area to cut and are left out of the result.
        if (size < 3) continue;
        corners.resize(static_cast<size_t>(size));
        for (int k = 0; k < size; ++k) {
            const int cp = vertices[static_cast<size_t>(start + k)];
            // A bad index gets a default position so that the kernel still receives one point per
            // corner.
            corners[static_cast<size_t>(k)] =
                cp >= 0 && cp < static_cast<int>(points.size()) ? points[cp] : FbxVector4();
        }
        // A polygon of n corners yields at most n - 2 triangles: 3 triangles and 9 indices for a
        // pentagon.
        triangles.resize(3 * static_cast<size_t>(size - 2));
        int count = size == 3 ? 1 : fbx_eval::triangulate_polygon(corners.data(), size, triangles.data());
        if (size == 3) triangles = {0, 1, 2};
        for (int t = 0; t < count; ++t) {
            s.polygon_starts.push_back(static_cast<int>(s.corners.size()));
            // The source polygon is repeated for each of its triangles, so a quad numbered 4 gives
            // 4, 4.
            s.polygons.push_back(p);
            for (int k = 0; k < 3; ++k) {
                // The kernel's indices are local to the polygon; with start 10, local corner 2 is
                // mesh corner 12.
                const int corner = start + triangles[static_cast<size_t>(3 * t + k)];
                s.corners.push_back(corner);
                s.polygon_vertices.push_back(vertices[static_cast<size_t>(corner)]);
            }
        }
    }
    fbx_eval::apply_selection(mesh, s);
}

} // namespace

FbxNodeAttribute* FbxGeometryConverter::Triangulate(FbxNodeAttribute* attribute, bool replace, bool) {
    FbxMesh* mesh = FbxCast<FbxMesh>(attribute);
    if (!mesh) return nullptr;
    // Without replace, even a triangulated mesh goes on to be copied.
    if (is_triangulated(*mesh) && replace) return mesh;
    FbxMesh* target = mesh;
    if (!replace) {
        target = static_cast<FbxMesh*>(mesh->Clone(FbxObject::eDeepClone, mesh->GetScene()));
        // The copy shares the source's deformers. Triangulation adds no control points, so their
        // point indices still fit.
        for (int d = 0; d < mesh->GetDeformerCount(); ++d)
            target->AddDeformer(mesh->GetDeformer(d));
        for (int n = 0; n < mesh->GetNodeCount(); ++n)
            mesh->GetNode(n)->AddNodeAttribute(target);
    }
    triangulate_in_place(*target);
    return target;
}

bool FbxGeometryConverter::Triangulate(FbxScene* scene, bool replace, bool legacy) {
    if (!scene) return false;
    // Later meshes are still triangulated after a failure, as the call comes before the &&
    // operand.
    bool all = true;
    for (FbxMesh* mesh : fbx_eval::scene_meshes(*scene))
        all = Triangulate(mesh, replace, legacy) != nullptr && all;
    return all;
}
