// FbxGeometryBase (control points and layer elements) and FbxGeometry (deformers): what
// meshes and blend-shape targets have in common.
#pragma once

#include <memory>
#include <vector>

#include "objects/deformer.h"
#include "objects/layer_element.h"
#include "objects/node_attribute.h"
#include "objects/status.h"

class FbxAnimCurve;
class FbxAnimLayer;

class FbxGeometryBase : public FbxNodeAttribute {
    FBX_OBJECT_CLASS(FbxGeometryBase, FbxNodeAttribute)
  public:
    // Control points: InitControlPoints sets the count and zeroes them; shrinking with
    // SetControlPointCount keeps the array where it is.
    void InitControlPoints(int count);
    void SetControlPointCount(int count);
    int GetControlPointsCount() const { return static_cast<int>(control_points_.size()); }
    FbxVector4* GetControlPoints(FbxStatus* status = nullptr);
    const FbxVector4* GetControlPoints(FbxStatus* status = nullptr) const;
    FbxVector4 GetControlPointAt(int index) const;
    void SetControlPointAt(const FbxVector4& point, int index);

    // Layer elements, each kind in its own order.
    int GetElementNormalCount() const { return static_cast<int>(normals_.size()); }
    FbxLayerElementNormal* GetElementNormal(int index = 0) const;
    FbxLayerElementNormal* CreateElementNormal();
    int GetElementVertexColorCount() const { return static_cast<int>(colors_.size()); }
    FbxLayerElementVertexColor* GetElementVertexColor(int index = 0) const;
    FbxLayerElementVertexColor* CreateElementVertexColor();
    // UV sets of a texture channel; eUnknown counts and finds the sets of every channel.
    int GetElementUVCount(FbxLayerElement::EType type = FbxLayerElement::eUnknown) const;
    FbxLayerElementUV* GetElementUV(int index = 0,
                                    FbxLayerElement::EType type = FbxLayerElement::eUnknown) const;
    FbxLayerElementUV* GetElementUV(const char* name) const;
    FbxLayerElementUV* CreateElementUV(const char* name,
                                       FbxLayerElement::EType type = FbxLayerElement::eTextureDiffuse);
    int GetElementMaterialCount() const { return static_cast<int>(materials_.size()); }
    FbxLayerElementMaterial* GetElementMaterial(int index = 0) const;
    FbxLayerElementMaterial* CreateElementMaterial();
    void RemoveElementNormal(FbxLayerElementNormal* element);
    void RemoveElementVertexColor(FbxLayerElementVertexColor* element);
    void RemoveElementUV(FbxLayerElementUV* element);
    void RemoveElementMaterial(FbxLayerElementMaterial* element);

    // --- internals ---
    std::vector<FbxVector4>& control_points() { return control_points_; }
    const std::vector<FbxVector4>& control_points() const { return control_points_; }
    std::vector<std::unique_ptr<FbxLayerElementNormal>>& normal_elements() { return normals_; }
    std::vector<std::unique_ptr<FbxLayerElementVertexColor>>& color_elements() { return colors_; }
    std::vector<std::unique_ptr<FbxLayerElementUV>>& uv_elements() { return uvs_; }
    std::vector<std::unique_ptr<FbxLayerElementMaterial>>& material_elements() { return materials_; }
    const std::vector<std::unique_ptr<FbxLayerElementNormal>>& normal_elements() const { return normals_; }
    const std::vector<std::unique_ptr<FbxLayerElementVertexColor>>& color_elements() const { return colors_; }
    const std::vector<std::unique_ptr<FbxLayerElementUV>>& uv_elements() const { return uvs_; }
    const std::vector<std::unique_ptr<FbxLayerElementMaterial>>& material_elements() const {
        return materials_;
    }
    // Layer elements of kinds we do not model (smoothing, tangents, ...): the record, and
    // the layer it was listed in.
    struct kept_element {
        fbx_io::record element;
        int layer = 0;
    };
    std::vector<kept_element> kept_elements;
    void clear_geometry();
    void copy_to(FbxObject& target) const override;

  protected:
    FbxGeometryBase(FbxManager* manager, const char* name) : FbxNodeAttribute(manager, name) {}

  private:
    std::vector<FbxVector4> control_points_;
    std::vector<std::unique_ptr<FbxLayerElementNormal>> normals_;
    std::vector<std::unique_ptr<FbxLayerElementVertexColor>> colors_;
    std::vector<std::unique_ptr<FbxLayerElementUV>> uvs_;
    std::vector<std::unique_ptr<FbxLayerElementMaterial>> materials_;
};

class FbxGeometry : public FbxGeometryBase {
    FBX_OBJECT_CLASS(FbxGeometry, FbxGeometryBase)
  public:
    int AddDeformer(FbxDeformer* deformer);
    int GetDeformerCount() const;
    int GetDeformerCount(FbxDeformer::EDeformerType type) const;
    FbxDeformer* GetDeformer(int index, FbxStatus* status = nullptr) const;
    FbxDeformer* GetDeformer(int index, FbxDeformer::EDeformerType type, FbxStatus* status = nullptr) const;
    // The curve animating the weight of channel `channel` of blend shape `blend_shape` in
    // `layer`; null when it is not animated there (nothing is created).
    FbxAnimCurve* GetShapeChannel(int blend_shape, int channel, FbxAnimLayer* layer,
                                  bool create = false) const;

  protected:
    FbxGeometry(FbxManager* manager, const char* name) : FbxGeometryBase(manager, name) {}
};
