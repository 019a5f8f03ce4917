// FbxNode and FbxNodeAttribute: the node tree and attributes over the connection lists.
#include "objects/node.h"

#include <cstring>

#include "objects/material.h"
#include "objects/mesh.h"

// Builds the node tree, attributes and materials on the connection lists of FbxObject, with no
// child or parent lists of its own. Children, attributes and materials are sources of a node, told
// apart by class, and a parent is found among its destinations. Their order is the order of the
// links, so child and material indexes follow connection order. The one extra piece of state is
// the default attribute pointer, which copying, remapping and destruction must keep in step with
// the links.
FBX_OBJECT_CLASS_ID(FbxNodeAttribute, FbxObject)
FBX_OBJECT_CLASS_ID(FbxNull, FbxNodeAttribute)
FBX_OBJECT_CLASS_ID(FbxSkeleton, FbxNodeAttribute)
FBX_OBJECT_CLASS_ID(FbxCamera, FbxNodeAttribute)
FBX_OBJECT_CLASS_ID(FbxLight, FbxNodeAttribute)
FBX_OBJECT_CLASS_ID(FbxNode, FbxObject)

int FbxNodeAttribute::GetNodeCount() const {
    // The attribute is the source and the node the destination, so its nodes are looked up on the
    // destination side.
    return GetDstObjectCount<FbxNode>();
}
FbxNode* FbxNodeAttribute::GetNode(int index) const {
    return GetDstObject<FbxNode>(index);
}

void FbxNodeAttribute::copy_to(FbxObject& target) const {
    FbxObject::copy_to(target);
    static_cast<FbxNodeAttribute&>(target).kept_type = kept_type;
}

bool FbxNode::AddChild(FbxNode* child) {
    if (!child || child == this) return false;
    // A node cannot become a child of its own descendant.
    for (const FbxNode* n = this; n; n = n->GetParent())
        if (n == child) return false;
    // Detaching comes first so that the child never has two parents. The child goes to the end of
    // the order even under the same parent: with children A, B, C, AddChild(A) gives B, C, A.
    if (FbxNode* old = child->GetParent()) old->RemoveChild(child);
    return ConnectSrcObject(child);
}

FbxNode* FbxNode::RemoveChild(FbxNode* child) {
    return DisconnectSrcObject(child) ? child : nullptr;
}

int FbxNode::GetChildCount(bool recursive) const {
    int direct = GetSrcObjectCount<FbxNode>();
    if (!recursive) return direct;
    // Counts all descendants but not this node: two children, one of which has three leaves, give
    // 2 + 3 = 5.
    int total = direct;
    for (int i = 0; i < direct; ++i)
        total += GetChild(i)->GetChildCount(true);
    return total;
}

FbxNode* FbxNode::GetChild(int index) const {
    return GetSrcObject<FbxNode>(index);
}
// A parent holds the node itself: a link of the node to a property of another node (a
// look-at target, say) makes no parent.
static bool is_parent_link(const fbx_link& l) {
    return l.property.empty() && l.other_property.empty() && l.other->Is<FbxNode>();
}

FbxNode* FbxNode::GetParent() const {
    for (const fbx_link& l : dst_links())
        if (is_parent_link(l)) return static_cast<FbxNode*>(l.other);
    return nullptr;
}

std::vector<FbxNode*> FbxNode::parents() const {
    std::vector<FbxNode*> out;
    for (const fbx_link& l : dst_links())
        if (is_parent_link(l)) out.push_back(static_cast<FbxNode*>(l.other));
    return out;
}

FbxNode* FbxNode::FindChild(const char* name, bool recursive) const {
    if (!name) return nullptr;
    // All direct children are tried before any subtree, so a child wins over a deeper node of the
    // same name. After that the subtrees are searched in child order, and a deep match under the
    // first child beats a shallow one under the second.
    int count = GetChildCount();
    for (int i = 0; i < count; ++i)
        if (std::strcmp(GetChild(i)->GetName(), name) == 0) return GetChild(i);
    if (recursive)
        for (int i = 0; i < count; ++i)
            if (FbxNode* found = GetChild(i)->FindChild(name, true)) return found;
    return nullptr;
}

FbxNodeAttribute* FbxNode::GetNodeAttribute() const {
    // The pointer counts only while its link exists, because a link can also be cut through
    // DisconnectSrcObject, which does not touch default_attribute_. Otherwise the first attached
    // attribute stands in.
    if (default_attribute_ && IsConnectedSrcObject(default_attribute_)) return default_attribute_;
    return GetSrcObject<FbxNodeAttribute>(0);
}

