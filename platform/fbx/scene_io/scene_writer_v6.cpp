// The scene writer for FBX 6.1: the FBX 7.3 record tree of the scene rearranged into the 6.x
// layout: models holding their meshes and blend-shape targets, objects and connections by
// unique name, properties in Properties60, the global settings among the objects and the
// animation in the takes.
#include <map>
#include <set>
#include <unordered_map>

#include "objects/anim.h"
#include "objects/material.h"
#include "objects/mesh.h"
#include "objects/node.h"
#include "objects/pose.h"
#include "objects/scene.h"
#include "objects/shape.h"
#include "scene_io/scene_io.h"

namespace fbx_scene_io {

using fbx_io::record;
using fbx_io::value;

namespace {

// The record starts without children; callers append those afterwards.
record leaf(const std::string& name, std::vector<value> values = {}) {
    return record{name, std::move(values), {}};
}

// Looks at direct children only and returns the first match. The pointer goes into r.children, so
// it dangles once that vector changes.
const record* child(const record& r, const char* name) {
    for (const record& c : r.children)
        if (c.name == name) return &c;
    return nullptr;
}

// A missing value reads as an empty string, so a short connection record simply fails the
// comparison with "OO" or "OP".
std::string text(const record& r, size_t i) {
    return i < r.values.size() ? fbx_values::to_string(r.values[i]) : std::string();
}

// The fallback is -1 and not 0, because 0 stands for the scene's root in name_of and pose_record.
int64_t id(const record& r, size_t i) {
    return i < r.values.size() ? fbx_values::to_int(r.values[i], -1) : -1;
}

// Properties70's "P" (name, type, label, flags, values) as 6.1's "Property" (no label).
record properties60(const record* p70) {
    // Without a source record the result is still an empty Properties60, so callers can loop over
    // its children without a null check.
    record out = leaf("Properties60");
    if (!p70) return out;
    for (const record& p : p70->children) {
        // Index 3 is read and the copy starts at begin() + 4, so a shorter record would be read
        // past its end.
        if (p.name != "P" || p.values.size() < 4) continue;
        // For example ("Size", "double", "Number", "A", 100) becomes ("Size", "double", "A", 100):
        // the label at index 2 goes, and the values from index 4 on follow the flags.
        record q = leaf("Property", {p.values[0], p.values[1], p.values[3]});
        q.values.insert(q.values.end(), p.values.begin() + 4, p.values.end());
        out.children.push_back(std::move(q));
    }
    return out;
}

// The children of a 7.3 object with its properties as 6.1 stores them; the names in `skip`
// are left out.
std::vector<record> converted_children(const record& r, std::initializer_list<const char*> skip = {}) {
    std::vector<record> out;
    for (const record& c : r.children) {
        bool skipped = false;
        for (const char* s : skip)
            skipped = skipped || c.name == s;
        if (skipped) continue;
        // Order is kept and other children are copied whole; only a direct Properties70 child is
        // rewritten.
        out.push_back(c.name == "Properties70" ? properties60(&c) : c);
    }
    return out;
}

// One object of the 7.3 tree and what becomes of it.
struct entry {
    const FbxObject* object = nullptr;
    // Borrowed from the Objects record of the 7.3 document, which must stay alive and unchanged
    // while the converter is in use.
    const record* source = nullptr;
    std::string cls;   // the class a 6.1 file names it by
    std::string name6; // stored 6.1 name ("Name\0\1Class"); empty: not an object of the 6.1 file
};

// Holds the lookups shared by the steps of write_scene_v6. index() must run first, as it fills
// by_id and ids, then name_objects() sets the 6.1 names and model_of_mesh; the record builders and
// name_of read those tables and change nothing.
struct converter {
    const FbxScene& scene;
    const write_options& options;
    std::unordered_map<int64_t, entry> by_id;
    // The reverse of by_id, for callers that hold an object and need its record or name:
    // blend-shape targets here and nodes in the takes.
    std::unordered_map<const FbxObject*, int64_t> ids;
    std::unordered_map<int64_t, int64_t> model_of_mesh; // geometry id -> model id
    // Keys are "Class::Name", so a material and a model may share a name while two models may not.
    std::set<std::string> used_keys;

