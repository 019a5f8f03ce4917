// Deformers of a geometry: skins with their clusters (bone influences and bind matrices)
// and blend shapes with their channels of target shapes.
#pragma once

#include <vector>

#include "math/types.h"
#include "objects/object.h"

class FbxGeometry;
class FbxNode;
class FbxShape;

class FbxDeformer : public FbxObject {
    FBX_OBJECT_CLASS(FbxDeformer, FbxObject)
  public:
    enum EDeformerType { eUnknown = 0, eSkin = 1, eBlendShape = 2, eVertexCache = 3 };
    virtual EDeformerType GetDeformerType() const { return eUnknown; }

  protected:
    FbxDeformer(FbxManager* manager, const char* name) : FbxObject(manager, name) {}
};

class FbxSubDeformer : public FbxObject {
    FBX_OBJECT_CLASS(FbxSubDeformer, FbxObject)
  protected:
    FbxSubDeformer(FbxManager* manager, const char* name) : FbxObject(manager, name) {}
};

class FbxCluster : public FbxSubDeformer {
    FBX_OBJECT_CLASS(FbxCluster, FbxSubDeformer)
  public:
    enum ELinkMode { eNormalize = 0, eAdditive = 1, eTotalOne = 2 };

    // The bone: the node whose motion moves the influenced control points.
    void SetLink(const FbxNode* node);
    FbxNode* GetLink() const;
    ELinkMode GetLinkMode() const { return link_mode_; }
    void SetLinkMode(ELinkMode mode) { link_mode_ = mode; }

    // The global transform of the mesh, and of the bone, when the skin was bound.
    FbxAMatrix& GetTransformMatrix(FbxAMatrix& matrix) const {
        matrix = transform;
        return matrix;
    }
    void SetTransformMatrix(const FbxAMatrix& matrix) { transform = matrix; }
    FbxAMatrix& GetTransformLinkMatrix(FbxAMatrix& matrix) const {
        matrix = transform_link;
        return matrix;
    }
    void SetTransformLinkMatrix(const FbxAMatrix& matrix) { transform_link = matrix; }
    // The global transform of the model the skin was bound with (the armature), when known.
    FbxAMatrix& GetTransformAssociateModelMatrix(FbxAMatrix& matrix) const {
        matrix = transform_associate_model;
        return matrix;
    }
    void SetTransformAssociateModelMatrix(const FbxAMatrix& matrix) {
        transform_associate_model = matrix;
        has_associate_model = true;
    }

    // Influences: control-point indices and their weights, in step.
    int GetControlPointIndicesCount() const { return static_cast<int>(indices.size()); }
    int* GetControlPointIndices() const {
        return indices.empty() ? nullptr : const_cast<int*>(indices.data());
    }
    double* GetControlPointWeights() const {
        return weights.empty() ? nullptr : const_cast<double*>(weights.data());
    }
    void AddControlPointIndex(int index, double weight) {
        indices.push_back(index);
        weights.push_back(weight);
    }
    // Truncates or grows both lists (new influences: index 0, weight 0).
    void SetControlPointIWCount(int count) {
        indices.resize(count < 0 ? 0 : count, 0);
        weights.resize(count < 0 ? 0 : count, 0.0);
    }

    std::vector<int> indices;
    std::vector<double> weights;
    FbxAMatrix transform;
    FbxAMatrix transform_link;
    FbxAMatrix transform_associate_model;
    bool has_associate_model = false;
    // A file's "Transform" record is the mesh's bind-time global transform seen from the
    // bone (TransformLink^-1 * mesh), not the mesh's own: the reader keeps the record with
    // the two matrices it made of it, so that the writer stores the record unchanged while
    // neither matrix changed.
    struct file_matrix {
        bool valid = false;
        FbxAMatrix record;
        FbxAMatrix transform;
        FbxAMatrix transform_link;
    } file_transform;
    // The "Transform" record for the current matrices.
    FbxAMatrix transform_record() const;
    void copy_to(FbxObject& target) const override;

  protected:
    FbxCluster(FbxManager* manager, const char* name) : FbxSubDeformer(manager, name) {}

  private:
    ELinkMode link_mode_ = eNormalize;
};

class FbxSkin : public FbxDeformer {
    FBX_OBJECT_CLASS(FbxSkin, FbxDeformer)
  public:
    EDeformerType GetDeformerType() const override { return eSkin; }
    bool AddCluster(FbxCluster* cluster);
    FbxCluster* RemoveCluster(FbxCluster* cluster);
    int GetClusterCount() const;
    FbxCluster* GetCluster(int index) const;
    FbxGeometry* GetGeometry() const;

    // Per control point, the blend between linear and dual-quaternion skinning (0..1), for
    // the control points listed, in step.
    int GetControlPointIndicesCount() const { return static_cast<int>(indices.size()); }
    int* GetControlPointIndices() const {
        return indices.empty() ? nullptr : const_cast<int*>(indices.data());
    }
    double* GetControlPointBlendWeights() const {
        return blend_weights.empty() ? nullptr : const_cast<double*>(blend_weights.data());
    }
    void AddControlPointIndex(int index, double blend_weight = 0.0) {
        indices.push_back(index);
        blend_weights.push_back(blend_weight);
    }
    void SetControlPointIWCount(int count) {
        indices.resize(count < 0 ? 0 : count, 0);
        blend_weights.resize(count < 0 ? 0 : count, 0.0);
    }

    std::vector<int> indices;
    std::vector<double> blend_weights;
    void copy_to(FbxObject& target) const override;

  protected:
    FbxSkin(FbxManager* manager, const char* name) : FbxDeformer(manager, name) {}
};

// Plays the points of its geometry back from a cache file (the cache object is its source).
class FbxVertexCacheDeformer : public FbxDeformer {
    FBX_OBJECT_CLASS(FbxVertexCacheDeformer, FbxDeformer)
  public:
    EDeformerType GetDeformerType() const override { return eVertexCache; }

  protected:
    FbxVertexCacheDeformer(FbxManager* manager, const char* name) : FbxDeformer(manager, name) {}
};

class FbxBlendShapeChannel : public FbxSubDeformer {
    FBX_OBJECT_CLASS(FbxBlendShapeChannel, FbxSubDeformer)
  public:
    bool AddTargetShape(FbxShape* shape, double full_weight = 100.0);
    FbxShape* RemoveTargetShape(FbxShape* shape);
    int GetTargetShapeCount() const;
    FbxShape* GetTargetShape(int index);
    const FbxShape* GetTargetShape(int index) const;
    // The weight (in percent) at which each target is reached, in target order.
    double* GetTargetShapeFullWeights() { return full_weights.empty() ? nullptr : full_weights.data(); }
    FbxPropertyT<double> DeformPercent{this, "DeformPercent", 0.0};

    std::vector<double> full_weights;
    void copy_to(FbxObject& target) const override;

  protected:
    FbxBlendShapeChannel(FbxManager* manager, const char* name) : FbxSubDeformer(manager, name) {}
};

class FbxBlendShape : public FbxDeformer {
    FBX_OBJECT_CLASS(FbxBlendShape, FbxDeformer)
  public:
    EDeformerType GetDeformerType() const override { return eBlendShape; }
    bool AddBlendShapeChannel(FbxBlendShapeChannel* channel);
    int GetBlendShapeChannelCount() const;
    FbxBlendShapeChannel* GetBlendShapeChannel(int index) const;
    FbxGeometry* GetGeometry() const;

  protected:
    FbxBlendShape(FbxManager* manager, const char* name) : FbxDeformer(manager, name) {}
};
