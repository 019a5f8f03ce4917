// objects/: the scene objects, their properties, connections, manager, status and strings.
// May include math/ and records/.
//
// FbxObject: the base of every scene object of the FBX layer: a name, typed properties,
// source and destination connections, and what a file said about it that we keep.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "objects/fbx_string.h"
#include "objects/property.h"
#include "records/record.h"

class FbxManager;
class FbxScene;
class FbxDocument;

// A class identity for type tests without RTTI: each SDK class has one, chained to its base.
struct FbxClassId {
    const char* name;
    const FbxClassId* parent;
    bool Is(const FbxClassId& other) const {
        for (const FbxClassId* c = this; c; c = c->parent)
            if (c == &other) return true;
        return false;
    }
    const char* GetName() const { return name; }
};

// Makes walks by index over a list of sources (GetSrcObject(criteria, i) for i = 0, 1, ...)
// linear: a query resumes where the last one stopped, and the last count is remembered, as
// long as the list's version and the class asked for stay the same.
struct fbx_query_cursor {
    uint64_t version = ~0ull;
    const FbxClassId* class_id = nullptr;
    int index = -1;
    size_t position = 0;
    uint64_t count_version = ~0ull;
    const FbxClassId* count_class_id = nullptr;
    int count = 0;

    template <class Count> int cached_count(uint64_t list_version, const FbxClassId* id, Count count_all) {
        if (count_version != list_version || count_class_id != id) {
            count = count_all();
            count_version = list_version;
            count_class_id = id;
        }
        return count;
    }
    // Position of the index-th entry of the list (of `size` entries) that `matches`; `size`
    // when there is none.
    template <class Matches>
    size_t find(uint64_t list_version, const FbxClassId* id, int index, size_t size, Matches matches) {
        size_t start = 0;
        int skip = index;
        if (version == list_version && class_id == id && this->index >= 0 && this->index <= index) {
            start = position;
            skip = index - this->index;
        }
        for (size_t i = start; i < size; ++i) {
            if (!matches(i)) continue;
            if (skip-- == 0) {
                version = list_version;
                class_id = id;
                this->index = index;
                position = i;
                return i;
            }
        }
        return size;
    }
};

// Selects connected objects by class (the class or a class derived from it).
class FbxCriteria {
  public:
    static FbxCriteria ObjectType(const FbxClassId& class_id) { return FbxCriteria(&class_id); }
    bool matches(const FbxObject* object) const;
    const FbxClassId* class_id() const { return class_id_; }

  private:
    explicit FbxCriteria(const FbxClassId* class_id) : class_id_(class_id) {}
    const FbxClassId* class_id_;
};

// One end of a connection, as the other end sees it. `property` names the property of the
// object holding the list (empty: the object itself); `other_property` that of the other.
struct fbx_link {
    FbxObject* other;
    std::string property;
    std::string other_property;
};

using fbx_clone_map = std::unordered_map<const FbxObject*, FbxObject*>;

// Declares the class identity, the factory calls and the copy hook of an SDK class; its
// parent is named for the reader (the identity chain is made by FBX_OBJECT_CLASS_ID).
#define FBX_OBJECT_CLASS(Class, Parent)                                                                      \
  public:                                                                                                    \
    static const FbxClassId ClassId;                                                                         \
    const FbxClassId& GetClassId() const override {                                                          \
        return ClassId;                                                                                      \
    }                                                                                                        \
    static Class* Create(FbxManager* manager, const char* name) {                                            \
        return FbxObject::create_in<Class>(manager, nullptr, name);                                          \
    }                                                                                                        \
    static Class* Create(FbxObject* container, const char* name) {                                           \
        return FbxObject::create_in<Class>(nullptr, container, name);                                        \
    }                                                                                                        \
    FbxObject* new_same_class(FbxManager* manager) const override {                                          \
        return FbxObject::create_in<Class>(manager, nullptr, "");                                            \
    }                                                                                                        \
                                                                                                             \
  protected:                                                                                                 \
    friend class FbxObject;                                                                                  \
                                                                                                             \
  public:

