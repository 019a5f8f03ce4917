// FbxManager: the owner of every object, and FbxIOSettings.
#include "objects/manager.h"

#include <unordered_set>

#include "objects/io_plugin_registry.h"
#include "objects/scene.h"

// Keeps the list of live objects, destroys them in groups and stores boolean options by path. Each
// object carries its index in the manager's list, so adopt() and release() need no search.
// destroy_objects() first detaches the doomed objects from surviving scenes and links, and only
// then releases and deletes them.
FBX_OBJECT_CLASS_ID(FbxIOSettings, FbxObject)

bool FbxIOSettings::GetBoolProp(const char* path, bool fallback) const {
    // The null test keeps a null pointer out of the std::string key; SetBoolProp makes the same
    // substitution, so both reach the same entry.
    auto it = bools_.find(path ? path : "");
    return it == bools_.end() ? fallback : it->second;
}

void FbxIOSettings::copy_to(FbxObject& target) const {
    FbxObject::copy_to(target);
    static_cast<FbxIOSettings&>(target).bools_ = bools_;
}

FbxManager::FbxManager() : registry_(std::make_unique<FbxIOPluginRegistry>()) {}

FbxManager::~FbxManager() = default;

FbxManager* FbxManager::Create() {
    return new FbxManager();
}

void FbxManager::Destroy() {
    // A copy is needed because release() reorders and shrinks objects_ while destroy_objects()
    // walks its argument.
    std::vector<FbxObject*> all = objects_;
    destroy_objects(all);
    delete this;
}

bool FbxManager::LoadPluginsDirectory(const char*, const char*) {
    return true;
}

void FbxManager::adopt(FbxObject* object) {
    object->manager_slot = objects_.size();
    objects_.push_back(object);
}

void FbxManager::release(FbxObject* object) {
    size_t slot = object->manager_slot;
    if (slot >= objects_.size() || objects_[slot] != object) return;
    // The last object fills the gap: releasing A from [A, B, C] leaves [C, B], with C's slot now
    // 0. List order is therefore not creation order.
    objects_[slot] = objects_.back();
    objects_[slot]->manager_slot = slot;
    objects_.pop_back();
}

// Each object must appear once and none may be null, since the last loop deletes every entry of
// the vector.
void FbxManager::destroy_objects(const std::vector<FbxObject*>& doomed) {
    std::unordered_set<const FbxObject*> gone(doomed.begin(), doomed.end());
    // Scenes lose the objects they held, and their poses the nodes they named.
    std::unordered_set<FbxScene*> scenes;
    for (FbxObject* o : doomed)
        if (o->GetScene() && !gone.count(o->GetScene())) scenes.insert(o->GetScene());
    for (FbxScene* s : scenes)
        s->remove_objects(doomed);
    for (FbxObject* o : doomed) {
        if (FbxScene* s = FbxCast<FbxScene>(o))
            for (FbxObject* held : s->objects())
                if (!gone.count(held)) held->set_scene(nullptr);
    }
    // Links to survivors are removed from the survivors' side; links among the doomed go
    // with them.
    for (FbxObject* o : doomed) {
        for (const fbx_link& l : o->src_links_)
            if (!gone.count(l.other)) {
                auto& back = l.other->dst_links_;
                std::erase_if(back, [&](const fbx_link& b) { return b.other == o; });
                l.other->forget(o);
            }
        for (const fbx_link& l : o->dst_links_)
            if (!gone.count(l.other)) {
                auto& back = l.other->src_links_;
                std::erase_if(back, [&](const fbx_link& b) { return b.other == o; });
                // src_links_ was edited directly, so the survivor's cached source lookups must be
                // told.
                l.other->sources_changed();
                l.other->forget(o);
            }
        if (io_settings_ == o) io_settings_ = nullptr;
    }
    for (FbxObject* o : doomed) {
        release(o);
        delete o;
    }
}
