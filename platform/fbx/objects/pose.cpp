// Poses: nodes with the matrices they had, their copies and clone remapping.
#include "objects/pose.h"

#include "objects/node.h"
#include "objects/scene.h"

FBX_OBJECT_CLASS_ID(FbxPose, FbxObject)

int FbxPose::Add(FbxNode* node, const FbxMatrix& matrix, bool local, bool multiple) {
    if (!node) return -1;
    // A pose holds a node once: adding it again updates its entry.
    if (int at = Find(node); at >= 0) {
        entries_[at] = {node, matrix, local};
        return at;
    }
    // Without `multiple`, a bind pose refuses a node that another bind pose of the scene
    // holds with another matrix.
    if (!multiple && is_bind_pose_ && GetScene())
        for (int i = 0; i < GetScene()->GetPoseCount(); ++i) {
            const FbxPose* other = GetScene()->GetPose(i);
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
    std::erase_if(entries_, [&](const entry& e) { return e.node == dying; });
}
