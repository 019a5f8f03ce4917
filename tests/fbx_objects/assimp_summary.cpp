// The Open Asset Import Library as an independent reader of the same files.
#include "assimp_summary.h"

#include <algorithm>
#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>
#include <map>
#include <set>

// Debian's library leaks a little on some files; that is not ours to find in the
// sanitizer build.
extern "C" const char* __lsan_default_suppressions() { return "leak:libassimp.so\n"; }

namespace {

// Adds names parent first, then each subtree. The root is passed as root = true and leaves no
// name, because walk() in corpus.cpp does not list it either; the recursive call passes false, so
// every node below it is named.
void collect_names(const aiNode* node, std::vector<std::string>& out, bool root) {
    if (!root) out.push_back(node->mName.C_Str());
    for (unsigned i = 0; i < node->mNumChildren; ++i) collect_names(node->mChildren[i], out, false);
}

// The distinct material indices a mesh's polygons use ({0} when it has no material element).
std::set<int> used_materials(FbxMesh* mesh) {
    // Without a material element the mesh still counts as one part, so the set must not be empty.
    if (mesh->GetElementMaterialCount() == 0) return {0};
    FbxLayerElementMaterial* e = mesh->GetElementMaterial(0);
    // With any mapping other than by polygon the first index stands for the whole mesh, which
    // gives one part.
    if (e->GetMappingMode() != FbxLayerElement::eByPolygon) return {e->GetIndexArray().GetAt(0)};
    // The array holds one index per polygon. Indices 0,1,0 give {0,1}: three polygons but two
    // parts.
    std::set<int> used;
    for (int p = 0; p < mesh->GetPolygonCount(); ++p) used.insert(e->GetIndexArray().GetAt(p));
    return used;
}

} // namespace

// Expects a fresh summary: names, sums, blend targets and stacks are added to what s holds, while
// the other fields are overwritten. On failure s is untouched and only error is set.
bool assimp_summary(const std::string& path, scene_summary& s, std::string& error) {
    Assimp::Importer importer;
    // Otherwise the importer may split a node with pivots into a chain of helper nodes, whose
    // names would end up in node_names.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
    // No post-processing flags: polygons are not triangulated and equal vertices are not joined,
    // so faces and vertices can be counted as polygons and corners. The importer owns the scene,
    // so everything kept must be copied before returning.
    const aiScene* scene = importer.ReadFile(path, 0);
    if (!scene) {
        error = importer.GetErrorString();
        return false;
    }
    collect_names(scene->mRootNode, s.node_names, true);
    std::sort(s.node_names.begin(), s.node_names.end());
    s.mesh_count = static_cast<int>(scene->mNumMeshes);
    int faces = 0, corners = 0, uv_sets = 0;
    // A bone appears again in each mesh it moves, also in the parts of one split mesh. Collecting
    // names counts it once.
    std::set<std::string> bones;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        faces += static_cast<int>(mesh->mNumFaces);
        corners += static_cast<int>(mesh->mNumVertices);
        // The largest number of UV channels in one mesh, not a total. Splitting a mesh by material
        // leaves it unchanged.
        uv_sets = std::max(uv_sets, static_cast<int>(mesh->GetNumUVChannels()));
        for (unsigned b = 0; b < mesh->mNumBones; ++b) {
            bones.insert(mesh->mBones[b]->mName.C_Str());
            for (unsigned w = 0; w < mesh->mBones[b]->mNumWeights; ++w) s.weight_sum += mesh->mBones[b]->mWeights[w].mWeight;
        }
        s.blend_targets += static_cast<int>(mesh->mNumAnimMeshes);
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            // The cast makes the whole addition run in double; three floats would be rounded
            // before they reach the sum.
            s.position_sum += double(mesh->mVertices[v].x) + mesh->mVertices[v].y + mesh->mVertices[v].z;
            // A mesh without a first UV channel adds nothing, just as value_at() returning false
            // adds nothing on the FBX side.
            if (mesh->mTextureCoords[0]) s.uv_sum += double(mesh->mTextureCoords[0][v].x) + mesh->mTextureCoords[0][v].y;
            if (mesh->mNormals) s.normal_sum += double(mesh->mNormals[v].x) + mesh->mNormals[v].y + mesh->mNormals[v].z;
        }
    }
    // One entry with the total of all meshes, since the parts of a split mesh cannot be paired
    // with the FBX mesh they came from. as_assimp_sees() fills these vectors the same way.
    s.polygons = {faces};
    s.control_points = {corners};
    s.uv_sets = {uv_sets};
    s.clusters = static_cast<int>(bones.size());
    std::set<std::string> materials;
    for (unsigned m = 0; m < scene->mNumMaterials; ++m) {
        aiString name;
        scene->mMaterials[m]->Get(AI_MATKEY_NAME, name);
        // The importer's placeholder material has no counterpart among the node materials, so its
        // name is left out. The set makes the rest sorted and unique.
        if (std::string(name.C_Str()) != AI_DEFAULT_MATERIAL_NAME) materials.insert(name.C_Str());
    }
    s.materials.assign(materials.begin(), materials.end());
    for (unsigned a = 0; a < scene->mNumAnimations; ++a) s.stacks.push_back(scene->mAnimations[a]->mName.C_Str());
    std::sort(s.stacks.begin(), s.stacks.end());
    return true;
}