    std::string unique_name(const std::string& name, const std::string& cls) {
        std::string n = name;
        // The insert both tests and reserves the name. With three models called "Cube" the first
        // stays "Cube", the second becomes "Cube 1", and the third finds both taken and becomes
        // "Cube 2".
        for (int k = 1; !used_keys.insert(cls + "::" + n).second; ++k)
            n = name + " " + std::to_string(k);
        return fbx_io::binary_object_name(n, cls);
    }

    std::string name_of(int64_t object_id) const {
        // The root is not in by_id, so its id 0 is answered here with the name that name_objects
        // reserves.
        if (object_id == 0) return fbx_io::binary_object_name("Scene", "Model");
        auto it = by_id.find(object_id);
        // An empty result covers both an unknown id and an object without a 6.1 name; callers take
        // it as a sign to leave the reference out.
        return it == by_id.end() ? std::string() : it->second.name6;
    }

    // Pairs the tree's objects with the scene's: the 7.3 writer writes them in scene order.
    bool index(const record& objects, FbxStatus& status) {
        // Pairing is by position, so this filter has to select the same objects in the same order
        // as write_scene does. A change to what write_scene emits needs the same change here or in
        // wanted().
        std::vector<const FbxObject*> written;
        for (const FbxObject* o : scene.objects()) {
            if (o == scene.GetRootNode() || o == &scene.GetGlobalSettings() || !wanted(*o)) continue;
            if (naming_of(*o).record_name.empty()) continue;
            written.push_back(o);
        }
        // Unequal counts would pair objects with the wrong records or run past the end of one
        // list, so the conversion stops before any entry is made.
        if (written.size() != objects.children.size()) {
            status.SetCode(FbxStatus::eFailure, "The scene's objects do not match the records made of them");
            return false;
        }
        for (size_t i = 0; i < written.size(); ++i) {
            const record& r = objects.children[i];
            // name6 stays empty until name_objects(), since names depend on all earlier objects of
            // the same class.
            by_id[id(r, 0)] = entry{written[i], &r, class_of(*written[i], r), {}};
            ids[written[i]] = id(r, 0);
        }
        return true;
    }

    // The objects the 7.3 writer writes under the export options (its own choice, repeated).
    bool wanted(const FbxObject& o) const {
        if (o.Is<FbxSurfaceMaterial>()) return options.materials;
        // Video objects are recognised by their record name here and follow the texture option.
        if (o.Is<FbxTexture>() || o.record_name == "Video") return options.textures;
        if (o.Is<FbxBlendShape>() || o.Is<FbxBlendShapeChannel>() || o.Is<FbxShape>()) return options.shapes;
        if (o.Is<FbxAnimStack>() || o.Is<FbxAnimLayer>() || o.Is<FbxAnimCurveNode>() || o.Is<FbxAnimCurve>())
            return options.animation;
        return true;
    }

    // The class a 6.1 file names the object by; empty for objects it holds elsewhere or not at all.
    static std::string class_of(const FbxObject& o, const record& r) {
        // Meshes and other node attributes, blend shapes and animation objects match no case and
        // get an empty class. Their data reaches the file through model_record, add_shapes and
        // takes_v6 instead.
        if (o.Is<FbxNode>()) return "Model";
        if (o.Is<FbxSkin>()) return "Deformer";
        if (o.Is<FbxCluster>()) return "SubDeformer";
        if (o.Is<FbxSurfaceMaterial>()) return "Material";
        if (o.Is<FbxFileTexture>()) return "Texture";
        if (o.Is<FbxPose>()) return "Pose";
        if (r.name == "Video") return "Video";
        return {};
    }

