// FbxNode: one node of the scene tree: its children in order, its attributes, its
// materials and the transform properties a file stores on it.
#pragma once

#include "math/types.h"
#include "objects/node_attribute.h"
#include "objects/object.h"

class FbxMesh;
class FbxSurfaceMaterial;

class FbxNode : public FbxObject {
    FBX_OBJECT_CLASS(FbxNode, FbxObject)
  public:
    enum EPivotSet { eSourcePivot = 0, eDestinationPivot = 1 };

    // Children, in order. Adding a node that has a parent moves it.
    bool AddChild(FbxNode* child);
    FbxNode* RemoveChild(FbxNode* child);
    int GetChildCount(bool recursive = false) const;
    FbxNode* GetChild(int index) const;
    FbxNode* GetParent() const;
    // Every node this one hangs under, first the one that counts (a sound tree has one).
    std::vector<FbxNode*> parents() const;
    FbxNode* FindChild(const char* name, bool recursive = true) const;

    // Attributes: the default one decides what the node is.
    FbxNodeAttribute* GetNodeAttribute() const;
    int GetNodeAttributeCount() const;
    FbxNodeAttribute* GetNodeAttributeByIndex(int index) const;
    // Attaches the attribute when it is not attached yet and makes it the default one.
    FbxNodeAttribute* SetNodeAttribute(FbxNodeAttribute* attribute);
    bool AddNodeAttribute(FbxNodeAttribute* attribute);
    // Detaches the attribute; returns it, or null when it was not attached.
    FbxNodeAttribute* RemoveNodeAttribute(FbxNodeAttribute* attribute);
    FbxNodeAttribute* RemoveNodeAttributeByIndex(int index);
    FbxMesh* GetMesh() const;

    // Materials, in the order the node's polygons index them.
    int GetMaterialCount() const;
    FbxSurfaceMaterial* GetMaterial(int index) const;
    int AddMaterial(FbxSurfaceMaterial* material);

    // The offset of the attribute from the node (source pivot set only).
    FbxVector4 GetGeometricTranslation(EPivotSet set) const;
    FbxVector4 GetGeometricRotation(EPivotSet set) const;
    FbxVector4 GetGeometricScaling(EPivotSet set) const;
    void SetGeometricTranslation(EPivotSet set, const FbxVector4& v);
    void SetGeometricRotation(EPivotSet set, const FbxVector4& v);
    void SetGeometricScaling(EPivotSet set, const FbxVector4& v);

    // Transforms at a time, animated by the first layer of the scene's current animation
    // stack; the static property values without a current stack or at the infinite time.
    // The geometric transform is not part of them. Only the source pivot set exists: the
    // other evaluates the same; targets and forced evaluation change nothing.
    FbxAMatrix EvaluateGlobalTransform(FbxTime time = FBXSDK_TIME_INFINITE,
                                       EPivotSet pivot_set = eSourcePivot, bool apply_target = false,
                                       bool force_eval = false);
    FbxAMatrix EvaluateLocalTransform(FbxTime time = FBXSDK_TIME_INFINITE, EPivotSet pivot_set = eSourcePivot,
                                      bool apply_target = false, bool force_eval = false);
    FbxVector4 EvaluateLocalTranslation(FbxTime time = FBXSDK_TIME_INFINITE,
                                        EPivotSet pivot_set = eSourcePivot, bool apply_target = false,
                                        bool force_eval = false);
    FbxVector4 EvaluateLocalRotation(FbxTime time = FBXSDK_TIME_INFINITE, EPivotSet pivot_set = eSourcePivot,
                                     bool apply_target = false, bool force_eval = false);
    FbxVector4 EvaluateLocalScaling(FbxTime time = FBXSDK_TIME_INFINITE, EPivotSet pivot_set = eSourcePivot,
                                    bool apply_target = false, bool force_eval = false);
    // The world-space box around the control points of the node's meshes (geometric
    // transform applied, no deformation). False, with all three at the origin, without points.
    bool EvaluateGlobalBoundingBoxMinMaxCenter(FbxVector4& min, FbxVector4& max, FbxVector4& center,
                                               const FbxTime& time = FBXSDK_TIME_INFINITE);

    // The transform properties, as the file names them.
    FbxPropertyT<FbxDouble3> LclTranslation{this, "Lcl Translation", FbxDouble3(0, 0, 0)};
    FbxPropertyT<FbxDouble3> LclRotation{this, "Lcl Rotation", FbxDouble3(0, 0, 0)};
    FbxPropertyT<FbxDouble3> LclScaling{this, "Lcl Scaling", FbxDouble3(1, 1, 1)};
    FbxPropertyT<FbxDouble3> RotationOffset{this, "RotationOffset", FbxDouble3(0, 0, 0)};
    FbxPropertyT<FbxDouble3> RotationPivot{this, "RotationPivot", FbxDouble3(0, 0, 0)};
    FbxPropertyT<FbxDouble3> ScalingOffset{this, "ScalingOffset", FbxDouble3(0, 0, 0)};
    FbxPropertyT<FbxDouble3> ScalingPivot{this, "ScalingPivot", FbxDouble3(0, 0, 0)};
    FbxPropertyT<FbxDouble3> PreRotation{this, "PreRotation", FbxDouble3(0, 0, 0)};
    FbxPropertyT<FbxDouble3> PostRotation{this, "PostRotation", FbxDouble3(0, 0, 0)};
    FbxPropertyT<FbxDouble3> GeometricTranslation{this, "GeometricTranslation", FbxDouble3(0, 0, 0)};
    FbxPropertyT<FbxDouble3> GeometricRotation{this, "GeometricRotation", FbxDouble3(0, 0, 0)};
    FbxPropertyT<FbxDouble3> GeometricScaling{this, "GeometricScaling", FbxDouble3(1, 1, 1)};
    FbxPropertyT<int> RotationOrder{this, "RotationOrder", 0};
    FbxPropertyT<bool> RotationActive{this, "RotationActive", false};
    FbxPropertyT<int> InheritType{this, "InheritType", 0};

    void copy_to(FbxObject& target) const override;
    void remap(const fbx_clone_map& map) override;
    void forget(const FbxObject* dying) override;

  protected:
    FbxNode(FbxManager* manager, const char* name) : FbxObject(manager, name) {}

  private:
    FbxNodeAttribute* default_attribute_ = nullptr;
};
