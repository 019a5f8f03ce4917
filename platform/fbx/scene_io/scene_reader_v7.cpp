// The scene reader for FBX 7.x: Definitions, Objects by id, Connections, GlobalSettings
// and Takes.
#include <memory>

#include "objects/anim.h"
#include "objects/material.h"
#include "objects/mesh.h"
#include "objects/node.h"
#include "objects/pose.h"
#include "objects/scene.h"
#include "objects/shape.h"
#include "scene_io/scene_reader.h"

namespace fbx_scene_io {

using fbx_io::record;

namespace {

// The result is shared: each object of the type points to this one template, so changing it later
// would change it for them all.
std::shared_ptr<fbx_property_template> read_template(const record& properties) {
    auto t = std::make_shared<fbx_property_template>();
    for (const record& p : properties.children) {
        // The first four values are strings that describe the property and the rest are its value.
        // Seven values thus leave three, exactly four leave an empty list, and fewer would put
        // begin() + 4 past the end.
        if (p.name != "P" || p.values.size() < 4) continue;
        fbx_property_data d{
            string_value(p, 0), string_value(p, 1), string_value(p, 2), string_value(p, 3), {}};
        d.values.assign(p.values.begin() + 4, p.values.end());
        t->push_back(std::move(d));
    }
    return t;
}

void read_definitions(reader& r, const record& defs) {
    for (const record& type : defs.children) {
        if (type.name != "ObjectType") continue;
        const record* tpl = find_child(type, "PropertyTemplate");
        const record* props = tpl ? find_child(*tpl, "Properties70") : nullptr;
        FbxScene::definition d;
        if (tpl) d.template_class = string_value(*tpl);
        if (props) d.properties = read_template(*props);
        // A type without a template still gets an entry, just without properties. A later entry
        // for the same type name replaces the earlier one.
        r.scene.definitions[string_value(type)] = std::move(d);
    }
}

FbxNodeAttribute::EType attribute_type_of(const std::string& subclass) {
    static const std::pair<const char*, FbxNodeAttribute::EType> table[] = {
        {"Null", FbxNodeAttribute::eNull},
        {"Marker", FbxNodeAttribute::eMarker},
        {"LimbNode", FbxNodeAttribute::eSkeleton},
        {"Limb", FbxNodeAttribute::eSkeleton},
        {"Root", FbxNodeAttribute::eSkeleton},
        {"Mesh", FbxNodeAttribute::eMesh},
        {"Nurbs", FbxNodeAttribute::eNurbs},
        {"Patch", FbxNodeAttribute::ePatch},
        {"Camera", FbxNodeAttribute::eCamera},
        {"CameraStereo", FbxNodeAttribute::eCameraStereo},
        {"CameraSwitcher", FbxNodeAttribute::eCameraSwitcher},
        {"Light", FbxNodeAttribute::eLight},
        {"OpticalReference", FbxNodeAttribute::eOpticalReference},
        {"OpticalMarker", FbxNodeAttribute::eOpticalMarker},
        {"NurbsCurve", FbxNodeAttribute::eNurbsCurve},
        {"TrimNurbsSurface", FbxNodeAttribute::eTrimNurbsSurface},
        {"Boundary", FbxNodeAttribute::eBoundary},
        {"NurbsSurface", FbxNodeAttribute::eNurbsSurface},
        {"Shape", FbxNodeAttribute::eShape},
        {"LodGroup", FbxNodeAttribute::eLODGroup},
        {"SubDiv", FbxNodeAttribute::eSubDiv},
        {"CachedEffect", FbxNodeAttribute::eCachedEffect},
        {"Line", FbxNodeAttribute::eLine},
    };
    // Compares whole names, case included. The three bone names share one type, so the type alone
    // cannot give the name back; read_objects keeps the subclass for that.
    for (auto& [name, type] : table)
        if (subclass == name) return type;
    return FbxNodeAttribute::eUnknown;
}

// Makes the object a record describes, reads what it interprets and keeps the rest.
FbxObject* make_object(reader& r, const record& rec, const std::string& name, const std::string& subclass) {
    FbxScene* s = &r.scene;
    const std::string& kind = rec.name;
    // Unlike in 6.1, a model record does not hold its attribute: that is an object of its own,
    // joined to the node by a connection.
    if (kind == "Model") {
        FbxNode* node = FbxNode::Create(s, name.c_str());
        keep_children(*node, rec, {});
        return node;
    }
    if (kind == "NodeAttribute") {
        FbxNodeAttribute* a;
        FbxNodeAttribute::EType type = attribute_type_of(subclass);
        if (type == FbxNodeAttribute::eNull)
            a = FbxNull::Create(s, name.c_str());
        else if (type == FbxNodeAttribute::eSkeleton)
            a = FbxSkeleton::Create(s, name.c_str());
        else if (type == FbxNodeAttribute::eCamera)
            a = FbxCamera::Create(s, name.c_str());
        else if (type == FbxNodeAttribute::eLight)
            a = FbxLight::Create(s, name.c_str());
        else {
            // Types without a branch above share the base class, and kept_type remembers which one
            // it was: "Marker" gives eMarker, an unlisted name eUnknown.
            a = FbxNodeAttribute::Create(s, name.c_str());
            a->kept_type = type;
        }
        keep_children(*a, rec, {});
        return a;
    }
    if (kind == "Geometry" && subclass == "Mesh") {
        FbxMesh* mesh = FbxMesh::Create(s, name.c_str());
        std::vector<const record*> children;
        // Properties70 is left out because read_objects reads it into the mesh afterwards.
        for (const record& c : rec.children)
            if (c.name != "Properties70") children.push_back(&c);
        read_mesh(r, *mesh, children);
        return mesh;
    }
    if (kind == "Geometry" && subclass == "Shape") {
        FbxShape* shape = FbxShape::Create(s, name.c_str());
        // The base mesh stays null, since connections are read only after all objects.
        // resolve_shapes later finds it and adds three deltas per index: two indices need six
        // numbers.
        pending_shape p{shape, nullptr, {}, {}, {}, {}};
        if (const record* c = find_child(rec, "Indexes")) read_integers(*c, p.indices);
        if (const record* c = find_child(rec, "Vertices")) read_numbers(*c, p.deltas);
        if (const record* c = find_child(rec, "Normals")) read_numbers(*c, p.normals);
        // Copies for the case that no base mesh turns up; resolve_shapes then moves them into the
        // shape's kept records.
        for (const char* n : {"Indexes", "Vertices", "Normals"})
            if (const record* c = find_child(rec, n)) p.originals.push_back(*c);
        // The three arrays are excluded here because the pending shape holds them; otherwise a
        // shape without a base would end up with them twice.
        keep_children(*shape, rec, {"Indexes", "Vertices", "Normals"});
        r.shapes.push_back(std::move(p));
        return shape;
    }
    // Must follow the Mesh and Shape branches, as it accepts any subclass. Only the type is
    // interpreted and the data is kept as records.
    if (kind == "Geometry") {
        FbxGeometry* g = FbxGeometry::Create(s, name.c_str());
        g->kept_type = attribute_type_of(subclass);
        keep_children(*g, rec, {});
        return g;
    }
    if (kind == "Deformer") {
        if (subclass == "Cluster") {
            FbxCluster* c = FbxCluster::Create(s, name.c_str());
            read_cluster(r, *c, rec);
            return c;
        }
        // Subclasses with data of their own return early; the others only choose a class here and
        // share the keep_children call at the end.
        FbxObject* d;
        if (subclass == "Skin") {
            FbxSkin* skin = FbxSkin::Create(s, name.c_str());
            read_skin(r, *skin, rec);
            return skin;
        }
        if (subclass == "VertexCacheDeformer")
            d = FbxVertexCacheDeformer::Create(s, name.c_str());
        else if (subclass == "BlendShape")
            d = FbxBlendShape::Create(s, name.c_str());
        else if (subclass == "BlendShapeChannel") {
            FbxBlendShapeChannel* ch = FbxBlendShapeChannel::Create(s, name.c_str());
            // The number of weights is not checked yet, as the targets are still unconnected;
            // check_channels fits them later.
            if (const record* w = find_child(rec, "FullWeights")) read_numbers(*w, ch->full_weights);
            // The weight at rest; a property of that name, when the file has one, comes after.
            if (const record* p = find_child(rec, "DeformPercent"))
                set_rest_weight(*ch, double_value(*p, 0, 0.0));
            keep_children(*ch, rec, {"FullWeights", "DeformPercent"});
            return ch;
        } else
            d = FbxDeformer::Create(s, name.c_str());
        keep_children(*d, rec, {});
        return d;
    }
    if (kind == "Material") {
        return create_material(*s, rec, name);
    }
    if (kind == "Texture") {
        FbxFileTexture* t = FbxFileTexture::Create(s, name.c_str());
        read_texture(*t, rec);
        return t;
    }
    if (kind == "Pose") {
        FbxPose* p = FbxPose::Create(s, name.c_str());
        read_pose(r, *p, rec);
        return p;
    }
    if (kind == "AnimationCurve") {
        FbxAnimCurve* c = FbxAnimCurve::Create(s, name.c_str());
        read_anim_curve(r, *c, rec);
        return c;
    }
    // The animation kinds differ only in class here. Any other kind becomes a plain object, so
    // connections to it still resolve and its records are kept.
    FbxObject* o;
    if (kind == "AnimationStack")
        o = FbxAnimStack::Create(s, name.c_str());
    else if (kind == "AnimationLayer")
        o = FbxAnimLayer::Create(s, name.c_str());
    else if (kind == "AnimationCurveNode")
        o = FbxAnimCurveNode::Create(s, name.c_str());
    else
        o = FbxObject::Create(s, name.c_str());
    keep_children(*o, rec, {});
    return o;
}

// Fills by_id, which read_connections and resolve_poses search. Definitions must have been read
// before, or objects would get no template.
void read_objects(reader& r, const record& objects, const progress& report) {
    size_t done = 0, total = objects.children.size();
    for (const record& rec : objects.children) {
        if (++done % 256 == 0 && report) report(90.0f * static_cast<float>(done) / static_cast<float>(total));
        // The id must be held as an int64_t; a first value of another type is refused, not
        // converted. The name is needed too, while a missing subclass is let through.
        if (rec.values.size() < 2 || !std::holds_alternative<int64_t>(rec.values[0].payload)) {
            r.warn("Object record \"" + rec.name + "\" has no id; ignored it");
            continue;
        }
        int64_t id = int_value(rec, 0, 0);
        // Id 0 stands for the root node in connections, so no object may take it. For a repeated
        // id the first record wins, and the test comes before make_object so that the ignored one
        // creates nothing.
        if (id == 0 || r.by_id.count(id)) {
            r.warn("Object record \"" + rec.name + "\" repeats id " + std::to_string(id) + "; ignored it");
            continue;
        }
        std::string stored = string_value(rec, 1);
        std::string_view name, cls;
        fbx_io::split_object_name(stored, name, cls);
        std::string subclass = string_value(rec, 2);
        FbxObject* o = make_object(r, rec, std::string(name), subclass);
        o->record_name = rec.name;
        o->record_name_class = std::string(cls);
        o->record_subclass = subclass;
        o->file_id = id;
        // Found by record name, such as "Model", so objects of all subclasses of a kind share one
        // template.
        auto def = r.scene.definitions.find(rec.name);
        if (def != r.scene.definitions.end()) o->property_template = def->second.properties;
        if (const record* props = find_child(rec, "Properties70")) read_properties(*props, *o);
        r.by_id[id] = o;
    }
}

void read_connections(reader& r, const record& connections) {
    auto lookup = [&](int64_t id) -> FbxObject* {
        // The root node has no record in the file and is not in by_id; connections reach it
        // through id 0.
        if (id == 0) return r.scene.GetRootNode();
        auto it = r.by_id.find(id);
        return it == r.by_id.end() ? nullptr : it->second;
    };
    size_t missing = 0;
    for (const record& c : connections.children) {
        if (c.name != "C" || c.values.size() < 3) continue;
        std::string type = string_value(c, 0);
        FbxObject *src = nullptr, *dst = nullptr;
        std::string src_property, dst_property;
        if (type == "OO" || type == "OP") {
            // An unreadable id falls back to -1 and not to 0, which would tie the link to the root
            // node.
            src = lookup(int_value(c, 1, -1));
            dst = lookup(int_value(c, 2, -1));
            if (type == "OP") dst_property = string_value(c, 3);
        } else if (type == "PO" || type == "PP") {
            // With a property as source, its name sits between the two ids and moves the target
            // along by one: "PP", 7, "a", 9, "b" links property a of object 7 to property b of
            // object 9.
            src = lookup(int_value(c, 1, -1));
            src_property = string_value(c, 2);
            dst = lookup(int_value(c, 3, -1));
            if (type == "PP") dst_property = string_value(c, 4);
        } else {
            r.warn("Connection of unknown type \"" + type + "\"; ignored it");
            continue;
        }
        // Counted and reported once after the loop, so a file with many dangling links gives one
        // warning instead of thousands.
        if (!src || !dst) {
            ++missing;
            continue;
        }
        // Links are made in file order, which matters later: repair_node_tree keeps a node's first
        // parent and cuts the others. Empty property names mean the objects themselves.
        dst->connect_src(src, dst_property, src_property);
    }
    if (missing)
        r.warn(std::to_string(missing) + " connection(s) to objects that do not exist; ignored them");
}

void read_global_settings(reader& r, const record& rec) {
    FbxGlobalSettings& gs = r.scene.GetGlobalSettings();
    if (const record* props = find_child(rec, "Properties70")) {
        // Cleared only when the file has its own block, so that its properties replace the
        // existing ones instead of mixing with them.
        gs.properties().clear();
        read_properties(*props, gs);
    }
    keep_children(gs, rec, {});
}

} // namespace

bool read_scene_v7(reader& r, const fbx_io::document& doc, const progress& report) {
    // Three passes make the order of top-level records in the file irrelevant: templates come
    // first because read_objects hands them out, and connections last because they look objects up
    // by id.
    for (const record& top : doc.records)
        if (top.name == "Definitions") read_definitions(r, top);
    for (const record& top : doc.records) {
        if (top.name == "Objects")
            read_objects(r, top, report);
        else if (top.name == "GlobalSettings")
            read_global_settings(r, top);
        else if (top.name == "Takes")
            read_takes(r, top);
        else if (top.name != "Definitions" && top.name != "Connections" && top.name != "FileId" &&
                 top.name != "CreationTime")
            r.scene.kept_top_records.push_back(top);
    }
    for (const record& top : doc.records)
        if (top.name == "Connections") read_connections(r, top);
    // Faulty records are skipped with a warning and do not stop the reading, so this reader itself
    // reports no failure. Shapes, poses and the node tree are not final until resolve has run.
    return true;
}

} // namespace fbx_scene_io
