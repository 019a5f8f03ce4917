// The scene reader's shared half: checked value access, object data both FBX versions
// store alike, and the repairs made once every connection is known.
#include "fbx_scene_reader.h"

#include <cmath>
#include <unordered_set>

#include "fbx_anim.h"
#include "fbx_curve.h"
#include "fbx_material.h"
#include "fbx_mesh.h"
#include "fbx_node.h"
#include "fbx_pose.h"
#include "fbx_scene.h"
#include "fbx_shape.h"

namespace fbx_scene_io {

using fbx_io::record;
using fbx_io::value;
using fbx_io::value_type;

// Turns parsed records into scene objects: checked access to values, readers for the data of
// meshes, clusters, textures, curves, poses and takes, and a repair pass. read_scene checks the
// version, hands the document to the reader for that version and then runs resolve. Data that
// depends on other objects is not settled while reading: shape offsets and pose entries are parked
// in the shared reader state, and resolve applies them once the connections are known. Many
// inconsistencies are cut or left out with a warning instead of failing the read, and child
// records that are not interpreted can be kept on their object.
const record* find_child(const record& r, std::string_view name) {
    for (const record& c : r.children)
        if (c.name == name) return &c;
    return nullptr;
}

// A missing value gives an empty string, just as int_value and double_value give their fallback,
// so callers need no length check of their own.
std::string string_value(const record& r, size_t index) {
    return index < r.values.size() ? fbx_values::to_string(r.values[index]) : std::string();
}

int64_t int_value(const record& r, size_t index, int64_t fallback) {
    return index < r.values.size() ? fbx_values::to_int(r.values[index], fallback) : fallback;
}

double double_value(const record& r, size_t index, double fallback) {
    return index < r.values.size() ? fbx_values::to_double(r.values[index], fallback) : fallback;
}

template <class T> static void append_all(const std::vector<T>& from, std::vector<double>& out) {
    out.insert(out.end(), from.begin(), from.end());
}

// Flattens a record into one list, whether it holds an array or many single numbers: an int array
// {1, 2} followed by the real 3.5 gives 1, 2, 3.5. A string, raw or bool-array value ends the read
// with false, and out then keeps what came before it, so a caller that goes on regardless works
// with a partial list.
bool read_numbers(const record& r, std::vector<double>& out) {
    out.clear();
    for (const value& v : r.values) {
        if (auto* d = std::get_if<std::vector<double>>(&v.payload)) append_all(*d, out);
        else if (auto* f = std::get_if<std::vector<float>>(&v.payload)) append_all(*f, out);
        else if (auto* i = std::get_if<std::vector<int32_t>>(&v.payload)) append_all(*i, out);
        else if (auto* l = std::get_if<std::vector<int64_t>>(&v.payload)) append_all(*l, out);
        else if (auto* s = std::get_if<int64_t>(&v.payload)) out.push_back(static_cast<double>(*s));
        else if (auto* x = std::get_if<double>(&v.payload)) out.push_back(*x);
        else return false;
    }
    return true;
}

bool read_integers(const record& r, std::vector<int64_t>& out) {
    out.clear();
    for (const value& v : r.values) {
        if (auto* i = std::get_if<std::vector<int32_t>>(&v.payload)) out.insert(out.end(), i->begin(), i->end());
        else if (auto* l = std::get_if<std::vector<int64_t>>(&v.payload)) out.insert(out.end(), l->begin(), l->end());
        else if (auto* s = std::get_if<int64_t>(&v.payload)) out.push_back(*s);
        else if (auto* d = std::get_if<std::vector<double>>(&v.payload)) {
            // A text array of whole numbers may still come as reals.
            for (double x : *d) {
                // The negated comparison also turns away NaN, and the limit stays inside the int64
                // range, outside which the cast would be undefined. 3.0 passes as 3; 2.5 fails
                // because its floor is 2.
                if (!(std::fabs(x) < 9.0e18) || x != std::floor(x)) return false;
                out.push_back(static_cast<int64_t>(x));
            }
        } else if (auto* x = std::get_if<double>(&v.payload)) {
            if (!(std::fabs(*x) < 9.0e18) || *x != std::floor(*x)) return false;
            out.push_back(static_cast<int64_t>(*x));
        } else return false;
    }
    return true;
}

std::string display_name(const std::string& stored) {
    std::string_view name, cls;
    fbx_io::split_object_name(stored, name, cls);
    // The name is copied out because a view into stored would not outlive it, and callers pass
    // temporaries.
    return std::string(name);
}

// The interpreted list must match the child names the caller reads itself: a name left out of it
// would be both read and kept. Property blocks are skipped for every object, since read_properties
// is what handles them.
void keep_children(FbxObject& object, const record& rec, std::initializer_list<std::string_view> interpreted) {
    for (const record& c : rec.children) {
        bool known = c.name == "Properties70" || c.name == "Properties60";
        for (std::string_view n : interpreted) known = known || c.name == n;
        if (!known) object.kept_records.push_back(c);
    }
}

void read_properties(const record& block, FbxObject& object) {
    bool v7 = block.name == "Properties70";
    for (const record& p : block.children) {
        if (p.name != (v7 ? "P" : "Property") || p.values.empty()) continue;
        // A P record has four strings before its values, a Property record three, so the fourth
        // string of the one matches the third of the other. P with "Size", "double", "Number", ""
        // and 2.5 gives a property with the single value 2.5.
        size_t first_value = v7 ? 4 : 3;
        std::string name = string_value(p, 0);
        fbx_property_data& d = object.add_property(name, string_value(p, 1), v7 ? string_value(p, 2) : "",
                                                   string_value(p, v7 ? 3 : 2));
        // The min keeps the start iterator inside a record that is shorter than its leading
        // strings; such a property ends up without values.
        d.values.assign(p.values.begin() + std::min(first_value, p.values.size()), p.values.end());
    }
}

std::string shading_model_of(const record& rec) {
    const record* s = find_child(rec, "ShadingModel");
    std::string model = s ? string_value(*s) : std::string();
    // With the case folded, "Phong" and "phong" compare equal. The cast to unsigned char is needed
    // because tolower is undefined for negative char values.
    for (char& c : model) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return model;
}

// --- meshes ---

namespace {

FbxLayerElement::EMappingMode mapping_of(const std::string& s) {
    if (s == "ByVertice" || s == "ByVertex" || s == "ByControlPoint") return FbxLayerElement::eByControlPoint;
    if (s == "ByPolygonVertex") return FbxLayerElement::eByPolygonVertex;
    if (s == "ByPolygon") return FbxLayerElement::eByPolygon;
    if (s == "ByEdge") return FbxLayerElement::eByEdge;
    if (s == "AllSame") return FbxLayerElement::eAllSame;
    // An unknown name leads to the element being left out, because element_fits rejects eNone.
    return FbxLayerElement::eNone;
}

FbxLayerElement::EReferenceMode reference_of(const std::string& s) {
    if (s == "Index") return FbxLayerElement::eIndex;
    if (s == "IndexToDirect") return FbxLayerElement::eIndexToDirect;
    return FbxLayerElement::eDirect;
}

// The counts an element must cover, before polygons were dropped.
struct mesh_counts {
    size_t control_points, corners, polygons, edges;
    // Tells how many entries an element must supply. For two quads sharing an edge, that is 6 by
    // control point, 8 by polygon vertex, 2 by polygon and 1 when all are the same.
    size_t needed(FbxLayerElement::EMappingMode mode) const {
        switch (mode) {
        case FbxLayerElement::eByControlPoint: return control_points;
        case FbxLayerElement::eByPolygonVertex: return corners;
        case FbxLayerElement::eByPolygon: return polygons;
        case FbxLayerElement::eByEdge: return edges;
        case FbxLayerElement::eAllSame: return 1;
        default: return 0;
        }
    }
};

// What to keep after dropping polygons, by corner and by polygon; empty when nothing is dropped.
struct drops {
    std::vector<bool> keep_corner, keep_polygon;
    // One list can speak for both because read_mesh fills them together, and only after dropping a
    // polygon.
    bool any() const { return !keep_polygon.empty(); }
};

// Moves the kept items forward in place, in their order, and cuts the rest. Items past the end of
// keep go too: {7, 8, 9, 5} with keep {true, false, true} leaves {7, 9}.
template <class T> void filter(std::vector<T>& items, const std::vector<bool>& keep) {
    size_t out = 0;
    for (size_t i = 0; i < items.size() && i < keep.size(); ++i)
        if (keep[i]) items[out++] = items[i];
    items.resize(out);
}

// Reads the common part of a layer element: name, modes, version; keeps the rest but the
// arrays named in `arrays`.
void read_element_header(FbxLayerElement& e, const record& rec, std::initializer_list<std::string_view> arrays) {
    for (const record& c : rec.children) {
        if (c.name == "Name") e.SetName(string_value(c).c_str());
        else if (c.name == "MappingInformationType") e.SetMappingMode(mapping_of(string_value(c)));
        else if (c.name == "ReferenceInformationType") e.SetReferenceMode(reference_of(string_value(c)));
        else if (c.name == "Version") e.version = static_cast<int>(int_value(c, 0, 101));
        else {
            bool known = false;
            for (std::string_view a : arrays) known = known || c.name == a;
            if (!known) e.kept_records.push_back(c);
        }
    }
}

// Checks an element against the mesh; false (with the reason) when it must be left out.
template <class T>
bool element_fits(FbxLayerElementTemplate<T>& e, const mesh_counts& counts, bool has_direct, std::string& why) {
    FbxLayerElement::EMappingMode mode = e.GetMappingMode();
    if (mode == FbxLayerElement::eNone) {
        why = "has no mapping";
        return false;
    }
    size_t needed = counts.needed(mode);
    size_t direct = e.GetDirectArray().items().size();
    // An empty direct array is accepted when the mesh needs no entries, as with an empty mesh
    // mapped by control point.
    if (has_direct && direct == 0 && needed > 0) {
        why = "has no direct array";
        return false;
    }
    // Direct mode needs one value per item and has no index to look at. An element kind without
    // direct values goes on to the index test even in this mode, as the index array is the only
    // one it has.
    if (e.GetReferenceMode() == FbxLayerElement::eDirect && has_direct) {
        if (direct < needed) {
            why = "has a direct array shorter than the mesh";
            return false;
        }
        return true;
    }
    const std::vector<int>& index = e.GetIndexArray().items();
    if (index.size() < needed) {
        why = "has an index array shorter than the mesh";
        return false;
    }
    // Every index is tested, including those past the needed count. With 4 direct values, an index
    // of 4 or -1 rejects the whole element.
    if (has_direct)
        for (size_t i = 0; i < index.size(); ++i)
            if (index[i] < 0 || static_cast<size_t>(index[i]) >= direct) {
                why = "has an index past its direct array";
                return false;
            }
    return true;
}

// Only corner and polygon mappings shrink along with the polygons: control points are not removed,
// and an all-same element has one entry for the whole mesh. In index mode the direct array stays
// whole, so the remaining indices still reach the same values: {0, 1, 2, 3, 0, 1, 2} without its
// last three corners becomes {0, 1, 2, 3}.
template <class T> void apply_drops(FbxLayerElementTemplate<T>& e, const drops& d, bool has_direct) {
    const std::vector<bool>* keep = nullptr;
    if (e.GetMappingMode() == FbxLayerElement::eByPolygonVertex) keep = &d.keep_corner;
    else if (e.GetMappingMode() == FbxLayerElement::eByPolygon) keep = &d.keep_polygon;
    if (!keep) return;
    if (e.GetReferenceMode() == FbxLayerElement::eDirect && has_direct) filter(e.GetDirectArray().items(), *keep);
    else filter(e.GetIndexArray().items(), *keep);
}

// Validates every element of one kind, leaving out those that do not fit.
template <class E>
void check_elements(reader& r, FbxMesh& mesh, std::vector<std::unique_ptr<E>>& list, const char* kind,
                    const mesh_counts& counts, const drops& d, bool has_direct) {
    // The position advances only past an element that stays, because erasing one brings the next
    // to the same place.
    for (size_t i = 0; i < list.size();) {
        std::string why;
        bool fits = element_fits(*list[i], counts, has_direct, why);
        // read_mesh clears the edge list when it drops a polygon, so such an element has nothing
        // left to map onto.
        if (fits && d.any() && list[i]->GetMappingMode() == FbxLayerElement::eByEdge) {
            fits = false;
            why = "maps by edge, and the edges went with dropped polygons";
        }
        if (!fits) {
            r.warn(std::string("Mesh \"") + mesh.GetName() + "\": " + kind + " element " + std::to_string(i) + " " +
                   why + "; left out");
            list.erase(list.begin() + i);
            continue;
        }
        // Filtering has to follow the check. The counts describe the file's mesh before the drops,
        // so element_fits could find an already filtered array too short.
        if (d.any()) apply_drops(*list[i], d, has_direct);
        ++i;
    }
}

void read_vectors2(const record& c, std::vector<FbxVector2>& out) {
    std::vector<double> v;
    // On unreadable numbers out gets nothing, and element_fits then reports a missing direct array
    // if the mesh needs one. The other vector and colour readers below work the same way.
    if (!read_numbers(c, v)) return;
    for (size_t i = 0; i + 1 < v.size(); i += 2) out.emplace_back(v[i], v[i + 1]);
}

void read_vectors4(const record& c, std::vector<FbxVector4>& out, double w) {
    std::vector<double> v;
    if (!read_numbers(c, v)) return;
    // The record stores three numbers per vector, and the fourth component comes from the caller.
    // Numbers left over after the last full triple are ignored.
    for (size_t i = 0; i + 2 < v.size(); i += 3) out.emplace_back(v[i], v[i + 1], v[i + 2], w);
}

void read_colors(const record& c, std::vector<FbxColor>& out) {
    std::vector<double> v;
    if (!read_numbers(c, v)) return;
    for (size_t i = 0; i + 3 < v.size(); i += 4) out.emplace_back(v[i], v[i + 1], v[i + 2], v[i + 3]);
}

// Index arrays hold 32-bit ints; anything outside reads as -1 (and fails the checks).
void read_index(const record& c, std::vector<int>& out) {
    std::vector<int64_t> v;
    // On failure out gains nothing, so an element that needs these indices fails its length check
    // later.
    if (!read_integers(c, v)) return;
    out.reserve(v.size());
    for (int64_t x : v) out.push_back(x < INT32_MIN || x > INT32_MAX ? -1 : static_cast<int>(x));
}

// One blend shape for the mesh, one channel with one target per shape record.
void read_inline_shapes(reader& r, FbxMesh& mesh, const std::vector<const record*>& shapes) {
    // Builds the same chain that separate objects would form: mesh, blend shape, channel, target.
    // Each target gets a channel of its own, so each can be weighted independently of the others.
    FbxBlendShape* blend = FbxBlendShape::Create(&r.scene, mesh.GetName());
    mesh.AddDeformer(blend);
    for (const record* rec : shapes) {
        std::string name = display_name(string_value(*rec));
        FbxBlendShapeChannel* channel = FbxBlendShapeChannel::Create(&r.scene, name.c_str());
        blend->AddBlendShapeChannel(channel);
        FbxShape* shape = FbxShape::Create(&r.scene, name.c_str());
        channel->AddTargetShape(shape, 100.0);
        // The offsets are only parked here. resolve_shapes applies them, and passing the mesh as
        // base spares it the search through the connections.
        pending_shape p{shape, &mesh, {}, {}, {}, {}};
        if (const record* c = find_child(*rec, "Indexes")) read_integers(*c, p.indices);
        if (const record* c = find_child(*rec, "Vertices")) read_numbers(*c, p.deltas);
        if (const record* c = find_child(*rec, "Normals")) read_numbers(*c, p.normals);
        keep_children(*shape, *rec, {"Indexes", "Vertices", "Normals"});
        r.shapes.push_back(std::move(p));
    }
}

} // namespace

void read_mesh(reader& r, FbxMesh& mesh, const std::vector<const record*>& children) {
    std::vector<int64_t> pvi;
    std::vector<const record*> layers;
    std::vector<std::pair<const record*, int>> other_elements;  // record, typed index
    std::vector<const record*> inline_shapes;                    // 6.1 and 7.1 keep targets in the mesh
    for (const record* c : children) {
        const std::string& n = c->name;
        if (n == "Vertices") {
            std::vector<double> v;
            if (!read_numbers(*c, v)) r.warn(std::string("Mesh \"") + mesh.GetName() + "\": unreadable vertices");
            if (v.size() % 3 != 0)
                r.warn(std::string("Mesh \"") + mesh.GetName() + "\": vertex array length is not a multiple of 3");
            auto& cps = mesh.control_points();
            cps.reserve(v.size() / 3);
            // One control point is made per full triple: 7 numbers give 2 points, and the seventh
            // is ignored after the warning above.
            for (size_t i = 0; i + 2 < v.size(); i += 3) cps.emplace_back(v[i], v[i + 1], v[i + 2], 1.0);
        } else if (n == "PolygonVertexIndex") {
            read_integers(*c, pvi);
        } else if (n == "Edges") {
            read_index(*c, mesh.edges);
        } else if (n == "LayerElementNormal") {
            auto* e = mesh.CreateElementNormal();
            read_element_header(*e, *c, {"Normals", "NormalsIndex", "NormalsW"});
            if (const record* a = find_child(*c, "Normals")) read_vectors4(*a, e->GetDirectArray().items(), 0.0);
            if (const record* a = find_child(*c, "NormalsIndex")) read_index(*a, e->GetIndexArray().items());
        } else if (n == "LayerElementUV") {
            auto* e = mesh.CreateElementUV("");
            read_element_header(*e, *c, {"UV", "UVIndex"});
            if (const record* a = find_child(*c, "UV")) read_vectors2(*a, e->GetDirectArray().items());
            if (const record* a = find_child(*c, "UVIndex")) read_index(*a, e->GetIndexArray().items());
        } else if (n == "LayerElementColor") {
            auto* e = mesh.CreateElementVertexColor();
            read_element_header(*e, *c, {"Colors", "ColorIndex"});
            if (const record* a = find_child(*c, "Colors")) read_colors(*a, e->GetDirectArray().items());
            if (const record* a = find_child(*c, "ColorIndex")) read_index(*a, e->GetIndexArray().items());
        } else if (n == "LayerElementMaterial") {
            auto* e = mesh.CreateElementMaterial();
            read_element_header(*e, *c, {"Materials"});
            // A material element gets indices only, which is why its check further down runs
            // without a direct array.
            if (const record* a = find_child(*c, "Materials")) read_index(*a, e->GetIndexArray().items());
        } else if (n.rfind("LayerElement", 0) == 0) {
            // Searching from position 0 matches only a name that begins with the prefix. This
            // branch must stay below the four kinds handled above, or it would take them as well.
            other_elements.push_back({c, static_cast<int>(int_value(*c, 0, 0))});
        } else if (n == "Layer") {
            layers.push_back(c);
        } else if (n == "Shape") {
            inline_shapes.push_back(c);
        } else {
            mesh.kept_records.push_back(*c);
        }
    }

    // Elements we do not model stay in the layer that listed them.
    for (auto& [rec, typed_index] : other_elements) {
        // The element's own index serves only as a default. When a Layer record lists the same
        // type and index, the number of that layer counts: element 0 listed by layer 1 is kept for
        // layer 1. If several layers list it, the last one holds.
        int layer = typed_index;
        for (const record* l : layers)
            for (const record& le : l->children)
                if (le.name == "LayerElement") {
                    const record* type = find_child(le, "Type");
                    const record* ti = find_child(le, "TypedIndex");
                    if (type && ti && string_value(*type) == rec->name && int_value(*ti, 0, -1) == typed_index)
                        layer = static_cast<int>(int_value(*l, 0, layer));
                }
        mesh.kept_elements.push_back({*rec, layer});
    }

    // Polygons: a negative index (bitwise not) closes a polygon. A polygon naming a control
    // point that does not exist is dropped, with what its corners carry.
    const size_t cp_count = mesh.control_points().size();
    // The corner count comes from the file's list, not from the polygons that survive, because the
    // element arrays were written for that list. The polygon count is filled in after the loop.
    mesh_counts counts{cp_count, pvi.size(), 0, mesh.edges.size()};
    drops d;
    std::vector<bool> keep_corner(pvi.size(), true), keep_polygon;
    size_t dropped = 0;
    bool open_end = false;
    // With 6 control points, the list 0, 1, 2, -4, 4, 5, -7 reads as polygons 0 1 2 3 and 4 5 6.
    // The second names point 6, which does not exist, so keep_polygon becomes {true, false} and
    // the last three entries of keep_corner turn false. The mesh receives only 0 1 2 3, starting
    // at 0.
    for (size_t start = 0; start < pvi.size();) {
        size_t end = start;
        while (end < pvi.size() && pvi[end] >= 0) ++end;
        if (end == pvi.size()) open_end = true;
        // In an unclosed tail the final corner ends the polygon. Its index is not negative, so it
        // is used as it stands.
        size_t last = end < pvi.size() ? end : pvi.size() - 1;
        bool fits = true;
        for (size_t i = start; i <= last; ++i) {
            int64_t cp = pvi[i] < 0 ? ~pvi[i] : pvi[i];
            if (cp < 0 || static_cast<uint64_t>(cp) >= cp_count) fits = false;
        }
        keep_polygon.push_back(fits);
        if (fits) {
            // The start is the number of corners stored so far, so it has to be taken before this
            // polygon's corners are added. A dropped polygon leaves no gap in the numbering.
            mesh.polygon_starts().push_back(static_cast<int>(mesh.polygon_vertices().size()));
            for (size_t i = start; i <= last; ++i)
                mesh.polygon_vertices().push_back(static_cast<int>(pvi[i] < 0 ? ~pvi[i] : pvi[i]));
        } else {
            ++dropped;
            for (size_t i = start; i <= last; ++i) keep_corner[i] = false;
        }
        start = last + 1;
    }
    counts.polygons = keep_polygon.size();
    if (open_end) r.warn(std::string("Mesh \"") + mesh.GetName() + "\": the last polygon is not closed; closed it");
    if (dropped > 0) {
        r.warn(std::string("Mesh \"") + mesh.GetName() + "\": dropped " + std::to_string(dropped) +
               " polygon(s) naming control points that do not exist");
        d.keep_corner = std::move(keep_corner);
        d.keep_polygon = std::move(keep_polygon);
        // Edges are positions in the file's corner list, and those positions no longer match once
        // corners have been removed.
        mesh.edges.clear();
    }
    for (int e : mesh.edges)
        if (e < 0 || static_cast<size_t>(e) >= pvi.size()) {
            r.warn(std::string("Mesh \"") + mesh.GetName() + "\": edge list names missing corners; dropped it");
            // The break must come straight after this: clearing the vector invalidates the
            // iterators the loop runs on.
            mesh.edges.clear();
            break;
        }
    if (!inline_shapes.empty()) read_inline_shapes(r, mesh, inline_shapes);
    // The checks need the final polygon count and the list of drops, so they cannot run while the
    // elements are being read.
    check_elements(r, mesh, mesh.normal_elements(), "normal", counts, d, true);
    check_elements(r, mesh, mesh.uv_elements(), "UV", counts, d, true);
    check_elements(r, mesh, mesh.color_elements(), "colour", counts, d, true);
    check_elements(r, mesh, mesh.material_elements(), "material", counts, d, false);
    if (d.any() && !mesh.kept_elements.empty()) {
        r.warn(std::string("Mesh \"") + mesh.GetName() + "\": other layer elements went with dropped polygons");
        // The arrays in these records are not interpreted, so they cannot be filtered as
        // apply_drops does for the modelled kinds. Kept whole, they could describe corners that
        // are gone.
        mesh.kept_elements.clear();
    }
}

// --- other object data ---

static bool read_matrix(const record* rec, FbxAMatrix& m) {
    std::vector<double> v;
    // Anything but exactly 16 numbers fails and leaves m untouched. The numbers are stored row by
    // row, so v[6] goes to row 1, column 2.
    if (!rec || !read_numbers(*rec, v) || v.size() != 16) return false;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) m[row][col] = v[row * 4 + col];
    return true;
}

