// FbxPose: a bind pose or rest pose: nodes with the global (or local) matrix they had.
#pragma once

#include <vector>

#include "math/types.h"
#include "objects/object.h"

class FbxNode;

class FbxPose : public FbxObject {
    FBX_OBJECT_CLASS(FbxPose, FbxObject)
  public:
    void SetIsBindPose(bool bind) { is_bind_pose_ = bind; }
    bool IsBindPose() const { return is_bind_pose_; }
    bool IsRestPose() const { return !is_bind_pose_; }

    // Adds a node with its matrix; a node the pose holds already is updated instead. Without
    // `multiple`, a bind pose refuses (-1) a node another bind pose of the scene holds with
    // another matrix. Returns the entry's index, -1 for a null node.
    int Add(FbxNode* node, const FbxMatrix& matrix, bool local = false, bool multiple = false);
    int GetCount() const { return static_cast<int>(entries_.size()); }
    FbxNode* GetNode(int index) const;
    const FbxMatrix& GetMatrix(int index) const;
    bool IsLocalMatrix(int index) const;
    int Find(const FbxNode* node) const;
    void Remove(int index);

    struct entry {
        FbxNode* node;
        FbxMatrix matrix;
        bool local;
    };
    std::vector<entry>& entries() { return entries_; }
    void copy_to(FbxObject& target) const override;
    void remap(const fbx_clone_map& map) override;
    void forget(const FbxObject* dying) override;

  protected:
    FbxPose(FbxManager* manager, const char* name) : FbxObject(manager, name) {}

  private:
    bool is_bind_pose_ = true;
    std::vector<entry> entries_;
};
