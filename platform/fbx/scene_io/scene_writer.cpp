// The scene writer: the record tree of an FBX 7.3 file from a scene. Objects keep their
// ids and the records we do not interpret; what we model is written from the model.
#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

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
using fbx_io::value_type;
using namespace fbx_values;

namespace {

// Builds a record with no children; callers append those afterwards. For example, make("Version",
// {of_int(100)}) gives a leaf with one value, and make("Objects") an empty container.
record make(const std::string& name, std::vector<value> values = {}) {
    return record{name, std::move(values), {}};
}

// These four helpers pair an array with the type tag that names its element type. Tag and payload
// have to agree, so arrays are built here and not by hand at each call.
value of_doubles(std::vector<double> v) {
    return {value_type::float64_array, std::move(v)};
}
value of_floats(std::vector<float> v) {
    return {value_type::float32_array, std::move(v)};
}
value of_ints(std::vector<int32_t> v) {
    return {value_type::int32_array, std::move(v)};
}
value of_longs(std::vector<int64_t> v) {
    return {value_type::int64_array, std::move(v)};
}

// --- properties ---

enum class kind { real, integer, wide, text, other };

// Compares the whole type string, case included, which is why spellings such as "double" and
// "Double" are both listed. A type found in no list becomes kind::other, and its values then pass
// through coerce unchanged.
kind kind_of(const std::string& type) {
    static const char* reals[] = {"Vector3D",      "Vector",       "Color",      "ColorRGB",
                                  "ColorAndAlpha", "Number",       "double",     "Double",
                                  "Float",         "float",        "Real",       "Lcl Translation",
                                  "Lcl Rotation",  "Lcl Scaling",  "Visibility", "FieldOfView",
                                  "FieldOfViewX",  "FieldOfViewY", "Intensity",  "Distance"};
    static const char* ints[] = {"int", "Integer", "enum", "bool", "Bool", "Visibility Inheritance", "Enum"};
    static const char* wides[] = {"KTime", "Time", "ULongLong", "LongLong", "ULONGLONG", "DateTime"};
    static const char* texts[] = {"KString", "String", "Url", "XRefUrl", "object", "Object"};
    for (const char* t : reals)
        if (type == t) return kind::real;
    for (const char* t : ints)
        if (type == t) return kind::integer;
    for (const char* t : wides)
        if (type == t) return kind::wide;
    for (const char* t : texts)
        if (type == t) return kind::text;
    return kind::other;
}

// A value in the type other readers expect for the property's type: text read the way
// 6.1 or ASCII files store numbers may have come back as integers.
value coerce(const value& v, kind k) {
    // Only single numbers are converted. Strings and arrays fail this test and are returned as
    // they came, even when the property's type asks for a number.
    bool scalar_number =
        std::holds_alternative<int64_t>(v.payload) || std::holds_alternative<double>(v.payload);
    if (!scalar_number || v.type == value_type::boolean) {
        // A boolean keeps its own type except under an integer-kind property such as "bool" or
        // "enum", where it is widened to a 32-bit integer.
        if (v.type == value_type::boolean && k == kind::integer)
            return of_int(static_cast<int32_t>(to_int(v)));
        return v;
    }
    switch (k) {
    case kind::real:
        // An integer 1 read for "Lcl Scaling" goes out as the double 1.0 here, so the property
        // keeps one value type whatever the source stored.
        return of_double(to_double(v));
    case kind::integer: {
        int64_t i = to_int(v);
        // A number outside the 32-bit range is kept as a 64-bit value instead of being truncated:
        // 7 is written as an int, 3000000000 as a long.
        return i >= INT32_MIN && i <= INT32_MAX ? of_int(static_cast<int32_t>(i)) : of_long(i);
    }
    case kind::wide:
        return of_long(to_int(v));
    default:
        return v;
    }
}

// A P record starts with four strings, name, type, label and flags, and the property's values
// follow from the fifth position on. A property without values still gives a valid four-value
// record.
record property_record(const fbx_property_data& p) {
    record r = make("P", {of_string(p.name), of_string(p.type), of_string(p.label), of_string(p.flags)});
    kind k = kind_of(p.type);
    for (const value& v : p.values)
        r.values.push_back(coerce(v, k));
    return r;
}

record properties70(const FbxObject& o) {
    record r = make("Properties70");
    for (const auto& p : o.properties())
        r.children.push_back(property_record(*p));
    return r;
}

// --- what each object is called in the file ---

bool wanted(const FbxObject& o, const write_options& opt) {
    if (o.Is<FbxSurfaceMaterial>()) return opt.materials;
    if (o.Is<FbxTexture>() || o.record_name == "Video") return opt.textures;
    if (o.Is<FbxBlendShape>() || o.Is<FbxBlendShapeChannel>() || o.Is<FbxShape>()) return opt.shapes;
    if (o.Is<FbxAnimStack>() || o.Is<FbxAnimLayer>() || o.Is<FbxAnimCurveNode>() || o.Is<FbxAnimCurve>())
        return opt.animation;
    return true;
}

// Shared state of one write. It holds references, so scene and options must outlive it, and ids
// has to be filled before any object, pose or connection record is built.
struct writer {
    const FbxScene& scene;
    const write_options& options;
    std::unordered_map<const FbxObject*, int64_t> ids;

