// FbxObject: names, properties, connections, copying and destruction.
#include "objects/object.h"

#include <algorithm>
#include <strings.h>
#include <unordered_set>

#include "objects/manager.h"
#include "objects/scene.h"

// Implements the shared base of all objects: identity, a property list, and directed links to
// other objects. Each link is stored twice, in the source list of one end and the destination list
// of the other, with the two property names swapped, and both entries must be added and removed
// together. Source lookups by class are cached against a version, so any edit of src_links_ has to
// be followed by sources_changed(). Ownership lies with the manager, which also carries out the
// destruction that Destroy() plans.
const FbxClassId FbxObject::ClassId{"FbxObject", nullptr};

bool FbxCriteria::matches(const FbxObject* object) const {
    // Null never matches, and criteria without a class accept every object.
    return object && (!class_id_ || object->Is(*class_id_));
}

FbxObject::FbxObject(FbxManager* manager, const char* name)
    : RootProperty(FbxProperty::root_of(this)), name_(name ? name : ""), manager_(manager) {}

FbxObject::~FbxObject() = default;

void FbxObject::register_object(FbxObject* object, FbxManager* manager, FbxObject* container) {
    // The manager adopts the object whatever the container is. The container only decides the
    // scene: itself when it is one, otherwise the scene it belongs to, if there is one.
    manager->adopt(object);
    if (!container) return;
    FbxScene* scene = FbxCast<FbxScene>(container);
    if (!scene) scene = container->GetScene();
    if (scene) scene->add_object(object);
}

FbxDocument* FbxObject::GetDocument() const {
    return scene_;
}

void FbxObject::Destroy(bool recursive) {
    std::vector<FbxObject*> doomed{this};
    if (recursive) {
        std::unordered_set<FbxObject*> chosen{this};
        // An index is used because doomed grows during the walk, which makes it a work queue:
        // sources of newly added objects are examined in turn.
        for (size_t i = 0; i < doomed.size(); ++i) {
            for (const fbx_link& link : doomed[i]->src_links_) {
                FbxObject* src = link.other;
                if (chosen.count(src)) continue;
                // A source goes only when everything it feeds goes too, so a material shared with
                // a surviving node stays. A source refused early gets another chance: if this
                // object uses A and B, and B also uses A, then A is refused at first, B is chosen,
                // and A is accepted while B's sources are scanned.
                bool only_ours = std::all_of(src->dst_links_.begin(), src->dst_links_.end(),
                                             [&](const fbx_link& l) { return chosen.count(l.other) > 0; });
                if (!only_ours) continue;
                chosen.insert(src);
                doomed.push_back(src);
            }
        }
    }
    // Deletes this object as well, so no member may be touched after the call.
    manager_->destroy_objects(doomed);
}

// The clone type and the last argument have no effect. The base copy carries names, records and
// properties but no links, so connecting the copy is left to the caller.
FbxObject* FbxObject::Clone(ECloneType, FbxObject* container, void*) const {
    FbxObject* copy = new_same_class(manager_);
    copy_to(*copy);
    if (container) {
        FbxScene* scene = FbxCast<FbxScene>(container);
        if (!scene) scene = container->GetScene();
        if (scene) scene->add_object(copy);
    }
    return copy;
}

void FbxObject::copy_to(FbxObject& target) const {
    target.name_ = name_;
    target.record_name = record_name;
    target.record_name_class = record_name_class;
    target.record_subclass = record_subclass;
    target.file_id = file_id;
    target.kept_records = kept_records;
    target.property_template = property_template;
    // The target's own properties are replaced, not merged, so it ends up with the same properties
    // in the same order.
    target.properties_.clear();
    // Each property gets its own allocation, so changing a value on the copy leaves the original
    // alone.
    for (const auto& p : properties_)
        target.properties_.push_back(std::make_unique<fbx_property_data>(*p));
}

// Hooks for classes that keep pointers to other objects outside the link lists. FbxNode overrides
// both for its default attribute; the base has nothing to adjust.
void FbxObject::remap(const fbx_clone_map&) {}
void FbxObject::forget(const FbxObject*) {}

