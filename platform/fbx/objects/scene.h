// FbxDocument / FbxScene: the node tree, every object of a scene in file order, the global
// settings, take information and bind poses; plus what a file held that we keep as it was.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "objects/global_settings.h"
#include "objects/object.h"

class FbxNode;
class FbxPose;
class FbxAnimStack;

// What a file's Takes section says about one take (one animation stack).
class FbxTakeInfo {
  public:
    FbxString mName;
    FbxString mImportName;
    FbxString mDescription;
    bool mSelect = true;
    FbxTimeSpan mLocalTimeSpan;
    FbxTimeSpan mReferenceTimeSpan;
    // The take's file name and any other records of the take, written back as they were.
    std::string file_name;
    std::vector<fbx_io::record> kept_records;
};

class FbxDocument : public FbxObject {
    FBX_OBJECT_CLASS(FbxDocument, FbxObject)
  public:
    // Appends one new name per animation stack, in scene order. Each name comes from
    // FbxMalloc and is constructed in place: the caller destroys it and frees it with FbxFree.
    void FillAnimStackNameArray(FbxArray<FbxString*>& names) const;
    // The take of that name, null when the file described none.
    FbxTakeInfo* GetTakeInfo(const FbxString& name) const;
    bool SetTakeInfo(const FbxTakeInfo& info);

    std::vector<std::unique_ptr<FbxTakeInfo>> takes;

  protected:
    FbxDocument(FbxManager* manager, const char* name) : FbxObject(manager, name) {}
};

class FbxScene : public FbxDocument {
    FBX_OBJECT_CLASS(FbxScene, FbxDocument)
  public:
    FbxNode* GetRootNode() const { return root_; }
    FbxGlobalSettings& GetGlobalSettings() const { return *settings_; }

    void SetCurrentAnimationStack(FbxAnimStack* stack) { current_stack_ = stack; }
    FbxAnimStack* GetCurrentAnimationStack() const { return current_stack_; }

    // Bind and rest poses of the scene.
    bool AddPose(FbxPose* pose);
    int GetPoseCount() const { return static_cast<int>(poses_.size()); }
    FbxPose* GetPose(int index) const;
    bool RemovePose(int index);

    // The scene's source objects are the objects it holds, in file order.
    using FbxObject::GetSrcObject;
    using FbxObject::GetSrcObjectCount;
    int GetSrcObjectCount() const override { return static_cast<int>(objects_.size()); }
    int GetSrcObjectCount(const FbxCriteria& criteria) const override;
    FbxObject* GetSrcObject(int index = 0) const override;
    FbxObject* GetSrcObject(const FbxCriteria& criteria, int index = 0) const override;
    int GetNodeCount() const;
    FbxNode* GetNode(int index) const;

    // Recursive: destroys every object the scene holds with it.
    void Destroy(bool recursive = false) override;
    // Deep copy: every object, every connection between them, node order and settings.
    FbxObject* Clone(ECloneType type = eDeepClone, FbxObject* container = nullptr,
                     void* set = nullptr) const override;

    // --- internals ---
    const std::vector<FbxObject*>& objects() const { return objects_; }
    void add_object(FbxObject* object);
    void remove_objects(const std::vector<FbxObject*>& gone);
    // The class defaults of the file, by record name ("Model"), with the template's class
    // ("FbxNode"), written back in Definitions.
    struct definition {
        std::string template_class;
        std::shared_ptr<const fbx_property_template> properties;
    };
    std::map<std::string, definition> definitions;
    // Top-level records the layer does not interpret (Documents, References, ...), by
    // position: written back in the same order, around the ones it makes itself.
    std::vector<fbx_io::record> kept_top_records;
    std::string current_take_name;
    // The file the scene was imported from (empty for a scene made in memory): media named
    // relative to it are looked up beside it when the scene is written elsewhere.
    std::string source_file_name;

  protected:
    FbxScene(FbxManager* manager, const char* name);
    void forget(const FbxObject* dying) override;

  private:
    FbxNode* root_ = nullptr;
    FbxGlobalSettings* settings_ = nullptr;
    FbxAnimStack* current_stack_ = nullptr;
    std::vector<FbxObject*> objects_;
    std::vector<FbxPose*> poses_;
    uint64_t version_ = 0; // changes with the object list
    mutable fbx_query_cursor cursor_;
};
