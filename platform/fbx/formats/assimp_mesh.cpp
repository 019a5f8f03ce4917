// The library meshes a node lists, merged into one FbxMesh: control points welded by exact
// position, polygons as the file has them, a material element by polygon, normals, colours
// and UV sets by polygon vertex, the skin and the blend shapes.
#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>

#include "formats/assimp_internal.h"
#include "objects/deformer.h"
#include "objects/mesh.h"
#include "objects/node.h"
#include "objects/scene.h"
#include "objects/shape.h"

namespace fbx_assimp {

namespace {

// Builds one mesh from the library meshes a node lists. read_node_meshes filters them into parts,
// and weld then gives each library vertex a control point; the polygon, skin and shape steps all
// go through that vertex-to-point map, so welding has to run first. Positions are shared between
// parts, while normals, colours and UVs stay separate for each polygon corner. Bones and morph
// targets are matched by name across the parts, so a name used by several of them yields a single
// cluster or shape.
struct position_key {
    float x, y, z;
    // Compares bits, which works because three floats leave no padding and key_of has already
    // folded -0 into +0. Unlike a float comparison, it lets a NaN match itself.
    bool operator==(const position_key& o) const { return std::memcmp(this, &o, sizeof(*this)) == 0; }
};
struct position_hash {
    size_t operator()(const position_key& k) const {
        uint32_t b[3];
        std::memcpy(b, &k, sizeof(b));
        // Hashes the same bits that equality compares, so equal keys get equal hashes; overflow in
        // the unsigned products merely wraps.
        return (size_t(b[0]) * 73856093u) ^ (size_t(b[1]) * 19349663u) ^ (size_t(b[2]) * 83492791u);
    }
};

// The library meshes of one node that are fit to read, with where their vertices went.
struct part {
    // Borrowed from the parsed scene, which must outlive the part.
    const aiMesh* mesh;
    // Empty until weld fills it.
    std::vector<int> point_of_vertex; // control point of each library vertex
    int material;                     // index among the node's materials
};

// Exact position, with -0 and +0 the same point.
position_key key_of(const aiVector3D& v) {
    return {v.x == 0 ? 0.0f : float(v.x), v.y == 0 ? 0.0f : float(v.y), v.z == 0 ? 0.0f : float(v.z)};
}

// Checks every face index once, so the later steps can index vertices and point_of_vertex
// unchecked. One bad index rejects the whole mesh, with a warning; missing arrays reject it
// silently.
bool usable(context& c, const aiMesh* mesh) {
    if (!mesh || !mesh->mVertices || mesh->mNumVertices == 0 || !mesh->mFaces) return false;
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        if (face.mNumIndices > 0 && !face.mIndices) return false;
        for (unsigned i = 0; i < face.mNumIndices; ++i)
            if (face.mIndices[i] >= mesh->mNumVertices) {
                c.warn(std::string("Mesh \"") + mesh->mName.C_Str() +
                       "\": a face index is out of range; left out");
                return false;
            }
    }
    return true;
}

// Keeps meshes of only points and lines from adding a material to the node or creating a mesh with
// no polygons.
bool has_polygons(const aiMesh* mesh) {
    for (unsigned f = 0; f < mesh->mNumFaces; ++f)
        if (mesh->mFaces[f].mNumIndices >= 3) return true;
    return false;
}

// Welds every part's vertices into the mesh's control points.
void weld(std::vector<part>& parts, FbxMesh& mesh) {
    std::unordered_map<position_key, int, position_hash> points;
    std::vector<FbxVector4>& cps = mesh.control_points();
    for (part& p : parts) {
        p.point_of_vertex.resize(p.mesh->mNumVertices);
        for (unsigned v = 0; v < p.mesh->mNumVertices; ++v) {
            // The size is taken before the push, so a new position is given the index its point is
            // about to get. Vertices at A, B, A yield two points and the map 0, 1, 0. The table
            // spans all parts, which joins them where they touch.
            auto [it, added] = points.emplace(key_of(p.mesh->mVertices[v]), static_cast<int>(cps.size()));
            if (added) cps.push_back(to_fbx(p.mesh->mVertices[v]));
            p.point_of_vertex[v] = it->second;
        }
    }
}

// Direct values by polygon vertex are matched by order alone: a quad and a triangle need exactly
// seven entries. The fill loop must therefore add one value to each element for every corner.
template <class Element> Element* by_polygon_vertex(Element* e) {
    e->SetMappingMode(FbxLayerElement::eByPolygonVertex);
    e->SetReferenceMode(FbxLayerElement::eDirect);
    return e;
}

// Elements span the whole mesh, so the parts are surveyed before any is created. Normals are kept
// only if every part has them; colours are kept if any part does, the others being filled with
// white. The UV count is the highest used slot plus one: slots 0 and 2 make three sets, the middle
// one all zeros.
void read_polygons(const std::vector<part>& parts, FbxMesh& mesh) {
    bool normals = true, colors = false;
    unsigned uv_sets = 0;
    for (const part& p : parts) {
        normals = normals && p.mesh->mNormals;
        colors = colors || p.mesh->mColors[0];
        for (unsigned k = 0; k < AI_MAX_NUMBER_OF_TEXTURECOORDS; ++k)
            if (p.mesh->mTextureCoords[k]) uv_sets = std::max(uv_sets, k + 1);
    }
    FbxLayerElementMaterial* material = mesh.CreateElementMaterial();
    material->SetMappingMode(FbxLayerElement::eByPolygon);
    material->SetReferenceMode(FbxLayerElement::eIndexToDirect);
    FbxLayerElementNormal* normal = normals ? by_polygon_vertex(mesh.CreateElementNormal()) : nullptr;
    FbxLayerElementVertexColor* color = colors ? by_polygon_vertex(mesh.CreateElementVertexColor()) : nullptr;
    std::vector<FbxLayerElementUV*> uvs;
    for (unsigned k = 0; k < uv_sets; ++k)
        uvs.push_back(
            by_polygon_vertex(mesh.CreateElementUV(("UVChannel_" + std::to_string(k + 1)).c_str())));
    for (const part& p : parts) {
        const aiMesh& m = *p.mesh;
        for (unsigned f = 0; f < m.mNumFaces; ++f) {
            const aiFace& face = m.mFaces[f];
            if (face.mNumIndices < 3) continue; // points and lines make no surface
            mesh.BeginPolygon(p.material);
            for (unsigned i = 0; i < face.mNumIndices; ++i) {
                // Normals, colours and UVs are read by library vertex, not by control point, so
                // vertices welded together keep their own values and hard edges and UV seams
                // survive.
                unsigned v = face.mIndices[i];
                mesh.AddPolygon(p.point_of_vertex[v]);
                // The zero fourth component marks a direction, which translation must not move.
                if (normal) normal->GetDirectArray().Add(to_fbx(m.mNormals[v], 0.0));
                if (color) {
                    const aiColor4D* c = m.mColors[0];
                    color->GetDirectArray().Add(c ? FbxColor(c[v].r, c[v].g, c[v].b, c[v].a)
                                                  : FbxColor(1, 1, 1, 1));
                }
                for (unsigned k = 0; k < uv_sets; ++k) {
                    const aiVector3D* t = m.mTextureCoords[k];
                    uvs[k]->GetDirectArray().Add(t ? FbxVector2(t[v].x, t[v].y) : FbxVector2(0, 0));
                }
            }
            mesh.EndPolygon();
        }
    }
}

// One cluster per bone name, linked to the node of that name. The offset matrix takes the
// mesh into the bone's space at binding: bone at bind = mesh at bind * offset^-1.
void read_skin(context& c, const std::vector<part>& parts, FbxMesh& mesh, const FbxAMatrix& mesh_global) {
    std::map<std::string, FbxCluster*> clusters;
    std::map<FbxCluster*, std::vector<bool>> seen;
    FbxSkin* skin = nullptr;
    for (const part& p : parts) {
        const aiMesh& m = *p.mesh;
        for (unsigned b = 0; m.mBones && b < m.mNumBones; ++b) {
            const aiBone* bone = m.mBones[b];
            if (!bone) continue;
            std::string name = bone->mName.C_Str();
            // A reference into the map, so the assignment below stores the cluster for later
            // parts. A name without a node leaves null here and is looked up again if another part
            // uses it.
            FbxCluster*& cluster = clusters[name];
            if (!cluster) {
                auto link = c.by_name.find(name);
                if (link == c.by_name.end()) {
                    c.warn("Bone \"" + name + "\" names no node; its weights are left out");
                    continue;
                }
                if (!skin) {
                    skin = FbxSkin::Create(&c.scene, mesh.GetName());
                    mesh.AddDeformer(skin);
                }
                cluster = FbxCluster::Create(&c.scene, name.c_str());
                cluster->SetLink(link->second);
                // A bone is a skeleton node, as an FBX file has it.
                if (!link->second->GetNodeAttribute())
                    link->second->SetNodeAttribute(FbxSkeleton::Create(&c.scene, name.c_str()));
                cluster->SetLinkMode(FbxCluster::eNormalize);
                cluster->SetTransformMatrix(mesh_global);
                // The first part to use a bone name sets its bind pose; later parts only add
                // weights. With the mesh at the origin, an offset that moves X by -5 puts the bone
                // at X = 5.
                cluster->SetTransformLinkMatrix(mesh_global * to_fbx(bone->mOffsetMatrix).Inverse());
                skin->AddCluster(cluster);
                // Flags are sized by control point, which relies on the weld being finished.
                seen[cluster].assign(mesh.GetControlPointsCount(), false);
            }
            std::vector<bool>& done = seen[cluster];
            for (unsigned w = 0; bone->mWeights && w < bone->mNumWeights; ++w) {
                const aiVertexWeight& vw = bone->mWeights[w];
                // usable checks face indices only, so weight indices are tested here.
                if (vw.mVertexId >= m.mNumVertices) continue;
                int point = p.point_of_vertex[vw.mVertexId];
                // Without this, two vertices split at a UV seam, each with weight 0.5, would enter
                // their shared point twice in the cluster.
                if (done[point]) continue; // a welded twin already gave it
                done[point] = true;
                cluster->AddControlPointIndex(point, vw.mWeight);
            }
        }
    }
}

// One blend shape, one channel per morph target name, each with one target: the base
// control points with the target's vertices moved.
void read_shapes(context& c, const std::vector<part>& parts, FbxMesh& mesh, const FbxNode& node) {
    FbxBlendShape* blend = nullptr;
    std::map<std::string, FbxShape*> targets;
    const std::vector<FbxVector4>& base = mesh.control_points();
    for (const part& p : parts) {
        const aiMesh& m = *p.mesh;
        // Indexed by the target's place in its mesh. Rejected targets keep a null entry, so later
        // ones are not shifted away from the indices that morph animations use.
        std::vector<FbxBlendShapeChannel*> channels(m.mAnimMeshes ? m.mNumAnimMeshes : 0, nullptr);
        for (unsigned a = 0; m.mAnimMeshes && a < m.mNumAnimMeshes; ++a) {
            const aiAnimMesh* anim = m.mAnimMeshes[a];
            if (!anim || !anim->mVertices || anim->mNumVertices != m.mNumVertices) {
                if (anim)
                    c.warn(std::string("Morph target \"") + anim->mName.C_Str() + "\" does not fit its mesh");
                continue;
            }
            std::string name = anim->mName.length ? anim->mName.C_Str() : "target" + std::to_string(a);
            FbxShape*& shape = targets[name];
            if (!shape) {
                if (!blend) {
                    blend = FbxBlendShape::Create(&c.scene, mesh.GetName());
                    mesh.AddDeformer(blend);
                }
                FbxBlendShapeChannel* channel = FbxBlendShapeChannel::Create(&c.scene, name.c_str());
                blend->AddBlendShapeChannel(channel);
                shape = FbxShape::Create(&c.scene, name.c_str());
                // Starting from the base keeps points of parts without this target where they are.
                shape->control_points() = base;
                channel->AddTargetShape(shape, 100.0);
                // The library's weight is a fraction: 0.25 becomes 25 percent. The first part with
                // the name sets it.
                channel->DeformPercent.Set(double(anim->mWeight) * 100.0);
            }
            for (unsigned v = 0; v < m.mNumVertices; ++v)
                shape->SetControlPointAt(to_fbx(anim->mVertices[v]), p.point_of_vertex[v]);
            channels[a] = shape->GetBlendShapeChannel();
        }
        if (channels.empty()) continue;
        // emplace keeps an existing entry, so when several meshes of a node have targets, the
        // node's name stays with the first one's list.
        c.morph_channels.emplace(m.mName.C_Str(), channels);
        c.morph_channels.emplace(node.GetName(), channels);
    }
    // Runs after all parts have been written, and lists only the points that differ from the base.
    for (auto& [name, shape] : targets) {
        for (int i = 0; i < static_cast<int>(base.size()); ++i)
            if (shape->control_points()[i] != base[i]) shape->AddControlPointIndex(i);
    }
}

} // namespace

