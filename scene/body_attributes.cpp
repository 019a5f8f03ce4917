// Per-corner normals, vertex colours and the first two UV sets of a body, read from the
// meshes' layer elements.
#include "body.h"
#include "body_layer_elements.h"
#include "fill_progress.h"

namespace quorin {

namespace {

int corner_count(const FbxMesh* mesh) {
    return mesh->GetPolygonVertices() ? mesh->GetPolygonVertexCount() : 0;
}

// The position in the direct array that corner j (control point cp) reads, or -1.
template <class Element> int direct_position(const Element& element, int j, int cp) {
    int at = element.GetMappingMode() == FbxLayerElement::eByControlPoint ? cp : j;
    if (element.GetReferenceMode() == FbxLayerElement::eIndexToDirect) {
        const auto& index = element.GetIndexArray();
        if (at < 0 || at >= index.GetCount()) return -1;
        at = index.GetAt(at);
    }
    return at >= 0 && at < element.GetDirectArray().GetCount() ? at : -1;
}

// The element when its layout is handled and every corner of the mesh finds its value in
// the direct array; null otherwise, so the mesh counts as lacking the attribute.
template <class Element>
const Element* readable(const Element* element, const FbxMesh* mesh, bool by_control_point) {
    if (!element) return nullptr;
    FbxLayerElement::EMappingMode mapping = element->GetMappingMode();
    FbxLayerElement::EReferenceMode reference = element->GetReferenceMode();
    bool mapping_ok = mapping == FbxLayerElement::eByPolygonVertex ||
                      (by_control_point && mapping == FbxLayerElement::eByControlPoint);
    bool reference_ok = reference == FbxLayerElement::eDirect || reference == FbxLayerElement::eIndexToDirect;
    if (!mapping_ok || !reference_ok) return nullptr;
    const int n = corner_count(mesh);
    const int* corners = mesh->GetPolygonVertices();
    for (int j = 0; j < n; ++j)
        if (direct_position(*element, j, corners[j]) < 0) return nullptr;
    return element;
}

// One attribute of a body: the readable element of every mesh (null where it lacks one).
// When some mesh of the body supplies the attribute, the others get a fallback per corner,
// so the array stays in step with the corner numbering; when none does, it stays empty.
template <class Element> struct attribute_plan {
    std::vector<const Element*> elements;
    bool any = false;

    template <class Find> attribute_plan(const std::vector<body::quorin_mesh>& meshes, Find find) {
        elements.reserve(meshes.size());
        for (const body::quorin_mesh& record : meshes) {
            elements.push_back(find(record.mesh));
            any = any || elements.back();
        }
    }

    template <class Out, class Convert>
    void append(size_t m, const FbxMesh* mesh, const char* status, Out fallback, Convert convert,
                std::vector<Out>& out) const {
        if (!any) return;
        const int n = corner_count(mesh);
        const Element* element = elements[m];
        if (!element) {
            out.insert(out.end(), static_cast<size_t>(n), fallback);
            return;
        }
        const int* corners = mesh->GetPolygonVertices();
        set_status_text(status);
        for (int j = 0; j < n; ++j) {
            out.push_back(convert(element->GetDirectArray().GetAt(direct_position(*element, j, corners[j]))));
            report_item(j, n);
        }
        set_progress(100);
    }
};

// Room in `out` for every corner of the meshes, when the attribute is read at all.
template <class Element, class Out>
void reserve_corners(const attribute_plan<Element>& plan, const std::vector<body::quorin_mesh>& meshes,
                     std::vector<Out>& out) {
    if (!plan.any) return;
    size_t total = out.size();
    for (const body::quorin_mesh& record : meshes)
        total += static_cast<size_t>(corner_count(record.mesh));
    out.reserve(total);
}

template <class Element, class Out, class Find, class Convert>
void fill_per_corner(const std::vector<body::quorin_mesh>& meshes, Find find, const char* status,
                     Out fallback, Convert convert, std::vector<Out>& out) {
    attribute_plan<Element> plan(meshes, find);
    reserve_corners(plan, meshes, out);
    for (size_t m = 0; m < meshes.size(); ++m)
        plan.append(m, meshes[m].mesh, status, fallback, convert, out);
}

Vector2<float> uv_of(const FbxVector2& v) {
    return {static_cast<float>(v[0]), static_cast<float>(v[1])};
}

const FbxLayerElementUV* uv_element(const FbxMesh* mesh, int index) {
    if (mesh->GetElementUVCount(FbxLayerElement::eUnknown) <= index) return nullptr;
    return readable<FbxLayerElementUV>(mesh->GetElementUV(index, FbxLayerElement::eUnknown), mesh, true);
}

} // namespace

const FbxLayerElementNormal* normal_source(const FbxMesh* mesh) {
    if (!mesh || mesh->GetElementNormalCount() <= 0) return nullptr;
    return readable<FbxLayerElementNormal>(mesh->GetElementNormal(0), mesh, false);
}

const FbxLayerElementVertexColor* color_source(const FbxMesh* mesh) {
    if (!mesh || mesh->GetElementVertexColorCount() <= 0) return nullptr;
    return readable<FbxLayerElementVertexColor>(mesh->GetElementVertexColor(0), mesh, true);
}

void body::fill_normal_array() {
    auto find = normal_source;
    auto convert = [](const FbxVector4& v) {
        return Vector3<float>{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
    };
    fill_per_corner<FbxLayerElementNormal>(meshes, find, "Filling normals...", Vector3<float>{0, 0, 0},
                                           convert, normals);
}

void body::fill_color_array() {
    auto find = color_source;
    auto convert = [](const FbxColor& c) {
        return Color{static_cast<float>(c.mRed), static_cast<float>(c.mGreen), static_cast<float>(c.mBlue),
                     static_cast<float>(c.mAlpha)};
    };
    fill_per_corner<FbxLayerElementVertexColor>(meshes, find, "Filling colors...", Color{1, 1, 1, 1}, convert,
                                                colors);
}

void body::fill_uv_array() {
    // The two sets are judged separately: the second is read even where the first is not.
    attribute_plan<FbxLayerElementUV> first(meshes, [](const FbxMesh* mesh) { return uv_element(mesh, 0); });
    attribute_plan<FbxLayerElementUV> second(meshes, [](const FbxMesh* mesh) { return uv_element(mesh, 1); });
    reserve_corners(first, meshes, uvs);
    reserve_corners(second, meshes, uvs2);
    for (size_t m = 0; m < meshes.size(); ++m) {
        first.append(m, meshes[m].mesh, "Filling uvs...", Vector2<float>{0, 0}, uv_of, uvs);
        second.append(m, meshes[m].mesh, "Filling uvs...", Vector2<float>{0, 0}, uv_of, uvs2);
    }
}

} // namespace quorin
