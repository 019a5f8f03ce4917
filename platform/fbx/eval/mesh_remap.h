// Rebuilding a mesh from a selection of another's corners, polygons and control points,
// with every layer element carried along: the common step of triangulation and of the
// split per material.
#pragma once

#include <vector>

#include "objects/mesh.h"

class FbxScene;

namespace fbx_eval {

// The meshes of a scene, in scene order: a list that stays valid while they change.
std::vector<FbxMesh*> scene_meshes(const FbxScene& scene);

// What the rebuilt mesh takes of the old one: for each new corner, polygon and control
// point, the old one it comes from. An empty `points` keeps the control points as they are.
struct mesh_selection {
    std::vector<int> corners;
    std::vector<int> polygons;
    std::vector<int> points;
    // The new polygons: the control point of each new corner (new numbering), and where
    // each polygon starts among the corners.
    std::vector<int> polygon_vertices;
    std::vector<int> polygon_starts;
};

// Rebuilds `mesh` (holding the old mesh's data, or a copy of it) to the selection: control
// points, polygons, and the layer elements mapped by polygon vertex, by polygon or by
// control point; elements of kinds the layer keeps as records go along where their layout
// is understood and are dropped otherwise (by edge: the edges are made anew).
void apply_selection(FbxMesh& mesh, const mesh_selection& selection);

// The same for a geometry without polygons (a blend-shape target): control points and the
// elements mapped by control point.
void select_control_points(FbxGeometryBase& geometry, const std::vector<int>& points);

} // namespace fbx_eval