void read_node_meshes(context& c, const aiNode& from, FbxNode& node) {
    if (from.mNumMeshes == 0 || !from.mMeshes || !c.source.mMeshes) return;
    std::vector<part> parts;
    std::vector<unsigned> node_materials; // library material of each of the node's materials
    for (unsigned i = 0; i < from.mNumMeshes; ++i) {
        unsigned index = from.mMeshes[i];
        if (index >= c.source.mNumMeshes) {
            c.warn(std::string("Node \"") + from.mName.C_Str() + "\" lists a mesh that does not exist");
            continue;
        }
        const aiMesh* mesh = c.source.mMeshes[index];
        // Tested before the material lookup, so a rejected mesh adds no material to the node.
        if (!usable(c, mesh) || !has_polygons(mesh)) continue;
        int material = -1;
        // Meshes with the same library material share a slot: on a node without materials, library
        // indices 7, 2, 7 become slots 0, 1, 0.
        for (size_t k = 0; k < node_materials.size(); ++k)
            if (node_materials[k] == mesh->mMaterialIndex) material = static_cast<int>(k);
        if (material < 0) {
            material = node.AddMaterial(material_for(c, mesh->mMaterialIndex));
            node_materials.push_back(mesh->mMaterialIndex);
        }
        parts.push_back({mesh, {}, material});
    }
    if (parts.empty()) return;
    FbxMesh* mesh = FbxMesh::Create(&c.scene, node.GetName());
    weld(parts, *mesh);
    read_polygons(parts, *mesh);
    // Comes before read_skin, which gives a skeleton attribute to any bone node that has none; a
    // bone naming this very node then finds the mesh already there.
    node.SetNodeAttribute(mesh);
    auto global = c.globals.find(&from);
    read_skin(c, parts, *mesh, global == c.globals.end() ? FbxAMatrix() : global->second);
    read_shapes(c, parts, *mesh, node);
}

} // namespace fbx_assimp