    // The root is id 0 without being in the map. An object that is not written gives -1, which
    // cannot clash with a real id because only positive file ids and fresh ids from 1000000 up are
    // assigned. Callers test for a negative result, not for zero.
    int64_t id_of(const FbxObject* o) const {
        if (o == scene.GetRootNode()) return 0;
        auto it = ids.find(o);
        return it == ids.end() ? -1 : it->second;
    }
};

// --- object data ---

const char* mapping_name(FbxLayerElement::EMappingMode m) {
    switch (m) {
    case FbxLayerElement::eByControlPoint:
        return "ByVertice";
    case FbxLayerElement::eByPolygonVertex:
        return "ByPolygonVertex";
    case FbxLayerElement::eByPolygon:
        return "ByPolygon";
    case FbxLayerElement::eByEdge:
        return "ByEdge";
    case FbxLayerElement::eAllSame:
        return "AllSame";
    default:
        return "NoMappingInformation";
    }
}

const char* reference_name(FbxLayerElement::EReferenceMode m) {
    switch (m) {
    case FbxLayerElement::eIndex:
        return "Index";
    case FbxLayerElement::eIndexToDirect:
        return "IndexToDirect";
    default:
        return "Direct";
    }
}

// Starts the part that the layer element kinds have in common. The typed index is the element's
// position within its own kind, and the LayerElement entries written at the end of write_mesh
// refer back to it.
record element_record(const char* name, int typed_index, const FbxLayerElement& e) {
    record r = make(name, {of_int(typed_index)});
    r.children.push_back(make("Version", {of_int(e.version)}));
    r.children.push_back(make("Name", {of_string(e.GetName())}));
    r.children.push_back(make("MappingInformationType", {of_string(mapping_name(e.GetMappingMode()))}));
    r.children.push_back(make("ReferenceInformationType", {of_string(reference_name(e.GetReferenceMode()))}));
    return r;
}

// Both indexed modes count, eIndex as well as eIndexToDirect. A direct element gets no index
// array, since its values already follow the mapping order.
bool uses_index(const FbxLayerElement& e) {
    return e.GetReferenceMode() != FbxLayerElement::eDirect;
}

void add_index(record& r, const char* name, const FbxLayerElementArrayTemplate<int>& index) {
    r.children.push_back(make(name, {of_ints(index.items())}));
}

void write_mesh(const FbxMesh& mesh, record& out) {
    std::vector<double> v;
    v.reserve(mesh.control_points().size() * 3);
    // Control points have four components but the file stores three per point, so the fourth is
    // left out here, as it is for the normals below.
    for (const FbxVector4& p : mesh.control_points())
        v.insert(v.end(), {p[0], p[1], p[2]});
    out.children.push_back(make("Vertices", {of_doubles(std::move(v))}));
    // The indices are copied because the end-of-polygon marks below change them, and the mesh is
    // const.
    std::vector<int32_t> pvi(mesh.polygon_vertices().begin(), mesh.polygon_vertices().end());
    for (int p = 0; p < mesh.GetPolygonCount(); ++p) {
        int size = mesh.GetPolygonSize(p); // 0 only for a polygon begun and not ended
        // The last index of each polygon is stored as its bitwise complement, which is how a
        // reader finds where polygons end. A quad 0, 1, 2, 3 becomes 0, 1, 2, -4. Complementing
        // rather than negating keeps index 0 distinguishable, as it turns into -1.
        if (size > 0) pvi[mesh.GetPolygonVertexIndex(p) + size - 1] ^= -1;
    }
    out.children.push_back(make("PolygonVertexIndex", {of_ints(std::move(pvi))}));
    if (!mesh.edges.empty()) out.children.push_back(make("Edges", {of_ints(mesh.edges)}));

    // Layer i holds element i of every kind.
    std::map<int, std::vector<std::pair<std::string, int>>> layers;
    for (size_t i = 0; i < mesh.normal_elements().size(); ++i) {
        const FbxLayerElementNormal& e = *mesh.normal_elements()[i];
        record r = element_record("LayerElementNormal", int(i), e);
        std::vector<double> d;
        for (const FbxVector4& n : e.GetDirectArray().items())
            d.insert(d.end(), {n[0], n[1], n[2]});
        r.children.push_back(make("Normals", {of_doubles(std::move(d))}));
        if (uses_index(e)) add_index(r, "NormalsIndex", e.GetIndexArray());
        // Records that were kept uninterpreted go after the ones built from the model, so the
        // element still carries them when it is written back.
        r.children.insert(r.children.end(), e.kept_records.begin(), e.kept_records.end());
        out.children.push_back(std::move(r));
        layers[int(i)].push_back({"LayerElementNormal", int(i)});
    }
    for (size_t i = 0; i < mesh.color_elements().size(); ++i) {
        const FbxLayerElementVertexColor& e = *mesh.color_elements()[i];
        record r = element_record("LayerElementColor", int(i), e);
        // Colors take four doubles per entry, alpha included, unlike the three of a normal and the
        // two of a UV.
        std::vector<double> d;
        for (const FbxColor& c : e.GetDirectArray().items())
            d.insert(d.end(), {c.mRed, c.mGreen, c.mBlue, c.mAlpha});
        r.children.push_back(make("Colors", {of_doubles(std::move(d))}));
        if (uses_index(e)) add_index(r, "ColorIndex", e.GetIndexArray());
        r.children.insert(r.children.end(), e.kept_records.begin(), e.kept_records.end());
        out.children.push_back(std::move(r));
        layers[int(i)].push_back({"LayerElementColor", int(i)});
    }
    for (size_t i = 0; i < mesh.uv_elements().size(); ++i) {
        const FbxLayerElementUV& e = *mesh.uv_elements()[i];
        record r = element_record("LayerElementUV", int(i), e);
        std::vector<double> d;
        for (const FbxVector2& t : e.GetDirectArray().items())
            d.insert(d.end(), {t[0], t[1]});
        r.children.push_back(make("UV", {of_doubles(std::move(d))}));
        if (uses_index(e)) add_index(r, "UVIndex", e.GetIndexArray());
        r.children.insert(r.children.end(), e.kept_records.begin(), e.kept_records.end());
        out.children.push_back(std::move(r));
        layers[int(i)].push_back({"LayerElementUV", int(i)});
    }
    for (size_t i = 0; i < mesh.material_elements().size(); ++i) {
        const FbxLayerElementMaterial& e = *mesh.material_elements()[i];
        record r = element_record("LayerElementMaterial", int(i), e);
        // For materials the index array is the data itself, so it is written whatever the
        // reference mode says, and there is no direct array beside it.
        add_index(r, "Materials", e.GetIndexArray());
        r.children.insert(r.children.end(), e.kept_records.begin(), e.kept_records.end());
        out.children.push_back(std::move(r));
        layers[int(i)].push_back({"LayerElementMaterial", int(i)});
    }
    for (const auto& k : mesh.kept_elements) {
        out.children.push_back(k.element);
        // An element kept whole carries its typed index as its first value; without values it
        // counts as index 0. It joins the layer it was stored with, which may be one that no
        // modelled element uses.
        int typed = k.element.values.empty() ? 0 : static_cast<int>(to_int(k.element.values[0]));
        layers[k.layer].push_back({k.element.name, typed});
    }
    // The map is ordered, so layers come out by rising index. With one normal set and two UV sets,
    // layer 0 lists normal 0 and UV 0, and layer 1 lists only UV 1.
    for (const auto& [index, list] : layers) {
        record layer = make("Layer", {of_int(index)});
        layer.children.push_back(make("Version", {of_int(100)}));
        for (const auto& [type, typed] : list) {
            record le = make("LayerElement");
            le.children.push_back(make("Type", {of_string(type)}));
            le.children.push_back(make("TypedIndex", {of_int(typed)}));
            layer.children.push_back(std::move(le));
        }
        out.children.push_back(std::move(layer));
    }
}

// A shape is stored sparsely: the touched control points and, for each, its offset from the base
// geometry. A base point (1, 2, 3) moved to (1, 2.5, 3) is written as (0, 0.5, 0).
void write_shape(const FbxShape& shape, record& out) {
    const FbxGeometry* base = shape.GetBaseGeometry();
    std::vector<int32_t> indices;
    std::vector<double> deltas;
    for (int i : shape.indices) {
        // Skipping indices outside the shape's control points keeps the read below in bounds.
        // Index and offset are pushed together, so the two arrays stay in step at three doubles
        // per index.
        if (i < 0 || i >= shape.GetControlPointsCount()) continue;
        FbxVector4 p = shape.control_points()[i];
        // Without a base geometry the subtraction is from the origin, so the shape's own positions
        // are written as the offsets.
        FbxVector4 b = base ? base->GetControlPointAt(i) : FbxVector4(0, 0, 0);
        indices.push_back(i);
        deltas.insert(deltas.end(), {p[0] - b[0], p[1] - b[1], p[2] - b[2]});
    }
    // The normals from the file belong to its index list entry by entry, so they are reused only
    // if the list being written has the same length and order. Otherwise zeros are written, three
    // per index.
    bool same =
        std::equal(shape.file_indices.begin(), shape.file_indices.end(), indices.begin(), indices.end());
    // This has to come before the moves below, because it needs the size of deltas and the
    // comparison above needs indices, and both are emptied when handed to their records.
    std::vector<double> normals = same ? shape.file_normals : std::vector<double>(deltas.size(), 0.0);
    out.children.push_back(make("Indexes", {of_ints(std::move(indices))}));
    out.children.push_back(make("Vertices", {of_doubles(std::move(deltas))}));
    out.children.push_back(make("Normals", {of_doubles(std::move(normals))}));
}

// Flattens the matrix row by row into 16 doubles: Get(3, 1) ends up at position 3 * 4 + 1 = 13.
std::vector<double> matrix_values(const FbxAMatrix& m) {
    std::vector<double> v;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            v.push_back(m.Get(r, c));
    return v;
}

void write_cluster(const FbxCluster& c, record& out) {
    out.children.push_back(make("Indexes", {of_ints(c.indices)}));
    out.children.push_back(make("Weights", {of_doubles(c.weights)}));
    out.children.push_back(make("Transform", {of_doubles(matrix_values(c.transform_record()))}));
    out.children.push_back(make("TransformLink", {of_doubles(matrix_values(c.transform_link))}));
}

void write_pose(const writer& w, const FbxPose& pose, record& out) {
    out.children.push_back(make("Type", {of_string(pose.IsBindPose() ? "BindPose" : "RestPose")}));
    // Entries are gathered first because NbPoseNodes is written ahead of them and must count only
    // those that survive. A pose of three nodes with one left out of the file gives a count of 2.
    std::vector<record> nodes;
    for (int i = 0; i < pose.GetCount(); ++i) {
        int64_t id = w.id_of(pose.GetNode(i));
        // Drops nodes that have no id in this file, a null node included. The root has id 0 and so
        // is kept.
        if (id < 0) continue;
        record pn = make("PoseNode");
        pn.children.push_back(make("Node", {of_long(id)}));
        std::vector<double> m;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m.push_back(pose.GetMatrix(i).Get(r, c));
        pn.children.push_back(make("Matrix", {of_doubles(std::move(m))}));
        if (pose.IsLocalMatrix(i)) pn.children.push_back(make("Local", {of_int(1)}));
        nodes.push_back(std::move(pn));
    }
    out.children.push_back(make("NbPoseNodes", {of_int(static_cast<int32_t>(nodes.size()))}));
    for (record& n : nodes)
        out.children.push_back(std::move(n));
}

// Written where the curve does not simply hold its end values.
void write_extrapolation(const char* name, const fbx_eval::curve_extrapolation& e, record& out) {
    // Plain constant extrapolation with a negative repetition count is expressed by the absence of
    // the record. Constant with a count of 0 or more is still written.
    if (e.mode == fbx_eval::extrapolation_mode::constant && e.repetitions < 0) return;
    record r = make(name, {});
    // The mode is stored as the character code of a letter in a boolean-typed value, not as a
    // string.
    fbx_io::value type{fbx_io::value_type::boolean, int64_t(fbx_eval::extrapolation_letter(e.mode))};
    r.children.push_back(make("Type", {type}));
    r.children.push_back(make("Repetition", {of_int(e.repetitions)}));
    out.children.push_back(std::move(r));
}

// The key arrays go out exactly as the curve holds them. Times and values run in parallel, while
// flags, data and reference counts describe attributes shared by runs of keys, so whoever edits a
// curve must keep them consistent beforehand.
void write_curve(const FbxAnimCurve& c, record& out) {
    out.children.push_back(make("Default", {of_double(c.default_value)}));
    out.children.push_back(make("KeyVer", {of_int(c.key_version)}));
    out.children.push_back(make("KeyTime", {of_longs(c.key_times)}));
    out.children.push_back(make("KeyValueFloat", {of_floats(c.key_values)}));
    out.children.push_back(make("KeyAttrFlags", {of_ints(c.key_attr_flags)}));
    out.children.push_back(make("KeyAttrDataFloat", {of_floats(c.key_attr_data)}));
    out.children.push_back(make("KeyAttrRefCount", {of_ints(c.key_attr_ref_count)}));
    write_extrapolation("Pre-Extrapolation", c.pre_extrapolation, out);
    write_extrapolation("Post-Extrapolation", c.post_extrapolation, out);
}

void write_object_data(const writer& w, const FbxObject& o, record& out) {
    if (const FbxMesh* mesh = FbxCast<FbxMesh>(&o))
        write_mesh(*mesh, out);
    else if (const FbxShape* shape = FbxCast<FbxShape>(&o))
        write_shape(*shape, out);
    else if (const FbxCluster* cluster = FbxCast<FbxCluster>(&o))
        write_cluster(*cluster, out);
    else if (const FbxBlendShapeChannel* ch = FbxCast<FbxBlendShapeChannel>(&o)) {
        std::vector<double> full = ch->full_weights;
        // One full weight per target shape: missing entries are filled with 100 and surplus ones
        // cut. Three shapes with a stored list of {50} give 50, 100, 100.
        full.resize(static_cast<size_t>(ch->GetTargetShapeCount()), 100.0);
        out.children.push_back(make("FullWeights", {of_doubles(std::move(full))}));
    } else if (const FbxSurfaceMaterial* m = FbxCast<FbxSurfaceMaterial>(&o)) {
        // An empty shading model is written as "lambert", so the record has a name in it either
        // way.
        out.children.push_back(
            make("ShadingModel", {of_string(m->shading_model.empty() ? "lambert" : m->shading_model)}));
    } else if (const FbxFileTexture* t = FbxCast<FbxFileTexture>(&o)) {
        out.children.push_back(make("FileName", {of_string(t->file_name)}));
        out.children.push_back(make("RelativeFilename", {of_string(t->relative_file_name)}));
    } else if (const FbxPose* p = FbxCast<FbxPose>(&o))
        write_pose(w, *p, out);
    else if (const FbxAnimCurve* c = FbxCast<FbxAnimCurve>(&o))
        write_curve(*c, out);
}

record object_record(const writer& w, const FbxObject& o, const naming& n) {
    record out = make(n.record_name,
                      {of_long(w.id_of(&o)), of_string(fbx_io::binary_object_name(o.GetName(), n.name_class)),
                       of_string(n.subclass)});
    // A leading "Version" stays first, as files have it.
    size_t k = 0;
    if (!o.kept_records.empty() && o.kept_records[0].name == "Version")
        out.children.push_back(o.kept_records[k++]);
    else if (o.Is<FbxCluster>() || o.Is<FbxSkin>() || o.Is<FbxBlendShape>() || o.Is<FbxBlendShapeChannel>() ||
             o.Is<FbxShape>() || o.Is<FbxPose>())
        out.children.push_back(make("Version", {of_int(100)}));
    // The default geometry version is added only when none of the kept records has one, wherever
    // it stands among them; a kept one is copied by the loop below.
    if (o.Is<FbxMesh>() && std::none_of(o.kept_records.begin(), o.kept_records.end(),
                                        [](const record& r) { return r.name == "GeometryVersion"; }))
        out.children.push_back(make("GeometryVersion", {of_int(124)}));
    out.children.push_back(properties70(o));
    for (; k < o.kept_records.size(); ++k) {
        const record& kept = o.kept_records[k];
        // Content holds the embedded media bytes of a Video. Without embed_media only that record
        // is left out, and the object keeps its properties and other records.
        if (!w.options.embed_media && o.record_name == "Video" && kept.name == "Content") continue;
        out.children.push_back(kept);
    }
    write_object_data(w, o, out);
    return out;
}

// Walks the links from the destination's side, so a link is written while its destination is
// handled and not again for its source. Sources without an id are skipped, which leaves no
// connection pointing at an object absent from the file.
void add_connections(const writer& w, const FbxObject& dst, record& connections) {
    int64_t dst_id = w.id_of(&dst);
    for (const fbx_link& l : dst.src_links()) {
        int64_t src_id = w.id_of(l.other);
        if (src_id < 0 || l.other == w.scene.GetRootNode()) continue;
        std::vector<value> values;
        // The two letters say whether source and destination are an object or a property, and each
        // property name follows the id it belongs to. A source object driving "Lcl Rotation" gives
        // "OP", source id, destination id, "Lcl Rotation".
        if (l.property.empty() && l.other_property.empty())
            values = {of_string("OO"), of_long(src_id), of_long(dst_id)};
        else if (l.other_property.empty())
            values = {of_string("OP"), of_long(src_id), of_long(dst_id), of_string(l.property)};
        else if (l.property.empty())
            values = {of_string("PO"), of_long(src_id), of_string(l.other_property), of_long(dst_id)};
        else
            values = {of_string("PP"), of_long(src_id), of_string(l.other_property), of_long(dst_id),
                      of_string(l.property)};
        connections.children.push_back(make("C", std::move(values)));
    }
}

record takes_record(const FbxScene& scene) {
    record takes = make("Takes");
    takes.children.push_back(make("Current", {of_string(scene.current_take_name)}));
    for (const auto& t : scene.takes) {
        record take = make("Take", {of_string(t->mName.str())});
        // A take without a file name gets its own name plus ".tak", so "Walk" becomes "Walk.tak".
        take.children.push_back(
            make("FileName", {of_string(t->file_name.empty() ? t->mName.str() + ".tak" : t->file_name)}));
        take.children.push_back(make("LocalTime", {of_long(t->mLocalTimeSpan.GetStart().Get()),
                                                   of_long(t->mLocalTimeSpan.GetStop().Get())}));
        take.children.push_back(make("ReferenceTime", {of_long(t->mReferenceTimeSpan.GetStart().Get()),
                                                       of_long(t->mReferenceTimeSpan.GetStop().Get())}));
        // 6.1 keeps animation in per-model channels of the take; a 7.3 take has none.
        for (const record& r : t->kept_records)
            if (r.name != "Model") take.children.push_back(r);
        takes.children.push_back(std::move(take));
    }
    return takes;
}

} // namespace

