// Loading and saving real scenes through the scene model, and counting what readers find.
#include "written_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <unistd.h>

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include "engine.h"
#include "eval/animated_value.h"
#include "scene.h"

// Debian's Open Asset Import Library leaks a little on some files; that is not ours to find in
// the sanitizer build.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its C name and reads one suppression per line. A
    // leak is ignored when a frame of its allocation stack matches libassimp.so.
    return "leak:libassimp.so\n";
}

namespace writer_test {

namespace fs = std::filesystem;

// Models that are not on this machine are skipped, so the list can be shorter than the one below,
// or empty.
std::vector<std::string> real_scenes() {
    const fs::path shared = fs::path(TRIMVIEW_SHARED_MODELS) / "fbx";
    const fs::path assimp = fs::path(TRIMVIEW_ASSIMP_MODELS) / "FBX";
    std::vector<std::string> out;
    for (const fs::path& p :
         {assimp / "spider.fbx", shared / "blender_279_sausage_7400_binary.fbx",
          shared / "maya_blend_shape_cube_7700_binary.fbx", shared / "blender_279_uv_sets_7400_binary.fbx",
          shared / "blender_suzanne_multimaterial_7400_binary.fbx"})
        if (fs::exists(p)) out.push_back(p.string());
    return out;
}

// The previous scene and animation are deleted first, so pointers into them are invalid after this
// call even if loading fails.
bool load(const std::string& path) {
    close();
    return quorin::engine::instance()->load_scene(path);
}

// Saves the engine's current scene, so load() has to come first. The error is written only on
// failure and otherwise keeps its old text.
bool save(const std::string& path, const char* writer, std::string& error) {
    quorin::scene* s = quorin::engine::instance()->m_scene;
    if (!s) {
        error = "no scene";
        return false;
    }
    // What the writer prints is captured and dropped to keep the test output readable. Googletest
    // allows one stdout capture at a time, so no return may come between this call and
    // GetCapturedStdout.
    testing::internal::CaptureStdout();
    const bool ok = s->save_to_file(path.c_str(), writer);
    testing::internal::GetCapturedStdout();
    if (!ok) error = s->save_status.GetErrorString();
    return ok;
}

// Resetting both pointers makes a repeated call harmless, since deleting null does nothing, and
// lets save() recognise that no scene is loaded.
void close() {
    quorin::engine* e = quorin::engine::instance();
    delete e->m_animation;
    e->m_animation = nullptr;
    delete e->m_scene;
    e->m_scene = nullptr;
}

// The scene member is set only when both Initialize and Import succeed, so callers test it to
// learn the outcome. A partly read scene stays with the manager and goes away with it. The -1
// leaves the choice of reader to the SDK.
read_back::read_back(const std::string& path) : manager(FbxManager::Create()) {
    FbxScene* s = FbxScene::Create(manager, "read back");
    FbxImporter* importer = FbxImporter::Create(manager, "");
    if (importer->Initialize(path.c_str(), -1) && importer->Import(s))
        scene = s;
    else
        error = importer->GetStatus().GetErrorString();
    importer->Destroy();
}

// Destroying the manager also frees the scene, so nodes, meshes and names taken from it must not
// be used after this object is gone.
read_back::~read_back() {
    manager->Destroy();
}

// Counts what the FBX layer reads back, in the same terms as assimp_counts() so that the two can
// be compared. On failure only the error is set and the counts stay as they were.
bool our_counts(const std::string& path, counts& out, std::string& error) {
    read_back file(path);
    if (!file.scene) {
        error = file.error;
        return false;
    }
    out = counts();
    for (int n = 0; n < file.scene->GetNodeCount(); ++n) {
        FbxNode* node = file.scene->GetNode(n);
        int triangles = 0;
        for (int a = 0; a < node->GetNodeAttributeCount(); ++a) {
            const FbxMesh* mesh = FbxCast<FbxMesh>(node->GetNodeAttributeByIndex(a));
            if (!mesh) continue;
            const FbxLayerElementMaterial* materials = mesh->GetElementMaterial(0);
            // The geometric transform moves the mesh but is not inherited by child nodes. It
            // stands on the right so that it is applied to a point before the node's global
            // transform.
            const FbxAMatrix world = node->EvaluateGlobalTransform() *
                                     FbxAMatrix(node->GetGeometricTranslation(FbxNode::eSourcePivot),
                                                node->GetGeometricRotation(FbxNode::eSourcePivot),
                                                node->GetGeometricScaling(FbxNode::eSourcePivot));
            // Polygons are cut into a fan around corner 0: a quad gives 0,1,2 and 0,2,3, so
            // corners 0 and 2 enter the sum twice. assimp_counts() must use the same fan or the
            // position sums would differ for equal geometry.
            for (int p = 0; p < mesh->GetPolygonCount(); ++p)
                for (int k = 1; k + 1 < mesh->GetPolygonSize(p); ++k)
                    for (int corner : {0, k, k + 1}) {
                        const FbxVector4 v =
                            world.MultT(mesh->GetControlPointAt(mesh->GetPolygonVertex(p, corner)));
                        out.position_sum += v[0] + v[1] + v[2];
                    }
            for (int p = 0; p < mesh->GetPolygonCount(); ++p) {
                triangles += mesh->GetPolygonSize(p) - 2;
                // The index points into the node's material list, not into the mesh. It is -1
                // without a material element, entry 0 when one material covers the mesh, and
                // otherwise the entry of polygon p.
                const int m = !materials ? -1
                              : materials->GetMappingMode() == FbxLayerElement::eAllSame
                                  ? materials->GetIndexArray().GetAt(0)
                                  : materials->GetIndexArray().GetAt(p);
                // Only materials that some polygon uses are recorded; one that is merely attached
                // to the node is not.
                if (m >= 0 && m < node->GetMaterialCount())
                    out.materials.insert(node->GetMaterial(m)->GetName());
            }
            // At most two UV sets are counted, and a mesh without polygons does not count towards
            // the maximum.
            if (mesh->GetPolygonCount() > 0)
                out.uv_sets = std::max(out.uv_sets, std::min(2, mesh->GetElementUVCount()));
            for (int d = 0; d < mesh->GetDeformerCount(FbxDeformer::eSkin); ++d) {
                const FbxSkin* skin = static_cast<FbxSkin*>(mesh->GetDeformer(d, FbxDeformer::eSkin));
                for (int c = 0; c < skin->GetClusterCount(); ++c) {
                    const FbxCluster* cluster = skin->GetCluster(c);
                    // A cluster counts as a bone only if it has a link and at least one weight
                    // other than zero.
                    bool moves = false;
                    for (double w : cluster->weights)
                        moves = moves || w != 0.0;
                    if (moves && cluster->GetLink()) out.bones.insert(cluster->GetLink()->GetName());
                }
            }
        }
        out.triangles += triangles;
        if (triangles > 0) ++out.mesh_nodes;
    }
    out.animations = file.scene->GetSrcObjectCount<FbxAnimStack>();
    auto is_joint = [](const FbxNode& node) {
        return node.GetNodeAttribute() &&
               node.GetNodeAttribute()->GetAttributeType() == FbxNodeAttribute::eSkeleton;
    };
    // A holder is a node with a joint as a direct child that is neither a joint itself nor carries
    // a mesh.
    auto holds_skeleton = [&](const FbxNode& node) {
        bool joint_child = false;
        for (int i = 0; i < node.GetChildCount(); ++i)
            joint_child = joint_child || is_joint(*node.GetChild(i));
        return joint_child && !is_joint(node) && !node.GetMesh();
    };
    for (int s = 0; s < out.animations; ++s) {
        // Only the first layer of each stack is examined; keys on further layers do not count.
        const FbxAnimLayer* layer = file.scene->GetSrcObject<FbxAnimStack>(s)->GetMember(0);
        // One key on any channel of translation, rotation or scaling is enough. A curve without
        // keys does not make the node animated.
        auto keyed = [&](const FbxNode& node) {
            bool any = false;
            for (const char* property : {"Lcl Translation", "Lcl Rotation", "Lcl Scaling"})
                if (const FbxAnimCurveNode* cn = fbx_eval::property_curve_node(node, property, layer))
                    for (unsigned ch = 0; ch < cn->GetChannelsCount(); ++ch)
                        any = any || (cn->GetCurve(ch) && cn->GetCurve(ch)->KeyGetCount() > 0);
            return any;
        };
        for (int n = 0; n < file.scene->GetNodeCount(); ++n) {
            const FbxNode& node = *file.scene->GetNode(n);
            const bool own = keyed(node);
            // The count runs over stacks, so a node keyed in two stacks adds two.
            out.animated_nodes += own;
            // A node that holds a skeleton hands its keys to its children.
            const FbxNode* parent = node.GetParent();
            // Requiring a grandparent keeps the scene root from acting as a holder. For a keyed
            // holder with two unkeyed joints, animated_nodes grows by 1, while the folded count
            // takes 0 for the holder and 1 for each joint, giving 2.
            const bool inherited = parent && parent->GetParent() && holds_skeleton(*parent) && keyed(*parent);
            out.animated_nodes_holders_folded += holds_skeleton(node) ? 0 : own || inherited;
        }
    }
    return true;
}

bool assimp_counts(const std::string& path, counts& out, std::string& error) {
    Assimp::Importer importer;
    // No post-processing flags are passed, so faces are not triangulated on import and the loop
    // below has to fan them itself.
    const aiScene* scene = importer.ReadFile(path, 0);
    if (!scene || !scene->mRootNode) {
        error = importer.GetErrorString();
        return false;
    }
    out = counts();
    // The walk uses its own stack of nodes, each paired with its accumulated world transform, in
    // place of recursion.
    std::vector<std::pair<const aiNode*, aiMatrix4x4>> nodes{
        {scene->mRootNode, scene->mRootNode->mTransformation}};
    while (!nodes.empty()) {
        // The pair is copied, not bound by reference, because pop_back destroys the element.
        const auto [node, world] = nodes.back();
        nodes.pop_back();
        int triangles = 0;
        // One node can hold several meshes, for instance when a mesh is split by material. Their
        // triangles are summed first so that the node still counts as one mesh node.
        for (unsigned m = 0; m < node->mNumMeshes; ++m) {
            const aiMesh* mesh = scene->mMeshes[node->mMeshes[m]];
            for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
                const aiFace& face = mesh->mFaces[f];
                triangles += static_cast<int>(face.mNumIndices) - 2;
                for (unsigned k = 1; k + 1 < face.mNumIndices; ++k)
                    for (unsigned corner : {0u, k, k + 1}) {
                        const aiVector3D v = world * mesh->mVertices[face.mIndices[corner]];
                        out.position_sum += v.x + v.y + v.z;
                    }
            }
            aiString name;
            scene->mMaterials[mesh->mMaterialIndex]->Get(AI_MATKEY_NAME, name);
            // Assimp gives meshes without a material a default one; leaving it out matches
            // our_counts(), which records nothing for such polygons.
            if (std::string(name.C_Str()) != AI_DEFAULT_MATERIAL_NAME) out.materials.insert(name.C_Str());
            out.uv_sets = std::max(out.uv_sets, static_cast<int>(mesh->GetNumUVChannels()));
            for (unsigned b = 0; b < mesh->mNumBones; ++b)
                if (mesh->mBones[b]->mNumWeights > 0) out.bones.insert(mesh->mBones[b]->mName.C_Str());
        }
        out.triangles += triangles;
        if (triangles > 0) ++out.mesh_nodes;
        for (unsigned c = 0; c < node->mNumChildren; ++c)
            nodes.push_back({node->mChildren[c], world * node->mChildren[c]->mTransformation});
    }
    out.animations = static_cast<int>(scene->mNumAnimations);
    // Each channel animates one node, so a node that appears in two animations counts twice, as it
    // does per stack in our_counts().
    for (unsigned a = 0; a < scene->mNumAnimations; ++a)
        out.animated_nodes += static_cast<int>(scene->mAnimations[a]->mNumChannels);
    return true;
}

// Must be called from inside a running test, as current_test_info() is null elsewhere. Test and
// process id form the name, such as writers-Suite_Name-1234, so parallel runs do not share a
// folder. The caller removes it when done.
std::string test_folder() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    // The cast above is needed because isalnum is undefined for negative char values other than
    // EOF.
    const fs::path folder = fs::temp_directory_path() / ("writers-" + name + "-" + std::to_string(getpid()));
    // Leftovers of an earlier run with the same process id are cleared, because tests compare the
    // complete folder listing.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

} // namespace writer_test
