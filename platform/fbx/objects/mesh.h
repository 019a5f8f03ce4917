// FbxMesh: control points, polygons as runs of control-point indices, and the edges a file
// listed.
#pragma once

#include <vector>

#include "objects/geometry.h"

class FbxMesh : public FbxGeometry {
    FBX_OBJECT_CLASS(FbxMesh, FbxGeometry)
  public:
    EType GetAttributeType() const override { return eMesh; }

    int GetPolygonCount() const { return static_cast<int>(polygon_starts_.size()); }
    int GetPolygonSize(int polygon) const;
    // The control point of corner `position` of a polygon; -1 when out of range.
    int GetPolygonVertex(int polygon, int position) const;
    int GetPolygonVertexIndex(int polygon) const;
    // One control-point index per corner, polygon after polygon; null when there is none.
    int* GetPolygonVertices() const;
    int GetPolygonVertexCount() const { return static_cast<int>(polygon_vertices_.size()); }

    // Builds one polygon. A material index of 0 or more is appended to material element 0
    // when that element maps by polygon.
    void BeginPolygon(int material = -1, int texture = -1, int group = -1, bool legacy = true);
    void AddPolygon(int index, int texture_uv_index = -1);
    void EndPolygon();
    // Removes control points, polygons, edges and every layer element; deformers stay.
    void Reset();
    // Smooth normals into normal element 0 (made when missing; kept as it is unless
    // `overwrite`), one per control point or one per polygon vertex, for polygons wound
    // counter-clockwise (or clockwise) around their outside.
    bool GenerateNormals(bool overwrite = false, bool by_control_point = false, bool clockwise = false);

    // --- internals ---
    std::vector<int>& polygon_vertices() { return polygon_vertices_; }
    const std::vector<int>& polygon_vertices() const { return polygon_vertices_; }
    std::vector<int>& polygon_starts() { return polygon_starts_; }
    const std::vector<int>& polygon_starts() const { return polygon_starts_; }
    // The file's edge list (one polygon-vertex index per edge); emptied by any new polygon.
    std::vector<int> edges;
    void copy_to(FbxObject& target) const override;

  protected:
    FbxMesh(FbxManager* manager, const char* name) : FbxGeometry(manager, name) {}

  private:
    std::vector<int> polygon_vertices_;
    std::vector<int> polygon_starts_;
    bool in_polygon_ = false;
    bool pushed_material_ = false;
};
