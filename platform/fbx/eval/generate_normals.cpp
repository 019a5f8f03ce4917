// FbxMesh::GenerateNormals: smooth normals from the polygons' Newell normals, summed per
// control point (so larger polygons weigh more), by control point or by polygon vertex.
#include <cmath>
#include <vector>

#include "objects/mesh.h"

bool FbxMesh::GenerateNormals(bool overwrite, bool by_control_point, bool clockwise) {
    // Existing normals count as success when they may not be overwritten.
    if (!overwrite && GetElementNormalCount() > 0) return true;
    const std::vector<FbxVector4>& points = control_points();
    std::vector<FbxVector4> sums(points.size(), FbxVector4(0, 0, 0, 0));
    for (int p = 0; p < GetPolygonCount(); ++p) {
        const int start = GetPolygonVertexIndex(p), size = GetPolygonSize(p);
        double n[3] = {0, 0, 0};
        for (int k = 0; k < size; ++k) {
            const int a = polygon_vertices_[static_cast<size_t>(start + k)];
            // The modulo closes the polygon: in a quad, corner 3 is paired with corner 0.
            const int b = polygon_vertices_[static_cast<size_t>(start + (k + 1) % size)];
            // An edge with an index outside the control points is left out of the sum, which keeps
            // the reads below in bounds.
            if (a < 0 || b < 0 || a >= static_cast<int>(points.size()) ||
                b >= static_cast<int>(points.size()))
                continue;
            const FbxVector4 &u = points[static_cast<size_t>(a)], &v = points[static_cast<size_t>(b)];
            // For the triangle (0,0,0), (1,0,0), (0,1,0) only the second edge contributes, (1 - 0)
            // * (0 + 1), giving (0,0,1). Its length is twice the area of 0.5, which is where the
            // weighting by size comes from.
            n[0] += (u[1] - v[1]) * (u[2] + v[2]);
            n[1] += (u[2] - v[2]) * (u[0] + v[0]);
            n[2] += (u[0] - v[0]) * (u[1] + v[1]);
        }
        for (int k = 0; k < size; ++k) {
            const int a = polygon_vertices_[static_cast<size_t>(start + k)];
            if (a < 0 || a >= static_cast<int>(points.size())) continue;
            for (int i = 0; i < 3; ++i)
                sums[static_cast<size_t>(a)][i] += n[i];
        }
    }
    const double sign = clockwise ? -1.0 : 1.0;
    for (FbxVector4& s : sums) {
        // Opposing or degenerate polygons can sum to zero; the length test then leaves a zero
        // normal instead of dividing by zero.
        const double length = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
        for (int i = 0; i < 3; ++i)
            s[i] = length > 0 ? sign * s[i] / length : 0.0;
        s[3] = 0.0;
    }

    FbxLayerElementNormal* element = GetElementNormal(0);
    if (!element) element = CreateElementNormal();
    // The first normal element is reused if there is one. Its old indices are cleared because the
    // new values are stored directly, one per control point or corner.
    element->GetIndexArray().Clear();
    element->SetReferenceMode(FbxLayerElement::eDirect);
    std::vector<FbxVector4>& out = element->GetDirectArray().items();
    if (by_control_point) {
        element->SetMappingMode(FbxLayerElement::eByControlPoint);
        out = sums;
    } else {
        element->SetMappingMode(FbxLayerElement::eByPolygonVertex);
        out.clear();
        // Corners of one control point receive the same normal, so this mapping is as smooth as
        // the other. A bad index still adds a zero entry, which keeps the array aligned with the
        // corners.
        for (int cp : polygon_vertices_)
            out.push_back(cp >= 0 && cp < static_cast<int>(sums.size()) ? sums[static_cast<size_t>(cp)]
                                                                        : FbxVector4(0, 0, 0, 0));
    }
    return true;
}
