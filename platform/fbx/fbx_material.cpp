// Materials, textures, poses and animation objects: class identities and copies.
#include "fbx_material.h"

#include "fbx_anim.h"
#include "fbx_node.h"
#include "fbx_pose.h"
#include "fbx_scene.h"

// Ties material, texture, pose and animation classes to their parent classes, and holds copying,
// lookup and link-walking code for them. A copy takes two steps: copy_to carries the fields over,
// base class first, and FbxPose::remap can then swap the node pointers, which still name the
// source's nodes, for their copies. Pose entries live in one vector and are addressed by position.
// Curve nodes read their channels from their property list and reach the curves through those
// properties.
FBX_OBJECT_CLASS_ID(FbxSurfaceMaterial, FbxObject)
FBX_OBJECT_CLASS_ID(FbxSurfaceLambert, FbxSurfaceMaterial)
FBX_OBJECT_CLASS_ID(FbxSurfacePhong, FbxSurfaceLambert)
FBX_OBJECT_CLASS_ID(FbxTexture, FbxObject)
FBX_OBJECT_CLASS_ID(FbxFileTexture, FbxTexture)
FBX_OBJECT_CLASS_ID(FbxPose, FbxObject)
FBX_OBJECT_CLASS_ID(FbxAnimStack, FbxObject)
FBX_OBJECT_CLASS_ID(FbxAnimLayer, FbxObject)
FBX_OBJECT_CLASS_ID(FbxAnimCurveNode, FbxObject)
FBX_OBJECT_CLASS_ID(FbxAnimCurve, FbxObject)

void FbxSurfaceMaterial::copy_to(FbxObject& target) const {
    // The base part is copied first, then this class's own field. The cast is unchecked, so target
    // must really be of this class or a subclass; the same holds for the other copy_to methods
    // here.
    FbxObject::copy_to(target);
    static_cast<FbxSurfaceMaterial&>(target).shading_model = shading_model;
}

void FbxFileTexture::copy_to(FbxObject& target) const {
    FbxTexture::copy_to(target);
    auto& t = static_cast<FbxFileTexture&>(target);
    t.file_name = file_name;
    t.relative_file_name = relative_file_name;
}

// --- pose ---

int FbxPose::Add(FbxNode* node, const FbxMatrix& matrix, bool local, bool multiple) {
    if (!node) return -1;
    // A pose holds a node once: adding it again updates its entry.
    if (int at = Find(node); at >= 0) {
        // The whole entry is overwritten, local flag included, and keeps its index. This path
        // returns before the conflict test below, so updating a node's matrix is not refused.
        entries_[at] = {node, matrix, local};
        return at;
    }
    // Without `multiple`, a bind pose refuses a node that another bind pose of the scene
    // holds with another matrix.
    if (!multiple && is_bind_pose_ && GetScene())
        for (int i = 0; i < GetScene()->GetPoseCount(); ++i) {
            const FbxPose* other = GetScene()->GetPose(i);
            // Here -1 means there is nothing to compare: the other pose is this one, is no bind
            // pose, or lacks the node. An equal matrix is no conflict, so two bind poses may share
            // a node.
            const int at = other == this || !other->IsBindPose() ? -1 : other->Find(node);
            if (at >= 0 && other->GetMatrix(at) != matrix) return -1;
        }
    entries_.push_back({node, matrix, local});
    return GetCount() - 1;
}

FbxNode* FbxPose::GetNode(int index) const {
    return index >= 0 && index < GetCount() ? entries_[index].node : nullptr;
}

const FbxMatrix& FbxPose::GetMatrix(int index) const {
    // Static because the method returns a reference, which has to outlive the call when the index
    // is out of range.
    static const FbxMatrix identity;
    return index >= 0 && index < GetCount() ? entries_[index].matrix : identity;
}

bool FbxPose::IsLocalMatrix(int index) const {
    return index >= 0 && index < GetCount() && entries_[index].local;
}