    // Unique names in file order, so that the first of a name keeps it; the meshes' models.
    void name_objects(const record& objects, const record& connections) {
        // Reserved before any object is named, so a node that is itself called "Scene" becomes
        // "Scene 1" and connections to the root stay unambiguous.
        used_keys.insert("Model::Scene"); // the file's name of the scene's root
        for (const record& r : objects.children) {
            entry& e = by_id[id(r, 0)];
            if (!e.cls.empty()) e.name6 = unique_name(e.object->GetName(), e.cls);
        }
        for (const record& c : connections.children) {
            if (text(c, 0) != "OO") continue;
            auto src = by_id.find(id(c, 1)), dst = by_id.find(id(c, 2));
            // The root has no entry in by_id, so links to it end here.
            if (src == by_id.end() || dst == by_id.end()) continue;
            // A mesh connected to several nodes keeps the first one in connection order, which
            // gives its deformers a single model to hang on.
            if (src->second.object->Is<FbxMesh>() && dst->second.object->Is<FbxNode>() &&
                !model_of_mesh.count(src->first))
                model_of_mesh[src->first] = dst->first;
        }
    }

    // Targets of the mesh's blend shapes, one "Shape" per channel (its full target), named
    // after the channel as the takes name its weight; the weight at rest is a model property
    // of that name.
    void add_shapes(const FbxMesh& mesh, record& model, std::vector<record>& weights) const {
        for (int d = 0; d < mesh.GetDeformerCount(FbxDeformer::eBlendShape); ++d) {
            const auto* blend =
                static_cast<const FbxBlendShape*>(mesh.GetDeformer(d, FbxDeformer::eBlendShape));
            for (int c = 0; c < blend->GetBlendShapeChannelCount(); ++c) {
                const FbxBlendShapeChannel* channel = blend->GetBlendShapeChannel(c);
                const int targets = channel->GetTargetShapeCount();
                // The last target is the full one, so with targets at 50 and 100 percent the one
                // at 100 is taken. The lookup fails for a target that has no record, and the
                // channel is then skipped along with its weight property.
                auto it = targets > 0 ? ids.find(channel->GetTargetShape(targets - 1)) : ids.end();
                if (it == ids.end()) continue;
                const record& source = *by_id.at(it->second).source;
                record shape = leaf("Shape", {fbx_values::of_string(channel->GetName())});
                // Parts the source does not have are left out, not written empty.
                for (const char* part : {"Indexes", "Vertices", "Normals"})
                    if (const record* r = child(source, part)) shape.children.push_back(*r);
                model.children.push_back(std::move(shape));
                // Collected apart from the model, because model_record merges these into
                // Properties60 after the attributes have been gone through.
                weights.push_back(
                    leaf("Property", {fbx_values::of_string(channel->GetName()),
                                      fbx_values::of_string("Number"), fbx_values::of_string("A+N"),
                                      fbx_values::of_double(channel->DeformPercent.Get())}));
            }
        }
    }

    record model_record(const entry& e, const std::vector<const record*>& attributes) const {
        const record& r = *e.source;
        record out = leaf("Model", {fbx_values::of_string(e.name6),
                                    r.values.size() > 2 ? r.values[2] : fbx_values::of_string("Null")});
        const bool version = !r.children.empty() && r.children[0].name == "Version";
        out.children = converted_children(r);
        // Inserted at the front, so that Version comes first whether it was copied or added.
        if (!version) out.children.insert(out.children.begin(), leaf("Version", {fbx_values::of_int(232)}));
        // A 6.1 model holds its attribute's properties and data itself.
        std::vector<record> properties;
        const FbxMesh* mesh = nullptr;
        for (const record* a : attributes) {
            const entry& attribute = by_id.at(id(*a, 0));
            if (const FbxMesh* m = FbxCast<FbxMesh>(attribute.object)) {
                // Later meshes of the same node are skipped whole, together with their blend
                // shapes.
                if (mesh) continue; // a 6.1 model holds one mesh
                mesh = m;
                for (const record& c : a->children)
                    if (c.name != "Properties70") out.children.push_back(c);
                if (options.shapes) add_shapes(*m, out, properties);
                out.children.push_back(
                    leaf("NodeAttributeName",
                         {fbx_values::of_string(fbx_io::binary_object_name(m->GetName(), "Geometry"))}));
            } else {
                // The range binds to a member of the returned temporary, which keeps the temporary
                // alive for the loop, so moving its elements out is valid.
                for (record& p : properties60(child(*a, "Properties70")).children)
                    properties.push_back(std::move(p));
            }
        }
        for (record& c : out.children) {
            if (c.name != "Properties60") continue;
            // Starting with the model's own names makes its properties win over those of the same
            // name from an attribute. Among the attributes the first to bring a name wins.
            std::set<std::string> have;
            for (const record& p : c.children)
                have.insert(text(p, 0));
            for (record& p : properties)
                if (have.insert(text(p, 0)).second) c.children.push_back(std::move(p));
            break;
        }
        return out;
    }