bool write_scene(const FbxScene& scene, const write_options& options, fbx_io::document& out, FbxStatus&) {
    writer w{scene, options, {}};
    const FbxObject* root = scene.GetRootNode();
    const FbxObject* settings = &scene.GetGlobalSettings();

    // Objects to write, with their ids: the file's own where unique, fresh ones otherwise.
    std::vector<std::pair<const FbxObject*, naming>> objects;
    std::unordered_set<int64_t> used{0};
    for (const FbxObject* o : scene.objects()) {
        // The root is implied by id 0 and the settings have their own top-level record, so neither
        // belongs among the objects.
        if (o == root || o == settings || !wanted(*o, options)) continue;
        naming n = naming_of(*o);
        if (n.record_name.empty()) continue;
        objects.push_back({o, n});
    }
    // File ids are claimed in a first pass over all objects, before any fresh id is chosen, so a
    // fresh one cannot take an id that a later object owns. The first holder of a duplicate keeps
    // it. File ids 5, 5, 0, 1000000 become 5, 1000001, 1000002, 1000000.
    for (auto& [o, n] : objects)
        if (o->file_id > 0 && used.insert(o->file_id).second) w.ids[o] = o->file_id;
    int64_t next = 1000000;
    for (auto& [o, n] : objects)
        if (!w.ids.count(o)) {
            while (used.count(next))
                ++next;
            used.insert(next);
            w.ids[o] = next;
        }

    out = fbx_io::document();
    out.version = 7300;
    bool header = false;
    // The kept top-level records are scanned several times, each pass picking certain names. This
    // fixes their place in the output whatever order they were kept in, with the header first.
    for (const record& r : scene.kept_top_records)
        if (r.name == "FBXHeaderExtension") {
            out.records.push_back(r);
            header = true;
        }
    if (!header) {
        record h = make("FBXHeaderExtension");
        h.children.push_back(make("FBXHeaderVersion", {of_int(1003)}));
        h.children.push_back(make("FBXVersion", {of_int(7300)}));
        out.records.push_back(std::move(h));
    }
    for (const record& r : scene.kept_top_records)
        if (r.name == "Creator") out.records.push_back(r);

    if (options.global_settings) {
        record gs = make("GlobalSettings");
        bool version = std::any_of(settings->kept_records.begin(), settings->kept_records.end(),
                                   [](const record& r) { return r.name == "Version"; });
        // Adds a default version only if the kept settings records have none, so the record does
        // not end up with two.
        if (!version) gs.children.push_back(make("Version", {of_int(1000)}));
        gs.children.insert(gs.children.end(), settings->kept_records.begin(), settings->kept_records.end());
        gs.children.push_back(properties70(*settings));
        out.records.push_back(std::move(gs));
    }
    for (const record& r : scene.kept_top_records)
        if (r.name == "Documents" || r.name == "References") out.records.push_back(r);

    // Definitions: how many objects of each record name, with the file's class defaults.
    std::vector<std::string> order;
    std::map<std::string, int> counts;
    for (auto& [o, n] : objects)
        if (counts[n.record_name]++ == 0) order.push_back(n.record_name);
    record defs = make("Definitions");
    defs.children.push_back(make("Version", {of_int(100)}));
    // The total includes the settings object when it is written, matching its own ObjectType entry
    // below: 12 objects with settings give 13.
    defs.children.push_back(
        make("Count", {of_int(static_cast<int32_t>(objects.size() + (options.global_settings ? 1 : 0)))}));
    if (options.global_settings) {
        record t = make("ObjectType", {of_string("GlobalSettings")});
        t.children.push_back(make("Count", {of_int(1)}));
        defs.children.push_back(std::move(t));
    }
    for (const std::string& name : order) {
        record t = make("ObjectType", {of_string(name)});
        t.children.push_back(make("Count", {of_int(counts[name])}));
        auto d = scene.definitions.find(name);
        // A property template is written only when the scene has class defaults for this record
        // name; otherwise the entry holds just its count.
        if (d != scene.definitions.end() && d->second.properties) {
            record tpl = make("PropertyTemplate", {of_string(d->second.template_class)});
            record props = make("Properties70");
            for (const fbx_property_data& p : *d->second.properties)
                props.children.push_back(property_record(p));
            tpl.children.push_back(std::move(props));
            t.children.push_back(std::move(tpl));
        }
        defs.children.push_back(std::move(t));
    }
    out.records.push_back(std::move(defs));

    record objs = make("Objects");
    for (auto& [o, n] : objects)
        objs.children.push_back(object_record(w, *o, n));
    out.records.push_back(std::move(objs));

    record connections = make("Connections");
    // The root is not in the objects list, so its incoming links, those of the top-level nodes
    // among them, need a call of their own.
    add_connections(w, *root, connections);
    for (auto& [o, n] : objects)
        add_connections(w, *o, connections);
    out.records.push_back(std::move(connections));

    if (options.animation) out.records.push_back(takes_record(scene));
    // Whatever the earlier passes did not pick is appended here. A name that gains a fixed place
    // above has to be excluded here too, or its record would be written twice.
    for (const record& r : scene.kept_top_records)
        if (r.name != "FBXHeaderExtension" && r.name != "Creator" && r.name != "Documents" &&
            r.name != "References")
            out.records.push_back(r);
    return true;
}

} // namespace fbx_scene_io
