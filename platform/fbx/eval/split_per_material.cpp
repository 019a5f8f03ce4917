// The split of a mesh into one mesh per material: polygons grouped by their material
// index, each group with its own control points, layer elements, skins and blend shapes.
#include <algorithm>
#include <string>
#include <vector>

#include "eval/geometry_converter.h"
#include "eval/mesh_remap.h"
#include "objects/anim.h"
#include "objects/node.h"
#include "objects/scene.h"
#include "objects/shape.h"

namespace {

// The material index of every polygon; empty when the mesh has a single material.
std::vector<int> polygon_materials(const FbxMesh& mesh) {
    const FbxLayerElementMaterial* element = mesh.GetElementMaterial(0);
    // With no material element, or one not mapped by polygon, the list comes back empty, and
    // SplitMeshPerMaterial then has nothing to split.
    if (!element || element->GetMappingMode() != FbxLayerElement::eByPolygon) return {};
    const std::vector<int>& indices = element->GetIndexArray().items();
    // A count that differs from the polygon count is treated the same way. Later code indexes this
    // list by polygon number without a bounds check, so the sizes must agree.
    if (indices.size() != static_cast<size_t>(mesh.GetPolygonCount())) return {};
    return indices;
}

// The part of `mesh` made of the polygons of one material.
fbx_eval::mesh_selection select_material(const FbxMesh& mesh, const std::vector<int>& materials, int material,
                                         std::vector<int>& new_point_of) {
    // Works in three passes: mark the control points the material uses, number them, then collect
    // its polygons. new_point_of maps old point to new, with -1 for points outside the part, and
    // s.points is the inverse. If the polygons use points 2, 5 and 7, s.points is {2, 5, 7} and
    // new_point_of[5] is 1.
    fbx_eval::mesh_selection s;
    const std::vector<int>& vertices = mesh.polygon_vertices();
    std::vector<bool> used(mesh.control_points().size(), false);
    for (int p = 0; p < mesh.GetPolygonCount(); ++p)
        if (materials[static_cast<size_t>(p)] == material)
            for (int k = 0; k < mesh.GetPolygonSize(p); ++k) {
                const int cp = vertices[static_cast<size_t>(mesh.GetPolygonVertexIndex(p) + k)];
                // An index outside the control points marks nothing here; the last pass writes -1
                // for that corner, so the polygon keeps its size.
                if (cp >= 0 && cp < static_cast<int>(used.size())) used[static_cast<size_t>(cp)] = true;
            }
    // Control points keep their relative order.
    new_point_of.assign(used.size(), -1);
    for (size_t i = 0; i < used.size(); ++i)
        if (used[i]) {
            new_point_of[i] = static_cast<int>(s.points.size());
            s.points.push_back(static_cast<int>(i));
        }
    for (int p = 0; p < mesh.GetPolygonCount(); ++p) {
        if (materials[static_cast<size_t>(p)] != material) continue;
        s.polygons.push_back(p);
        // The start is the number of corners collected so far, so it must be taken before this
        // polygon's own are added. A triangle followed by a quad gives starts 0 and 3.
        s.polygon_starts.push_back(static_cast<int>(s.corners.size()));
        for (int k = 0; k < mesh.GetPolygonSize(p); ++k) {
            const int corner = mesh.GetPolygonVertexIndex(p) + k;
            const int cp = vertices[static_cast<size_t>(corner)];
            // The two lists run in parallel but number different things: corners holds the
            // position in the source mesh's polygon vertex list, polygon_vertices the control
            // point number within the part.
            s.corners.push_back(corner);
            s.polygon_vertices.push_back(cp >= 0 && cp < static_cast<int>(used.size()) ? new_point_of[cp]
                                                                                       : -1);
        }
    }
    return s;
}

template <class T> T* clone_of(const T* object, FbxScene* scene) {
    // The cast is unchecked and relies on Clone returning an object of the same class as its
    // source.
    return static_cast<T*>(object->Clone(FbxObject::eDeepClone, scene));
}

// Gives the part its own skin, with blend weights and cluster weights reduced to the part's
// points. new_point_of must be the map select_material filled for this same part.
void split_skin(const FbxSkin& skin, const std::vector<int>& new_point_of, FbxMesh& part, FbxScene* scene) {
    FbxSkin* copy = clone_of(&skin, scene);
    part.AddDeformer(copy);
    // Per-point blend weights are rebuilt from the source skin, because its indices number the
    // whole mesh's points. The list has to be empty before the additions below.
    copy->SetControlPointIWCount(0);
    for (size_t k = 0; k < skin.indices.size(); ++k) {
        const int i = skin.indices[k];
        // Points of other parts map to -1 and are dropped; the rest keep their weight under the
        // new number. With points {2, 5, 7}, an entry for point 7 becomes one for point 2.
        if (i >= 0 && i < static_cast<int>(new_point_of.size()) && new_point_of[i] >= 0)
            copy->AddControlPointIndex(new_point_of[i], skin.blend_weights[k]);
    }
    for (int c = 0; c < skin.GetClusterCount(); ++c) {
        const FbxCluster* cluster = skin.GetCluster(c);
        FbxCluster* piece = clone_of(cluster, scene);
        // The piece follows the same bone node as the source cluster, so the parts share one
        // skeleton.
        piece->SetLink(cluster->GetLink());
        piece->indices.clear();
        piece->weights.clear();
        for (size_t k = 0; k < cluster->indices.size(); ++k) {
            const int i = cluster->indices[k];
            if (i >= 0 && i < static_cast<int>(new_point_of.size()) && new_point_of[i] >= 0)
                piece->AddControlPointIndex(new_point_of[i], cluster->weights[k]);
        }
        // The piece is added even if none of its points fell into this part, so a cluster without
        // influences is possible.
        copy->AddCluster(piece);
    }
}

// The curve nodes animating a channel's weight: on its DeformPercent, or on the mesh's
// property named after it.
std::vector<FbxObject*> weight_curve_nodes(const FbxBlendShapeChannel& channel, const FbxMesh& mesh) {
    std::vector<FbxObject*> out;
    // The tail is what follows the last dot, so "face.smile" gives "smile". A name without a dot
    // is its own tail.
    std::string name = channel.GetName(),
                tail = name.substr(name.rfind('.') == std::string::npos ? 0 : name.rfind('.') + 1);
    // Both places are searched and the results joined, so a node linked to the channel and to the
    // mesh property is listed twice.
    for (const fbx_link& l : channel.src_links())
        if (l.property == "DeformPercent" && l.other->Is<FbxAnimCurveNode>()) out.push_back(l.other);
    for (const fbx_link& l : mesh.src_links())
        if ((l.property == name || l.property == tail) && l.other->Is<FbxAnimCurveNode>())
            out.push_back(l.other);
    return out;
}

void split_blend_shape(const FbxBlendShape& blend, const FbxMesh& mesh, const fbx_eval::mesh_selection& s,
                       const std::vector<int>& new_point_of, FbxMesh& part, FbxScene* scene) {
    // Rebuilds the channels and their target shapes for the part. Geometry is cut down per part,
    // while the weight animation is shared with the source.
    FbxBlendShape* copy = clone_of(&blend, scene);
    part.AddDeformer(copy);
    for (int c = 0; c < blend.GetBlendShapeChannelCount(); ++c) {
        const FbxBlendShapeChannel* channel = blend.GetBlendShapeChannel(c);
        FbxBlendShapeChannel* piece = clone_of(channel, scene);
        // Emptied because each target is added again below together with its full weight.
        piece->full_weights.clear();
        piece->DeformPercent.Set(channel->DeformPercent.Get());
        // Curve nodes are connected, not cloned, so one set of curves drives the channel in each
        // part. Animation found on the mesh's property is attached directly to DeformPercent here.
        for (FbxObject* node : weight_curve_nodes(*channel, mesh))
            piece->connect_src(node, "DeformPercent");
        for (int t = 0; t < channel->GetTargetShapeCount(); ++t) {
            const FbxShape* shape = channel->GetTargetShape(t);
            FbxShape* target = clone_of(shape, scene);
            // A target lists all of the base mesh's points; those beyond it stay where the base is.
            fbx_eval::select_control_points(*target, s.points);
            // Full weights per point are optional. Where the shape has them, they are picked in
            // the order of s.points so that they line up with the part's points, and a point past
            // the end of the source list gets 0.
            if (!shape->point_full_weights.empty()) {
                target->point_full_weights.clear();
                for (int i : s.points)
                    target->point_full_weights.push_back(
                        static_cast<size_t>(i) < shape->point_full_weights.size()
                            ? shape->point_full_weights[static_cast<size_t>(i)]
                            : 0.0);
            }
            // These lists belong to the whole mesh's numbering, so they are cleared; only indices
            // is refilled, with the new numbers.
            target->indices.clear();
            target->file_indices.clear();
            target->file_normals.clear();
            for (int i : shape->indices)
                if (i >= 0 && i < static_cast<int>(new_point_of.size()) && new_point_of[i] >= 0)
                    target->indices.push_back(new_point_of[i]);
            // Renumbering keeps relative order, so this matters when the source indices were not
            // ascending to begin with.
            std::sort(target->indices.begin(), target->indices.end());
            // A target without a recorded full weight counts as fully reached at 100 percent.
            double full =
                static_cast<size_t>(t) < channel->full_weights.size() ? channel->full_weights[t] : 100.0;
            piece->AddTargetShape(target, full);
        }
        copy->AddBlendShapeChannel(piece);
    }
}

} // namespace

