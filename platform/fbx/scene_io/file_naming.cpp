// What each kind of object is called in an FBX 7 file: record name, the class part of its
// stored name and its subclass.
#include "objects/anim.h"
#include "objects/material.h"
#include "objects/mesh.h"
#include "objects/node.h"
#include "objects/pose.h"
#include "objects/shape.h"
#include "scene_io/scene_io.h"

namespace fbx_scene_io {

namespace {

// Fallback for a node without a stored subclass. A node with no attribute, or with one of a type
// not listed here, becomes "Null".
std::string node_subclass(const FbxNode& node) {
    const FbxNodeAttribute* a = node.GetNodeAttribute();
    if (!a) return "Null";
    switch (a->GetAttributeType()) {
    case FbxNodeAttribute::eMesh:
        return "Mesh";
    case FbxNodeAttribute::eSkeleton:
        return "LimbNode";
    case FbxNodeAttribute::eCamera:
        return "Camera";
    case FbxNodeAttribute::eLight:
        return "Light";
    default:
        return "Null";
    }
}

} // namespace

// Starts from the names stored on the object and lets the first matching type replace them. For
// listed types the record name and class are fixed, while a stored subclass survives on nodes,
// textures and skeletons only. A type matching no branch keeps its stored names.
naming naming_of(const FbxObject& o) {
    naming n{o.record_name, o.record_name_class, o.record_subclass};
    if (o.Is<FbxNode>()) {
        n = {"Model", "Model", o.record_subclass};
        // A stored subclass wins over the attribute, so a node read as one kind keeps it even when
        // its attribute would suggest another.
        if (n.subclass.empty()) n.subclass = node_subclass(static_cast<const FbxNode&>(o));
    } else if (o.Is<FbxMesh>())
        n = {"Geometry", "Geometry", "Mesh"};
    else if (o.Is<FbxShape>())
        n = {"Geometry", "Geometry", "Shape"};
    else if (o.Is<FbxCluster>())
        n = {"Deformer", "SubDeformer", "Cluster"};
    else if (o.Is<FbxBlendShapeChannel>())
        n = {"Deformer", "SubDeformer", "BlendShapeChannel"};
    else if (o.Is<FbxSkin>())
        n = {"Deformer", "Deformer", "Skin"};
    else if (o.Is<FbxBlendShape>())
        n = {"Deformer", "Deformer", "BlendShape"};
    else if (o.Is<FbxSurfaceMaterial>())
        n = {"Material", "Material", ""};
    else if (o.Is<FbxFileTexture>())
        n = {"Texture", "Texture", o.record_subclass};
    else if (o.Is<FbxPose>())
        n = {"Pose", "Pose", static_cast<const FbxPose&>(o).IsBindPose() ? "BindPose" : "RestPose"};
    else if (o.Is<FbxAnimStack>())
        n = {"AnimationStack", "AnimStack", ""};
    else if (o.Is<FbxAnimLayer>())
        n = {"AnimationLayer", "AnimLayer", ""};
    else if (o.Is<FbxAnimCurveNode>())
        n = {"AnimationCurveNode", "AnimCurveNode", ""};
    else if (o.Is<FbxAnimCurve>())
        n = {"AnimationCurve", "AnimCurve", ""};
    else if (o.Is<FbxNull>())
        n = {"NodeAttribute", "NodeAttribute", "Null"};
    else if (o.Is<FbxSkeleton>())
        n = {"NodeAttribute", "NodeAttribute", o.record_subclass.empty() ? "LimbNode" : o.record_subclass};
    else if (o.Is<FbxCamera>())
        n = {"NodeAttribute", "NodeAttribute", "Camera"};
    else if (o.Is<FbxLight>())
        n = {"NodeAttribute", "NodeAttribute", "Light"};
    // Every branch above sets a class, so this serves objects of other types: a stored record name
    // "Video" with no class gets the class "Video".
    if (n.name_class.empty()) n.name_class = n.record_name;
    return n;
}

// Fills in the names only while the record name is empty, so an object that has one keeps all
// three fields as they are, and a second call changes nothing. The names are worked out in full
// before being assigned, because naming_of reads the same fields. An unlisted type with no record
// name still has none afterwards.
void name_for_file(FbxObject& o) {
    if (!o.record_name.empty()) return;
    naming n = naming_of(o);
    o.record_name = n.record_name;
    o.record_name_class = n.name_class;
    o.record_subclass = n.subclass;
}

} // namespace fbx_scene_io
