// Helpers of the saving tests (see save_fixture.h).
#include "save_fixture.h"

#include "animation.h"
#include "engine.h"

#include <algorithm>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

// Debian's Open Asset Import Library leaks a little on some files; that is not ours to find
// in the sanitizer build.
extern "C" const char* __lsan_default_suppressions() {
    // The leak sanitizer looks this function up by name, hence the C linkage. The pattern hides
    // leaks whose call stack goes through that library and leaves other leaks reported.
    return "leak:libassimp.so\n";
}

namespace scene_test {

Clone::Clone(FbxScene* source) : scene(static_cast<FbxScene*>(source->Clone(FbxObject::eDeepClone))) {}

Clone::~Clone() {
    // The holder owns the clone, and true destroys the objects in it as well. Node pointers taken
    // from it are invalid afterwards.
    scene->Destroy(true);
}

FbxNode* Clone::node(const char* name) const {
    return scene->GetRootNode()->FindChild(name, true);
}

Read_Back::Read_Back(const std::string& path) : manager(FbxManager::Create()) {
    // The candidate becomes the public scene only when both opening and importing succeed. After a
    // failure a partly filled scene stays out of reach and goes with the manager.
    FbxScene* candidate = FbxScene::Create(manager, "read back");
    FbxImporter* importer = FbxImporter::Create(manager, "");
    if (importer->Initialize(path.c_str(), -1, nullptr) && importer->Import(candidate)) scene = candidate;
    importer->Destroy(false);
}

Read_Back::~Read_Back() {
    // Frees the scene together with its manager, so nodes and meshes obtained from it must not be
    // used after the holder is gone.
    manager->Destroy();
}

FbxNode* Read_Back::node(const char* name) const {
    return scene ? scene->GetRootNode()->FindChild(name, true) : nullptr;
}

std::vector<int> polygon_materials(const FbxMesh* mesh) {
    // Returns the index array as it stands without looking at the mapping mode; it holds one entry
    // per polygon when the element is mapped by polygon.
    if (mesh->GetElementMaterialCount() == 0) return {};
    return mesh->GetElementMaterial(0)->GetIndexArray().items();
}

std::vector<double> weight_sums(const FbxMesh* mesh) {
    // Starts at zero for each control point, so a point without influences stays at 0. An
    // influence of 0.5 in each of two clusters adds up to 1. An index beyond the control points
    // makes at() throw.
    std::vector<double> sums(static_cast<size_t>(mesh->GetControlPointsCount()), 0.0);
    for (int d = 0; d < mesh->GetDeformerCount(FbxDeformer::eSkin); ++d) {
        const FbxSkin* skin = static_cast<const FbxSkin*>(mesh->GetDeformer(d, FbxDeformer::eSkin));
        for (int c = 0; c < skin->GetClusterCount(); ++c) {
            const FbxCluster* cluster = skin->GetCluster(c);
            for (size_t e = 0; e < cluster->indices.size(); ++e)
                sums.at(static_cast<size_t>(cluster->indices[e])) += cluster->weights[e];
        }
    }
    return sums;
}

namespace {

void collect(const aiScene* scene, const aiNode* node, std::map<std::string, Assimp_Node>& nodes) {
    // Nodes without meshes get no entry, but their children are still visited. Nodes of the same
    // name add to one shared entry.
    if (node->mNumMeshes > 0) {
        Assimp_Node& out = nodes[node->mName.C_Str()];
        for (unsigned m = 0; m < node->mNumMeshes; ++m) {
            const aiMesh* mesh = scene->mMeshes[node->mMeshes[m]];
            out.triangles += static_cast<int>(mesh->mNumFaces);
            // Repeats the mesh's material once per face: a mesh of two faces with material 0 and
            // one of a single face with material 1 give 0, 0, 1.
            out.triangle_materials.insert(out.triangle_materials.end(), mesh->mNumFaces,
                                          mesh->mMaterialIndex);
            out.uv_sets = std::max(out.uv_sets, mesh->GetNumUVChannels());
            out.normals = out.normals || mesh->HasNormals();
            out.color_sets = std::max(out.color_sets, mesh->GetNumColorChannels());
            for (unsigned t = 0; t < AI_MAX_NUMBER_OF_TEXTURECOORDS; ++t)
                if (mesh->HasTextureCoords(t) && mesh->HasTextureCoordsName(t))
                    out.uv_names.push_back(mesh->GetTextureCoordsName(t)->C_Str());
            // Skips just the weight sums, so this has to stay behind the other fields. The sums
            // therefore cover fewer vertices than the node has when some of its meshes have no
            // bones.
            if (mesh->mNumBones == 0) continue;
            std::vector<double> sums(mesh->mNumVertices, 0.0);
            for (unsigned b = 0; b < mesh->mNumBones; ++b)
                for (unsigned w = 0; w < mesh->mBones[b]->mNumWeights; ++w)
                    sums[mesh->mBones[b]->mWeights[w].mVertexId] += mesh->mBones[b]->mWeights[w].mWeight;
            out.vertex_weight_sums.insert(out.vertex_weight_sums.end(), sums.begin(), sums.end());
        }
    }
    for (unsigned c = 0; c < node->mNumChildren; ++c)
        collect(scene, node->mChildren[c], nodes);
}

} // namespace

bool assimp_read(const std::string& path, std::map<std::string, Assimp_Node>& nodes, int& animations,
                 std::string& error) {
    Assimp::Importer importer;
    // With no post-processing flags the library does not triangulate, so the face counts are
    // triangle counts only for files that hold triangles.
    const aiScene* scene = importer.ReadFile(path, 0);
    if (!scene || !scene->mRootNode) {
        error = importer.GetErrorString();
        return false;
    }
    // The importer owns the scene and frees it on return, which is why the results are copied out.
    // They are added to the caller's map without clearing it.
    collect(scene, scene->mRootNode, nodes);
    animations = static_cast<int>(scene->mNumAnimations);
    return true;
}

void close_engine_scene() {
    quorin::engine* e = quorin::engine::instance();
    // The engine outlives the test, so each pointer is set to null after the delete. A second call
    // then deletes null, which does nothing.
    delete e->m_scene;
    e->m_scene = nullptr;
    delete e->m_animation;
    e->m_animation = nullptr;
}

std::string test_folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps parallel runs apart and the test name keeps tests apart. A second call
    // within one test empties the folder it got before.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("trimview-save-" + std::to_string(::getpid()) + "-" + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

} // namespace scene_test
