// Layer elements, typed and kept as records, gathered through a selection.
#include "eval/mesh_remap.h"

#include "objects/scene.h"

#include <string>
#include <type_traits>
#include <variant>

namespace fbx_eval {
namespace {

// Builds a new array whose entry i is the old entry pick[i], each entry being `tuple` consecutive
// values. With tuple 2 and pick {2, 0}, the values {a, b, c, d, e, f} become {e, f, a, b}. A
// negative or too large index gives default values, so the result has pick.size() * tuple values
// whatever the input holds.
template <class T>
std::vector<T> gather(const std::vector<T>& from, const std::vector<int>& pick, size_t tuple = 1) {
    std::vector<T> out;
    out.reserve(pick.size() * tuple);
    for (int i : pick)
        for (size_t k = 0; k < tuple; ++k) {
            size_t at = static_cast<size_t>(i) * tuple + k;
            out.push_back(i >= 0 && at < from.size() ? from[at] : T());
        }
    return out;
}

// The selection that applies to a mapping; null where the element does not change.
const std::vector<int>* pick_for(FbxLayerElement::EMappingMode mode, const mesh_selection& s) {
    // An empty `points` means no change, whereas empty corners or polygons are real selections
    // that empty the element.
    switch (mode) {
    case FbxLayerElement::eByPolygonVertex:
        return &s.corners;
    case FbxLayerElement::eByPolygon:
        return &s.polygons;
    case FbxLayerElement::eByControlPoint:
        return s.points.empty() ? nullptr : &s.points;
    default:
        return nullptr;
    }
}

template <class E>
void select_elements(std::vector<std::unique_ptr<E>>& elements, const mesh_selection& s,
                     bool points_only = false) {
    for (auto& e : elements) {
        // Geometries without polygons come with empty corner and polygon selections; without this
        // test their elements mapped that way would be emptied.
        if (points_only && e->GetMappingMode() != FbxLayerElement::eByControlPoint) continue;
        const std::vector<int>* pick = pick_for(e->GetMappingMode(), s);
        if (!pick) continue;
        // For indexed elements only the indices are gathered. The direct array stays whole, so the
        // surviving indices still point at the same values.
        if (e->GetReferenceMode() == FbxLayerElement::eDirect)
            e->GetDirectArray().items() = gather(e->GetDirectArray().items(), *pick);
        else
            e->GetIndexArray().items() = gather(e->GetIndexArray().items(), *pick);
    }
}

// --- elements kept as records ---

std::string text_of(const fbx_io::record& element, const char* child) {
    for (const fbx_io::record& c : element.children)
        if (c.name == child && !c.values.empty())
            if (const auto* s = std::get_if<std::string>(&c.values[0].payload)) return *s;
    return {};
}

// Single numbers and strings count as size 0, which tells select_kept that there is nothing to
// gather.
size_t array_size(const fbx_io::value& v) {
    return std::visit(
        [](const auto& p) -> size_t {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, int64_t> || std::is_same_v<P, double> ||
                          std::is_same_v<P, std::string>)
                return 0;
            else
                return p.size();
        },
        v.payload);
}

// Replaces an array in place with its gathered form, whatever its element type; single numbers and
// strings are left alone.
void gather_value(fbx_io::value& v, const std::vector<int>& pick, size_t tuple) {
    std::visit(
        [&](auto& p) {
            using P = std::decay_t<decltype(p)>;
            if constexpr (!std::is_same_v<P, int64_t> && !std::is_same_v<P, double> &&
                          !std::is_same_v<P, std::string>)
                p = gather(p, pick, tuple);
        },
        v.payload);
}

bool is_layout_record(const std::string& name) {
    return name == "Version" || name == "Name" || name == "MappingInformationType" ||
           name == "ReferenceInformationType";
}

// False when the element cannot follow the selection.
bool select_kept(fbx_io::record& element, const mesh_selection& s, size_t old_corners, size_t old_polygons,
                 size_t old_points) {
    // A missing mapping text reads as empty and matches no branch below, so the element is
    // reported as unable to follow.
    const std::string mapping = text_of(element, "MappingInformationType");
    const std::string reference = text_of(element, "ReferenceInformationType");
    const std::vector<int>* pick;
    size_t old_count;
    if (mapping == "ByPolygonVertex") {
        pick = &s.corners;
        old_count = old_corners;
    } else if (mapping == "ByPolygon") {
        pick = &s.polygons;
        old_count = old_polygons;
    } else if (mapping == "ByVertice" || mapping == "ByVertex" || mapping == "ByControlPoint") {
        // The control points keep their numbering in this case, so the element is still valid as
        // it is.
        if (s.points.empty()) return true;
        pick = &s.points;
        old_count = old_points;
    } else if (mapping == "AllSame" || mapping == "NoMappingInformation") {
        return true;
    } else {
        return false; // by edge, or unknown
    }
    const bool indexed = reference == "IndexToDirect" || reference == "Index";
    bool moved = false;
    for (fbx_io::record& c : element.children) {
        if (is_layout_record(c.name) || c.values.size() != 1) continue;
        const size_t n = array_size(c.values[0]);
        // The name must be longer than "Index" itself. In an indexed element, only arrays with
        // such names are gathered, and the values they point to stay in place.
        const bool index_array = c.name.size() > 5 && c.name.compare(c.name.size() - 5, 5, "Index") == 0;
        if (indexed && !index_array) continue;
        // The array length has to be a whole multiple of the old count. Testing for a zero count
        // first also keeps the remainder from dividing by zero. A false return may come after
        // earlier children were already gathered; the callers then erase the whole element, so no
        // half-changed one survives.
        if (old_count == 0 || n == 0 || n % old_count != 0) {
            if (indexed || n != 0) return false;
            continue;
        }
        // The quotient is the tuple width: 48 numbers over 24 old corners are pairs, gathered with
        // width 2.
        gather_value(c.values[0], *pick, n / old_count);
        moved = true;
    }
    // An element in which no array was gathered is not trusted to match the new mesh, unless there
    // was nothing to map in the first place.
    return moved || old_count == 0;
}

} // namespace