#define FBX_OBJECT_CLASS_ID(Class, Parent) const FbxClassId Class::ClassId{#Class, &Parent::ClassId};

class FbxObject {
  public:
    static const FbxClassId ClassId;
    virtual const FbxClassId& GetClassId() const { return ClassId; }
    static FbxObject* Create(FbxManager* manager, const char* name) {
        return create_in<FbxObject>(manager, nullptr, name);
    }
    static FbxObject* Create(FbxObject* container, const char* name) {
        return create_in<FbxObject>(nullptr, container, name);
    }
    virtual FbxObject* new_same_class(FbxManager* manager) const {
        return create_in<FbxObject>(manager, nullptr, "");
    }

    enum ECloneType { eDeepClone = 0, eReferenceClone = 1 };

    FbxObject(const FbxObject&) = delete;
    FbxObject& operator=(const FbxObject&) = delete;

    bool Is(const FbxClassId& class_id) const { return GetClassId().Is(class_id); }
    template <class T> bool Is() const { return GetClassId().Is(T::ClassId); }

    const char* GetName() const { return name_.c_str(); }
    void SetName(const char* name) { name_ = name ? name : ""; }
    const char* GetInitialName() const { return name_.c_str(); }
    FbxManager* GetFbxManager() const { return manager_; }
    // The scene that holds the object; null for an object made outside any scene.
    FbxScene* GetScene() const { return scene_; }
    FbxDocument* GetDocument() const;

    // Destroys the object and disconnects it from all others. Recursive: also every source
    // object that nothing else uses (for a scene: everything it holds).
    virtual void Destroy(bool recursive = false);

    // A copy of this object's data (no connections) in the same manager, placed in the
    // container when that is a scene. The scene overrides this with a deep copy of itself.
    virtual FbxObject* Clone(ECloneType type = eDeepClone, FbxObject* container = nullptr,
                             void* set = nullptr) const;

    // Properties.
    FbxProperty FindProperty(const char* name, bool case_sensitive = true) const;
    FbxProperty GetFirstProperty() const;
    // The object itself as a property: its connections are the object's own.
    FbxProperty RootProperty;
    int GetPropertyCount() const { return static_cast<int>(properties_.size()); }

    // Object-object connections. A source is connected into this object (a child node
    // into its parent, a cluster into its skin); destinations are the other way round.
    bool ConnectSrcObject(FbxObject* object);
    bool ConnectDstObject(FbxObject* object);
    bool DisconnectSrcObject(FbxObject* object);
    bool DisconnectDstObject(FbxObject* object);
    bool IsConnectedSrcObject(const FbxObject* object) const;
    bool IsConnectedDstObject(const FbxObject* object) const;
    virtual int GetSrcObjectCount() const;
    virtual int GetSrcObjectCount(const FbxCriteria& criteria) const;
    virtual FbxObject* GetSrcObject(int index = 0) const;
    virtual FbxObject* GetSrcObject(const FbxCriteria& criteria, int index = 0) const;
    FbxObject* FindSrcObject(const FbxCriteria& criteria, const char* name, int start = 0) const;
    template <class T> T* FindSrcObject(const char* name, int start = 0) const {
        return static_cast<T*>(FindSrcObject(FbxCriteria::ObjectType(T::ClassId), name, start));
    }
    int GetDstObjectCount() const;
    int GetDstObjectCount(const FbxCriteria& criteria) const;
    FbxObject* GetDstObject(int index = 0) const;
    FbxObject* GetDstObject(const FbxCriteria& criteria, int index = 0) const;
    template <class T> int GetSrcObjectCount() const {
        return GetSrcObjectCount(FbxCriteria::ObjectType(T::ClassId));
    }
    template <class T> T* GetSrcObject(int index = 0) const {
        return static_cast<T*>(GetSrcObject(FbxCriteria::ObjectType(T::ClassId), index));
    }
    template <class T> int GetDstObjectCount() const {
        return GetDstObjectCount(FbxCriteria::ObjectType(T::ClassId));
    }
    template <class T> T* GetDstObject(int index = 0) const {
        return static_cast<T*>(GetDstObject(FbxCriteria::ObjectType(T::ClassId), index));
    }