int FbxNode::GetNodeAttributeCount() const {
    return GetSrcObjectCount<FbxNodeAttribute>();
}
FbxNodeAttribute* FbxNode::GetNodeAttributeByIndex(int index) const {
    return GetSrcObject<FbxNodeAttribute>(index);
}

FbxNodeAttribute* FbxNode::SetNodeAttribute(FbxNodeAttribute* attribute) {
    if (!attribute) return nullptr;
    if (!IsConnectedSrcObject(attribute)) ConnectSrcObject(attribute);
    default_attribute_ = attribute;
    return attribute;
}

bool FbxNode::AddNodeAttribute(FbxNodeAttribute* attribute) {
    if (!attribute || IsConnectedSrcObject(attribute)) return false;
    return ConnectSrcObject(attribute);
}

FbxNodeAttribute* FbxNode::RemoveNodeAttribute(FbxNodeAttribute* attribute) {
    if (!attribute || !DisconnectSrcObject(attribute)) return nullptr;
    // GetNodeAttribute then falls back to the first attribute that is left.
    if (default_attribute_ == attribute) default_attribute_ = nullptr;
    return attribute;
}

FbxNodeAttribute* FbxNode::RemoveNodeAttributeByIndex(int index) {
    // An index out of range yields null, which RemoveNodeAttribute turns away.
    return RemoveNodeAttribute(GetNodeAttributeByIndex(index));
}

FbxMesh* FbxNode::GetMesh() const {
    // Looks at the default attribute only: a mesh attached beside a default skeleton is not
    // returned.
    return FbxCast<FbxMesh>(GetNodeAttribute());
}

int FbxNode::GetMaterialCount() const {
    return GetSrcObjectCount<FbxSurfaceMaterial>();
}
FbxSurfaceMaterial* FbxNode::GetMaterial(int index) const {
    return GetSrcObject<FbxSurfaceMaterial>(index);
}
int FbxNode::AddMaterial(FbxSurfaceMaterial* material) {
    if (!material) return -1;
    // The result is ignored on purpose of the search below: a material already attached is refused
    // as a duplicate, and its existing index is returned. With M0 and M1 attached, adding M0 gives
    // 0 and adding a new one gives 2.
    ConnectSrcObject(material);
    for (int i = 0, n = GetMaterialCount(); i < n; ++i)
        if (GetMaterial(i) == material) return i;
    return -1;
}

// Only the source pivot set is stored; the destination set reads as the identity.
static FbxVector4 geometric(const FbxPropertyT<FbxDouble3>& p, FbxNode::EPivotSet set, double rest) {
    // `rest` is 0 for translation and rotation and 1 for scaling, the values that change nothing.
    if (set != FbxNode::eSourcePivot) return FbxVector4(rest, rest, rest, 1.0);
    FbxDouble3 v = p.Get();
    return FbxVector4(v[0], v[1], v[2], 1.0);
}

FbxVector4 FbxNode::GetGeometricTranslation(EPivotSet set) const {
    return geometric(GeometricTranslation, set, 0);
}
FbxVector4 FbxNode::GetGeometricRotation(EPivotSet set) const {
    return geometric(GeometricRotation, set, 0);
}
FbxVector4 FbxNode::GetGeometricScaling(EPivotSet set) const {
    return geometric(GeometricScaling, set, 1);
}

void FbxNode::SetGeometricTranslation(EPivotSet set, const FbxVector4& v) {
    // Writes to the destination set are dropped silently, and the fourth component is not stored.
    if (set == eSourcePivot) GeometricTranslation.Set(FbxDouble3(v[0], v[1], v[2]));
}
void FbxNode::SetGeometricRotation(EPivotSet set, const FbxVector4& v) {
    if (set == eSourcePivot) GeometricRotation.Set(FbxDouble3(v[0], v[1], v[2]));
}
void FbxNode::SetGeometricScaling(EPivotSet set, const FbxVector4& v) {
    if (set == eSourcePivot) GeometricScaling.Set(FbxDouble3(v[0], v[1], v[2]));
}

void FbxNode::copy_to(FbxObject& target) const {
    FbxObject::copy_to(target);
    // This still points at the original's attribute; remap() swaps it for the copy when a group is
    // cloned together.
    static_cast<FbxNode&>(target).default_attribute_ = default_attribute_;
}

void FbxNode::remap(const fbx_clone_map& map) {
    // The map leads from originals to copies. An attribute that was not cloned leaves no default.
    auto it = map.find(default_attribute_);
    default_attribute_ = it == map.end() ? nullptr : static_cast<FbxNodeAttribute*>(it->second);
}

void FbxNode::forget(const FbxObject* dying) {
    if (default_attribute_ == dying) default_attribute_ = nullptr;
}
