// FbxShape: a blend-shape target: a full set of control points in the base mesh's order,
// and the indices of the points it moves.
#pragma once

#include <vector>

#include "objects/geometry.h"

class FbxShape : public FbxGeometryBase {
    FBX_OBJECT_CLASS(FbxShape, FbxGeometryBase)
  public:
    EType GetAttributeType() const override { return eShape; }

    int GetControlPointIndicesCount() const { return static_cast<int>(indices.size()); }
    int* GetControlPointIndices() const {
        return indices.empty() ? nullptr : const_cast<int*>(indices.data());
    }
    void SetControlPointIndicesCount(int count) { indices.resize(count < 0 ? 0 : count, 0); }
    void AddControlPointIndex(int index) { indices.push_back(index); }
    FbxBlendShapeChannel* GetBlendShapeChannel() const;
    // The mesh the target deforms (through its channel and blend shape), null when detached.
    FbxGeometry* GetBaseGeometry() const;

    std::vector<int> indices;
    // The normal offsets the file gave, with the indices they belong to: written back only
    // while the indices are still those.
    std::vector<int> file_indices;
    std::vector<double> file_normals;
    // Full weights per control point (0..100), where a file gives its channel's full weights
    // point by point (Blender stores one per moved point there); empty otherwise.
    std::vector<double> point_full_weights;
    void copy_to(FbxObject& target) const override;

  protected:
    FbxShape(FbxManager* manager, const char* name) : FbxGeometryBase(manager, name) {}
};
