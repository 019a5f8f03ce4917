// Geometry storage: control points, layer elements, deformer lists and mesh polygons.
#include "objects/geometry.h"

#include <algorithm>
#include <cstring>

#include "objects/mesh.h"
#include "objects/shape.h"

// Stores control points, layer elements and polygons, and finds deformers through source
// connections. Polygons lie flat: polygon_vertices_ holds the corners of one after another, and
// polygon_starts_ the offset of each first corner. A polygon is built by BeginPolygon, AddPolygon
// for each corner, then EndPolygon, with in_polygon_ and pushed_material_ carrying the state
// between them. Layer elements belong to the geometry, so pointers to them end when the element is
// removed, the geometry is cleared or another is copied over it.
FBX_OBJECT_CLASS_ID(FbxGeometryBase, FbxNodeAttribute)
FBX_OBJECT_CLASS_ID(FbxGeometry, FbxGeometryBase)
FBX_OBJECT_CLASS_ID(FbxMesh, FbxGeometry)
FBX_OBJECT_CLASS_ID(FbxShape, FbxGeometryBase)

void FbxGeometryBase::InitControlPoints(int count) {
    // Overwrites the existing points as well, unlike SetControlPointCount, which keeps those that
    // still fit. A negative count gives an empty list in both.
    control_points_.assign(count < 0 ? 0 : static_cast<size_t>(count), FbxVector4(0, 0, 0, 1));
}

void FbxGeometryBase::SetControlPointCount(int count) {
    control_points_.resize(count < 0 ? 0 : static_cast<size_t>(count), FbxVector4(0, 0, 0, 1));
}

FbxVector4* FbxGeometryBase::GetControlPoints(FbxStatus*) {
    // The pointer is into the vector and may dangle after a call that changes the number of
    // points. The status argument is ignored.
    return control_points_.empty() ? nullptr : control_points_.data();
}
const FbxVector4* FbxGeometryBase::GetControlPoints(FbxStatus*) const {
    return control_points_.empty() ? nullptr : control_points_.data();
}

FbxVector4 FbxGeometryBase::GetControlPointAt(int index) const {
    // An index out of range yields the default point (0, 0, 0, 1), which cannot be told from a
    // real point at the origin.
    if (index < 0 || index >= GetControlPointsCount()) return FbxVector4();
    return control_points_[index];
}

void FbxGeometryBase::SetControlPointAt(const FbxVector4& point, int index) {
    if (index < 0) return;
    // Writing past the end grows the list: with 2 points, setting index 5 makes 6, and points 2 to
    // 4 are left at the origin.
    if (index >= GetControlPointsCount()) control_points_.resize(index + 1, FbxVector4(0, 0, 0, 1));
    control_points_[index] = point;
}

template <class T> static T* element_at(const std::vector<std::unique_ptr<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
}
template <class T> static T* append(std::vector<std::unique_ptr<T>>& list) {
    // Each element has its own heap allocation, so pointers handed out earlier survive when the
    // list itself reallocates.
    list.push_back(std::make_unique<T>());
    return list.back().get();
}
template <class T> static void remove(std::vector<std::unique_ptr<T>>& list, const T* element) {
    // Erasing the unique_ptr destroys the element, so the caller's pointer is dead afterwards. A
    // pointer that is not in the list changes nothing.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == element; }),
               list.end());
}

FbxLayerElementNormal* FbxGeometryBase::GetElementNormal(int index) const {
    return element_at(normals_, index);
}
FbxLayerElementNormal* FbxGeometryBase::CreateElementNormal() {
    return append(normals_);
}
FbxLayerElementVertexColor* FbxGeometryBase::GetElementVertexColor(int index) const {
    return element_at(colors_, index);
}
FbxLayerElementVertexColor* FbxGeometryBase::CreateElementVertexColor() {
    return append(colors_);
}
FbxLayerElementMaterial* FbxGeometryBase::GetElementMaterial(int index) const {
    return element_at(materials_, index);
}
FbxLayerElementMaterial* FbxGeometryBase::CreateElementMaterial() {
    return append(materials_);
}

static bool of_type(const FbxLayerElementUV& uv, FbxLayerElement::EType type) {
    // eUnknown acts as a wildcard that matches every UV set.
    return type == FbxLayerElement::eUnknown || uv.texture_type == type;
}

int FbxGeometryBase::GetElementUVCount(FbxLayerElement::EType type) const {
    return static_cast<int>(
        std::count_if(uvs_.begin(), uvs_.end(), [&](const auto& uv) { return of_type(*uv, type); }));
}

