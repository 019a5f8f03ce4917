// The scene reader's shared part: checked value access, the object data both FBX versions
// store alike (properties, clusters, textures, curves, poses, takes), and the entry.
#include "scene_io/scene_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "math/curve.h"
#include "objects/anim.h"
#include "objects/material.h"
#include "objects/mesh.h"
#include "objects/node.h"
#include "objects/pose.h"
#include "objects/scene.h"
#include "objects/shape.h"

namespace fbx_scene_io {

using fbx_io::record;
using fbx_io::value;
using fbx_io::value_type;

// The first child of that name wins. The pointer leads into the record's own list, so it holds
// only while that list is unchanged; null means the child is absent.
const record* find_child(const record& r, std::string_view name) {
    for (const record& c : r.children)
        if (c.name == name) return &c;
    return nullptr;
}

// A missing value reads as an empty string, so callers need not check the count first.
std::string string_value(const record& r, size_t index) {
    return index < r.values.size() ? fbx_values::to_string(r.values[index]) : std::string();
}

// The fallback serves an index past the end and is also handed to the conversion.
int64_t int_value(const record& r, size_t index, int64_t fallback) {
    return index < r.values.size() ? fbx_values::to_int(r.values[index], fallback) : fallback;
}

double double_value(const record& r, size_t index, double fallback) {
    return index < r.values.size() ? fbx_values::to_double(r.values[index], fallback) : fallback;
}

template <class T> static void append_all(const std::vector<T>& from, std::vector<double>& out) {
    out.insert(out.end(), from.begin(), from.end());
}

// Flattens all values into one list, so three single numbers and one array of three read the same.
// A record without values succeeds with an empty list. On a value that is not numeric it returns
// false, and `out` keeps what came before it.
bool read_numbers(const record& r, std::vector<double>& out) {
    out.clear();
    for (const value& v : r.values) {
        if (auto* d = std::get_if<std::vector<double>>(&v.payload))
            append_all(*d, out);
        else if (auto* f = std::get_if<std::vector<float>>(&v.payload))
            append_all(*f, out);
        else if (auto* i = std::get_if<std::vector<int32_t>>(&v.payload))
            append_all(*i, out);
        else if (auto* l = std::get_if<std::vector<int64_t>>(&v.payload))
            append_all(*l, out);
        else if (auto* s = std::get_if<int64_t>(&v.payload))
            out.push_back(static_cast<double>(*s));
        else if (auto* x = std::get_if<double>(&v.payload))
            out.push_back(*x);
        else
            return false;
    }
    return true;
}

// Keeps 64-bit integers exact, where read_numbers would round some of those beyond 2^53. An array
// of floats is refused, and on failure `out` keeps the values already taken.
bool read_integers(const record& r, std::vector<int64_t>& out) {
    out.clear();
    for (const value& v : r.values) {
        if (auto* i = std::get_if<std::vector<int32_t>>(&v.payload))
            out.insert(out.end(), i->begin(), i->end());
        else if (auto* l = std::get_if<std::vector<int64_t>>(&v.payload))
            out.insert(out.end(), l->begin(), l->end());
        else if (auto* s = std::get_if<int64_t>(&v.payload))
            out.push_back(*s);
        else if (auto* d = std::get_if<std::vector<double>>(&v.payload)) {
            // A text array of whole numbers may still come as reals.
            for (double x : *d) {
                // The negated comparison also refuses NaN, and the bound lies below 2^63, so the
                // cast cannot overflow. 2.0 is taken as 2, while 2.5 makes the whole read fail.
                if (!(std::fabs(x) < 9.0e18) || x != std::floor(x)) return false;
                out.push_back(static_cast<int64_t>(x));
            }
        } else if (auto* x = std::get_if<double>(&v.payload)) {
            if (!(std::fabs(*x) < 9.0e18) || *x != std::floor(*x)) return false;
            out.push_back(static_cast<int64_t>(*x));
        } else
            return false;
    }
    return true;
}

std::string display_name(const std::string& stored) {
    std::string_view name, cls;
    fbx_io::split_object_name(stored, name, cls);
    // The view points into `stored`, so the name is copied out before returning.
    return std::string(name);
}

// Copies each child that the caller did not interpret, with everything below it; property blocks
// are left to read_properties. It appends, so calling it twice with one record would keep the
// children twice.
void keep_children(FbxObject& object, const record& rec,
                   std::initializer_list<std::string_view> interpreted) {
    for (const record& c : rec.children) {
        bool known = c.name == "Properties70" || c.name == "Properties60";
        for (std::string_view n : interpreted)
            known = known || c.name == n;
        if (!known) object.kept_records.push_back(c);
    }
}

void read_properties(const record& block, FbxObject& object) {
    bool v7 = block.name == "Properties70";
    for (const record& p : block.children) {
        if (p.name != (v7 ? "P" : "Property") || p.values.empty()) continue;
        // A "P" holds name, type, label and flags before its values, a 6.1 "Property" only name,
        // type and flags. In "P" with "Weight", "Number", "", "A", 100 the value is at index 4.
        size_t first_value = v7 ? 4 : 3;
        std::string name = string_value(p, 0);
        fbx_property_data& d = object.add_property(name, string_value(p, 1), v7 ? string_value(p, 2) : "",
                                                   string_value(p, v7 ? 3 : 2));
        // The minimum keeps the start from passing the end: a record cut off after its type gets
        // an empty value list.
        d.values.assign(p.values.begin() + std::min(first_value, p.values.size()), p.values.end());
    }
}

// Takes a single number of the three listed types only; on false `value` is left as it was.
static bool number_property(const FbxObject& holder, const std::string& name, double& value) {
    const fbx_property_data* p = holder.find_own_property(name);
    if (!p || p->values.empty() || (p->type != "Number" && p->type != "double" && p->type != "Double"))
        return false;
    value = fbx_values::to_double(p->values[0]);
    return true;
}

// Follows the channel's connection to its blend shape, then the geometry and its nodes, so the
// fallback works only once those links exist. False means no weight was found, which differs from
// a weight of 0.
bool find_rest_weight(const FbxBlendShapeChannel& channel, double& weight) {
    if (number_property(channel, "DeformPercent", weight)) return true;
    const FbxBlendShape* blend = channel.GetDstObject<FbxBlendShape>(0);
    const FbxGeometry* geometry = blend ? blend->GetGeometry() : nullptr;
    if (!geometry) return false;
    const std::string name = channel.GetName();
    const size_t dot = name.rfind('.');
    // The part after the last dot: "Face.Smile" is looked up under its full name and then as
    // "Smile".
    const std::string tail = dot == std::string::npos ? name : name.substr(dot + 1);
    // The order sets the precedence: the geometry first, then its nodes in turn, with the full
    // name tried before the tail on each holder.
    std::vector<const FbxObject*> holders{geometry};
    for (int n = 0; n < geometry->GetNodeCount(); ++n)
        holders.push_back(geometry->GetNode(n));
    for (const FbxObject* holder : holders)
        if (number_property(*holder, name, weight) || number_property(*holder, tail, weight)) return true;
    return false;
}

void set_rest_weight(FbxBlendShapeChannel& channel, double weight) {
    // The name and type are those find_rest_weight tries first on the channel.
    channel.add_property("DeformPercent", "Number", "", "A").values = {fbx_values::of_double(weight)};
}

// Lower case lets create_material compare "Phong" and "phong" alike; without the record the result
// is empty.
std::string shading_model_of(const record& rec) {
    const record* s = find_child(rec, "ShadingModel");
    std::string model = s ? string_value(*s) : std::string();
    for (char& c : model)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return model;
}

static bool read_matrix(const record* rec, FbxAMatrix& m) {
    std::vector<double> v;
    // Exactly 16 numbers are needed, and `m` is written only after that test, so a failed read
    // leaves it unchanged.
    if (!rec || !read_numbers(*rec, v) || v.size() != 16) return false;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            m[row][col] = v[row * 4 + col];
    return true;
}

// Control-point indices ("Indexes") and a value each (the record `values`, named `what` in
// the warning), cut to the shorter list; `add` takes each pair.
template <class Add>
static void read_point_values(reader& r, const record& rec, const char* values, const char* what,
                              const std::string& owner, Add add) {
    // Both lists start empty, so if both records are missing there are no pairs and no warning.
    std::vector<int64_t> indices;
    std::vector<double> weights;
    if (const record* c = find_child(rec, "Indexes")) read_integers(*c, indices);
    if (const record* c = find_child(rec, values)) read_numbers(*c, weights);
    if (indices.size() != weights.size())
        r.warn(owner + ": indices and " + what + " differ in number; cut to the shorter");
    // With three indices and two weights, two pairs are passed on. An index that would not fit an
    // int becomes -1 instead of wrapping to some other point, and its pair still goes to `add`.
    for (size_t i = 0; i < std::min(indices.size(), weights.size()); ++i)
        add(indices[i] < 0 || indices[i] > INT32_MAX ? -1 : static_cast<int>(indices[i]), weights[i]);
}

void read_cluster(reader& r, FbxCluster& cluster, const record& rec) {
    read_point_values(r, rec, "Weights", "weights", std::string("Cluster \"") + cluster.GetName() + "\"",
                      [&](int i, double w) { cluster.AddControlPointIndex(i, w); });
    // A missing matrix is accepted silently and leaves the cluster's value; only one that is
    // present but unreadable brings a warning.
    if (find_child(rec, "Transform") && !read_matrix(find_child(rec, "Transform"), cluster.transform))
        r.warn(std::string("Cluster \"") + cluster.GetName() + "\": unreadable transform matrix");
    if (find_child(rec, "TransformLink") &&
        !read_matrix(find_child(rec, "TransformLink"), cluster.transform_link))
        r.warn(std::string("Cluster \"") + cluster.GetName() + "\": unreadable transform link matrix");
    if (const record* m = find_child(rec, "TransformAssociateModel")) {
        // Read into a local first, so the cluster receives a complete matrix or none.
        FbxAMatrix model;
        if (read_matrix(m, model))
            cluster.SetTransformAssociateModelMatrix(model);
        else
            r.warn(std::string("Cluster \"") + cluster.GetName() + "\": unreadable associate model matrix");
    }
    // The record holds the mesh as the bone saw it at binding; the mesh's own global
    // transform at binding is TransformLink * Transform.
    cluster.file_transform = {true, cluster.transform, cluster.transform_link * cluster.transform,
                              cluster.transform_link};
    // Has to follow the lines above, which still need the matrix as the file stores it. For a bone
    // moved 10 up and a mesh at the origin, the file holds a move of 10 down, and the product with
    // the link matrix is the identity.
    cluster.transform = cluster.file_transform.transform;
    keep_children(cluster, rec,
                  {"Indexes", "Weights", "Transform", "TransformLink", "TransformAssociateModel"});
}

void read_skin(reader& r, FbxSkin& skin, const record& rec) {
    // Goes through the same pairing as clusters, with the same cut to the shorter list, but reads
    // the record "BlendWeights".
    read_point_values(r, rec, "BlendWeights", "blend weights", std::string("Skin \"") + skin.GetName() + "\"",
                      [&](int i, double w) { skin.AddControlPointIndex(i, w); });
    keep_children(skin, rec, {"Indexes", "BlendWeights"});
}

// The shading model picks the class; any other name, or none, gives the plain FbxSurfaceMaterial.
FbxSurfaceMaterial* create_material(FbxScene& scene, const record& rec, const std::string& name) {
    const std::string model = shading_model_of(rec);
    FbxSurfaceMaterial* m;
    if (model == "phong")
        m = FbxSurfacePhong::Create(&scene, name.c_str());
    else if (model == "lambert")
        m = FbxSurfaceLambert::Create(&scene, name.c_str());
    else
        m = FbxSurfaceMaterial::Create(&scene, name.c_str());
    // Stores the name as the file spells it, not the lower-case copy used for the comparison.
    if (const record* c = find_child(rec, "ShadingModel")) m->shading_model = string_value(*c);
    keep_children(*m, rec, {"ShadingModel"});
    return m;
}

// Takes both names as written, without looking for the file; a missing record leaves its field
// unchanged.
void read_texture(FbxFileTexture& texture, const record& rec) {
    if (const record* c = find_child(rec, "FileName")) texture.file_name = string_value(*c);
    if (const record* c = find_child(rec, "RelativeFilename")) texture.relative_file_name = string_value(*c);
    keep_children(texture, rec, {"FileName", "RelativeFilename"});
}

// A Pre-Extrapolation or Post-Extrapolation record: Type (a letter) and Repetition.
fbx_eval::curve_extrapolation read_extrapolation(const record& rec) {
    fbx_eval::curve_extrapolation out;
    if (const record* t = find_child(rec, "Type")) {
        const std::string word = string_value(*t);
        // The first letter of the text decides. With an empty text the value is read as a
        // character code, and 'C' stands in if there is none.
        out.mode = fbx_eval::extrapolation_of_letter(word.empty() ? int_value(*t, 0, 'C') : word[0]);
    }
    // Clamped before narrowing to 32 bits, so 5000000000 becomes 2147483647 instead of wrapping,
    // and anything below -1 becomes -1. A record without a value also gives -1.
    if (const record* n = find_child(rec, "Repetition"))
        out.repetitions = static_cast<int32_t>(std::clamp<int64_t>(int_value(*n, 0, -1), -1, INT32_MAX));
    return out;
}

void read_anim_curve(reader& r, FbxAnimCurve& curve, const record& rec) {
    // Both buffers are reused for several records; this works because read_integers and
    // read_numbers clear their output first.
    std::vector<int64_t> ints;
    std::vector<double> reals;
    if (const record* c = find_child(rec, "Default")) curve.default_value = double_value(*c, 0, 0.0);
    if (const record* c = find_child(rec, "KeyVer"))
        curve.key_version = static_cast<int>(int_value(*c, 0, 4008));
    // Times go through read_integers to keep their full 64 bits. If the list is missing or
    // unreadable, the curve's times stay as they were.
    if (const record* c = find_child(rec, "KeyTime"); c && read_integers(*c, ints)) curve.key_times = ints;
    if (const record* c = find_child(rec, "KeyValueFloat"); c && read_numbers(*c, reals))
        curve.key_values.assign(reals.begin(), reals.end());
    if (const record* c = find_child(rec, "KeyAttrFlags"); c && read_integers(*c, ints))
        curve.key_attr_flags.assign(ints.begin(), ints.end());
    if (const record* c = find_child(rec, "KeyAttrDataFloat")) {
        // Binary files hold the floats; text may hold them or the integers of their bits.
        const std::vector<float>* floats =
            c->values.size() == 1 ? std::get_if<std::vector<float>>(&c->values[0].payload) : nullptr;
        // Floats stored as one array are taken as they are, bit for bit. Otherwise the helper
        // sorts it out: 1.0 may stand in a text file as 1 or as the integer of its bits,
        // 1065353216.
        if (floats)
            curve.key_attr_data = *floats;
        else if (read_numbers(*c, reals))
            curve.key_attr_data = fbx_eval::ascii_key_attr_data(reals.data(), reals.size());
    }
    if (const record* c = find_child(rec, "KeyAttrRefCount"); c && read_integers(*c, ints))
        curve.key_attr_ref_count.assign(ints.begin(), ints.end());
    if (const record* c = find_child(rec, "Pre-Extrapolation"))
        curve.pre_extrapolation = read_extrapolation(*c);
    if (const record* c = find_child(rec, "Post-Extrapolation"))
        curve.post_extrapolation = read_extrapolation(*c);
    // From here on, one index serves both the time and the value of a key. Five times and three
    // values leave the first three keys.
    if (curve.key_times.size() != curve.key_values.size()) {
        r.warn(std::string("Curve \"") + curve.GetName() +
               "\": key times and values differ in number; cut to the shorter");
        size_t n = std::min(curve.key_times.size(), curve.key_values.size());
        curve.key_times.resize(n);
        curve.key_values.resize(n);
    }
    keep_children(curve, rec,
                  {"Default", "KeyVer", "KeyTime", "KeyValueFloat", "KeyAttrFlags", "KeyAttrDataFloat",
                   "KeyAttrRefCount", "Pre-Extrapolation", "Post-Extrapolation"});
}

void read_pose(reader& r, FbxPose& pose, const record& rec) {
    const record* type = find_child(rec, "Type");
    // Anything but the exact text "RestPose" makes a bind pose, a missing Type included.
    pose.SetIsBindPose(!type || string_value(*type) != "RestPose");
    for (const record& c : rec.children) {
        if (c.name != "PoseNode") continue;
        // The entry is only noted here, because the node it refers to may not have been read yet.
        // It keeps a plain pointer to the pose, which must stay alive while the list is in use.
        pending_pose_node p{&pose, 0, {}, {}, false};
        if (const record* n = find_child(c, "Node")) {
            if (n->values.empty()) continue;
            // Text refers to the node by name, a number by id. A Node record without values drops
            // the entry.
            if (std::holds_alternative<std::string>(n->values[0].payload))
                p.node_name = string_value(*n);
            else
                p.node_id = int_value(*n, 0, 0);
        }
        if (const record* m = find_child(c, "Matrix")) read_numbers(*m, p.matrix);
        if (const record* l = find_child(c, "Local")) p.local = int_value(*l, 0, 0) != 0;
        r.pose_nodes.push_back(std::move(p));
    }
    keep_children(pose, rec, {"Type", "PoseNode", "NbPoseNodes"});
}

void read_takes(reader& r, const record& takes) {
    for (const record& t : takes.children) {
        if (t.name == "Current") {
            r.scene.current_take_name = string_value(t);
            continue;
        }
        if (t.name != "Take") continue;
        auto info = std::make_unique<FbxTakeInfo>();
        info->mName = string_value(t);
        info->mImportName = info->mName;
        // Each span is a start and an end, and a missing one reads as 0. Children not recognised
        // here stay with the take.
        for (const record& c : t.children) {
            if (c.name == "FileName")
                info->file_name = string_value(c);
            else if (c.name == "LocalTime")
                info->mLocalTimeSpan.Set(FbxTime(int_value(c, 0, 0)), FbxTime(int_value(c, 1, 0)));
            else if (c.name == "ReferenceTime")
                info->mReferenceTimeSpan.Set(FbxTime(int_value(c, 0, 0)), FbxTime(int_value(c, 1, 0)));
            else
                info->kept_records.push_back(c);
        }
        // A take without a name is dropped, and of several with the same name the first one stays.
        if (!info->mName.IsEmpty() && !r.scene.GetTakeInfo(info->mName))
            r.scene.takes.push_back(std::move(info));
    }
}

// Checks the version, reads the objects, then links them. A refused version returns before the
// scene is touched; a later failure may leave it partly filled.
bool read_scene(const fbx_io::document& doc, FbxScene& scene, FbxStatus& status, const progress& report) {
    if (doc.version < 6000 || doc.version > 7999) {
        status.SetCode(FbxStatus::eInvalidFileVersion,
                       ("Unsupported FBX version " + std::to_string(doc.version)).c_str());
        return false;
    }
    reader r{scene, status, {}, {}, {}, {}};
    // Only a warning: the records that were parsed are still read.
    if (doc.footer_missing) r.warn("The file ends without its closing record and footer; it may be cut short");
    // Version 7400 goes to the 7.x reader, 6100 to the 6.1 one.
    bool ok = doc.version >= 7000 ? read_scene_v7(r, doc, report) : read_scene_v6(r, doc, report);
    if (!ok) return false;
    // Waits for the whole file to be read, since references may point to objects that come later
    // in it.
    resolve(r);
    // Times in the custom mode count frames at the file's own rate.
    FbxGlobalSettings& gs = scene.GetGlobalSettings();
    // Needs the global settings already read. The call is static, so the rate is not tied to this
    // scene; files in other time modes leave it alone.
    if (gs.GetTimeMode() == FbxTime::eCustom) FbxTime::SetCustomFrameRate(gs.GetCustomFrameRate());
    return true;
}

} // namespace fbx_scene_io
