// The "Collada DAE (*.dae)" writer: a Collada 1.4.1 document of the scene's node tree with
// matrices, materials with their effects and images, meshes with their skin and morph
// controllers, and node animation.
#include "formats/collada_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "formats/format_writers.h"
#include "math/axis_conversion.h"
#include "math/axis_system.h"
#include "objects/material.h"
#include "objects/mesh.h"
#include "objects/node.h"
#include "objects/scene.h"

namespace fbx_collada {

// Makes an id that is valid in XML and unique in the document. "1 Box" becomes "_1_Box"; asked for
// again, it gives "_1_Box_1", then "_1_Box_2". An empty base becomes "id".
std::string context::make_id(const std::string& base) {
    std::string id = base.empty() ? "id" : base;
    for (char& ch : id)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-' && ch != '.') ch = '_';
    if (!std::isalpha(static_cast<unsigned char>(id[0])) && id[0] != '_') id = "_" + id;
    std::string out = id;
    // insert both tests and reserves the name, so the loop ends with `out` already taken for the
    // caller.
    for (int k = 1; !used.insert(out).second; ++k)
        out = id + "_" + std::to_string(k);
    return out;
}

// An object keeps the id of its first call; `base` counts only then. This lets skins and skeletons
// refer to nodes that are written later.
const std::string& context::id_of(const FbxObject* object, const std::string& base) {
    auto it = ids.find(object);
    if (it != ids.end()) return it->second;
    return ids[object] = make_id(base);
}

// write_collada creates the libraries beforehand in schema order, so this normally finds one. A
// name missing from that list would be appended at the end, out of order.
pugi::xml_node context::library(const char* name) {
    pugi::xml_node l = collada.child(name);
    return l ? l : collada.append_child(name);
}

// Unlike make_id this does not make names unique, and an empty name leaves the attribute out.
// "Left Arm" becomes "Left_Arm", and "2nd" becomes "_2nd".
void set_name(pugi::xml_node element, const std::string& name) {
    if (name.empty()) return;
    std::string out = name;
    // Bytes of UTF-8 sequences are kept: the letters they mostly are may stand in a name.
    for (char& ch : out) {
        // char may be signed, and isalnum is undefined for negative values other than EOF, hence
        // the cast.
        const unsigned char u = static_cast<unsigned char>(ch);
        if (u < 0x80 && !std::isalnum(u) && ch != '_' && ch != '-' && ch != '.') ch = '_';
    }
    const unsigned char first = static_cast<unsigned char>(out[0]);
    if (first < 0x80 && !std::isalpha(first) && first != '_') out = "_" + out;
    element.append_attribute("name") = out.c_str();
}

std::string number_list(const std::vector<double>& values) {
    std::string out;
    out.reserve(values.size() * 10);
    // Room enough: nine significant digits with sign, point, exponent and leading space stay below
    // 20 characters.
    char buffer[32];
    for (size_t i = 0; i < values.size(); ++i) {
        // Nine significant digits bring a float back exactly. Whole numbers of up to nine digits
        // print in full, so index and count lists can use this function too.
        std::snprintf(buffer, sizeof buffer, i ? " %.9g" : "%.9g", values[i]);
        out += buffer;
    }
    return out;
}

// FbxAMatrix keeps the translation in its last row, while Collada writes matrices row by row for
// column vectors. Swapping the indices transposes it: the translation lands in values 3, 7 and 11.
std::vector<double> matrix_values(const FbxAMatrix& m) {
    std::vector<double> v;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            v.push_back(m.Get(c, r));
    return v;
}

static void add_accessor(pugi::xml_node source, const std::string& array_id, size_t count, int stride,
                         const std::vector<const char*>& params, const char* type) {
    // `count` is the number of elements, not of single values; the caller does the division.
    pugi::xml_node a = source.append_child("technique_common").append_child("accessor");
    a.append_attribute("source") = ("#" + array_id).c_str();
    a.append_attribute("count") = static_cast<unsigned long long>(count);
    a.append_attribute("stride") = stride;
    for (const char* p : params) {
        pugi::xml_node param = a.append_child("param");
        param.append_attribute("name") = p;
        param.append_attribute("type") = type;
    }
}

void add_float_source(pugi::xml_node parent, const std::string& id, const std::vector<double>& values,
                      const std::vector<const char*>& params, int stride, const char* type) {
    // A stride of 0 stands for one value per parameter: 24 values with X, Y and Z give stride 3
    // and count 8. Bind matrices pass 16 instead, as one parameter covers a whole matrix. With
    // stride 0, `params` must not be empty, since the count is divided by it.
    if (stride == 0) stride = static_cast<int>(params.size());
    pugi::xml_node s = parent.append_child("source");
    s.append_attribute("id") = id.c_str();
    pugi::xml_node array = s.append_child("float_array");
    array.append_attribute("id") = (id + "-array").c_str();
    array.append_attribute("count") = static_cast<unsigned long long>(values.size());
    array.text() = number_list(values).c_str();
    add_accessor(s, id + "-array", values.size() / static_cast<size_t>(stride), stride, params, type);
}

void add_name_source(pugi::xml_node parent, const std::string& id, const std::vector<std::string>& names,
                     const char* param, const char* array_name, const char* type) {
    pugi::xml_node s = parent.append_child("source");
    s.append_attribute("id") = id.c_str();
    pugi::xml_node array = s.append_child(array_name);
    array.append_attribute("id") = (id + "-array").c_str();
    array.append_attribute("count") = static_cast<unsigned long long>(names.size());
    std::string text;
    // Names are separated by spaces, so a name must not contain one; ids from make_id meet this.
    for (const std::string& n : names)
        text += (text.empty() ? "" : " ") + n;
    array.text() = text.c_str();
    add_accessor(s, id + "-array", names.size(), 1, {param}, type);
}

// Judged by the node's default attribute alone; a node without one is not a joint.
bool is_joint(const FbxNode& node) {
    const FbxNodeAttribute* a = node.GetNodeAttribute();
    return a && a->GetAttributeType() == FbxNodeAttribute::eSkeleton;
}

// Finds the node whose space the matrix is relative to; null means the document's space. Holders
// are passed over because they are written with an identity matrix. For a top-level holder with a
// joint below it, the climb reaches the holder, finds it among top_nodes and returns null.
FbxNode* transform_parent(const context& c, const FbxNode& node) {
    if (c.top_nodes.count(&node)) return nullptr;
    FbxNode* parent = node.GetParent();
    while (parent && c.holders.count(parent)) {
        if (c.top_nodes.count(parent)) return nullptr;
        parent = parent->GetParent();
    }
    return parent;
}

// Rebuilds the local matrix from global ones, so it fits the document's tree and not the scene's.
// The change C enters at the topmost written matrix alone: C * P there and P^-1 * G below multiply
// to C * G. Adding it further down would apply it twice.
FbxAMatrix local_matrix(const context& c, FbxNode& node, FbxTime time) {
    if (c.holders.count(&node)) return FbxAMatrix();
    const FbxAMatrix global = node.EvaluateGlobalTransform(time);
    FbxNode* parent = transform_parent(c, node);
    return parent ? parent->EvaluateGlobalTransform(time).Inverse() * global : c.change * global;
}

namespace {

// Marks nodes that merely group joints: a joint among the children, no mesh, not a joint itself.
// Their transform moves into the matrices of their children, so this must run before local_matrix
// is called for the subtree.
void find_holders(context& c, const FbxNode& node) {
    bool joint_child = false, mesh = false;
    for (int i = 0; i < node.GetChildCount(); ++i)
        joint_child = joint_child || is_joint(*node.GetChild(i));
    // Goes through all attributes, as a mesh need not be the default one. A node with a mesh must
    // keep its own matrix, since the geometry hangs directly on it.
    for (int i = 0; i < node.GetNodeAttributeCount(); ++i)
        mesh = mesh || FbxCast<FbxMesh>(node.GetNodeAttributeByIndex(i)) != nullptr;
    if (joint_child && !mesh && !is_joint(node)) c.holders.insert(&node);
    for (int i = 0; i < node.GetChildCount(); ++i)
        find_holders(c, *node.GetChild(i));
}

} // namespace

namespace {

void add_color(pugi::xml_node parent, const char* name, const FbxDouble3& c, double alpha = 1.0) {
    parent.append_child(name).append_child("color").text() = number_list({c[0], c[1], c[2], alpha}).c_str();
}

void add_float(pugi::xml_node parent, const char* name, double v) {
    parent.append_child(name).append_child("float").text() = number_list({v}).c_str();
}

// The image of a texture, made once; its sampler and surface in the effect's profile.
std::string add_sampler(context& c, pugi::xml_node profile, const FbxFileTexture& t) {
    // Keyed by the texture object, so materials that share a texture share one image.
    const std::string image = c.id_of(&t, std::string(t.GetName()) + "-image");
    pugi::xml_node images = c.library("library_images");
    // id_of does not tell whether the id is new, so the library is searched to avoid a second
    // element with the same id.
    if (!images.find_child_by_attribute("image", "id", image.c_str())) {
        pugi::xml_node i = images.append_child("image");
        i.append_attribute("id") = image.c_str();
        set_name(i, t.GetName());
        // c.images is passed along here, and write_collada writes its entries together with the
        // document.
        i.append_child("init_from").text() =
            fbx_format_writers::texture_file_name(t, c.scene, c.path, c.images).c_str();
    }
    // Made anew on each call, as an effect needs its own parameters even when the image is shared.
    const std::string surface = c.make_id(image + "-surface"), sampler = c.make_id(image + "-sampler");
    // The technique is already in the profile, and the schema wants parameters before it.
    // Prepending the surface and inserting the sampler after it gives surface, sampler, technique.
    pugi::xml_node s = profile.prepend_child("newparam");
    s.append_attribute("sid") = surface.c_str();
    pugi::xml_node surf = s.append_child("surface");
    surf.append_attribute("type") = "2D";
    surf.append_child("init_from").text() = image.c_str();
    pugi::xml_node p = profile.insert_child_after("newparam", s);
    p.append_attribute("sid") = sampler.c_str();
    p.append_child("sampler2D").append_child("source").text() = surface.c_str();
    return sampler;
}

// The material and its effect, made once; returns the material's id.
const std::string& material_id(context& c, const FbxSurfaceMaterial& m) {
    // An entry in c.ids is taken to mean that the material has been written. Calling id_of for a
    // material elsewhere first would make this return an id with no element behind it.
    auto known = c.ids.find(&m);
    if (known != c.ids.end()) return known->second;
    const std::string& id = c.id_of(&m, m.GetName());
    const std::string effect_id = c.make_id(id + "-effect");
    pugi::xml_node effect = c.library("library_effects").append_child("effect");
    effect.append_attribute("id") = effect_id.c_str();
    pugi::xml_node profile = effect.append_child("profile_COMMON");
    pugi::xml_node technique = profile.append_child("technique");
    technique.append_attribute("sid") = "common";
    // The presence of a specular property decides the model; without it there is neither specular
    // nor shininess.
    const bool phong = m.FindProperty(FbxSurfaceMaterial::sSpecular).IsValid();
    pugi::xml_node shading = technique.append_child(phong ? "phong" : "lambert");
    using fbx_format_writers::factored_color;
    using fbx_format_writers::texture_of;
    // The schema fixes the order of the shading elements: emission, ambient, diffuse, specular,
    // shininess, transparent, transparency. New ones must be added in their place.
    add_color(shading, "emission",
              factored_color(m, FbxSurfaceMaterial::sEmissive, FbxSurfaceMaterial::sEmissiveFactor,
                             FbxDouble3(0, 0, 0)));
    add_color(shading, "ambient",
              factored_color(m, FbxSurfaceMaterial::sAmbient, FbxSurfaceMaterial::sAmbientFactor,
                             FbxDouble3(0, 0, 0)));
    if (const FbxFileTexture* t = texture_of(m, FbxSurfaceMaterial::sDiffuse)) {
        pugi::xml_node tex = shading.append_child("diffuse").append_child("texture");
        tex.append_attribute("texture") = add_sampler(c, profile, *t).c_str();
        // This name is tied to the mesh's first written UV set by bind_materials.
        tex.append_attribute("texcoord") = "UVSET0";
    } else {
        add_color(shading, "diffuse",
                  factored_color(m, FbxSurfaceMaterial::sDiffuse, FbxSurfaceMaterial::sDiffuseFactor,
                                 FbxDouble3(0.8, 0.8, 0.8)));
    }
    if (phong) {
        add_color(shading, "specular",
                  factored_color(m, FbxSurfaceMaterial::sSpecular, FbxSurfaceMaterial::sSpecularFactor,
                                 FbxDouble3(0, 0, 0)));
        FbxProperty s = m.FindProperty(FbxSurfaceMaterial::sShininess);
        add_float(shading, "shininess", s.IsValid() ? s.Get<double>() : 20.0);
    }
    // A_ONE: the opacity is the colour's alpha (1) times <transparency>.
    pugi::xml_node t = shading.append_child("transparent");
    t.append_attribute("opaque") = "A_ONE";
    t.append_child("color").text() = "1 1 1 1";
    add_float(shading, "transparency", fbx_format_writers::material_opacity(m));
    pugi::xml_node material = c.library("library_materials").append_child("material");
    material.append_attribute("id") = id.c_str();
    set_name(material, m.GetName());
    material.append_child("instance_effect").append_attribute("url") = ("#" + effect_id).c_str();
    return id;
}

// Connects the "material<k>" symbols on the triangles to real materials. A null slot is skipped
// but keeps its number, so with slots 0, null and 2 the symbols are "material0" and "material2".
void bind_materials(context& c, FbxNode& node, pugi::xml_node instance) {
    if (node.GetMaterialCount() == 0) return;
    pugi::xml_node common = instance.append_child("bind_material").append_child("technique_common");
    for (int k = 0; k < node.GetMaterialCount(); ++k) {
        const FbxSurfaceMaterial* m = node.GetMaterial(k);
        if (!m) continue;
        pugi::xml_node im = common.append_child("instance_material");
        im.append_attribute("symbol") = ("material" + std::to_string(k)).c_str();
        im.append_attribute("target") = ("#" + material_id(c, *m)).c_str();
        // Both names are bound whether or not the mesh has that many UV sets; this function does
        // not look at the mesh.
        for (int set = 0; set < 2; ++set) {
            pugi::xml_node b = im.append_child("bind_vertex_input");
            b.append_attribute("semantic") = ("UVSET" + std::to_string(set)).c_str();
            b.append_attribute("input_semantic") = "TEXCOORD";
            b.append_attribute("input_set") = set;
        }
    }
}

// Writes the node, its meshes and then its children into `parent`. Its matrix depends on top_nodes
// and holders, so both must already be right for this node and its ancestors.
void add_node(context& c, FbxNode& node, pugi::xml_node parent) {
    const std::string& id = c.id_of(&node, node.GetName());
    pugi::xml_node n = parent.append_child("node");
    n.append_attribute("id") = id.c_str();
    // Skins name their joints by sid, and add_skin takes those names from id_of, so sid and id
    // must stay equal.
    n.append_attribute("sid") = id.c_str();
    set_name(n, node.GetName());
    n.append_attribute("type") = is_joint(node) ? "JOINT" : "NODE";
    pugi::xml_node matrix = n.append_child("matrix");
    matrix.append_attribute("sid") = "transform";
    // The infinite time asks for the node's default pose instead of a moment in its animation.
    matrix.text() = number_list(matrix_values(local_matrix(c, node, FBXSDK_TIME_INFINITE))).c_str();
    // Controller instances come before geometry instances in a node.
    std::vector<std::pair<FbxMesh*, mesh_instance>> meshes;
    // The controllers and geometries are made first, because whether a mesh has a controller is
    // known only from add_mesh and decides the order of the instances.
    for (int i = 0; i < node.GetNodeAttributeCount(); ++i)
        if (FbxMesh* mesh = FbxCast<FbxMesh>(node.GetNodeAttributeByIndex(i)))
            meshes.push_back({mesh, add_mesh(c, node, *mesh)});
    // A stable sort keeps the meshes in attribute order within each of the two groups.
    std::stable_sort(meshes.begin(), meshes.end(), [](const auto& a, const auto& b) {
        return a.second.controller && !b.second.controller;
    });
    for (const auto& [mesh, made] : meshes) {
        pugi::xml_node instance =
            n.append_child(made.controller ? "instance_controller" : "instance_geometry");
        instance.append_attribute("url") = made.url.c_str();
        // Only a skin needs to know where its joints are; a morph controller gets no skeleton. The
        // schema wants skeletons before bind_material.
        if (made.skinned)
            for (const std::string& root : skeleton_roots(c, *mesh))
                instance.append_child("skeleton").text() = ("#" + root).c_str();
        bind_materials(c, node, instance);
    }
    for (int i = 0; i < node.GetChildCount(); ++i) {
        FbxNode& child = *node.GetChild(i);
        // A non-joint child of a joint is moved to the top level of the scene. Entering it in
        // top_nodes makes its matrix the change times its global transform, so it keeps its place
        // without its former parent.
        if (is_joint(node) && !is_joint(child)) {
            c.top_nodes.insert(&child);
            // Queued, not written here, since this function has no handle to the visual scene when
            // called for a nested node.
            c.lifted.push_back(&child);
        } else {
            add_node(c, child, n);
        }
    }
}

void add_asset(context& c) {
    pugi::xml_node asset = c.collada.child("asset");
    asset.append_child("contributor").append_child("authoring_tool").text() = "Trimview";
    // Fixed times, so the text does not vary with the moment of writing.
    asset.append_child("created").text() = "1970-01-01T00:00:00Z";
    asset.append_child("modified").text() = "1970-01-01T00:00:00Z";
    // The unit and the up axis state what document_change produces; the two must be changed
    // together.
    pugi::xml_node unit = asset.append_child("unit");
    unit.append_attribute("name") = "meter";
    unit.append_attribute("meter") = "1";
    asset.append_child("up_axis").text() = "Z_UP";
}

// From the scene's unit and axes to the document's metres, Z up, right-handed.
FbxAMatrix document_change(const FbxScene& scene) {
    const FbxGlobalSettings& gs = scene.GetGlobalSettings();
    // The scale factor is in centimetres per unit: centimetres (1) give 0.01 and inches (2.54)
    // give 0.0254.
    double metres = gs.GetSystemUnit().GetScaleFactor() / 100.0;
    // Written as a negated comparison so that NaN is caught too, besides zero and negative values.
    // The fallback is centimetres.
    if (!(metres > 0) || !std::isfinite(metres)) metres = 0.01;
    FbxAMatrix scale;
    scale.SetS(FbxVector4(metres, metres, metres));
    return fbx_eval::axis_conversion_matrix(gs.GetAxisSystem(), FbxAxisSystem::MayaZUp) * scale;
}

} // namespace

} // namespace fbx_collada