FbxLayerElementUV* FbxGeometryBase::GetElementUV(int index, FbxLayerElement::EType type) const {
    if (index < 0) return nullptr;
    // index counts only the sets of the wanted type, because the decrement runs after of_type has
    // matched. With types A, B, A, index 1 of type A passes over the first set, skips the second
    // and returns the third.
    for (const auto& uv : uvs_)
        if (of_type(*uv, type) && index-- == 0) return uv.get();
    return nullptr;
}

FbxLayerElementUV* FbxGeometryBase::GetElementUV(const char* name) const {
    if (!name) return nullptr;
    for (const auto& uv : uvs_)
        if (std::strcmp(uv->GetName(), name) == 0) return uv.get();
    return nullptr;
}

FbxLayerElementUV* FbxGeometryBase::CreateElementUV(const char* name, FbxLayerElement::EType type) {
    FbxLayerElementUV* uv = append(uvs_);
    uv->SetName(name);
    // Types that come before eTextureDiffuse in the enum are stored as eTextureDiffuse, so a later
    // lookup by that type finds the set.
    uv->texture_type = type < FbxLayerElement::eTextureDiffuse ? FbxLayerElement::eTextureDiffuse : type;
    return uv;
}

void FbxGeometryBase::RemoveElementNormal(FbxLayerElementNormal* e) {
    remove(normals_, e);
}
void FbxGeometryBase::RemoveElementVertexColor(FbxLayerElementVertexColor* e) {
    remove(colors_, e);
}
void FbxGeometryBase::RemoveElementUV(FbxLayerElementUV* e) {
    remove(uvs_, e);
}
void FbxGeometryBase::RemoveElementMaterial(FbxLayerElementMaterial* e) {
    remove(materials_, e);
}

void FbxGeometryBase::clear_geometry() {
    control_points_.clear();
    normals_.clear();
    colors_.clear();
    uvs_.clear();
    materials_.clear();
    kept_elements.clear();
}

template <class T>
static void copy_elements(const std::vector<std::unique_ptr<T>>& from, std::vector<std::unique_ptr<T>>& to) {
    // The target's old elements are destroyed and new ones made, so the two geometries share none.
    // The lists must be different ones: clearing would otherwise empty the source before it is
    // read.
    to.clear();
    for (const auto& e : from)
        to.push_back(std::make_unique<T>(*e));
}

void FbxGeometryBase::copy_to(FbxObject& target) const {
    FbxNodeAttribute::copy_to(target);
    auto& t = static_cast<FbxGeometryBase&>(target);
    t.control_points_ = control_points_;
    copy_elements(normals_, t.normals_);
    copy_elements(colors_, t.colors_);
    copy_elements(uvs_, t.uvs_);
    copy_elements(materials_, t.materials_);
    t.kept_elements = kept_elements;
}

// --- deformers ---

static bool deformer_of(const FbxObject* o, FbxDeformer::EDeformerType type) {
    // The cast is unchecked and o must not be null; callers pass objects obtained as FbxDeformer
    // at an index below the count.
    return static_cast<const FbxDeformer*>(o)->GetDeformerType() == type;
}

int FbxGeometry::AddDeformer(FbxDeformer* deformer) {
    if (!deformer) return -1;
    ConnectSrcObject(deformer);
    return GetDeformerCount() - 1;
}

int FbxGeometry::GetDeformerCount() const {
    return GetSrcObjectCount<FbxDeformer>();
}

int FbxGeometry::GetDeformerCount(FbxDeformer::EDeformerType type) const {
    int n = 0, all = GetDeformerCount();
    for (int i = 0; i < all; ++i)
        if (deformer_of(GetSrcObject<FbxDeformer>(i), type)) ++n;
    return n;
}

FbxDeformer* FbxGeometry::GetDeformer(int index, FbxStatus* status) const {
    FbxDeformer* d = GetSrcObject<FbxDeformer>(index);
    // The status is written only on failure; success leaves an earlier code in place.
    if (!d && status) status->SetCode(FbxStatus::eIndexOutOfRange, "Deformer index out of range");
    return d;
}

FbxDeformer* FbxGeometry::GetDeformer(int index, FbxDeformer::EDeformerType type, FbxStatus* status) const {
    int all = GetDeformerCount();
    // A negative index keeps the loop from running and ends in the error below. Otherwise index
    // drops by one for each deformer of the wanted type, and the one met at 0 is returned.
    for (int i = 0; i < all && index >= 0; ++i) {
        FbxDeformer* d = GetSrcObject<FbxDeformer>(i);
        if (deformer_of(d, type) && index-- == 0) return d;
    }
    if (status) status->SetCode(FbxStatus::eIndexOutOfRange, "Deformer index out of range");
    return nullptr;
}

// --- mesh ---