    record pose_record(const entry& e) const {
        const record& r = *e.source;
        record out = leaf("Pose", {fbx_values::of_string(e.name6),
                                   r.values.size() > 2 ? r.values[2] : fbx_values::of_string("BindPose")});
        std::vector<record> nodes;
        for (const record& c : r.children) {
            if (c.name != "PoseNode") continue;
            const record* n = child(c, "Node");
            // The scene's root has no model in a 6.1 file.
            const std::string name = n ? name_of(id(*n, 0)) : std::string();
            // Nodes that cannot be named in the 6.1 file are dropped, as a pose entry refers to
            // its node by name alone.
            if (!n || id(*n, 0) == 0 || name.empty()) continue;
            record pn = leaf("PoseNode");
            pn.children.push_back(leaf("Node", {fbx_values::of_string(name)}));
            for (const record& part : c.children)
                if (part.name != "Node") pn.children.push_back(part);
            nodes.push_back(std::move(pn));
        }
        // NbPoseNodes is left out of the copy because it is counted again below: three source
        // entries, one of them for the root, give 2.
        for (record& c : converted_children(r, {"PoseNode", "NbPoseNodes"}))
            out.children.push_back(std::move(c));
        out.children.push_back(leaf("NbPoseNodes", {fbx_values::of_int(static_cast<int32_t>(nodes.size()))}));
        for (record& n : nodes)
            out.children.push_back(std::move(n));
        return out;
    }

