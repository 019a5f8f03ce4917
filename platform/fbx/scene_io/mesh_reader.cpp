// Meshes as both FBX versions store them: control points, polygons, layer elements and
// (6.1 and 7.1) targets inside the mesh; polygons and elements that do not fit are left out.
#include <algorithm>

#include "objects/mesh.h"
#include "objects/scene.h"
#include "objects/shape.h"
#include "scene_io/scene_reader.h"

namespace fbx_scene_io {

using fbx_io::record;

namespace {

// Several spellings mean the same mapping by control point. An unknown string becomes eNone, which
// element_fits later turns down with a warning, so the element is left out instead of being
// misread.
FbxLayerElement::EMappingMode mapping_of(const std::string& s) {
    if (s == "ByVertice" || s == "ByVertex" || s == "ByControlPoint") return FbxLayerElement::eByControlPoint;
    if (s == "ByPolygonVertex") return FbxLayerElement::eByPolygonVertex;
    if (s == "ByPolygon") return FbxLayerElement::eByPolygon;
    if (s == "ByEdge") return FbxLayerElement::eByEdge;
    if (s == "AllSame") return FbxLayerElement::eAllSame;
    return FbxLayerElement::eNone;
}

// Anything but the two index spellings, an empty string included, reads as direct.
FbxLayerElement::EReferenceMode reference_of(const std::string& s) {
    if (s == "Index") return FbxLayerElement::eIndex;
    if (s == "IndexToDirect") return FbxLayerElement::eIndexToDirect;
    return FbxLayerElement::eDirect;
}

// The counts an element must cover, before polygons were dropped.
struct mesh_counts {
    size_t control_points, corners, polygons, edges;
    // Entries an element must supply for a mapping. For two triangles sharing an edge, with 4
    // control points, that is 4 by control point, 6 by polygon vertex, 2 by polygon and 1 for
    // all-same.
    size_t needed(FbxLayerElement::EMappingMode mode) const {
        switch (mode) {
        case FbxLayerElement::eByControlPoint:
            return control_points;
        case FbxLayerElement::eByPolygonVertex:
            return corners;
        case FbxLayerElement::eByPolygon:
            return polygons;
        case FbxLayerElement::eByEdge:
            return edges;
        case FbxLayerElement::eAllSame:
            return 1;
        default:
            return 0;
        }
    }
};

// What to keep after dropping polygons, by corner and by polygon; empty when nothing is dropped.
struct drops {
    // read_mesh fills both vectors only after dropping at least one polygon, which is why any()
    // can test just one of them.
    std::vector<bool> keep_corner, keep_polygon;
    bool any() const { return !keep_polygon.empty(); }
};

// Compacts in place: `out` never passes `i`, so no item is overwritten before it is read. Items
// beyond the end of `keep` are removed as well: 5 6 7 8 with keep 1 0 1 leaves 5 7.
template <class T> void filter(std::vector<T>& items, const std::vector<bool>& keep) {
    size_t out = 0;
    for (size_t i = 0; i < items.size() && i < keep.size(); ++i)
        if (keep[i]) items[out++] = items[i];
    items.resize(out);
}

// Reads the common part of a layer element: name, modes, version; keeps the rest but the
// arrays named in `arrays`.
void read_element_header(FbxLayerElement& e, const record& rec,
                         std::initializer_list<std::string_view> arrays) {
    for (const record& c : rec.children) {
        if (c.name == "Name")
            e.SetName(string_value(c).c_str());
        else if (c.name == "MappingInformationType")
            e.SetMappingMode(mapping_of(string_value(c)));
        else if (c.name == "ReferenceInformationType")
            e.SetReferenceMode(reference_of(string_value(c)));
        else if (c.name == "Version")
            e.version = static_cast<int>(int_value(c, 0, 101));
        else {
            bool known = false;
            for (std::string_view a : arrays)
                known = known || c.name == a;
            // An array named by the caller is not kept here because read_mesh handles it by name;
            // keeping it too would hold the same data twice.
            if (!known) e.kept_records.push_back(c);
        }
    }
}

// Checks an element against the mesh; false (with the reason) when it must be left out.
template <class T>
bool element_fits(FbxLayerElementTemplate<T>& e, const mesh_counts& counts, bool has_direct,
                  std::string& why) {
    FbxLayerElement::EMappingMode mode = e.GetMappingMode();
    if (mode == FbxLayerElement::eNone) {
        why = "has no mapping";
        return false;
    }
    // Lengths are measured against the mesh as stored, with the dropped polygons still counted, so
    // this test has to run before apply_drops shortens the arrays.
    size_t needed = counts.needed(mode);
    size_t direct = e.GetDirectArray().items().size();
    if (has_direct && direct == 0 && needed > 0) {
        why = "has no direct array";
        return false;
    }
    // In direct mode the entries are used in order, so only the length matters, and surplus
    // entries are accepted.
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
    // Every index is checked, surplus ones too, and the -1 that read_index puts in for a value
    // outside 32 bits fails here. With has_direct false there is no array to point into, so only
    // the index length was tested.
    if (has_direct)
        for (size_t i = 0; i < index.size(); ++i)
            if (index[i] < 0 || static_cast<size_t>(index[i]) >= direct) {
                why = "has an index past its direct array";
                return false;
            }
    return true;
}

// Filters the array that runs in step with the corners or polygons: the direct array in direct
// mode, otherwise the index. An indexed element keeps its direct array whole, so the remaining
// indices still point at the right entries. Other mappings are untouched, since control points are
// not dropped.
template <class T> void apply_drops(FbxLayerElementTemplate<T>& e, const drops& d, bool has_direct) {
    const std::vector<bool>* keep = nullptr;
    if (e.GetMappingMode() == FbxLayerElement::eByPolygonVertex)
        keep = &d.keep_corner;
    else if (e.GetMappingMode() == FbxLayerElement::eByPolygon)
        keep = &d.keep_polygon;
    if (!keep) return;
    if (e.GetReferenceMode() == FbxLayerElement::eDirect && has_direct)
        filter(e.GetDirectArray().items(), *keep);
    else
        filter(e.GetIndexArray().items(), *keep);
}

// Validates every element of one kind, leaving out those that do not fit.
template <class E>
void check_elements(reader& r, FbxMesh& mesh, std::vector<std::unique_ptr<E>>& list, const char* kind,
                    const mesh_counts& counts, const drops& d, bool has_direct) {
    // `i` moves on only when the element stays, because erasing shifts the next one into the same
    // position.
    for (size_t i = 0; i < list.size();) {
        std::string why;
        bool fits = element_fits(*list[i], counts, has_direct, why);
        // read_mesh clears the edge list when it drops polygons, so an element mapped by edge
        // would have nothing left to refer to.
        if (fits && d.any() && list[i]->GetMappingMode() == FbxLayerElement::eByEdge) {
            fits = false;
            why = "maps by edge, and the edges went with dropped polygons";
        }
        if (!fits) {
            r.warn(std::string("Mesh \"") + mesh.GetName() + "\": " + kind + " element " + std::to_string(i) +
                   " " + why + "; left out");
            list.erase(list.begin() + i);
            continue;
        }
        if (d.any()) apply_drops(*list[i], d, has_direct);
        ++i;
    }
}

void read_vectors2(const record& c, std::vector<FbxVector2>& out) {
    std::vector<double> v;
    if (!read_numbers(c, v)) return;
    out.reserve(out.size() + v.size() / 2);
    // The `i + 1` bound ignores an odd number at the end: 5 numbers give 2 vectors. The readers of
    // three and four components below cut off an incomplete group in the same way.
    for (size_t i = 0; i + 1 < v.size(); i += 2)
        out.emplace_back(v[i], v[i + 1]);
}

// The file's array has three components per vector, and `w` supplies the fourth; normals are read
// with 0.
void read_vectors4(const record& c, std::vector<FbxVector4>& out, double w) {
    std::vector<double> v;
    if (!read_numbers(c, v)) return;
    out.reserve(out.size() + v.size() / 3);
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        out.emplace_back(v[i], v[i + 1], v[i + 2], w);
}

void read_colors(const record& c, std::vector<FbxColor>& out) {
    std::vector<double> v;
    if (!read_numbers(c, v)) return;
    out.reserve(out.size() + v.size() / 4);
    for (size_t i = 0; i + 3 < v.size(); i += 4)
        out.emplace_back(v[i], v[i + 1], v[i + 2], v[i + 3]);
}

// Index arrays hold 32-bit ints; anything outside reads as -1 (and fails the checks).
void read_index(const record& c, std::vector<int>& out) {
    std::vector<int64_t> v;
    if (!read_integers(c, v)) return;
    out.reserve(v.size());
    // The range test comes before the cast, so 2147483648 becomes -1 instead of wrapping to some
    // index that might look valid.
    for (int64_t x : v)
        out.push_back(x < INT32_MIN || x > INT32_MAX ? -1 : static_cast<int>(x));
}

// One blend shape for the mesh, one channel with one target per shape record.
void read_inline_shapes(reader& r, FbxMesh& mesh, const std::vector<const record*>& shapes) {
    // All shape records of a mesh share one deformer, and each gets its own channel, named after
    // the record like its target.
    FbxBlendShape* blend = FbxBlendShape::Create(&r.scene, mesh.GetName());
    mesh.AddDeformer(blend);
    for (const record* rec : shapes) {
        std::string name = display_name(string_value(*rec));
        FbxBlendShapeChannel* channel = FbxBlendShapeChannel::Create(&r.scene, name.c_str());
        blend->AddBlendShapeChannel(channel);
        FbxShape* shape = FbxShape::Create(&r.scene, name.c_str());
        channel->AddTargetShape(shape, 100.0);
        // The index, delta and normal arrays are only collected here and queued in r.shapes
        // together with the mesh they belong to; nothing in this function applies them to the
        // shape.
        pending_shape p{shape, &mesh, {}, {}, {}, {}};
        if (const record* c = find_child(*rec, "Indexes")) read_integers(*c, p.indices);
        if (const record* c = find_child(*rec, "Vertices")) read_numbers(*c, p.deltas);
        if (const record* c = find_child(*rec, "Normals")) read_numbers(*c, p.normals);
        keep_children(*shape, *rec, {"Indexes", "Vertices", "Normals"});
        r.shapes.push_back(std::move(p));
    }
}

} // namespace

// Works in two stages, since the child records may come in any order. The first loop reads arrays
// and sets aside layers, unknown elements and inline shapes. Only then are polygons built, because
// they need the final control point count, and only after that are elements checked, because they
// need the polygon count and the list of drops.
void read_mesh(reader& r, FbxMesh& mesh, const std::vector<const record*>& children) {
    std::vector<int64_t> pvi;
    std::vector<const record*> layers;
    std::vector<std::pair<const record*, int>> other_elements; // record, typed index
    std::vector<const record*> inline_shapes;                  // 6.1 and 7.1 keep targets in the mesh
    for (const record* c : children) {
        const std::string& n = c->name;
        if (n == "Vertices") {
            std::vector<double> v;
            if (!read_numbers(*c, v))
                r.warn(std::string("Mesh \"") + mesh.GetName() + "\": unreadable vertices");
            // Only a warning: whole triples are still used, so 10 numbers give 3 control points
            // and the last number is ignored.
            if (v.size() % 3 != 0)
                r.warn(std::string("Mesh \"") + mesh.GetName() +
                       "\": vertex array length is not a multiple of 3");
            auto& cps = mesh.control_points();
            cps.reserve(v.size() / 3);
            for (size_t i = 0; i + 2 < v.size(); i += 3)
                cps.emplace_back(v[i], v[i + 1], v[i + 2], 1.0);
        } else if (n == "PolygonVertexIndex") {
            // Kept as 64-bit integers until each has been compared with the control point count,
            // so an oversized value cannot wrap into a valid one.
            read_integers(*c, pvi);
        } else if (n == "Edges") {
            read_index(*c, mesh.edges);
        } else if (n == "LayerElementNormal") {
            auto* e = mesh.CreateElementNormal();
            read_element_header(*e, *c, {"Normals", "NormalsIndex", "NormalsW"});
            if (const record* a = find_child(*c, "Normals"))
                read_vectors4(*a, e->GetDirectArray().items(), 0.0);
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
            // The material numbers go into the index array and no direct array is read, which is
            // why check_elements is called for materials with has_direct false.
            if (const record* a = find_child(*c, "Materials")) read_index(*a, e->GetIndexArray().items());
        } else if (n.rfind("LayerElement", 0) == 0) {
            other_elements.push_back({c, static_cast<int>(int_value(*c, 0, 0))});
        } else if (n == "Layer") {
            layers.push_back(c);
        } else if (n == "Shape") {
            inline_shapes.push_back(c);
        } else {
            // Records not recognised above are copied to the mesh, so their content is not lost.
            mesh.kept_records.push_back(*c);
        }
    }

    // Elements we do not model stay in the layer that listed them.
    for (auto& [rec, typed_index] : other_elements) {
        // Used when no layer lists the element. An element with typed index 0 that Layer 1 lists
        // under its type goes to layer 1; when several layers list it, the last one wins.
        int layer = typed_index;
        for (const record* l : layers)
            for (const record& le : l->children)
                if (le.name == "LayerElement") {
                    const record* type = find_child(le, "Type");
                    const record* ti = find_child(le, "TypedIndex");
                    if (type && ti && string_value(*type) == rec->name &&
                        int_value(*ti, 0, -1) == typed_index)
                        layer = static_cast<int>(int_value(*l, 0, layer));
                }
        mesh.kept_elements.push_back({*rec, layer});
    }

    // Polygons: a negative index (bitwise not) closes a polygon. A polygon naming a control
    // point that does not exist is dropped, with what its corners carry.
    const size_t cp_count = mesh.control_points().size();
    // The polygon count is still unknown and is filled in after the loop. Corners count every
    // stored index, including those of polygons that get dropped.
    mesh_counts counts{cp_count, pvi.size(), 0, mesh.edges.size()};
    drops d;
    std::vector<bool> keep_corner(pvi.size(), true), keep_polygon;
    // Sized once: a polygon per closing index, a corner per index.
    const size_t closings =
        static_cast<size_t>(std::count_if(pvi.begin(), pvi.end(), [](int64_t i) { return i < 0; }));
    mesh.polygon_vertices().reserve(mesh.polygon_vertices().size() + pvi.size());
    // The extra 1 leaves room for a last polygon without a closing index, which `closings` does
    // not count.
    mesh.polygon_starts().reserve(mesh.polygon_starts().size() + closings + 1);
    size_t dropped = 0;
    bool open_end = false;
    // Each round takes one polygon, from `start` to its closing index. For 0 1 2 -4, the -4 ends
    // the polygon and ~(-4) is 3, so its corners are 0 1 2 3. Bitwise not lets control point 0
    // close a polygon too, stored as -1.
    for (size_t start = 0; start < pvi.size();) {
        size_t end = start;
        while (end < pvi.size() && pvi[end] >= 0)
            ++end;
        if (end == pvi.size()) open_end = true;
        // An unclosed last polygon ends at the last index: in 0 1 -3 2 1 the second polygon has
        // corners 2 and 1. `last` is never below `start`, so the loop always moves on.
        size_t last = end < pvi.size() ? end : pvi.size() - 1;
        bool fits = true;
        for (size_t i = start; i <= last; ++i) {
            int64_t cp = pvi[i] < 0 ? ~pvi[i] : pvi[i];
            if (cp < 0 || static_cast<uint64_t>(cp) >= cp_count) fits = false;
        }
        keep_polygon.push_back(fits);
        if (fits) {
            // Starts are positions in the list of corners that were kept, so a dropped polygon
            // leaves no gap in either array.
            mesh.polygon_starts().push_back(static_cast<int>(mesh.polygon_vertices().size()));
            for (size_t i = start; i <= last; ++i)
                mesh.polygon_vertices().push_back(static_cast<int>(pvi[i] < 0 ? ~pvi[i] : pvi[i]));
        } else {
            ++dropped;
            for (size_t i = start; i <= last; ++i)
                keep_corner[i] = false;
        }
        start = last + 1;
    }
    // Includes the dropped polygons, as element arrays in the file cover them too. It must be
    // taken before keep_polygon is moved away below.
    counts.polygons = keep_polygon.size();
    if (open_end)
        r.warn(std::string("Mesh \"") + mesh.GetName() + "\": the last polygon is not closed; closed it");
    if (dropped > 0) {
        r.warn(std::string("Mesh \"") + mesh.GetName() + "\": dropped " + std::to_string(dropped) +
               " polygon(s) naming control points that do not exist");
        d.keep_corner = std::move(keep_corner);
        d.keep_polygon = std::move(keep_polygon);
        // Edges name positions in the stored corner list, and those positions shift once corners
        // are removed.
        mesh.edges.clear();
    }
    // An edge entry is a position in `pvi`, not a control point. One bad entry, such as a -1 from
    // read_index, discards the whole list; the break is required because clear() invalidates the
    // iterators of this loop.
    for (int e : mesh.edges)
        if (e < 0 || static_cast<size_t>(e) >= pvi.size()) {
            r.warn(std::string("Mesh \"") + mesh.GetName() +
                   "\": edge list names missing corners; dropped it");
            mesh.edges.clear();
            break;
        }
    if (!inline_shapes.empty()) read_inline_shapes(r, mesh, inline_shapes);
    check_elements(r, mesh, mesh.normal_elements(), "normal", counts, d, true);
    check_elements(r, mesh, mesh.uv_elements(), "UV", counts, d, true);
    check_elements(r, mesh, mesh.color_elements(), "colour", counts, d, true);
    check_elements(r, mesh, mesh.material_elements(), "material", counts, d, false);
    // These elements were kept as raw records without reading their mapping, so they cannot be
    // filtered to match the remaining polygons, and all of them go.
    if (d.any() && !mesh.kept_elements.empty()) {
        r.warn(std::string("Mesh \"") + mesh.GetName() +
               "\": other layer elements went with dropped polygons");
        mesh.kept_elements.clear();
    }
}

} // namespace fbx_scene_io
