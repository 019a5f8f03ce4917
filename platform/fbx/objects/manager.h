// FbxManager owns every object of the FBX layer; FbxIOSettings holds the import and export
// options by their property paths ("Export|AdvOptGrp|Fbx|Material").
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "objects/object.h"

class FbxIOPluginRegistry;

class FbxIOSettings : public FbxObject {
    FBX_OBJECT_CLASS(FbxIOSettings, FbxObject)
  public:
    void SetBoolProp(const char* path, bool value) { bools_[path ? path : ""] = value; }
    bool GetBoolProp(const char* path, bool fallback) const;
    void copy_to(FbxObject& target) const override;

  protected:
    FbxIOSettings(FbxManager* manager, const char* name) : FbxObject(manager, name) {}

  private:
    std::map<std::string, bool> bools_;
};

class FbxManager {
  public:
    static FbxManager* Create();
    // Destroys every object still alive in the manager, then the manager.
    void Destroy();

    void SetIOSettings(FbxIOSettings* settings) { io_settings_ = settings; }
    FbxIOSettings* GetIOSettings() const { return io_settings_; }
    // There are no plug-ins to load: every reader and writer is built in. Accepts the folder.
    bool LoadPluginsDirectory(const char* folder, const char* filter = nullptr);
    FbxIOPluginRegistry* GetIOPluginRegistry() const { return registry_.get(); }

    // Internals: the objects alive in this manager.
    void adopt(FbxObject* object);
    void release(FbxObject* object);
    size_t object_count() const { return objects_.size(); }
    // Destroys a set of objects at once, disconnecting them from everything else.
    void destroy_objects(const std::vector<FbxObject*>& doomed);

  private:
    FbxManager();
    ~FbxManager();
    FbxManager(const FbxManager&) = delete;
    FbxManager& operator=(const FbxManager&) = delete;

    std::vector<FbxObject*> objects_;
    FbxIOSettings* io_settings_ = nullptr;
    std::unique_ptr<FbxIOPluginRegistry> registry_;
};
