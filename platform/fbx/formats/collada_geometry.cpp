// Collada geometry of a mesh: positions, per-corner normals and two UV sets, triangles per
// material; the skin controller of its clusters, or the morph controller of its blend shapes.
#include <algorithm>
#include <cmath>
#include <map>

#include "formats/collada_writer.h"
#include "formats/format_writers.h"
#include "objects/mesh.h"
#include "objects/node.h"
#include "objects/scene.h"
#include "objects/shape.h"

namespace fbx_collada {

namespace {

using fbx_format_writers::geometric_of;

// The <geometry> of a mesh with the given control points (the mesh's own, or a target's).
std::string add_geometry(context& c, const std::string& base, const FbxNode& node, const FbxMesh& mesh,
                         const std::vector<FbxVector4>& points) {
    // The source ids below are this id with a suffix, so the "#..." references in this function
    // can be built without looking anything up.
    const std::string id = c.make_id(base);
    pugi::xml_node g = c.library("library_geometries").append_child("geometry");
    g.append_attribute("id") = id.c_str();
    set_name(g, mesh.GetName());
    pugi::xml_node m = g.append_child("mesh");
    // Collada has no geometric transform: it goes into the geometry.
    const FbxAMatrix geometric = geometric_of(node), inverse = geometric.Inverse();
    // Positions stay in the mesh's own units and axes; the change to the document's is made by the
    // node matrices, or by the bind matrices of a skin.
    std::vector<double> positions;
    for (const FbxVector4& p : points) {
        const FbxVector4 q = geometric.MultT(p);
        positions.insert(positions.end(), {q[0], q[1], q[2]});
    }
    add_float_source(m, id + "-positions", positions, {"X", "Y", "Z"});

    std::vector<std::pair<std::string, int>> corner_inputs; // semantic, set
    std::vector<double> normals;
    // Normals and UVs are read from the mesh even when `points` is a morph target or a blended
    // shape. The inverse is passed because, under a non-uniform scale, a normal moved like a point
    // would no longer be perpendicular to its surface.
    for (const FbxVector4& n : fbx_format_writers::normals_by_corner(mesh)) {
        const FbxVector4 t = fbx_format_writers::transform_normal(inverse, n);
        normals.insert(normals.end(), {t[0], t[1], t[2]});
    }
    if (!normals.empty()) {
        add_float_source(m, id + "-normals", normals, {"X", "Y", "Z"});
        corner_inputs.push_back({"NORMAL", -1});
    }
    // `set` walks the mesh's UV sets, while `written` numbers those that reach the document. If
    // set 0 gives no values and sets 1 and 2 do, they become "-uv0" and "-uv1", and the loop ends
    // there.
    for (int set = 0, written = 0; set < static_cast<int>(mesh.uv_elements().size()) && written < 2; ++set) {
        std::vector<double> uvs;
        for (const FbxVector2& t : fbx_format_writers::uvs_by_corner(mesh, set))
            uvs.insert(uvs.end(), {t[0], t[1]});
        if (uvs.empty()) continue;
        add_float_source(m, id + "-uv" + std::to_string(written), uvs, {"S", "T"});
        // The increment comes last because the source above must carry the same number as this
        // input.
        corner_inputs.push_back({"TEXCOORD", written++});
    }
    // Triangles refer to positions through this element: their VERTEX input names it, not the
    // positions source.
    pugi::xml_node vertices = m.append_child("vertices");
    vertices.append_attribute("id") = (id + "-vertices").c_str();
    pugi::xml_node position = vertices.append_child("input");
    position.append_attribute("semantic") = "POSITION";
    position.append_attribute("source") = ("#" + id + "-positions").c_str();

    // Triangles by material, larger polygons fanned; corners as control point and corner.
    std::map<int, std::vector<double>> by_material;
    // Indexed by polygon, so it is read with `p` below, also after polygons have been skipped.
    const std::vector<int> materials = fbx_format_writers::polygon_materials(mesh);
    const std::vector<int>& pv = mesh.polygon_vertices();
    for (int p = 0; p < mesh.GetPolygonCount(); ++p) {
        // `start` is the place of the polygon's first corner in the mesh's whole corner list.
        // Normals and UVs are stored in that same order, so a corner number serves as their index
        // too.
        const int start = mesh.GetPolygonVertexIndex(p), size = mesh.GetPolygonSize(p);
        // A polygon with fewer than three corners, or with one index outside `points`, is left out
        // whole; a partial fan would change its outline. Corner numbers of later polygons do not
        // shift, as they come from the mesh.
        bool fits = size >= 3;
        for (int k = 0; k < size; ++k)
            fits = fits && pv[start + k] >= 0 && pv[start + k] < static_cast<int>(points.size());
        if (!fits) continue;
        // The map is sorted, so the triangle groups come out by rising material index, with a
        // negative index (no material) first.
        std::vector<double>& list = by_material[materials[p]];
        // A fan around the first corner: five corners starting at 10 give (10,11,12), (10,12,13)
        // and (10,13,14). A polygon of n corners makes n - 2 triangles.
        for (int k = 1; k + 1 < size; ++k)
            for (int corner : {start, start + k, start + k + 1}) {
                list.push_back(pv[corner]);
                // One corner number is enough for the normals and both UV sets, since those inputs
                // share offset 1. Without them it must be left out, or the stride below would be
                // wrong.
                if (!corner_inputs.empty()) list.push_back(corner);
            }
    }
    // Numbers per corner in the lists. A quad with normals gives 2 triangles * 3 corners * 2 = 12
    // numbers, and the count below is 12 / 2 / 3 = 2.
    const size_t stride = corner_inputs.empty() ? 1 : 2;
    for (const auto& [material, list] : by_material) {
        pugi::xml_node t = m.append_child("triangles");
        // This symbol must match the one bind_materials writes for the node's material of the same
        // index.
        if (material >= 0) t.append_attribute("material") = ("material" + std::to_string(material)).c_str();
        t.append_attribute("count") = static_cast<unsigned long long>(list.size() / stride / 3);
        pugi::xml_node v = t.append_child("input");
        v.append_attribute("semantic") = "VERTEX";
        v.append_attribute("source") = ("#" + id + "-vertices").c_str();
        v.append_attribute("offset") = 0;
        // The -1 stored with the normals stands for "no set": it selects the "-normals" source and
        // leaves out the set attribute.
        for (const auto& [semantic, set] : corner_inputs) {
            pugi::xml_node in = t.append_child("input");
            in.append_attribute("semantic") = semantic.c_str();
            in.append_attribute("source") =
                ("#" + id + (set < 0 ? std::string("-normals") : "-uv" + std::to_string(set))).c_str();
            in.append_attribute("offset") = 1;
            if (set >= 0) in.append_attribute("set") = set;
        }
        t.append_child("p").text() = number_list(list).c_str();
    }
    return id;
}

// The full target of each blend-shape channel that fits the mesh, with the channel's weight.
struct morph_target {
    // Both pointers refer to objects of the scene; the struct owns neither.
    const FbxBlendShapeChannel* channel;
    const FbxShape* shape;
    double weight; // 0 to 1
};
// Shared by shaped_points and add_morph, so both see the same targets in the same order.
std::vector<morph_target> morph_targets(const FbxMesh& mesh) {
    std::vector<morph_target> out;
    for (int d = 0; d < mesh.GetDeformerCount(FbxDeformer::eBlendShape); ++d) {
        const auto* blend = static_cast<const FbxBlendShape*>(mesh.GetDeformer(d, FbxDeformer::eBlendShape));
        for (int ch = 0; ch < blend->GetBlendShapeChannelCount(); ++ch) {
            const FbxBlendShapeChannel* channel = blend->GetBlendShapeChannel(ch);
            // The last target shape is taken as the full one; a channel with three shapes uses the
            // third, and its in-between shapes play no part.
            const int count = channel->GetTargetShapeCount();
            const FbxShape* shape = count > 0 ? channel->GetTargetShape(count - 1) : nullptr;
            // Collada targets match the base point by point, and shaped_points indexes both lists
            // with one counter, so a shape with another number of points is skipped.
            if (!shape || shape->GetControlPointsCount() != mesh.GetControlPointsCount()) continue;
            // A DeformPercent of 35 becomes the weight 0.35.
            out.push_back({channel, shape, channel->DeformPercent.Get() / 100.0});
        }
    }
    return out;
}

// The mesh's control points with its blend shapes applied at their weights.
std::vector<FbxVector4> shaped_points(const FbxMesh& mesh) {
    // Starts from a copy. Offsets are measured from the mesh's own points, not from the running
    // result, so the order of the channels does not matter: x = 1 with targets 3 at weight 0.5 and
    // 2 at weight 1 gives 1 + 1 + 1 = 3.
    std::vector<FbxVector4> points = mesh.control_points();
    for (const morph_target& t : morph_targets(mesh)) {
        // A weight that is NaN or infinite would spoil every point it touches, so that channel is
        // treated as if at rest.
        if (t.weight == 0.0 || !std::isfinite(t.weight)) continue;
        const std::vector<FbxVector4>& target = t.shape->control_points();
        for (size_t i = 0; i < points.size(); ++i)
            for (int k = 0; k < 3; ++k)
                points[i][k] += t.weight * (target[i][k] - mesh.control_points()[i][k]);
    }
    return points;
}

// The morph controller of the mesh's blend shapes, one target (the full one) per channel;
// empty when there is none.
std::string add_morph(context& c, const std::string& base, const std::string& geometry, const FbxNode& node,
                      const FbxMesh& mesh) {
    // Filled together, one entry per channel: target and weight belong together by position alone.
    std::vector<std::string> targets;
    std::vector<double> weights;
    for (const morph_target& t : morph_targets(mesh)) {
        // A target is a complete geometry in the library, with the same topology as the base and
        // only its points replaced.
        targets.push_back(
            add_geometry(c, base + "-" + t.channel->GetName(), node, mesh, t.shape->control_points()));
        weights.push_back(t.weight);
    }
    // Leaving before the library is touched keeps an empty controller out of the document, and
    // tells add_mesh to instance the plain geometry.
    if (targets.empty()) return {};
    const std::string id = c.make_id(base + "-morph");
    pugi::xml_node controller = c.library("library_controllers").append_child("controller");
    controller.append_attribute("id") = id.c_str();
    pugi::xml_node morph = controller.append_child("morph");
    morph.append_attribute("source") = ("#" + geometry).c_str();
    // NORMALIZED means base * (1 - sum of weights) + sum of weight * target, which equals the base
    // plus the weighted offsets that shaped_points adds up.
    morph.append_attribute("method") = "NORMALIZED";
    // IDREF values are bare ids, without the "#" that the URL attributes take.
    add_name_source(morph, id + "-targets", targets, "IDREF", "IDREF_array", "IDREF");
    add_float_source(morph, id + "-weights", weights, {"MORPH_WEIGHT"});
    pugi::xml_node inputs = morph.append_child("targets");
    for (const char* semantic : {"MORPH_TARGET", "MORPH_WEIGHT"}) {
        pugi::xml_node in = inputs.append_child("input");
        in.append_attribute("semantic") = semantic;
        in.append_attribute("source") =
            ("#" + id + (std::string(semantic) == "MORPH_TARGET" ? "-targets" : "-weights")).c_str();
    }
    return id;
}

// The clusters of the mesh's skins that have a bone.
std::vector<const FbxCluster*> linked_clusters(const FbxMesh& mesh) {
    // The order, by skin and then by cluster, matters to add_skin, which takes the mesh's bind
    // matrix from the first entry.
    std::vector<const FbxCluster*> out;
    for (int d = 0; d < mesh.GetDeformerCount(FbxDeformer::eSkin); ++d) {
        const auto* skin = static_cast<const FbxSkin*>(mesh.GetDeformer(d, FbxDeformer::eSkin));
        for (int k = 0; k < skin->GetClusterCount(); ++k)
            if (skin->GetCluster(k)->GetLink()) out.push_back(skin->GetCluster(k));
    }
    return out;
}

// The skin controller over the geometry `source`; empty without bones.
std::string add_skin(context& c, const std::string& base, const std::string& source, const FbxMesh& mesh) {
    const std::vector<const FbxCluster*> clusters = linked_clusters(mesh);
    if (clusters.empty()) return {};
    std::vector<const FbxNode*> joints;
    std::vector<std::string> joint_ids;
    std::vector<double> inverse_binds, weights;
    // For each control point, pairs of joint index and index into `weights`; points that no
    // cluster moves keep an empty list.
    std::vector<std::vector<std::pair<int, int>>> influences(
        static_cast<size_t>(mesh.GetControlPointsCount()));
    for (const FbxCluster* cluster : clusters) {
        const FbxNode* bone = cluster->GetLink();
        // A bone used by several clusters becomes one joint, with the inverse bind matrix of the
        // first of them.
        auto at = std::find(joints.begin(), joints.end(), bone);
        // For a new bone this is the current size of `joints`, the index it is about to get. It is
        // computed before push_back, which may invalidate `at`.
        const int joint = static_cast<int>(at - joints.begin());
        if (at == joints.end()) {
            joints.push_back(bone);
            // The bone's node may not have been written yet; id_of reserves its id now, and
            // add_node later finds the same one and writes it as the sid that joint names refer
            // to.
            joint_ids.push_back(c.id_of(bone, bone->GetName()));
            // Bind poses are in world space: the document's, with the change of unit and axes.
            const std::vector<double> m = matrix_values((c.change * cluster->transform_link).Inverse());
            inverse_binds.insert(inverse_binds.end(), m.begin(), m.end());
        }
        for (size_t i = 0; i < cluster->indices.size() && i < cluster->weights.size(); ++i) {
            const int cp = cluster->indices[i];
            // Influences on points outside the mesh would make vcount and v point at nothing, and
            // zero weights have no effect, so both are dropped.
            if (cp < 0 || cp >= mesh.GetControlPointsCount() || cluster->weights[i] == 0.0) continue;
            // The size before the push is the index of the weight added next.
            influences[static_cast<size_t>(cp)].push_back({joint, static_cast<int>(weights.size())});
            weights.push_back(cluster->weights[i]);
        }
    }
    const std::string id = c.make_id(base + "-skin");
    pugi::xml_node controller = c.library("library_controllers").append_child("controller");
    controller.append_attribute("id") = id.c_str();
    pugi::xml_node skin = controller.append_child("skin");
    skin.append_attribute("source") = ("#" + source).c_str();
    // A skin has one bind shape matrix. The change C cancels in the product with an inverse bind
    // matrix: (C * link)^-1 * (C * transform) = link^-1 * transform. Both must therefore carry it,
    // or neither.
    skin.append_child("bind_shape_matrix").text() =
        number_list(matrix_values(c.change * clusters[0]->transform)).c_str();
    add_name_source(skin, id + "-joints", joint_ids, "JOINT");
    add_float_source(skin, id + "-bind_poses", inverse_binds, {"TRANSFORM"}, 16, "float4x4");
    add_float_source(skin, id + "-weights", weights, {"WEIGHT"});
    pugi::xml_node j = skin.append_child("joints");
    for (const char* semantic : {"JOINT", "INV_BIND_MATRIX"}) {
        pugi::xml_node in = j.append_child("input");
        in.append_attribute("semantic") = semantic;
        in.append_attribute("source") = ("#" + id + (semantic[0] == 'J' ? "-joints" : "-bind_poses")).c_str();
    }
    pugi::xml_node vw = skin.append_child("vertex_weights");
    // Must equal the length of vcount, so points without influence are counted too, with a 0
    // there.
    vw.append_attribute("count") = static_cast<unsigned long long>(influences.size());
    // Offsets 0 and 1 follow the order in which the pairs are written into v: joint first, then
    // weight.
    int offset = 0;
    for (const char* semantic : {"JOINT", "WEIGHT"}) {
        pugi::xml_node in = vw.append_child("input");
        in.append_attribute("semantic") = semantic;
        in.append_attribute("source") = ("#" + id + (semantic[0] == 'J' ? "-joints" : "-weights")).c_str();
        in.append_attribute("offset") = offset++;
    }
    // If point 0 has joints 0 and 1 with the first two weights and point 1 has none, vcount is "2
    // 0" and v is "0 0 1 1".
    std::vector<double> vcount, v;
    for (const auto& list : influences) {
        vcount.push_back(static_cast<double>(list.size()));
        for (const auto& [joint, weight] : list)
            v.insert(v.end(), {static_cast<double>(joint), static_cast<double>(weight)});
    }
    vw.append_child("vcount").text() = number_list(vcount).c_str();
    vw.append_child("v").text() = number_list(v).c_str();
    return id;
}

} // namespace

mesh_instance add_mesh(context& c, FbxNode& node, FbxMesh& mesh) {
    const std::string base = std::string(node.GetName()) + "-" + mesh.GetName();
    // A skin over a morph controller is valid Collada, but readers then drop the character, and
    // some refuse any file with a morph in its library: a skinned mesh is written as its skin
    // over the geometry, its blend shapes applied at their weights, so that the character
    // always opens as it stands (the shapes themselves are not written).
    const bool skinned = !linked_clusters(mesh).empty();
    const std::string geometry =
        add_geometry(c, base + "-mesh", node, mesh, skinned ? shaped_points(mesh) : mesh.control_points());
    // Both the test above and add_skin use linked_clusters, so a mesh judged skinned does get a
    // controller.
    const std::string skin = skinned ? add_skin(c, base, geometry, mesh) : std::string();
    const std::string morph = skinned ? std::string() : add_morph(c, base, geometry, node, mesh);
    mesh_instance out;
    out.skinned = !skin.empty();
    // The caller chooses between instance_controller and instance_geometry by this flag, so it has
    // to agree with the kind of element the url names.
    out.controller = out.skinned || !morph.empty();
    out.url = "#" + (out.skinned ? skin : morph.empty() ? geometry : morph);
    return out;
}

std::vector<std::string> skeleton_roots(context& c, FbxMesh& mesh) {
    std::vector<std::string> roots;
    const FbxNode* scene_root = c.scene.GetRootNode();
    // Climbs from each bone to its ancestor directly below the scene root, so readers can find the
    // joints in the subtree named. Bones under one common ancestor give a single entry.
    for (const FbxCluster* cluster : linked_clusters(mesh)) {
        const FbxNode* top = cluster->GetLink();
        while (top->GetParent() && top->GetParent() != scene_root)
            top = top->GetParent();
        // The id may be asked for before that node is written; add_node then uses the same one.
        const std::string& id = c.id_of(top, top->GetName());
        if (std::find(roots.begin(), roots.end(), id) == roots.end()) roots.push_back(id);
    }
    return roots;
}

} // namespace fbx_collada