void read_cluster(reader& r, FbxCluster& cluster, const record& rec) {
    std::vector<int64_t> indices;
    std::vector<double> weights;
    if (const record* c = find_child(rec, "Indexes")) read_integers(*c, indices);
    if (const record* c = find_child(rec, "Weights")) read_numbers(*c, weights);
    if (indices.size() != weights.size())
        r.warn(std::string("Cluster \"") + cluster.GetName() + "\": indices and weights differ in number; cut to the shorter");
    size_t n = std::min(indices.size(), weights.size());
    // An index that does not fit an int becomes -1, which check_clusters later removes together
    // with its weight. The upper bound is tested there too, since it depends on the meshes the
    // cluster is connected to.
    for (size_t i = 0; i < n; ++i)
        cluster.AddControlPointIndex(indices[i] < 0 || indices[i] > INT32_MAX ? -1 : static_cast<int>(indices[i]),
                                     weights[i]);
    // An absent matrix leaves the cluster's value alone without a warning; only one that is
    // present but unreadable is reported.
    if (find_child(rec, "Transform") && !read_matrix(find_child(rec, "Transform"), cluster.transform))
        r.warn(std::string("Cluster \"") + cluster.GetName() + "\": unreadable transform matrix");
    if (find_child(rec, "TransformLink") && !read_matrix(find_child(rec, "TransformLink"), cluster.transform_link))
        r.warn(std::string("Cluster \"") + cluster.GetName() + "\": unreadable transform link matrix");
    keep_children(cluster, rec, {"Indexes", "Weights", "Transform", "TransformLink"});
}