    // --- Internals of the layer (lower case): storage, file bookkeeping and copying. ---

    // Properties, in file order.
    std::vector<std::unique_ptr<fbx_property_data>>& properties() { return properties_; }
    const std::vector<std::unique_ptr<fbx_property_data>>& properties() const { return properties_; }
    fbx_property_data* find_own_property(const std::string& name, bool case_sensitive = true) const;
    // Adds the property (or returns the existing one of that name).
    fbx_property_data& add_property(const std::string& name, const std::string& type,
                                    const std::string& label, const std::string& flags);
    // The class defaults of the file this object was read from (null for new objects).
    std::shared_ptr<const fbx_property_template> property_template;

    // Connection lists: sources (connected into this) and destinations.
    const std::vector<fbx_link>& src_links() const { return src_links_; }
    const std::vector<fbx_link>& dst_links() const { return dst_links_; }
    // Connects `src` (its property `src_property`, empty for the object) into this
    // object's property `property` (empty for the object). False for a self link or a duplicate.
    bool connect_src(FbxObject* src, const std::string& property = {}, const std::string& src_property = {});
    bool disconnect_src(FbxObject* src, const std::string& property = {},
                        const std::string& src_property = {});
    void disconnect_all();

    // What the file said about the object: its record name ("Model"), the class part of its
    // stored name ("Model", "SubDeformer"), its subclass ("Mesh"),
    // its id, and every child record the layer does not interpret, kept to be written back.
    std::string record_name;
    std::string record_name_class;
    std::string record_subclass;
    int64_t file_id = 0;
    std::vector<fbx_io::record> kept_records;

    // Copies this object's data (not its connections) into `target`, an object of the same
    // class; `remap` fixes pointers to other objects once every object has its copy.
    virtual void copy_to(FbxObject& target) const;
    virtual void remap(const fbx_clone_map& map);
    // Drops every pointer the object holds to `dying` (besides connections).
    virtual void forget(const FbxObject* dying);

    template <class T> static T* create_in(FbxManager* manager, FbxObject* container, const char* name);

    void set_scene(FbxScene* scene) { scene_ = scene; }
    size_t manager_slot = 0;

  protected:
    FbxObject(FbxManager* manager, const char* name);
    virtual ~FbxObject();
    // Places a fresh object: in the manager, and in the container's scene when there is one.
    static void register_object(FbxObject* object, FbxManager* manager, FbxObject* container);

  private:
    friend class FbxManager;
    friend class FbxScene;

    std::string name_;
    FbxManager* manager_;
    FbxScene* scene_ = nullptr;
    std::vector<std::unique_ptr<fbx_property_data>> properties_;
    std::vector<fbx_link> src_links_;
    std::vector<fbx_link> dst_links_;

    mutable fbx_query_cursor cursor_;
    uint64_t src_version_ = 0;
    void sources_changed() { ++src_version_; }
};

template <class T> T* FbxObject::create_in(FbxManager* manager, FbxObject* container, const char* name) {
    if (!manager && container) manager = container->GetFbxManager();
    if (!manager) return nullptr;
    T* object = new T(manager, name);
    register_object(object, manager, container);
    return object;
}

// A checked downcast: null when the object is not of class T.
template <class T> T* FbxCast(FbxObject* object) {
    return object && object->Is(T::ClassId) ? static_cast<T*>(object) : nullptr;
}
template <class T> const T* FbxCast(const FbxObject* object) {
    return object && object->Is(T::ClassId) ? static_cast<const T*>(object) : nullptr;
}

template <class T> int FbxProperty::GetSrcObjectCount() const {
    return GetSrcObjectCount(FbxCriteria::ObjectType(T::ClassId));
}
template <class T> T* FbxProperty::GetSrcObject(int index) const {
    return static_cast<T*>(GetSrcObject(FbxCriteria::ObjectType(T::ClassId), index));
}
template <class T> T* FbxProperty::FindSrcObject(const char* name, int start) const {
    return static_cast<T*>(FindSrcObject(FbxCriteria::ObjectType(T::ClassId), name, start));
}