static bool same_name(const std::string& a, const char* b, bool case_sensitive) {
    return case_sensitive ? a == b : strcasecmp(a.c_str(), b) == 0;
}

fbx_property_data* FbxObject::find_own_property(const std::string& name, bool case_sensitive) const {
    for (const auto& p : properties_)
        if (same_name(p->name, name.c_str(), case_sensitive)) return p.get();
    return nullptr;
}

fbx_property_data& FbxObject::add_property(const std::string& name, const std::string& type,
                                           const std::string& label, const std::string& flags) {
    // A name already present wins: its record is returned unchanged, and the type, label and flags
    // passed in are ignored.
    if (fbx_property_data* existing = find_own_property(name)) return *existing;
    auto p = std::make_unique<fbx_property_data>();
    p->name = name;
    p->type = type;
    p->label = label;
    p->flags = flags;
    // The list holds pointers, so the property records stay at their addresses when it grows and
    // earlier references remain valid.
    properties_.push_back(std::move(p));
    return *properties_.back();
}

FbxProperty FbxObject::FindProperty(const char* name, bool case_sensitive) const {
    if (!name) return FbxProperty();
    FbxObject* self = const_cast<FbxObject*>(this);
    // The object's own properties hide those of the same name in the template. The last handle
    // argument tells the two apart: true for an own property, false for a template entry.
    if (fbx_property_data* own = find_own_property(name, case_sensitive))
        return FbxProperty(FbxPropertyHandle(self, own, true));
    if (property_template)
        for (const fbx_property_data& p : *property_template)
            if (same_name(p.name, name, case_sensitive))
                return FbxProperty(FbxPropertyHandle(self, &p, false));
    return FbxProperty();
}

FbxProperty FbxObject::GetFirstProperty() const {
    // Looks at own properties only; an object that has just template values yields an empty
    // property.
    if (properties_.empty()) return FbxProperty();
    return FbxProperty(FbxPropertyHandle(const_cast<FbxObject*>(this), properties_.front().get(), true));
}

// --- connections ---

bool FbxObject::connect_src(FbxObject* src, const std::string& property, const std::string& src_property) {
    if (!src || src == this) return false;
    // A link is in both lists: look for a duplicate in the shorter one.
    if (src->dst_links_.size() < src_links_.size()) {
        // Seen from the source's list the roles are reversed, so the two property names are
        // compared crosswise.
        for (const fbx_link& l : src->dst_links_)
            if (l.other == this && l.property == src_property && l.other_property == property) return false;
    } else {
        for (const fbx_link& l : src_links_)
            if (l.other == src && l.property == property && l.other_property == src_property) return false;
    }
    // For a texture linked to a material's "DiffuseColor", the material stores the texture with
    // property "DiffuseColor", and the texture stores the material with other_property
    // "DiffuseColor". An empty property means the link ends at the object itself.
    src_links_.push_back({src, property, src_property});
    src->dst_links_.push_back({this, src_property, property});
    sources_changed();
    return true;
}

static bool erase_link(std::vector<fbx_link>& links, const FbxObject* other, const std::string& property,
                       const std::string& other_property) {
    for (auto it = links.begin(); it != links.end(); ++it)
        if (it->other == other && it->property == property && it->other_property == other_property) {
            // Erasing keeps the order of the remaining links, on which child and material indexes
            // depend.
            links.erase(it);
            return true;
        }
    return false;
}

bool FbxObject::disconnect_src(FbxObject* src, const std::string& property, const std::string& src_property) {
    // The link must match in both property names. When it does not, nothing is changed on either
    // side.
    if (!src || !erase_link(src_links_, src, property, src_property)) return false;
    sources_changed();
    erase_link(src->dst_links_, this, src_property, property);
    return true;
}

void FbxObject::disconnect_all() {
    // The far ends are cleaned while this object's lists are still whole, since those lists say
    // where the matching entries are. connect_src refuses links to oneself, so the erasing cannot
    // disturb the list being walked.
    for (const fbx_link& l : src_links_)
        erase_link(l.other->dst_links_, this, l.other_property, l.property);
    for (const fbx_link& l : dst_links_) {
        erase_link(l.other->src_links_, this, l.other_property, l.property);
        // The other object has lost a source, so its cached lookups are out of date.
        l.other->sources_changed();
    }
    src_links_.clear();
    sources_changed();
    dst_links_.clear();
}