void read_texture(FbxFileTexture& texture, const record& rec) {
    if (const record* c = find_child(rec, "FileName")) texture.file_name = string_value(*c);
    if (const record* c = find_child(rec, "RelativeFilename")) texture.relative_file_name = string_value(*c);
    keep_children(texture, rec, {"FileName", "RelativeFilename"});
}

void read_anim_curve(reader& r, FbxAnimCurve& curve, const record& rec) {
    std::vector<int64_t> ints;
    std::vector<double> reals;
    if (const record* c = find_child(rec, "Default")) curve.default_value = double_value(*c, 0, 0.0);
    if (const record* c = find_child(rec, "KeyVer")) curve.key_version = static_cast<int>(int_value(*c, 0, 4008));
    // The times are assigned only when the whole array could be read. If they stay empty, the cut
    // below empties the values as well, and the curve has no keys.
    if (const record* c = find_child(rec, "KeyTime"); c && read_integers(*c, ints)) curve.key_times = ints;
    if (const record* c = find_child(rec, "KeyValueFloat"); c && read_numbers(*c, reals))
        curve.key_values.assign(reals.begin(), reals.end());
    if (const record* c = find_child(rec, "KeyAttrFlags"); c && read_integers(*c, ints))
        curve.key_attr_flags.assign(ints.begin(), ints.end());
    if (const record* c = find_child(rec, "KeyAttrDataFloat")) {
        // Binary files hold the floats; text may hold them or the integers of their bits.
        const std::vector<float>* floats =
            c->values.size() == 1 ? std::get_if<std::vector<float>>(&c->values[0].payload) : nullptr;
        // A single float array is taken over unchanged. Other forms pass through doubles, which
        // hold both reals and 32-bit integers exactly, before the conversion.
        if (floats) curve.key_attr_data = *floats;
        else if (read_numbers(*c, reals)) curve.key_attr_data = fbx_eval::ascii_key_attr_data(reals.data(), reals.size());
    }
    if (const record* c = find_child(rec, "KeyAttrRefCount"); c && read_integers(*c, ints))
        curve.key_attr_ref_count.assign(ints.begin(), ints.end());
    if (curve.key_times.size() != curve.key_values.size()) {
        r.warn(std::string("Curve \"") + curve.GetName() + "\": key times and values differ in number; cut to the shorter");
        // The arrays run in parallel, key i being time i with value i. With 5 times and 4 values,
        // 4 keys remain.
        size_t n = std::min(curve.key_times.size(), curve.key_values.size());
        curve.key_times.resize(n);
        curve.key_values.resize(n);
    }
    keep_children(curve, rec,
                  {"Default", "KeyVer", "KeyTime", "KeyValueFloat", "KeyAttrFlags", "KeyAttrDataFloat", "KeyAttrRefCount"});
}