int FbxPose::Find(const FbxNode* node) const {
    for (int i = 0; i < GetCount(); ++i)
        if (entries_[i].node == node) return i;
    return -1;
}

void FbxPose::Remove(int index) {
    // Later entries move down by one, so positions held by a caller go stale: after Remove(0), the
    // entry at 2 is at 1.
    if (index >= 0 && index < GetCount()) entries_.erase(entries_.begin() + index);
}

void FbxPose::copy_to(FbxObject& target) const {
    FbxObject::copy_to(target);
    auto& t = static_cast<FbxPose&>(target);
    t.is_bind_pose_ = is_bind_pose_;
    t.entries_ = entries_;
}

// Entries whose node has no copy are dropped.
void FbxPose::remap(const fbx_clone_map& map) {
    std::vector<entry> kept;
    for (const entry& e : entries_) {
        auto it = map.find(e.node);
        if (it != map.end()) kept.push_back({static_cast<FbxNode*>(it->second), e.matrix, e.local});
    }
    entries_ = std::move(kept);
}

void FbxPose::forget(const FbxObject* dying) {
    // Only the address is compared; nothing is read through dying. Without this step the entry
    // would keep a dangling node pointer.
    std::erase_if(entries_, [&](const entry& e) { return e.node == dying; });
}

// --- animation ---

int FbxAnimStack::GetMemberCount() const {
    return GetSrcObjectCount<FbxAnimLayer>();
}
FbxAnimLayer* FbxAnimStack::GetMember(int index) const {
    return GetSrcObject<FbxAnimLayer>(index);
}

// Channels are the curve node's properties, in order ("d|X", "d|Y", "d|Z").
unsigned int FbxAnimCurveNode::GetChannelsCount() const {
    return static_cast<unsigned int>(properties().size());
}

const char* FbxAnimCurveNode::channel_name(unsigned int channel) const {
    return channel < properties().size() ? properties()[channel]->name.c_str() : "";
}

double FbxAnimCurveNode::GetChannelValue(unsigned int channel, double fallback) const {
    if (channel >= properties().size() || properties()[channel]->values.empty()) return fallback;
    return fbx_values::to_double(properties()[channel]->values[0], fallback);
}

int FbxAnimCurveNode::GetCurveCount(unsigned int channel) const {
    if (channel >= properties().size()) return 0;
    FbxProperty p = FindProperty(properties()[channel]->name.c_str());
    return p.GetSrcObjectCount<FbxAnimCurve>();
}

FbxAnimCurve* FbxAnimCurveNode::GetCurve(unsigned int channel, unsigned int index) const {
    if (channel >= properties().size()) return nullptr;
    FbxProperty p = FindProperty(properties()[channel]->name.c_str());
    return p.GetSrcObject<FbxAnimCurve>(static_cast<int>(index));
}

FbxObject* FbxAnimCurveNode::target_object(std::string* property_name) const {
    // The first link that starts at the curve node itself (empty property) and ends on another
    // object's property wins. Layers are passed over, as they are not what the curves drive. For a
    // link onto "Lcl Translation" of a node, that node is returned and property_name receives "Lcl
    // Translation".
    for (const fbx_link& l : dst_links())
        if (l.property.empty() && !l.other_property.empty() && !l.other->Is<FbxAnimLayer>()) {
            if (property_name) *property_name = l.other_property;
            return l.other;
        }
    return nullptr;
}

void FbxAnimCurve::copy_to(FbxObject& target) const {
    FbxObject::copy_to(target);
    auto& t = static_cast<FbxAnimCurve&>(target);
    t.default_value = default_value;
    t.key_version = key_version;
    t.key_times = key_times;
    t.key_values = key_values;
    t.key_attr_flags = key_attr_flags;
    t.key_attr_data = key_attr_data;
    t.key_attr_ref_count = key_attr_ref_count;
}