// With replace set, a mesh that is split is destroyed at the end, so the caller must not use its
// pointer afterwards. A mesh with fewer than two materials is left as it was.
bool FbxGeometryConverter::SplitMeshPerMaterial(FbxMesh* mesh, bool replace) {
    if (!mesh) return false;
    const std::vector<int> materials = polygon_materials(*mesh);
    // Sorting and removing duplicates gives the distinct materials in ascending order, which is
    // also the order of the parts: {2, 0, 2, 1} becomes {0, 1, 2}.
    std::vector<int> used = materials;
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    // Also taken when the material list is empty. Having nothing to split counts as success.
    if (used.size() < 2) return true;

    FbxScene* scene = mesh->GetScene();
    std::vector<FbxMesh*> parts;
    for (int material : used) {
        std::vector<int> new_point_of;
        fbx_eval::mesh_selection s = select_material(*mesh, materials, material, new_point_of);
        // Each part starts as a clone of the whole mesh and is then cut down to its selection.
        FbxMesh* part = clone_of(mesh, scene);
        fbx_eval::apply_selection(*part, s);
        // Deformers are read from the source mesh, which stays unchanged until all parts are
        // built.
        for (int d = 0; d < mesh->GetDeformerCount(); ++d) {
            const FbxDeformer* deformer = mesh->GetDeformer(d);
            if (deformer->GetDeformerType() == FbxDeformer::eSkin)
                split_skin(*static_cast<const FbxSkin*>(deformer), new_point_of, *part, scene);
            else if (deformer->GetDeformerType() == FbxDeformer::eBlendShape)
                split_blend_shape(*static_cast<const FbxBlendShape*>(deformer), *mesh, s, new_point_of, *part,
                                  scene);
            else // data we cannot split (a vertex cache, say): every part keeps the whole
                part->AddDeformer(const_cast<FbxDeformer*>(deformer));
        }
        parts.push_back(part);
    }

    // The nodes are copied to a list first, because removing the mesh from a node below changes
    // the mesh's own node list.
    std::vector<FbxNode*> nodes;
    for (int n = 0; n < mesh->GetNodeCount(); ++n)
        nodes.push_back(mesh->GetNode(n));
    for (FbxNode* node : nodes) {
        // Must be read before the parts are attached, since the attribute calls below can change
        // the default.
        const bool was_default = node->GetNodeAttribute() == mesh;
        for (FbxMesh* part : parts)
            node->AddNodeAttribute(part);
        if (replace) {
            node->RemoveNodeAttribute(mesh);
            // The part with the lowest material index takes over as the node's default attribute.
            if (was_default) node->SetNodeAttribute(parts.front());
        } else if (was_default) {
            // Makes the source mesh the default again after the parts were added beside it.
            node->SetNodeAttribute(mesh);
        }
    }
    // Its deformers go with it where nothing else uses them; bones and curves stay.
    if (replace) mesh->Destroy(true);
    return true;
}

bool FbxGeometryConverter::SplitMeshesPerMaterial(FbxScene* scene, bool replace) {
    if (!scene) return false;
    // The split call stands to the left of &&, so the remaining meshes are still processed after
    // one fails.
    bool all = true;
    for (FbxMesh* mesh : fbx_eval::scene_meshes(*scene))
        all = SplitMeshPerMaterial(mesh, replace) && all;
    return all;
}