void read_pose(reader& r, FbxPose& pose, const record& rec) {
    const record* type = find_child(rec, "Type");
    // A pose without a type counts as a bind pose; only the text "RestPose" makes it anything
    // else.
    pose.SetIsBindPose(!type || string_value(*type) != "RestPose");
    for (const record& c : rec.children) {
        if (c.name != "PoseNode") continue;
        pending_pose_node p{&pose, 0, {}, {}, false};
        if (const record* n = find_child(c, "Node")) {
            if (n->values.empty()) continue;
            // The type of the stored value decides whether the node is given by name or by id.
            // Neither is looked up here: resolve_poses does that when the lookup tables have been
            // filled.
            if (std::holds_alternative<std::string>(n->values[0].payload)) p.node_name = string_value(*n);
            else p.node_id = int_value(*n, 0, 0);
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
        for (const record& c : t.children) {
            if (c.name == "FileName") info->file_name = string_value(c);
            else if (c.name == "LocalTime")
                info->mLocalTimeSpan.Set(FbxTime(int_value(c, 0, 0)), FbxTime(int_value(c, 1, 0)));
            else if (c.name == "ReferenceTime")
                info->mReferenceTimeSpan.Set(FbxTime(int_value(c, 0, 0)), FbxTime(int_value(c, 1, 0)));
            else info->kept_records.push_back(c);
        }
        // Takes are looked up by name, so one without a name is skipped, and a take whose name is
        // already present does not replace the earlier one.
        if (!info->mName.IsEmpty() && !r.scene.GetTakeInfo(info->mName)) r.scene.takes.push_back(std::move(info));
    }
}

// --- repairs once the connections are in ---

static void repair_node_tree(reader& r) {
    FbxScene& scene = r.scene;
    FbxNode* root = scene.GetRootNode();
    std::vector<FbxNode*> nodes;
    for (FbxObject* o : scene.objects())
        if (FbxNode* n = FbxCast<FbxNode>(o)) nodes.push_back(n);
    // One parent per node: the first connection holds.
    for (FbxNode* n : nodes) {
        // Position 1 is the second parent. Removing it until one is left keeps the first
        // connection at position 0.
        while (n->GetDstObjectCount<FbxNode>() > 1) {
            FbxNode* extra = n->GetDstObject<FbxNode>(1);
            r.warn(std::string("Node \"") + n->GetName() + "\" had a second parent \"" + extra->GetName() + "\"; ignored it");
            extra->DisconnectSrcObject(n);
        }
        // A root without a parent cannot be part of a cycle, which the next loop relies on when it
        // hangs nodes under it.
        if (n == root && n->GetParent()) {
            r.warn("The root node had a parent; ignored it");
            n->GetParent()->DisconnectSrcObject(n);
        }
    }
    // A chain of parents that comes back to itself is cut and hung under the root.
    for (FbxNode* n : nodes) {
        // With A under B, B under C and C under B, the walk from A meets B a second time. B is cut
        // from C and put under the root, and A and C stay below B. Extra parents must be gone by
        // now, since the walk follows a single parent per node.
        std::unordered_set<const FbxNode*> seen;
        for (FbxNode* at = n; at; at = at->GetParent()) {
            if (!seen.insert(at).second) {
                FbxNode* parent = at->GetParent();
                r.warn(std::string("Node \"") + at->GetName() + "\" was its own ancestor; moved it under the root");
                parent->DisconnectSrcObject(at);
                root->ConnectSrcObject(at);
                break;
            }
        }
    }
}

static void check_clusters(reader& r) {
    for (FbxObject* o : r.scene.objects()) {
        FbxCluster* cluster = FbxCast<FbxCluster>(o);
        if (!cluster) continue;
        // A cluster may serve several skins, and a skin several meshes: the smallest counts.
        int count = INT32_MAX;
        // A cluster that reaches meshes of 8 and 6 control points may use indices 0 to 5. If it
        // reaches no mesh, the count stays at the int maximum, so the upper bound removes next to
        // nothing and negative indices still go.
        for (int s = 0; s < cluster->GetDstObjectCount<FbxSkin>(); ++s) {
            FbxSkin* skin = cluster->GetDstObject<FbxSkin>(s);
            for (int g = 0; g < skin->GetDstObjectCount<FbxGeometry>(); ++g)
                count = std::min(count, skin->GetDstObject<FbxGeometry>(g)->GetControlPointsCount());
        }
        size_t out = 0, dropped = 0;
        for (size_t i = 0; i < cluster->indices.size(); ++i) {
            if (cluster->indices[i] < 0 || cluster->indices[i] >= count) {
                ++dropped;
                continue;
            }
            // Index and weight move together so that the pairs stay matched. Writing in place
            // works because out never runs ahead of i.
            cluster->indices[out] = cluster->indices[i];
            cluster->weights[out] = cluster->weights[i];
            ++out;
        }
        cluster->indices.resize(out);
        cluster->weights.resize(out);
        if (dropped)
            r.warn(std::string("Cluster \"") + cluster->GetName() + "\": dropped " + std::to_string(dropped) +
                   " influence(s) on control points that do not exist");
    }
}

// A target serves meshes of its own control-point count only: it is detached from the
// channels of any other.
static void detach_mismatched_shape(reader& r, FbxShape& shape) {
    // resolve_shapes has already copied the base's control points into the shape, so this is the
    // size of the mesh it was made for.
    int count = shape.GetControlPointsCount();
    // Runs from the back because detaching shortens the very list being walked; a forward loop
    // could skip the next channel.
    for (int c = shape.GetDstObjectCount<FbxBlendShapeChannel>() - 1; c >= 0; --c) {
        FbxBlendShapeChannel* channel = shape.GetDstObject<FbxBlendShapeChannel>(c);
        bool fits = true;
        for (int b = 0; b < channel->GetDstObjectCount<FbxBlendShape>(); ++b) {
            FbxBlendShape* blend = channel->GetDstObject<FbxBlendShape>(b);
            for (int g = 0; g < blend->GetDstObjectCount<FbxGeometry>(); ++g)
                fits = fits && blend->GetDstObject<FbxGeometry>(g)->GetControlPointsCount() == count;
        }
        if (!fits) {
            r.warn(std::string("Shape \"") + shape.GetName() + "\" serves meshes of another size; detached it from \"" +
                   channel->GetName() + "\"");
            channel->RemoveTargetShape(&shape);
        }
    }
}

// One full weight per target shape of every channel.
static void check_channels(reader& r) {
    for (FbxObject* o : r.scene.objects()) {
        FbxBlendShapeChannel* channel = FbxCast<FbxBlendShapeChannel>(o);
        if (!channel) continue;
        size_t targets = static_cast<size_t>(channel->GetTargetShapeCount());
        if (channel->full_weights.size() != targets) {
            if (!channel->full_weights.empty())
                r.warn(std::string("Channel \"") + channel->GetName() + "\": full weights do not match its targets; "
                       "set the missing ones to 100");
            // The weights already there stay in place, and surplus ones are cut: {50} with two
            // targets becomes {50, 100}. A channel that had none is filled without a warning.
            channel->full_weights.resize(targets, 100.0);
        }
    }
}

static void resolve_shapes(reader& r) {
    for (pending_shape& p : r.shapes) {
        FbxShape& shape = *p.shape;
        // Shapes stored inside a mesh bring their base along; others find it through their
        // connections, which is why this waits until those are in.
        FbxGeometry* base = p.base ? p.base : shape.GetBaseGeometry();
        if (!base) {
            // Without a base there are no points to offset, so the parked records are handed to
            // the shape as kept records.
            for (fbx_io::record& rec : p.originals) shape.kept_records.push_back(std::move(rec));
            continue;
        }
        // The target holds full positions: it starts as a copy of the base, and the offsets are
        // added on top. Point (1, 2, 3) with offset (0, 0.5, 0) becomes (1, 2.5, 3). An index
        // listed twice receives both offsets.
        shape.control_points() = base->control_points();
        // Each index needs three offset numbers: 4 indices with 10 numbers give min(4, 3), so 3
        // are applied.
        size_t n = std::min(p.indices.size(), p.deltas.size() / 3);
        if (n != p.indices.size() || p.deltas.size() != 3 * p.indices.size())
            r.warn(std::string("Shape \"") + shape.GetName() + "\": indices and offsets differ in number; cut to the shorter");
        size_t dropped = 0;
        for (size_t k = 0; k < n; ++k) {
            int64_t i = p.indices[k];
            if (i < 0 || i >= base->GetControlPointsCount()) {
                ++dropped;
                continue;
            }
            FbxVector4& cp = shape.control_points()[i];
            cp[0] += p.deltas[3 * k];
            cp[1] += p.deltas[3 * k + 1];
            cp[2] += p.deltas[3 * k + 2];
            shape.indices.push_back(static_cast<int>(i));
        }
        if (dropped)
            r.warn(std::string("Shape \"") + shape.GetName() + "\": dropped " + std::to_string(dropped) +
                   " offset(s) of control points that do not exist");
        else if (p.normals.size() == 3 * shape.indices.size()) {
            // The normals run parallel to the indices. They are kept only if no index was dropped
            // and there are exactly three numbers for each, as otherwise they could end up on the
            // wrong point.
            shape.file_indices = shape.indices;
            shape.file_normals = std::move(p.normals);
        }
        detach_mismatched_shape(r, shape);
    }
}

static void resolve_poses(reader& r) {
    for (pending_pose_node& p : r.pose_nodes) {
        FbxObject* target = nullptr;
        if (!p.node_name.empty()) {
            auto it = r.by_name.find(name_key(p.node_name));
            if (it != r.by_name.end()) target = it->second;
        } else if (p.node_id == 0) {
            // Id 0 means the scene's root, which is taken from the scene itself and not from the
            // id table.
            target = r.scene.GetRootNode();
        } else {
            auto it = r.by_id.find(p.node_id);
            if (it != r.by_id.end()) target = it->second;
        }
        FbxNode* node = FbxCast<FbxNode>(target);
        if (!node || p.matrix.size() != 16) {
            r.warn(std::string("Pose \"") + p.pose->GetName() + "\": an entry names no node or has no matrix; left out");
            continue;
        }
        FbxMatrix m;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) m.Set(row, col, p.matrix[row * 4 + col]);
        // Passing true for multiple skips the conflict test in FbxPose::Add, so entries are
        // accepted even where two bind poses disagree about a node. If one pose lists a node
        // twice, the later entry holds.
        p.pose->Add(node, m, p.local, true);
    }
    for (FbxObject* o : r.scene.objects())
        if (FbxPose* pose = FbxCast<FbxPose>(o)) r.scene.AddPose(pose);
}