std::vector<FbxMesh*> scene_meshes(const FbxScene& scene) {
    std::vector<FbxMesh*> meshes;
    for (int i = 0; i < scene.GetSrcObjectCount<FbxMesh>(); ++i)
        meshes.push_back(scene.GetSrcObject<FbxMesh>(i));
    return meshes;
}

void apply_selection(FbxMesh& mesh, const mesh_selection& s) {
    // The old sizes are read before anything is replaced, since select_kept derives tuple widths
    // from them.
    const size_t old_corners = mesh.polygon_vertices().size();
    const size_t old_polygons = mesh.polygon_starts().size();
    const size_t old_points = mesh.control_points().size();
    std::erase_if(mesh.kept_elements, [&](FbxGeometryBase::kept_element& k) {
        return !select_kept(k.element, s, old_corners, old_polygons, old_points);
    });
    select_elements(mesh.normal_elements(), s);
    select_elements(mesh.color_elements(), s);
    select_elements(mesh.uv_elements(), s);
    select_elements(mesh.material_elements(), s);
    if (!s.points.empty()) mesh.control_points() = gather(mesh.control_points(), s.points);
    // The polygons come ready-made from the selection, already in the new control-point numbering.
    // The old edge list belongs to the previous polygons, so it is emptied.
    mesh.polygon_vertices() = s.polygon_vertices;
    mesh.polygon_starts() = s.polygon_starts;
    mesh.edges.clear();
}

void select_control_points(FbxGeometryBase& geometry, const std::vector<int>& points) {
    mesh_selection s;
    s.points = points;
    const size_t old_points = geometry.control_points().size();
    std::erase_if(geometry.kept_elements, [&](FbxGeometryBase::kept_element& k) {
        // Corner and polygon counts are passed as zero, so a kept element mapped by either is
        // dropped if it holds array data.
        return !select_kept(k.element, s, 0, 0, old_points);
    });
    select_elements(geometry.normal_elements(), s, true);
    select_elements(geometry.color_elements(), s, true);
    select_elements(geometry.uv_elements(), s, true);
    select_elements(geometry.material_elements(), s, true);
    // Replaced last, after its old size has been taken for the kept elements.
    geometry.control_points() = gather(geometry.control_points(), points);
}

} // namespace fbx_eval