    // Used for objects that need no restructuring. The class goes into the file through name6, so
    // a cluster is named as a SubDeformer whatever its record is called.
    record object_record(const entry& e) const {
        const record& r = *e.source;
        record out = leaf(
            r.name == "Deformer" ? "Deformer" : r.name,
            {fbx_values::of_string(e.name6), r.values.size() > 2 ? r.values[2] : fbx_values::of_string("")});
        out.children = converted_children(r);
        return out;
    }
};

record definitions(const std::vector<record>& objects) {
    // The map sorts by name, so this list keeps the types in the order they first appear. Records
    // Model, Material, Model give a total of 3, then Model with 2 and Material with 1.
    std::vector<std::string> order;
    std::map<std::string, int> counts;
    for (const record& o : objects)
        if (counts[o.name]++ == 0) order.push_back(o.name);
    record defs = leaf("Definitions");
    defs.children.push_back(leaf("Version", {fbx_values::of_int(100)}));
    defs.children.push_back(leaf("Count", {fbx_values::of_int(static_cast<int32_t>(objects.size()))}));
    for (const std::string& name : order) {
        record t = leaf("ObjectType", {fbx_values::of_string(name)});
        t.children.push_back(leaf("Count", {fbx_values::of_int(counts[name])}));
        defs.children.push_back(std::move(t));
    }
    return defs;
}

} // namespace

bool write_scene_v6(const FbxScene& scene, const write_options& options, fbx_io::document& out,
                    FbxStatus& status) {
    fbx_io::document v7;
    // The 7.3 tree is built in full first and then rearranged. If that fails, out is left as the
    // caller passed it.
    if (!write_scene(scene, options, v7, status)) return false;
    const record *objects = nullptr, *connections = nullptr, *settings = nullptr;
    out = fbx_io::document();
    out.version = 6100;
    for (const record& r : v7.records) {
        // These pointers go into v7.records, so v7 must not be modified until the conversion is
        // done.
        if (r.name == "Objects") objects = &r;
        if (r.name == "Connections") connections = &r;
        if (r.name == "GlobalSettings") settings = &r;
        if (r.name == "FBXHeaderExtension" || r.name == "Creator") out.records.push_back(r);
    }
    // Stands in for a missing section, so the loops below run over nothing and need no null
    // checks.
    static const record empty;
    if (!objects) objects = &empty;
    if (!connections) connections = &empty;
    converter c{scene, options, {}, {}, {}, {}};
    // Has to come before name_objects(), which looks up the entries made here.
    if (!c.index(*objects, status)) return false;
    c.name_objects(*objects, *connections);

    // Attributes by the model that holds them, in connection order.
    std::unordered_map<int64_t, std::vector<const record*>> attributes;
    // An attribute connected to several nodes is listed under each of them, so each of those
    // models receives its own copy of the data.
    for (const record& k : connections->children) {
        if (text(k, 0) != "OO") continue;
        auto src = c.by_id.find(id(k, 1)), dst = c.by_id.find(id(k, 2));
        if (src != c.by_id.end() && dst != c.by_id.end() && src->second.object->Is<FbxNodeAttribute>() &&
            dst->second.object->Is<FbxNode>())
            attributes[dst->first].push_back(src->second.source);
    }

    std::vector<record> objs;
    for (const record& r : objects->children) {
        const entry& e = c.by_id.at(id(r, 0));
        // Objects without a 6.1 name get no record of their own.
        if (e.name6.empty()) continue;
        if (e.object->Is<FbxNode>())
            objs.push_back(c.model_record(e, attributes[id(r, 0)]));
        else if (e.object->Is<FbxPose>())
            objs.push_back(c.pose_record(e));
        else
            objs.push_back(c.object_record(e));
    }
    // Added before definitions() runs, so that the settings are counted among the object types.
    if (settings) {
        record gs = leaf("GlobalSettings");
        gs.children = converted_children(*settings);
        objs.push_back(std::move(gs));
    }
    // Must be called before objs is moved into the Objects record, or the counts would be taken
    // from a moved-from vector.
    out.records.push_back(definitions(objs));
    record objects6 = leaf("Objects");
    objects6.children = std::move(objs);
    out.records.push_back(std::move(objects6));

    // Connections by name; a deformer of a mesh hangs on the mesh's model.
    record connections6 = leaf("Connections");
    for (const record& k : connections->children) {
        const std::string type = text(k, 0);
        if (type != "OO" && type != "OP") continue;
        int64_t src = id(k, 1), dst = id(k, 2);
        // Only the destination is redirected. With mesh 5 on model 3, a skin connected to 5 is
        // written as connected to 3, while the link from mesh 5 to model 3 disappears below
        // because the mesh has no name.
        if (auto m = c.model_of_mesh.find(dst); m != c.model_of_mesh.end()) dst = m->second;
        const std::string src_name = c.name_of(src), dst_name = c.name_of(dst);
        // This also removes the links of animation objects and attributes, which have no 6.1
        // names.
        if (src_name.empty() || dst_name.empty() || src == 0) continue;
        record connect = leaf("Connect", {fbx_values::of_string(type), fbx_values::of_string(src_name),
                                          fbx_values::of_string(dst_name)});
        // An object-to-property connection carries the property name as its fourth value.
        if (type == "OP")
            connect.values.push_back(k.values.size() > 3 ? k.values[3] : fbx_values::of_string(""));
        connections6.children.push_back(std::move(connect));
    }
    out.records.push_back(std::move(connections6));

    if (options.animation)
        out.records.push_back(takes_v6(scene, [&](const FbxNode* node) {
            // The root node has no id, so it gets an empty name and takes_v6 leaves it out.
            auto it = c.ids.find(node);
            return it == c.ids.end() ? std::string() : c.name_of(it->second);
        }));
    return true;
}

} // namespace fbx_scene_io
