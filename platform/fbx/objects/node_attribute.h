// FbxNodeAttribute: what a node is (mesh, skeleton, camera, ...), with the SDK's type
// numbering, and the simple attributes that carry no data of ours.
#pragma once

#include "objects/object.h"

class FbxNode;

class FbxNodeAttribute : public FbxObject {
    FBX_OBJECT_CLASS(FbxNodeAttribute, FbxObject)
  public:
    enum EType {
        eUnknown = 0,
        eNull = 1,
        eMarker = 2,
        eSkeleton = 3,
        eMesh = 4,
        eNurbs = 5,
        ePatch = 6,
        eCamera = 7,
        eCameraStereo = 8,
        eCameraSwitcher = 9,
        eLight = 10,
        eOpticalReference = 11,
        eOpticalMarker = 12,
        eNurbsCurve = 13,
        eTrimNurbsSurface = 14,
        eBoundary = 15,
        eNurbsSurface = 16,
        eShape = 17,
        eLODGroup = 18,
        eSubDiv = 19,
        eCachedEffect = 20,
        eLine = 21
    };

    // A kept attribute of a class we do not model reports the type its file record names.
    virtual EType GetAttributeType() const { return kept_type; }
    // The nodes this attribute is attached to (an attribute may be instanced).
    int GetNodeCount() const;
    FbxNode* GetNode(int index = 0) const;

    EType kept_type = eUnknown;
    void copy_to(FbxObject& target) const override;

  protected:
    FbxNodeAttribute(FbxManager* manager, const char* name) : FbxObject(manager, name) {}
};

class FbxNull : public FbxNodeAttribute {
    FBX_OBJECT_CLASS(FbxNull, FbxNodeAttribute)
  public:
    EType GetAttributeType() const override { return eNull; }

  protected:
    FbxNull(FbxManager* manager, const char* name) : FbxNodeAttribute(manager, name) {}
};

class FbxSkeleton : public FbxNodeAttribute {
    FBX_OBJECT_CLASS(FbxSkeleton, FbxNodeAttribute)
  public:
    EType GetAttributeType() const override { return eSkeleton; }

  protected:
    FbxSkeleton(FbxManager* manager, const char* name) : FbxNodeAttribute(manager, name) {}
};

class FbxCamera : public FbxNodeAttribute {
    FBX_OBJECT_CLASS(FbxCamera, FbxNodeAttribute)
  public:
    EType GetAttributeType() const override { return eCamera; }

  protected:
    FbxCamera(FbxManager* manager, const char* name) : FbxNodeAttribute(manager, name) {}
};

class FbxLight : public FbxNodeAttribute {
    FBX_OBJECT_CLASS(FbxLight, FbxNodeAttribute)
  public:
    EType GetAttributeType() const override { return eLight; }

  protected:
    FbxLight(FbxManager* manager, const char* name) : FbxNodeAttribute(manager, name) {}
};