// Only node_names survives from summarize(); every other field is reset here and counted again by
// the library's rules.
scene_summary as_assimp_sees(FbxScene* scene) {
    scene_summary s = summarize(scene);
    // These fields are accumulated with += below, so the values from summarize() would be counted
    // twice without the reset.
    s.position_sum = s.uv_sum = s.normal_sum = 0;
    s.mesh_count = 0;
    s.weight_sum = 0;
    s.blend_targets = 0;
    int faces = 0, corners = 0, uv_sets = 0;
    std::set<std::string> bones, materials;
    // Goes by node rather than by mesh object: a mesh attached to two nodes counts twice, and
    // material indices are looked up on the node that carries it.
    for (FbxNode* node : tree_nodes(scene)) {
        for (int a = 0; a < node->GetNodeAttributeCount(); ++a) {
            FbxMesh* mesh = FbxCast<FbxMesh>(node->GetNodeAttributeByIndex(a));
            // Other attributes give a null cast. A mesh without polygons has no corners and is not
            // counted.
            if (!mesh || mesh->GetPolygonCount() == 0) continue;
            std::set<int> used = used_materials(mesh);
            int parts = static_cast<int>(used.size());
            s.mesh_count += parts;
            faces += mesh->GetPolygonCount();
            corners += mesh->GetPolygonVertexCount();
            scene_summary values;
            add_corner_values(mesh, values);
            s.position_sum += values.position_sum;
            s.uv_sum += values.uv_sum;
            s.normal_sum += values.normal_sum;
            uv_sets = std::max(uv_sets, mesh->GetElementUVCount());
            // An index for which the node has no material adds no name, though it still counts as
            // a part.
            for (int m : used)
                if (FbxSurfaceMaterial* material = node->GetMaterial(m)) materials.insert(material->GetName());
            // A weight counts once for every corner of its control point.
            std::vector<int> uses(mesh->GetControlPointsCount(), 0);
            // A quad 0,1,2,3 and a triangle 0,2,3 use point 0 twice and point 1 once, so a weight
            // of 0.5 on point 0 adds 1.0. Weights on points no polygon uses add nothing.
            for (int k = 0; k < mesh->GetPolygonVertexCount(); ++k) ++uses[mesh->GetPolygonVertices()[k]];
            for (int d = 0; d < mesh->GetDeformerCount(FbxDeformer::eSkin); ++d) {
                FbxSkin* skin = static_cast<FbxSkin*>(mesh->GetDeformer(d, FbxDeformer::eSkin));
                for (int c = 0; c < skin->GetClusterCount(); ++c) {
                    FbxCluster* cl = skin->GetCluster(c);
                    // A cluster without a link adds no bone, but its weights are still summed.
                    if (cl->GetLink()) bones.insert(cl->GetLink()->GetName());
                    for (int k = 0; k < cl->GetControlPointIndicesCount(); ++k)
                        s.weight_sum += cl->GetControlPointWeights()[k] * uses[cl->GetControlPointIndices()[k]];
                }
            }
            for (int d = 0; d < mesh->GetDeformerCount(FbxDeformer::eBlendShape); ++d) {
                FbxBlendShape* b = static_cast<FbxBlendShape*>(mesh->GetDeformer(d, FbxDeformer::eBlendShape));
                // Each part carries all targets of the mesh: two materials and three targets make
                // six.
                for (int c = 0; c < b->GetBlendShapeChannelCount(); ++c)
                    if (FbxBlendShapeChannel* ch = b->GetBlendShapeChannel(c)) s.blend_targets += parts * ch->GetTargetShapeCount();
            }
        }
    }
    s.polygons = {faces};
    s.control_points = {corners};
    s.uv_sets = {uv_sets};
    s.clusters = static_cast<int>(bones.size());
    s.materials.assign(materials.begin(), materials.end());
    // The library makes an animation only of a stack that animates a node or a blend-shape
    // channel, with a curve of more than one key.
    s.stacks.clear();
    for (int i = 0; i < scene->GetSrcObjectCount<FbxAnimStack>(); ++i) {
        FbxAnimStack* stack = scene->GetSrcObject<FbxAnimStack>(i);
        bool curves = false;
        for (int l = 0; l < stack->GetMemberCount(); ++l) {
            FbxAnimLayer* layer = stack->GetMember(l);
            for (int n = 0; n < layer->GetSrcObjectCount<FbxAnimCurveNode>(); ++n) {
                FbxAnimCurveNode* node = layer->GetSrcObject<FbxAnimCurveNode>(n);
                FbxObject* target = node->target_object();
                // Curves on other objects, such as a material or a light, do not make the stack
                // count.
                if (!FbxCast<FbxNode>(target) && !FbxCast<FbxBlendShapeChannel>(target)) continue;
                for (unsigned c = 0; c < node->GetChannelsCount(); ++c)
                    for (int k = 0; k < node->GetCurveCount(c); ++k) curves = curves || node->GetCurve(c, k)->KeyGetCount() > 1;
            }
        }
        if (curves) s.stacks.push_back(stack->GetName());
    }
    std::sort(s.stacks.begin(), s.stacks.end());
    return s;
}
