// eval/: scene work on the objects: evaluation at a time, conversions, triangulation, normals.
// May include math/, records/ and objects/.
//
// FbxGeometryConverter: the geometry rewrites the load makes: triangulation of every mesh
// and the split of a mesh into one mesh per material.
#pragma once

class FbxManager;
class FbxMesh;
class FbxNodeAttribute;
class FbxScene;

class FbxGeometryConverter {
  public:
    explicit FbxGeometryConverter(FbxManager* manager) : manager_(manager) {}

    // Cuts every polygon of every mesh of the scene into triangles, wound as the polygon
    // is, with every layer element along (skins and blend shapes work on control points,
    // which stay). With `replace` the meshes change in place; otherwise each node also gets
    // a triangulated copy of its mesh beside the original. `legacy` changes nothing here.
    // False when a mesh could not be triangulated (a polygon of fewer than three corners is
    // dropped, which does not count as a failure).
    bool Triangulate(FbxScene* scene, bool replace, bool legacy = false);
    // One mesh or other attribute: the triangulated mesh (the same object with `replace`),
    // null when the attribute is not a mesh.
    FbxNodeAttribute* Triangulate(FbxNodeAttribute* attribute, bool replace, bool legacy = false);

    // A mesh whose polygons use several materials becomes one mesh per used material,
    // attached to the same nodes in material-index order, each with its own control points,
    // layer elements, skins (clusters of the same links and matrices, the weights of its own
    // control points) and blend shapes (targets of its own control points). With `replace`
    // the original mesh is detached and destroyed; otherwise it stays the nodes' default
    // attribute and the parts are added beside it. One-material meshes are left as they are.
    bool SplitMeshesPerMaterial(FbxScene* scene, bool replace);
    bool SplitMeshPerMaterial(FbxMesh* mesh, bool replace);

  private:
    FbxManager* manager_;
};