int FbxMesh::GetPolygonSize(int polygon) const {
    if (polygon < 0 || polygon >= GetPolygonCount()) return -1;
    // The last polygon has no following start, so it ends where the vertex list does. Starts 0, 4
    // with 7 vertices give sizes 4 and 3.
    int end = polygon + 1 < GetPolygonCount() ? polygon_starts_[polygon + 1] : GetPolygonVertexCount();
    return end - polygon_starts_[polygon];
}

int FbxMesh::GetPolygonVertex(int polygon, int position) const {
    int size = GetPolygonSize(polygon);
    // The size is -1 for a bad polygon number, so this one test covers both arguments. With starts
    // 0, 4, position 2 of polygon 1 reads slot 6.
    if (size < 0 || position < 0 || position >= size) return -1;
    return polygon_vertices_[polygon_starts_[polygon] + position];
}

int FbxMesh::GetPolygonVertexIndex(int polygon) const {
    // This is an offset into the array of GetPolygonVertices, not a control-point index.
    return polygon >= 0 && polygon < GetPolygonCount() ? polygon_starts_[polygon] : -1;
}

int* FbxMesh::GetPolygonVertices() const {
    // The const_cast gives callers write access: changes through the pointer alter the mesh even
    // though the method is const.
    return polygon_vertices_.empty() ? nullptr : const_cast<int*>(polygon_vertices_.data());
}

void FbxMesh::BeginPolygon(int material, int, int, bool) {
    // A polygon left open is finished first, so its corners do not run into the new one.
    if (in_polygon_) EndPolygon();
    in_polygon_ = true;
    // The edge list is dropped as soon as a polygon begins, even if EndPolygon then discards that
    // polygon.
    edges.clear();
    polygon_starts_.push_back(GetPolygonVertexCount());
    // A material is stored only when it is not negative and the first material element maps by
    // polygon. The flag remembers that an entry was added, so that EndPolygon takes back no entry
    // of another polygon.
    pushed_material_ = material >= 0 && GetElementMaterialCount() > 0 &&
                       GetElementMaterial(0)->GetMappingMode() == FbxLayerElement::eByPolygon;
    if (pushed_material_) GetElementMaterial(0)->GetIndexArray().Add(material);
}

void FbxMesh::AddPolygon(int index, int) {
    if (!in_polygon_) return;
    polygon_vertices_.push_back(index);
}

void FbxMesh::EndPolygon() {
    if (!in_polygon_) return;
    in_polygon_ = false;
    // A polygon without corners is not kept, nor its material.
    if (polygon_starts_.back() == GetPolygonVertexCount()) {
        // The start equals the vertex count when no corner was added: begun at 8 vertices, the
        // polygon has start 8 and the count is still 8.
        polygon_starts_.pop_back();
        // The element is looked up again, and its list tested, because either may have been
        // removed or emptied since BeginPolygon.
        if (pushed_material_ && GetElementMaterialCount() > 0) {
            auto& index = GetElementMaterial(0)->GetIndexArray().items();
            if (!index.empty()) index.pop_back();
        }
    }
    pushed_material_ = false;
}

void FbxMesh::Reset() {
    // Empties the control points and layer elements of the base class; the rest is the mesh's own
    // polygon data and building state.
    clear_geometry();
    polygon_vertices_.clear();
    polygon_starts_.clear();
    edges.clear();
    in_polygon_ = false;
    pushed_material_ = false;
}

void FbxMesh::copy_to(FbxObject& target) const {
    FbxGeometry::copy_to(target);
    // The base call has copied points and layer elements. The cast is unchecked, so target must be
    // an FbxMesh.
    auto& t = static_cast<FbxMesh&>(target);
    t.polygon_vertices_ = polygon_vertices_;
    t.polygon_starts_ = polygon_starts_;
    t.edges = edges;
}

// --- shape ---

FbxBlendShapeChannel* FbxShape::GetBlendShapeChannel() const {
    return GetDstObject<FbxBlendShapeChannel>(0);
}

FbxGeometry* FbxShape::GetBaseGeometry() const {
    // Climbs from shape to channel to blend shape to geometry, taking the first destination at
    // each step; a missing link anywhere gives null.
    FbxBlendShapeChannel* channel = GetBlendShapeChannel();
    FbxBlendShape* blend = channel ? channel->GetDstObject<FbxBlendShape>(0) : nullptr;
    return blend ? blend->GetGeometry() : nullptr;
}

void FbxShape::copy_to(FbxObject& target) const {
    FbxGeometryBase::copy_to(target);
    // As in the other copies, target must be of this very class or one derived from it.
    auto& t = static_cast<FbxShape&>(target);
    t.indices = indices;
    t.file_indices = file_indices;
    t.point_full_weights = point_full_weights;
    t.file_normals = file_normals;
}
