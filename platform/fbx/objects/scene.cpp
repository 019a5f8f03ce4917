// FbxDocument / FbxScene: object lists, takes, poses, deep clone and destruction.
#include "objects/scene.h"

#include <algorithm>
#include <new>
#include <unordered_set>

#include "objects/anim.h"
#include "objects/manager.h"
#include "objects/node.h"
#include "objects/pose.h"

// Keeps a scene's flat object list beside its root node, global settings, current animation stack
// and poses. Objects enter through add_object and leave through remove_objects; both raise
// version_, which tells the query cursor that its cached counts and positions no longer hold. The
// scene does not delete what it lists: Destroy passes the objects to the manager. Clone first
// makes a twin of each listed object, then uses the old-to-new map to rebuild connections, poses
// and the current stack.
FBX_OBJECT_CLASS_ID(FbxDocument, FbxObject)
FBX_OBJECT_CLASS_ID(FbxScene, FbxDocument)

void FbxDocument::FillAnimStackNameArray(FbxArray<FbxString*>& names) const {
    int count = GetSrcObjectCount<FbxAnimStack>();
    for (int i = 0; i < count; ++i) {
        void* memory = FbxMalloc(sizeof(FbxString));
        // Names added before a failed allocation stay in the array and still belong to the caller.
        if (!memory) return;
        names.Add(new (memory) FbxString(GetSrcObject<FbxAnimStack>(i)->GetName()));
    }
}

FbxTakeInfo* FbxDocument::GetTakeInfo(const FbxString& name) const {
    for (const auto& t : takes)
        if (t->mName == name) return t.get();
    return nullptr;
}

bool FbxDocument::SetTakeInfo(const FbxTakeInfo& info) {
    if (info.mName.IsEmpty()) return false;
    // Overwriting in place keeps pointers returned earlier by GetTakeInfo valid and adds no second
    // take of that name.
    if (FbxTakeInfo* existing = GetTakeInfo(info.mName)) {
        *existing = info;
        return true;
    }
    takes.push_back(std::make_unique<FbxTakeInfo>(info));
    return true;
}

FbxScene::FbxScene(FbxManager* manager, const char* name) : FbxDocument(manager, name) {
    root_ = FbxNode::Create(manager, "RootNode");
    settings_ = FbxGlobalSettings::Create(manager, "GlobalSettings");
    add_object(root_);
    add_object(settings_);
}

void FbxScene::add_object(FbxObject* object) {
    if (!object || object->GetScene() == this) return;
    // An object is listed by one scene at a time. Leaving the old scene must come before
    // set_scene, because remove_objects resets the scene pointer to null.
    if (FbxScene* old = object->GetScene()) old->remove_objects({object});
    object->set_scene(this);
    objects_.push_back(object);
    ++version_;
}

void FbxScene::remove_objects(const std::vector<FbxObject*>& gone) {
    std::unordered_set<const FbxObject*> set(gone.begin(), gone.end());
    std::erase_if(objects_, [&](FbxObject* o) { return set.count(o) > 0; });
    ++version_;
    // Removed poses go first, so the loop below calls forget on the remaining ones alone.
    std::erase_if(poses_, [&](FbxPose* p) { return set.count(p) > 0; });
    for (FbxObject* o : gone) {
        if (o->GetScene() == this) o->set_scene(nullptr);
        for (FbxPose* p : poses_)
            p->forget(o);
        if (o == current_stack_) current_stack_ = nullptr;
        if (o == root_) root_ = nullptr;
        if (o == settings_) settings_ = nullptr;
    }
}

void FbxScene::forget(const FbxObject* dying) {
    if (dying == current_stack_) current_stack_ = nullptr;
}

bool FbxScene::AddPose(FbxPose* pose) {
    if (!pose || std::find(poses_.begin(), poses_.end(), pose) != poses_.end()) return false;
    // Clone looks up the twin of each pose in its map, so a pose must also be in objects_.
    add_object(pose);
    poses_.push_back(pose);
    return true;
}

