// Saving a body into a clone of the scene: binding its mesh records to the node's cloned
// meshes and rebuilding each of them from the body's current index block.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>

#include "body.h"
#include "body_layer_elements.h"
#include "clone_polygons.h"
#include "skeleton.h"
#include "weld_functors.h"
#include "welded_elements.h"

namespace quorin {

namespace {

using position_weld =
    std::unordered_map<Vector3<float>, int, one_x_mesh::PositionHash, one_x_mesh::PositionCompare>;

Vector3<float> position_of(const FbxVector4& p) {
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

// The cluster of a slot's bone number, or null when the number names no bone of the skeleton.
FbxCluster* cluster_of(const skeleton* bones, float number) {
    if (!bones || !(number >= 0.0f && number < static_cast<float>(bones->bones.size()))) return nullptr;
    return bones->bones[static_cast<size_t>(number)].cluster;
}

// Adds control point `point` to the clusters of the corner's non-zero slots. The weights are
// divided by their sum, so a control point's influences in the file add up to 1.
void add_influences(const skeleton* bones, const body::BoneWeight& record, int point) {
    FbxCluster* clusters[4];
    double sum = 0.0;
    for (int j = 0; j < 4; ++j) {
        clusters[j] = record.weights[j] != 0.0f ? cluster_of(bones, record.indices[j]) : nullptr;
        if (clusters[j]) sum += static_cast<double>(record.weights[j]);
    }
    const bool scale = std::isfinite(sum) && sum > 0.0;
    for (int j = 0; j < 4; ++j)
        if (clusters[j]) {
            const double weight = static_cast<double>(record.weights[j]);
            clusters[j]->AddControlPointIndex(point, scale ? weight / sum : weight);
        }
}

// Each new control point names the last loaded control point of its weld class (0 when none).
std::vector<int> remap_to_loaded(const FbxMesh* loaded, const position_weld& weld, int count) {
    std::vector<int> remap(static_cast<size_t>(count), 0);
    const FbxVector4* points = loaded ? loaded->GetControlPoints() : nullptr;
    const int loaded_count = points ? loaded->GetControlPointsCount() : 0;
    for (int m = 0; m < loaded_count; ++m) {
        auto found = weld.find(position_of(points[m]));
        if (found != weld.end()) remap[static_cast<size_t>(found->second)] = m;
    }
    return remap;
}

// Per-point values follow the new control points: each takes its loaded point's value (0
// where the loaded point has none).
void remap_point_weights(std::vector<double>& weights, const std::vector<int>& remap) {
    if (weights.empty()) return;
    std::vector<double> kept(remap.size(), 0.0);
    for (size_t q = 0; q < remap.size(); ++q)
        if (static_cast<size_t>(remap[q]) < weights.size()) kept[q] = weights[static_cast<size_t>(remap[q])];
    weights = std::move(kept);
}

// Gives a target as many control points as the rebuilt mesh, taken from the loaded points
// the remap names (the base position where the target has no such point), and lists the
// points that differ from the base.
void rebuild_target(FbxShape* target, const std::vector<int>& remap, const FbxVector4* base) {
    const int count = static_cast<int>(remap.size());
    const int held = target->GetControlPointsCount();
    const FbxVector4* from = target->GetControlPoints();
    std::vector<FbxVector4> moved(remap.size());
    for (int q = 0; q < count; ++q) {
        const int m = remap[static_cast<size_t>(q)];
        moved[static_cast<size_t>(q)] = m < held ? from[m] : base[q];
    }
    remap_point_weights(target->point_full_weights, remap);
    target->SetControlPointIndicesCount(0);
    target->SetControlPointCount(count);
    FbxVector4* to = target->GetControlPoints();
    for (int q = 0; q < count; ++q) {
        to[q] = moved[static_cast<size_t>(q)];
        if (to[q] != base[q]) target->AddControlPointIndex(q);
    }
}

// A skin's per-point blend weights for the new control points, each taking its loaded point's.
void rebuild_blend_weights(FbxMesh* mesh, const std::vector<int>& remap) {
    for (int d = 0; d < mesh->GetDeformerCount(FbxDeformer::eSkin); ++d) {
        auto* skin = static_cast<FbxSkin*>(mesh->GetDeformer(d, FbxDeformer::eSkin));
        if (!skin || skin->indices.empty()) continue;
        std::unordered_map<int, double> loaded;
        for (size_t e = 0; e < skin->indices.size(); ++e)
            loaded.emplace(skin->indices[e], skin->blend_weights[e]);
        skin->SetControlPointIWCount(0);
        for (size_t q = 0; q < remap.size(); ++q)
            if (auto found = loaded.find(remap[q]); found != loaded.end())
                skin->AddControlPointIndex(static_cast<int>(q), found->second);
    }
}

void rebuild_targets(FbxMesh* mesh, const std::vector<int>& remap) {
    const FbxVector4* base = mesh->GetControlPoints();
    const int blend_shapes = mesh->GetDeformerCount(FbxDeformer::eBlendShape);
    for (int d = 0; d < blend_shapes; ++d) {
        auto* blend_shape = static_cast<FbxBlendShape*>(mesh->GetDeformer(d, FbxDeformer::eBlendShape));
        if (!blend_shape) continue;
        for (int c = 0; c < blend_shape->GetBlendShapeChannelCount(); ++c) {
            FbxBlendShapeChannel* channel = blend_shape->GetBlendShapeChannel(c);
            if (!channel) continue;
            for (int t = 0; t < channel->GetTargetShapeCount(); ++t)
                if (FbxShape* target = channel->GetTargetShape(t)) rebuild_target(target, remap, base);
        }
    }
}

// Welded control points of a block with their skin weights, and the targets that follow
// them; the new control point of every corner, in block order.
std::vector<int> rebuild_control_points(const body& b, const body::quorin_mesh& record, const int* corners,
                                        int n) {
    FbxMesh* mesh = record.cloned_mesh;
    mesh->InitControlPoints(n);
    FbxVector4* points = mesh->GetControlPoints();
    position_weld weld;
    std::vector<int> new_corners;
    new_corners.reserve(static_cast<size_t>(n));
    int c = 0;
    for (int i = 0; i < n; ++i) {
        const size_t corner = static_cast<size_t>(corners[i]);
        assert(corner < b.vertices.size());
        const Vector3<float> p = b.vertices[corner];
        auto [entry, inserted] = weld.try_emplace(p, c);
        if (inserted) {
            points[c] = FbxVector4(p.x, p.y, p.z, 1.0);
            // Corners of an unskinned mesh in a partly skinned body find no bones.
            if (corner < b.bone_weights.size())
                add_influences(record.clone_skeleton, b.bone_weights[corner], c);
            ++c;
        }
        new_corners.push_back(entry->second);
    }
    mesh->SetControlPointCount(c);
    const std::vector<int> remap = remap_to_loaded(record.mesh, weld, c);
    rebuild_targets(mesh, remap);
    rebuild_blend_weights(mesh, remap);
    return new_corners;
}

// A UV set by polygon vertex, indexed into its welded values.
void write_uv_set(FbxMesh* mesh, const char* name, const std::vector<Vector2<float>>& set, const int* corners,
                  int n) {
    FbxLayerElementUV* element = mesh->CreateElementUV(name, FbxLayerElement::eTextureDiffuse);
    write_welded<one_x_mesh::UVHash, one_x_mesh::UVCompare>(
        *element, set, corners, n, Vector2<float>{0, 0},
        [](const Vector2<float>& t) { return FbxVector2(t.x, t.y); });
}

// The body's normals and colours go back on the meshes that had them, welded like the UVs.
void write_normals_and_colors(const body& b, const body::quorin_mesh& record, const int* corners, int n) {
    FbxMesh* mesh = record.cloned_mesh;
    if (const FbxLayerElementNormal* source = b.normals.empty() ? nullptr : normal_source(record.mesh)) {
        FbxLayerElementNormal* element = mesh->CreateElementNormal();
        element->SetName(source->GetName());
        write_welded<one_x_mesh::PositionHash, one_x_mesh::PositionCompare>(
            *element, b.normals, corners, n, Vector3<float>{0, 0, 0},
            [](const Vector3<float>& v) { return FbxVector4(v.x, v.y, v.z, 0.0); });
    }
    if (const FbxLayerElementVertexColor* source = b.colors.empty() ? nullptr : color_source(record.mesh)) {
        FbxLayerElementVertexColor* element = mesh->CreateElementVertexColor();
        element->SetName(source->GetName());
        write_welded<ColorHash, ColorCompare>(
            *element, b.colors, corners, n, body::Color{1, 1, 1, 1},
            [](const body::Color& c) { return FbxColor(c.r, c.g, c.b, c.a); });
    }
}

} // namespace

void body::fill_and_shrink_cloned_mesh(FbxNode* node) {
    if (!node) return;
    FbxNodeAttribute* attribute = node->GetNodeAttribute();
    if (!attribute || attribute->GetAttributeType() != FbxNodeAttribute::eMesh) return;
    // The previous save's clone is gone: a record that finds no mesh now must not use it.
    for (quorin_mesh& record : meshes)
        record.cloned_mesh = nullptr;

    auto bind = [this](FbxNodeAttribute* mesh_attribute, size_t k) {
        if (k >= meshes.size()) return;
        FbxMesh* mesh = static_cast<FbxMesh*>(mesh_attribute);
        quorin_mesh& record = meshes[k];
        if (!bone_weights.empty()) {
            delete record.clone_skeleton;
            record.clone_skeleton = new skeleton(mesh);
            record.clone_skeleton->clear_cluster_weights();
        }
        record.cloned_mesh = mesh;
    };
    if (node->GetNodeAttributeCount() == 1) {
        bind(attribute, 0);
    } else {
        size_t k = 0;
        for (int i = 0; i < node->GetNodeAttributeCount(); ++i) {
            FbxNodeAttribute* a = node->GetNodeAttributeByIndex(i);
            if (a && a->GetAttributeType() == FbxNodeAttribute::eMesh) bind(a, k++);
        }
    }
    shrink_mesh();
    combine_mesh();
}

void body::shrink_mesh() {
    const size_t count =
        std::min(current_triangles.size(), static_cast<size_t>(std::max(current_triangle_count, 0)));
    size_t k = 0, d = 0;
    while (d < count) {
        const int n = current_triangles[d];
        if (k >= meshes.size() || n < 0 || d + 1 + static_cast<size_t>(n) > count) break;
        const int* corners = current_triangles.data() + d + 1;
        quorin_mesh& record = meshes[k];
        FbxMesh* mesh = record.cloned_mesh;
        if (mesh) {
            mesh->Reset();
            const std::vector<int> new_corners =
                vertices.empty() ? std::vector<int>() : rebuild_control_points(*this, record, corners, n);
            if (!uvs.empty()) write_uv_set(mesh, "diffuseuv", uvs, corners, n);
            if (!uvs2.empty()) write_uv_set(mesh, "diffuseuv2", uvs2, corners, n);
            write_normals_and_colors(*this, record, corners, n);
            add_triangles(mesh, new_corners.data(), static_cast<int>(new_corners.size()), 0);
            FbxLayerElementMaterial* materials = mesh->CreateElementMaterial();
            materials->SetMappingMode(FbxLayerElement::eByPolygon);
            materials->SetReferenceMode(FbxLayerElement::eIndexToDirect);
            materials->GetIndexArray().SetCount(mesh->GetPolygonCount());
            for (int p = 0; p < mesh->GetPolygonCount(); ++p)
                materials->GetIndexArray().SetAt(p, static_cast<int>(k));
        }
        d += static_cast<size_t>(n) + 1;
        ++k;
    }
}

} // namespace quorin