namespace fbx_format_writers {

bool write_collada(FbxScene& scene, const std::string& path, FbxStatus& status) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child("COLLADA");
    root.append_attribute("xmlns") = "http://www.collada.org/2005/11/COLLADASchema";
    root.append_attribute("version") = "1.4.1";
    // The libraries in the order the schema wants them; empty ones are dropped at the end.
    for (const char* name :
         {"asset", "library_animations", "library_animation_clips", "library_controllers", "library_effects",
          "library_geometries", "library_images", "library_materials", "library_visual_scenes"})
        root.append_child(name);
    // The braces fill the context by position, so they must follow the order of its fields. `root`
    // is a light pugixml handle: the copy in the context refers to the same element.
    fbx_collada::context c{scene, path, {}, root, {}, {}, fbx_collada::document_change(scene), {}, {}, {}};
    fbx_collada::add_asset(c);
    pugi::xml_node visual = c.library("library_visual_scenes").append_child("visual_scene");
    // Reserved before the nodes are named, so a node called "Scene" becomes "Scene_1".
    const std::string scene_id = c.make_id("Scene");
    visual.append_attribute("id") = scene_id.c_str();
    fbx_collada::set_name(visual, scene.GetName());
    // The root is a node of the document only when it holds something itself.
    FbxNode* top = scene.GetRootNode();
    if (top->GetNodeAttributeCount() > 0) {
        c.top_nodes.insert(top);
        fbx_collada::find_holders(c, *top);
        fbx_collada::add_node(c, *top, visual);
    } else {
        // A first pass fills top_nodes and holders for all the trees; writing starts after that,
        // as local_matrix reads both sets.
        for (int i = 0; i < top->GetChildCount(); ++i) {
            c.top_nodes.insert(top->GetChild(i));
            fbx_collada::find_holders(c, *top->GetChild(i));
        }
        for (int i = 0; i < top->GetChildCount(); ++i)
            fbx_collada::add_node(c, *top->GetChild(i), visual);
    }
    // Goes by index and reads the size again on each pass, because add_node may append to the list
    // while it runs, which would invalidate iterators.
    for (size_t i = 0; i < c.lifted.size(); ++i) // lifting may find more under a lifted node
        fbx_collada::add_node(c, *c.lifted[i], visual);
    // Runs after the last lifted node, when the nodes have their ids and top_nodes no longer
    // grows.
    fbx_collada::add_animations(c);
    for (pugi::xml_node l = root.first_child(); l;) {
        // Taken before the removal, after which `l` can no longer be used to move on.
        pugi::xml_node next = l.next_sibling();
        if (!l.first_child()) root.remove_child(l);
        l = next;
    }
    // Appended after the clean-up because the schema puts it behind the libraries.
    root.append_child("scene").append_child("instance_visual_scene").append_attribute("url") =
        ("#" + scene_id).c_str();
    std::ostringstream text;
    doc.save(text, "  ");
    std::string error;
    // The images and the document go to write_files in one call, after the whole text has been
    // built in memory. If that fails, its message goes into the status and the result is false.
    std::vector<file_content> files = c.images;
    files.push_back({path, text.str()});
    if (!write_files(files, error)) {
        status.SetCode(FbxStatus::eFailure, error.c_str());
        return false;
    }
    return true;
}

} // namespace fbx_format_writers