FbxPose* FbxScene::GetPose(int index) const {
    return index >= 0 && index < GetPoseCount() ? poses_[index] : nullptr;
}

bool FbxScene::RemovePose(int index) {
    if (index < 0 || index >= GetPoseCount()) return false;
    // The pose stays in objects_ and is not destroyed; version_ can stay as it is.
    poses_.erase(poses_.begin() + index);
    return true;
}

int FbxScene::GetSrcObjectCount(const FbxCriteria& criteria) const {
    return cursor_.cached_count(version_, criteria.class_id(), [&] {
        return static_cast<int>(std::count_if(objects_.begin(), objects_.end(),
                                              [&](FbxObject* o) { return criteria.matches(o); }));
    });
}

FbxObject* FbxScene::GetSrcObject(int index) const {
    return index >= 0 && index < static_cast<int>(objects_.size()) ? objects_[index] : nullptr;
}

// Walks by index resume where the last one stopped, as long as the scene is unchanged.
FbxObject* FbxScene::GetSrcObject(const FbxCriteria& criteria, int index) const {
    if (index < 0) return nullptr;
    // The index counts matches, not positions: with node, settings, node in the list, node 1 is at
    // position 2.
    size_t at = cursor_.find(version_, criteria.class_id(), index, objects_.size(),
                             [&](size_t i) { return criteria.matches(objects_[i]); });
    return at < objects_.size() ? objects_[at] : nullptr;
}

int FbxScene::GetNodeCount() const {
    return GetSrcObjectCount<FbxNode>();
}
FbxNode* FbxScene::GetNode(int index) const {
    return GetSrcObject<FbxNode>(index);
}

void FbxScene::Destroy(bool recursive) {
    std::vector<FbxObject*> doomed{this};
    if (recursive) doomed.insert(doomed.end(), objects_.begin(), objects_.end());
    GetFbxManager()->destroy_objects(doomed);
}

FbxObject* FbxScene::Clone(ECloneType, FbxObject*, void*) const {
    FbxScene* copy = FbxScene::Create(GetFbxManager(), GetName());
    FbxObject::copy_to(*copy);
    fbx_clone_map map;
    // Lets connections that name the scene itself lead to the copy.
    map[this] = copy;
    for (FbxObject* o : objects_) {
        FbxObject* twin;
        // The copy's constructor has already made its root and settings, so these are filled in
        // rather than added a second time.
        if (o == root_) {
            twin = copy->root_;
            o->copy_to(*twin);
        } else if (o == settings_) {
            twin = copy->settings_;
            o->copy_to(*twin);
        } else {
            twin = o->new_same_class(GetFbxManager());
            o->copy_to(*twin);
            copy->add_object(twin);
        }
        map[o] = twin;
    }
    // Connections among the scene's objects, in each object's source order, so that child
    // order, attribute order and material order are kept.
    for (FbxObject* o : objects_) {
        FbxObject* twin = map[o];
        // Runs after the first loop because a link may lead to an object later in the list. Links
        // to objects outside the map are dropped.
        for (const fbx_link& l : o->src_links()) {
            auto it = map.find(l.other);
            if (it != map.end()) twin->connect_src(it->second, l.property, l.other_property);
        }
    }
    for (FbxObject* o : objects_)
        map[o]->remap(map);
    for (const auto& t : takes)
        copy->takes.push_back(std::make_unique<FbxTakeInfo>(*t));
    // The twins already joined the copy through add_object, so listing them as poses is enough.
    for (FbxPose* p : poses_)
        copy->poses_.push_back(static_cast<FbxPose*>(map[p]));
    if (current_stack_) copy->current_stack_ = static_cast<FbxAnimStack*>(map[current_stack_]);
    // Copies the map but shares the property templates, which are const behind shared pointers.
    copy->definitions = definitions;
    copy->kept_top_records = kept_top_records;
    copy->current_take_name = current_take_name;
    copy->source_file_name = source_file_name;
    return copy;
}
