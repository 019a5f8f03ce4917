// The scene reader for FBX 6.1: objects named "Class::Name", meshes inside their models,
// connections by name, global settings among the objects.
#include "objects/anim.h"
#include "objects/material.h"
#include "objects/mesh.h"
#include "objects/node.h"
#include "objects/pose.h"
#include "objects/scene.h"
#include "scene_io/scene_reader.h"

#include <cmath>
#include <cstdlib>

namespace fbx_scene_io {

using fbx_io::record;

// Keys of by_name are built here, and read_connections and resolve_poses build their lookups the
// same way, so a change of form must reach all of them. A stored name without a class gives
// "::Name".
std::string name_key(const std::string& stored) {
    std::string_view name, cls;
    fbx_io::split_object_name(stored, name, cls);
    // The views own no characters, so both parts are copied into the returned string.
    return std::string(cls) + "::" + std::string(name);
}

namespace {

// read_model asks this twice, once to pick what read_mesh gets and once to pick what the node
// keeps, so a child goes to one side only. The rfind at position 0 is a prefix test:
// "LayerElementNormal" passes, while "Layer" must match whole.
bool is_mesh_record(const std::string& n) {
    return n == "Vertices" || n == "PolygonVertexIndex" || n == "Edges" || n == "GeometryVersion" ||
           n == "Layer" || n == "Shape" || n.rfind("LayerElement", 0) == 0;
}

// A 6.1 model holds its node attribute's data itself.
FbxNode* read_model(reader& r, const record& rec, const std::string& name, const std::string& subclass) {
    FbxScene* s = &r.scene;
    FbxNode* node = FbxNode::Create(s, name.c_str());
    if (subclass == "Mesh") {
        // The mesh shares the node's name unless the record names the attribute separately.
        std::string mesh_name = name;
        if (const record* n = find_child(rec, "NodeAttributeName"))
            mesh_name = display_name(string_value(*n));
        FbxMesh* mesh = FbxMesh::Create(s, mesh_name.c_str());
        // The pointers lead into rec.children, so the record must stay unchanged until read_mesh
        // returns.
        std::vector<const record*> children;
        for (const record& c : rec.children)
            if (is_mesh_record(c.name)) children.push_back(&c);
        read_mesh(r, *mesh, children);
        node->SetNodeAttribute(mesh);
        // What neither the mesh nor the name used stays with the node. Properties60 is left out
        // because read_objects reads it once the node is returned.
        for (const record& c : rec.children)
            if (!is_mesh_record(c.name) && c.name != "Properties60" && c.name != "NodeAttributeName")
                node->kept_records.push_back(c);
        return node;
    }
    // A subclass not listed below leaves this null, and the node then has no attribute;
    // read_objects still records the subclass on it.
    FbxNodeAttribute* a = nullptr;
    if (subclass == "Null")
        a = FbxNull::Create(s, name.c_str());
    else if (subclass == "Limb" || subclass == "LimbNode" || subclass == "Root")
        a = FbxSkeleton::Create(s, name.c_str());
    else if (subclass == "Camera")
        a = FbxCamera::Create(s, name.c_str());
    else if (subclass == "Light")
        a = FbxLight::Create(s, name.c_str());
    if (a) node->SetNodeAttribute(a);
    keep_children(*node, rec, {});
    return node;
}

// Only builds the object and reads its data. Identity, id and Properties60 are filled in by
// read_objects afterwards, for whatever kind comes back.
FbxObject* make_object(reader& r, const record& rec, const std::string& name, const std::string& subclass) {
    FbxScene* s = &r.scene;
    const std::string& kind = rec.name;
    if (kind == "Model") return read_model(r, rec, name, subclass);
    if (kind == "Deformer" && subclass == "Cluster") {
        FbxCluster* c = FbxCluster::Create(s, name.c_str());
        read_cluster(r, *c, rec);
        return c;
    }
    if (kind == "Deformer" && subclass == "Skin") {
        FbxSkin* skin = FbxSkin::Create(s, name.c_str());
        read_skin(r, *skin, rec);
        return skin;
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
    // Unknown kinds, and deformers that are neither cluster nor skin, still become objects, so
    // connections that name them find an end.
    FbxObject* o = FbxObject::Create(s, name.c_str());
    keep_children(*o, rec, {});
    return o;
}

// The class part of a 6.1 object's stored name, as 7.x names it.
std::string name_class_v7(const std::string& kind, const std::string& subclass,
                          const std::string& stored_class) {
    // For deformers the stored class is ignored and the subclass decides: a cluster becomes
    // "SubDeformer", a skin "Deformer".
    if (kind == "Deformer") return subclass == "Cluster" ? "SubDeformer" : "Deformer";
    return stored_class.empty() ? kind : stored_class;
}

// next_id belongs to the caller, so numbering runs on if the document has more than one Objects
// record.
void read_objects(reader& r, const record& objects, int64_t& next_id, const progress& report) {
    size_t done = 0, total = objects.children.size();
    for (const record& rec : objects.children) {
        // Reading objects fills the first 90 percent: record 512 of 1024 reports 45. Fewer than
        // 256 records report nothing.
        if (++done % 256 == 0 && report) report(90.0f * static_cast<float>(done) / static_cast<float>(total));
        // Handled before the name check, since the scene already has its settings object and the
        // record needs no name. It takes no id and does not enter by_name.
        if (rec.name == "GlobalSettings") {
            FbxGlobalSettings& gs = r.scene.GetGlobalSettings();
            if (const record* props = find_child(rec, "Properties60")) {
                // Existing settings are dropped only when the file brings its own block; without
                // one they stay.
                gs.properties().clear();
                read_properties(*props, gs);
            }
            keep_children(gs, rec, {});
            continue;
        }
        if (rec.values.empty()) {
            r.warn("Object record \"" + rec.name + "\" has no name; ignored it");
            continue;
        }
        std::string stored = string_value(rec, 0);
        std::string key = name_key(stored);
        // Tested before make_object, so an ignored duplicate leaves no object in the scene and
        // uses up no id.
        if (r.by_name.count(key)) {
            r.warn("Object \"" + key + "\" appears twice; ignored the second");
            continue;
        }
        std::string_view name, cls;
        fbx_io::split_object_name(stored, name, cls);
        std::string subclass = string_value(rec, 1);
        FbxObject* o = make_object(r, rec, std::string(name), subclass);
        o->record_name = rec.name;
        o->record_name_class = name_class_v7(rec.name, subclass, std::string(cls));
        o->record_subclass = subclass == "Limb" ? "LimbNode" : subclass; // a bone, as 7 names it
        o->file_id = next_id++;
        if (const record* props = find_child(rec, "Properties60")) read_properties(*props, *o);
        r.by_name[key] = o;
    }
}

void read_connections(reader& r, const record& connections) {
    auto lookup = [&](const std::string& stored) -> FbxObject* {
        std::string key = name_key(stored);
        // The root node is never in by_name. This test comes first, so the name means the root
        // even if an object record carries it too.
        if (key == "Model::Scene") return r.scene.GetRootNode();
        auto it = r.by_name.find(key);
        return it == r.by_name.end() ? nullptr : it->second;
    };
    size_t missing = 0;
    for (const record& c : connections.children) {
        // Records of another name or with too few values are passed over silently; only unknown
        // ends are counted for the warning.
        if (c.name != "Connect" || c.values.size() < 3) continue;
        std::string type = string_value(c, 0);
        FbxObject* src = lookup(string_value(c, 1));
        FbxObject* dst = lookup(string_value(c, 2));
        if (!src || !dst) {
            ++missing;
            continue;
        }
        // Deformers hang on the model in 6.1; in the model they hang on its mesh.
        if (FbxNode* node = FbxCast<FbxNode>(dst); node && src->Is<FbxDeformer>())
            if (FbxMesh* mesh = node->GetMesh()) dst = mesh;
        // An "OP" link ends at the property named by the fourth value; other types pass an empty
        // name and link to the object itself.
        dst->connect_src(src, type == "OP" ? string_value(c, 3) : std::string());
    }
    if (missing)
        r.warn(std::to_string(missing) + " connection(s) to objects that do not exist; ignored them");
    // A texture on a model serves that model's first material without a diffuse texture.
    for (FbxObject* o : r.scene.objects()) {
        FbxFileTexture* t = FbxCast<FbxFileTexture>(o);
        // Only the first node a texture is connected to is considered. This needs the links made
        // above, so it cannot move into that loop.
        FbxNode* node = t ? t->GetDstObject<FbxNode>(0) : nullptr;
        if (!node) continue;
        for (int i = 0; i < node->GetMaterialCount(); ++i) {
            FbxSurfaceMaterial* m = node->GetMaterial(i);
            FbxProperty diffuse = m->FindProperty(FbxSurfaceMaterial::sDiffuse);
            if (!diffuse.IsValid())
                diffuse = FbxProperty(FbxPropertyHandle(
                    m, &m->add_property(FbxSurfaceMaterial::sDiffuse, "Color", "", "A"), true));
            // With two materials, the first already textured, the texture goes to the second. The
            // break keeps it from being given to more than one; if none is free, it stays on the
            // model alone.
            if (diffuse.GetSrcObjectCount() == 0) {
                diffuse.ConnectSrcObject(t);
                break;
            }
        }
    }
}

} // namespace

// A 6.1 file without a TimeMode gives its frame rate in Version5/Settings/FrameRate.
void read_frame_rate_v6(reader& r, const record& version5) {
    FbxGlobalSettings& gs = r.scene.GetGlobalSettings();
    const record* settings = find_child(version5, "Settings");
    const record* rate_record = settings ? find_child(*settings, "FrameRate") : nullptr;
    // A TimeMode property wins over the older setting, so the global settings must have been read
    // before this is called.
    if (gs.FindProperty("TimeMode").IsValid() || !rate_record) return;
    double rate = std::strtod(string_value(*rate_record).c_str(), nullptr);
    // Text that is no number reads as 0 and is refused here; written as a negation, the test
    // refuses NaN too.
    if (!(rate > 0 && rate < 1e6)) return;
    // Drop-frame modes are skipped because they share a rate with a non-drop mode and the number
    // cannot tell them apart. The tolerance admits rounded rates: 29.97 lies about 0.00003 from
    // 30000/1001, but 0.03 from 30.
    for (int mode = FbxTime::eFrames120; mode < FbxTime::eModesCount; ++mode) {
        bool drop = mode == FbxTime::eFrames30Drop || mode == FbxTime::eNTSCDropFrame;
        if (mode != FbxTime::eCustom && !drop &&
            std::fabs(FbxTime::GetFrameRate(static_cast<FbxTime::EMode>(mode)) - rate) < 1e-3) {
            gs.SetTimeMode(static_cast<FbxTime::EMode>(mode));
            return;
        }
    }
    // No mode has this rate, so it is stored as a number beside the custom mode.
    gs.SetTimeMode(FbxTime::eCustom);
    gs.add_property("CustomFrameRate", "double", "Number", "").values = {fbx_values::of_double(rate)};
}

bool read_scene_v6(reader& r, const fbx_io::document& doc, const progress& report) {
    // Ids start above 0, the number that 7.x connections use for the root node.
    int64_t next_id = 1000;
    for (const record& top : doc.records) {
        if (top.name == "Objects")
            read_objects(r, top, next_id, report);
        else if (top.name == "Takes")
            read_takes(r, top);
        else if (top.name == "FBXHeaderExtension" || top.name == "Creator")
            r.scene.kept_top_records.push_back(top);
    }
    // A second pass, so that by_name and the global settings are complete wherever the file puts
    // these records.
    for (const record& top : doc.records) {
        if (top.name == "Connections") read_connections(r, top);
        if (top.name == "Version5") read_frame_rate_v6(r, top);
    }
    read_takes_v6(r);
    return true;
}

} // namespace fbx_scene_io