bool FbxObject::ConnectSrcObject(FbxObject* object) {
    return connect_src(object);
}
bool FbxObject::ConnectDstObject(FbxObject* object) {
    return object && object->connect_src(this);
}
bool FbxObject::DisconnectSrcObject(FbxObject* object) {
    return disconnect_src(object);
}
bool FbxObject::DisconnectDstObject(FbxObject* object) {
    return object && object->disconnect_src(this);
}

bool FbxObject::IsConnectedSrcObject(const FbxObject* object) const {
    // Links that end at a property of this object do not count: a texture feeding "DiffuseColor"
    // is not a connected source object of the material.
    return std::any_of(src_links_.begin(), src_links_.end(),
                       [&](const fbx_link& l) { return l.other == object && l.property.empty(); });
}
bool FbxObject::IsConnectedDstObject(const FbxObject* object) const {
    return std::any_of(dst_links_.begin(), dst_links_.end(),
                       [&](const fbx_link& l) { return l.other == object && l.property.empty(); });
}

// Object-level links only: those that do not end at a property of this object.
static int count_links(const std::vector<fbx_link>& links, const FbxCriteria* criteria) {
    int n = 0;
    for (const fbx_link& l : links)
        if (l.property.empty() && (!criteria || criteria->matches(l.other))) ++n;
    return n;
}
static FbxObject* nth_link(const std::vector<fbx_link>& links, const FbxCriteria* criteria, int index) {
    if (index < 0) return nullptr;
    // The index falls only on links that pass both tests, since && stops before the decrement
    // otherwise. Asking for node 1 in [node, material, node] skips the material and returns the
    // third entry.
    for (const fbx_link& l : links)
        if (l.property.empty() && (!criteria || criteria->matches(l.other)) && index-- == 0) return l.other;
    return nullptr;
}

int FbxObject::GetSrcObjectCount() const {
    return count_links(src_links_, nullptr);
}

int FbxObject::GetSrcObjectCount(const FbxCriteria& c) const {
    // The class id is part of the cache key because the same list gives a different count for each
    // class.
    return cursor_.cached_count(src_version_, c.class_id(), [&] { return count_links(src_links_, &c); });
}

FbxObject* FbxObject::GetSrcObject(int index) const {
    return nth_link(src_links_, nullptr, index);
}

FbxObject* FbxObject::GetSrcObject(const FbxCriteria& c, int index) const {
    if (index < 0) return nullptr;
    // The predicate receives positions in src_links_, while index counts matches. The result is a
    // position too, and one at or past the end of the list means there was no such match.
    size_t at = cursor_.find(src_version_, c.class_id(), index, src_links_.size(), [&](size_t i) {
        return src_links_[i].property.empty() && c.matches(src_links_[i].other);
    });
    return at < src_links_.size() ? src_links_[at].other : nullptr;
}
int FbxObject::GetDstObjectCount() const {
    return count_links(dst_links_, nullptr);
}
int FbxObject::GetDstObjectCount(const FbxCriteria& c) const {
    // Destination lookups are not cached and scan the list on each call.
    return count_links(dst_links_, &c);
}
FbxObject* FbxObject::GetDstObject(int index) const {
    return nth_link(dst_links_, nullptr, index);
}
FbxObject* FbxObject::GetDstObject(const FbxCriteria& c, int index) const {
    return nth_link(dst_links_, &c, index);
}

FbxObject* FbxObject::FindSrcObject(const FbxCriteria& criteria, const char* name, int start) const {
    int count = GetSrcObjectCount(criteria);
    // start counts matches of the criteria, not links, and a negative one means 0. To go on after
    // a hit at match 2, pass 3.
    for (int i = start < 0 ? 0 : start; i < count; ++i) {
        FbxObject* o = GetSrcObject(criteria, i);
        // A null name matches nothing, so the search then ends with null.
        if (o && name && std::string(o->GetName()) == name) return o;
    }
    return nullptr;
}
