// Merging a node's rebuilt per-material meshes back into its first mesh: control points,
// triangles with their material, UV sets, skin weights and blend-shape targets.
#include <algorithm>

#include "body.h"
#include "clone_polygons.h"
#include "skeleton.h"
#include "welded_elements.h"

namespace quorin {

namespace {

FbxBlendShape* blend_shape_of(const FbxMesh* mesh, int index) {
    return static_cast<FbxBlendShape*>(mesh->GetDeformer(index, FbxDeformer::eBlendShape));
}

int blend_shape_count(const FbxMesh* mesh) {
    return mesh->GetDeformerCount(FbxDeformer::eBlendShape);
}

// Appends one target to another, its indices shifted past the points it held.
void append_target(FbxShape* to, const FbxShape* from) {
    const int base = to->GetControlPointsCount();
    const int points = from->GetControlPointsCount();
    to->SetControlPointCount(base + points);
    for (int i = 0; i < points; ++i)
        to->GetControlPoints()[base + i] = from->GetControlPoints()[i];
    const int held = to->GetControlPointIndicesCount();
    const int added = from->GetControlPointIndicesCount();
    to->SetControlPointIndicesCount(held + added);
    for (int i = 0; i < added; ++i)
        to->GetControlPointIndices()[held + i] = from->GetControlPointIndices()[i] + base;
    // Per-point full weights, where either target has them; a point without one is reached
    // at the full weight.
    if (!to->point_full_weights.empty() || !from->point_full_weights.empty()) {
        to->point_full_weights.resize(static_cast<size_t>(base), 100.0);
        to->point_full_weights.insert(to->point_full_weights.end(), from->point_full_weights.begin(),
                                      from->point_full_weights.end());
        to->point_full_weights.resize(static_cast<size_t>(base + points), 100.0);
    }
}

// Every target of `from` whose deformer, channel and target counts match those of `to`.
void append_blend_shapes(FbxMesh* to, const FbxMesh* from) {
    if (blend_shape_count(to) != blend_shape_count(from)) return;
    for (int d = 0; d < blend_shape_count(to); ++d) {
        FbxBlendShape* a = blend_shape_of(to, d);
        const FbxBlendShape* b = blend_shape_of(from, d);
        if (!a || !b || a->GetBlendShapeChannelCount() != b->GetBlendShapeChannelCount()) continue;
        for (int c = 0; c < a->GetBlendShapeChannelCount(); ++c) {
            FbxBlendShapeChannel* ca = a->GetBlendShapeChannel(c);
            const FbxBlendShapeChannel* cb = b->GetBlendShapeChannel(c);
            if (!ca || !cb || ca->GetTargetShapeCount() != cb->GetTargetShapeCount()) continue;
            for (int t = 0; t < ca->GetTargetShapeCount(); ++t) {
                FbxShape* u = ca->GetTargetShape(t);
                const FbxShape* e = cb->GetTargetShape(t);
                if (u && e) append_target(u, e);
            }
        }
    }
}

// Per-point blend weights of each skin of `from`, on control points shifted by `offset`, go
// to the skin of the same number in `to`.
void append_blend_weights(FbxMesh* to, const FbxMesh* from, int offset) {
    const int skins =
        std::min(to->GetDeformerCount(FbxDeformer::eSkin), from->GetDeformerCount(FbxDeformer::eSkin));
    for (int d = 0; d < skins; ++d) {
        auto* a = static_cast<FbxSkin*>(to->GetDeformer(d, FbxDeformer::eSkin));
        const auto* b = static_cast<const FbxSkin*>(from->GetDeformer(d, FbxDeformer::eSkin));
        for (size_t e = 0; e < b->indices.size(); ++e)
            a->AddControlPointIndex(b->indices[e] + offset, b->blend_weights[e]);
    }
}

// The influences of `from`'s bones, on control points shifted by `offset`, go to the bones
// of the same number in `to`; a bone that `to` lacks takes none.
void append_influences(const skeleton* to, const skeleton* from, int offset) {
    if (!to || !from) return;
    for (size_t b = 0; b < from->bones.size() && b < to->bones.size(); ++b) {
        const FbxCluster* source = from->bones[b].cluster;
        FbxCluster* target = to->bones[b].cluster;
        if (!source || !target) continue;
        const int entries = source->GetControlPointIndicesCount();
        for (int e = 0; e < entries; ++e)
            target->AddControlPointIndex(source->GetControlPointIndices()[e] + offset,
                                         source->GetControlPointWeights()[e]);
    }
}

// A part without colours, in a body that has them, takes white for every corner: what the
// body holds for it.
void give_white_colors(FbxMesh* part) {
    FbxLayerElementVertexColor* element = part->CreateElementVertexColor();
    element->SetMappingMode(FbxLayerElement::eByPolygonVertex);
    element->SetReferenceMode(FbxLayerElement::eIndexToDirect);
    element->GetDirectArray().Add(FbxColor(1, 1, 1, 1));
    element->GetIndexArray().SetCount(part->GetPolygonVertexCount());
}

template <class Element> int value_count(const Element* element) {
    return element ? element->GetDirectArray().GetCount() : 0;
}

int uv_count(const FbxMesh* mesh, const char* name) {
    return value_count(mesh->GetElementUV(name));
}

FbxLayerElementNormal* normal_element(const FbxMesh* mesh) {
    return mesh->GetElementNormalCount() > 0 ? mesh->GetElementNormal(0) : nullptr;
}

FbxLayerElementVertexColor* color_element(const FbxMesh* mesh) {
    return mesh->GetElementVertexColorCount() > 0 ? mesh->GetElementVertexColor(0) : nullptr;
}

} // namespace

bool body::is_combine_blend_shape_safe() {
    if (meshes.size() < 2) return true;
    const FbxMesh* first = meshes[0].cloned_mesh;
    for (size_t k = 1; k < meshes.size(); ++k) {
        const FbxMesh* other = meshes[k].cloned_mesh;
        // A record that found no cloned mesh cannot be merged.
        if (!first || !other) return false;
        if (blend_shape_count(first) != blend_shape_count(other)) return false;
        for (int d = 0; d < blend_shape_count(first); ++d) {
            const FbxBlendShape* a = blend_shape_of(first, d);
            const FbxBlendShape* b = blend_shape_of(other, d);
            if (!a || !b) return false;
            if (a->GetBlendShapeChannelCount() != b->GetBlendShapeChannelCount()) return false;
            for (int c = 0; c < a->GetBlendShapeChannelCount(); ++c) {
                const FbxBlendShapeChannel* ca = a->GetBlendShapeChannel(c);
                const FbxBlendShapeChannel* cb = b->GetBlendShapeChannel(c);
                if (!ca || !cb || ca->GetTargetShapeCount() != cb->GetTargetShapeCount()) return false;
            }
        }
    }
    return true;
}

void body::combine_mesh() {
    if (meshes.size() < 2 || !is_combine_blend_shape_safe()) return;
    FbxMesh* merged = meshes[0].cloned_mesh;
    const skeleton* bones = meshes[0].clone_skeleton;
    FbxLayerElementUV* uv1 = uvs.empty() ? nullptr : merged->GetElementUV("diffuseuv");
    FbxLayerElementUV* uv2 = uvs2.empty() ? nullptr : merged->GetElementUV("diffuseuv2");
    FbxLayerElementMaterial* materials =
        merged->GetElementMaterialCount() > 0 ? merged->GetElementMaterial(0) : nullptr;
    // The body's normals are kept when every part has them; otherwise they are generated.
    bool keep_normals = !normals.empty();
    bool any_colors = false;
    for (const quorin_mesh& record : meshes) {
        keep_normals = keep_normals && normal_element(record.cloned_mesh);
        any_colors = any_colors || color_element(record.cloned_mesh);
    }
    if (any_colors)
        for (const quorin_mesh& record : meshes)
            if (!color_element(record.cloned_mesh)) give_white_colors(record.cloned_mesh);
    FbxLayerElementNormal* normal = keep_normals ? normal_element(merged) : nullptr;
    FbxLayerElementVertexColor* color = color_element(merged);
    int point_total = merged->GetControlPointsCount();
    int polygon_total = merged->GetPolygonCount();
    int corner_total = merged->GetPolygonVertexCount();
    int uv1_total = uv1 ? uv1->GetDirectArray().GetCount() : 0;
    int uv2_total = uv2 ? uv2->GetDirectArray().GetCount() : 0;
    int normal_total = value_count(normal);
    int color_total = value_count(color);

    for (size_t k = 1; k < meshes.size(); ++k) {
        const FbxMesh* part = meshes[k].cloned_mesh;
        const int points = part->GetControlPointsCount();
        merged->SetControlPointCount(point_total + points);
        for (int i = 0; i < points; ++i)
            merged->GetControlPoints()[point_total + i] = part->GetControlPoints()[i];
        if (!bone_weights.empty()) append_influences(bones, meshes[k].clone_skeleton, point_total);
        append_blend_weights(merged, part, point_total);
        append_blend_shapes(merged, part);
        const int corners = part->GetPolygonVertexCount();
        if (uv1) append_welded(uv1, part->GetElementUV("diffuseuv"), uv1_total, corner_total, corners);
        if (uv2) append_welded(uv2, part->GetElementUV("diffuseuv2"), uv2_total, corner_total, corners);
        append_welded(normal, normal ? normal_element(part) : nullptr, normal_total, corner_total, corners);
        append_welded(color, color ? color_element(part) : nullptr, color_total, corner_total, corners);
        add_triangles(merged, part->GetPolygonVertices(), corners, point_total);
        const int polygons = part->GetPolygonCount();
        if (materials) {
            materials->GetIndexArray().SetCount(polygon_total + polygons);
            for (int p = 0; p < polygons; ++p)
                materials->GetIndexArray().SetAt(polygon_total + p, static_cast<int>(k));
        }
        point_total += points;
        polygon_total += polygons;
        corner_total += corners;
        if (uv1) uv1_total += uv_count(part, "diffuseuv");
        if (uv2) uv2_total += uv_count(part, "diffuseuv2");
        if (normal) normal_total += value_count(normal_element(part));
        if (color) color_total += value_count(color_element(part));
    }
    if (!normal) merged->GenerateNormals(true, true, false);

    FbxNode* node = merged->GetNode(0);
    if (!node) return;
    for (size_t k = 1; k < meshes.size(); ++k)
        node->RemoveNodeAttribute(meshes[k].cloned_mesh);
    node->SetNodeAttribute(merged);
    drop_merged_parts();
}

// The parts now live in the first mesh: left in the clone, with no node to hold them, they
// would be written as geometry of no node, their skins and blend shapes with them.
void body::drop_merged_parts() {
    FbxMesh* merged = meshes[0].cloned_mesh;
    for (size_t k = 1; k < meshes.size(); ++k) {
        quorin_mesh& record = meshes[k];
        if (!record.cloned_mesh || record.cloned_mesh == merged || record.cloned_mesh->GetNodeCount() > 0)
            continue;
        delete record.clone_skeleton; // its clusters go with the part
        record.clone_skeleton = nullptr;
        record.cloned_mesh->Destroy(true);
        record.cloned_mesh = merged;
    }
}

} // namespace quorin