// Stacks without take information get it from their own time span.
static void fill_takes(reader& r) {
    for (FbxObject* o : r.scene.objects()) {
        FbxAnimStack* stack = FbxCast<FbxAnimStack>(o);
        // A take read from the file goes before the stack's own spans, so this only fills gaps.
        if (!stack || r.scene.GetTakeInfo(stack->GetName())) continue;
        auto info = std::make_unique<FbxTakeInfo>();
        info->mName = stack->GetName();
        info->mImportName = info->mName;
        info->mLocalTimeSpan = stack->GetLocalTimeSpan();
        info->mReferenceTimeSpan = stack->GetReferenceTimeSpan();
        r.scene.takes.push_back(std::move(info));
    }
}

// The order matters for shapes: resolve_shapes may detach targets, and check_channels must then
// match the weights to the targets that remain.
void resolve(reader& r) {
    for (FbxObject* o : r.scene.objects())
        if (o != r.scene.GetRootNode() && o != &r.scene.GetGlobalSettings()) name_for_file(*o);
    repair_node_tree(r);
    check_clusters(r);
    resolve_shapes(r);
    check_channels(r);
    resolve_poses(r);
    fill_takes(r);
}

bool read_scene(const fbx_io::document& doc, FbxScene& scene, FbxStatus& status, const progress& report) {
    // The version is tested before anything touches the scene, so an unsupported document leaves
    // it as it was.
    if (doc.version < 6000 || doc.version > 7999) {
        status.SetCode(FbxStatus::eInvalidFileVersion, ("Unsupported FBX version " + std::to_string(doc.version)).c_str());
        return false;
    }
    reader r{scene, status, doc.version, {}, {}, {}, {}};
    bool ok = doc.version >= 7000 ? read_scene_v7(r, doc, report) : read_scene_v6(r, doc, report);
    // When the version's reader fails, the repairs are skipped: they assume that all objects and
    // connections have been read.
    if (!ok) return false;
    resolve(r);
    return true;
}

} // namespace fbx_scene_io
