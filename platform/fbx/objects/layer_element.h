// Layer elements of a geometry: per-corner, per-polygon or per-control-point attributes
// (UVs, normals, vertex colours, material indices) with their mapping and reference modes.
#pragma once

#include <string>
#include <vector>

#include "math/types.h"
#include "objects/fbx_string.h"
#include "records/record.h"

class FbxSurfaceMaterial;

// A growable array of values addressed by index. Out-of-range reads give a zero value;
// out-of-range writes are ignored.
template <class T> class FbxLayerElementArrayTemplate {
  public:
    int GetCount() const { return static_cast<int>(items_.size()); }
    void SetCount(int count) { items_.resize(count < 0 ? 0 : static_cast<size_t>(count)); }
    T GetAt(int index) const { return index >= 0 && index < GetCount() ? items_[index] : T(); }
    bool SetAt(int index, const T& value) {
        if (index < 0 || index >= GetCount()) return false;
        items_[index] = value;
        return true;
    }
    int Add(const T& value) {
        items_.push_back(value);
        return GetCount() - 1;
    }
    void Clear() { items_.clear(); }
    T operator[](int index) const { return GetAt(index); }

    std::vector<T>& items() { return items_; }
    const std::vector<T>& items() const { return items_; }

  private:
    std::vector<T> items_;
};

template <class T> using FbxLayerElementArray = FbxLayerElementArrayTemplate<T>;

class FbxLayerElement {
  public:
    enum EType {
        eUnknown = 0,
        eNormal,
        eBinormal,
        eTangent,
        eMaterial,
        ePolygonGroup,
        eUV,
        eVertexColor,
        eSmoothing,
        eVertexCrease,
        eEdgeCrease,
        eHole,
        eUserData,
        eVisibility,
        eTextureDiffuse,
        eTextureDiffuseFactor,
        eTextureEmissive,
        eTextureEmissiveFactor,
        eTextureAmbient,
        eTextureAmbientFactor,
        eTextureSpecular,
        eTextureSpecularFactor,
        eTextureShininess,
        eTextureNormalMap,
        eTextureBump,
        eTextureTransparency,
        eTextureTransparencyFactor,
        eTextureReflection,
        eTextureReflectionFactor,
        eTextureDisplacement,
        eTextureDisplacementVector,
        eTypeCount
    };
    enum EMappingMode { eNone = 0, eByControlPoint, eByPolygonVertex, eByPolygon, eByEdge, eAllSame };
    enum EReferenceMode { eDirect = 0, eIndex, eIndexToDirect };

    virtual ~FbxLayerElement() = default;

    EMappingMode GetMappingMode() const { return mapping_; }
    void SetMappingMode(EMappingMode mode) { mapping_ = mode; }
    EReferenceMode GetReferenceMode() const { return reference_; }
    void SetReferenceMode(EReferenceMode mode) { reference_ = mode; }
    const char* GetName() const { return name_.c_str(); }
    void SetName(const char* name) { name_ = name ? name : ""; }

    // The file's records of the element that we do not interpret (e.g. "NormalsW").
    std::vector<fbx_io::record> kept_records;
    int version = 101;

  private:
    std::string name_;
    EMappingMode mapping_ = eNone;
    EReferenceMode reference_ = eDirect;
};

template <class T> class FbxLayerElementTemplate : public FbxLayerElement {
  public:
    FbxLayerElementArrayTemplate<T>& GetDirectArray() { return direct_; }
    const FbxLayerElementArrayTemplate<T>& GetDirectArray() const { return direct_; }
    FbxLayerElementArrayTemplate<int>& GetIndexArray() { return index_; }
    const FbxLayerElementArrayTemplate<int>& GetIndexArray() const { return index_; }

  private:
    FbxLayerElementArrayTemplate<T> direct_;
    FbxLayerElementArrayTemplate<int> index_;
};

class FbxLayerElementUV : public FbxLayerElementTemplate<FbxVector2> {
  public:
    // The texture channel the UVs serve (eTextureDiffuse for every set a file holds).
    EType texture_type = eTextureDiffuse;
};
class FbxLayerElementNormal : public FbxLayerElementTemplate<FbxVector4> {};
class FbxLayerElementVertexColor : public FbxLayerElementTemplate<FbxColor> {};
// Only the index array is used: indices into the node's materials.
class FbxLayerElementMaterial : public FbxLayerElementTemplate<FbxSurfaceMaterial*> {};
