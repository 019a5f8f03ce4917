// Our importer driven as the scene model's load drives it, and the library's own view.
#include "reader_support.h"

#include <algorithm>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <cctype>
#include <filesystem>
#include <set>

// Debian's library leaks a little on some files; that is not ours to find in the
// sanitizer build.
extern "C" const char* __lsan_default_suppressions() {
    // The sanitizer runtime looks this hook up by its plain C name, hence the extern "C". Each
    // line of the returned string is one suppression, matched against the frames of a leak's
    // stack.
    return "leak:libassimp.so\n";
}

namespace readers_test {

loaded::~loaded() {
    // The manager owns the scene created with it, so this one call releases both. Pointers taken
    // from the scene die with this object.
    if (manager) manager->Destroy();
}

// The result is never null: a refused file comes back with ok false and the reason in error.
std::unique_ptr<loaded> load(const std::string& path, bool convert, int reader) {
    auto out = std::make_unique<loaded>();
    out->manager = FbxManager::Create();
    out->scene = FbxScene::Create(out->manager, "My Scene");
    FbxImporter* importer = FbxImporter::Create(out->manager, "");
    // Import is skipped when Initialize fails, so the status read next belongs to whichever step
    // failed.
    out->ok = importer->Initialize(path.c_str(), reader) && importer->Import(out->scene);
    // The text comes from the importer's own status, so it is copied into the string before the
    // importer is destroyed.
    out->error = importer->GetStatus().GetErrorString();
    importer->Destroy();
    if (!out->ok || !convert) return out;
    FbxAxisSystem target(FbxAxisSystem::eYAxis, FbxAxisSystem::eParityOdd, FbxAxisSystem::eRightHanded);
    if (out->scene->GetGlobalSettings().GetAxisSystem() != target) target.ConvertScene(out->scene);
    // The scale factor is centimetres per unit, so 1.0 means the scene is already in centimetres;
    // a file in metres has 100 and is converted.
    if (out->scene->GetGlobalSettings().GetSystemUnit().GetScaleFactor() != 1.0)
        FbxSystemUnit::cm.ConvertScene(out->scene, FbxSystemUnit::DefaultConversionOptions);
    FbxGeometryConverter converter(out->manager);
    // The true replaces the original meshes instead of adding new ones beside them. Splitting
    // comes second, so it works on triangles and each resulting mesh has one material.
    converter.Triangulate(out->scene, true, false);
    converter.SplitMeshesPerMaterial(out->scene, true);
    return out;
}

std::vector<std::string> corpus_files() {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    for (const char* folder : {"Collada", "OBJ", "3DS", "DXF", "invalid"}) {
        fs::path root = fs::path(TRIMVIEW_ASSIMP_MODELS) / folder;
        // The error_code overload returns false for a folder that does not exist instead of
        // throwing, so an absent folder just adds no files.
        if (!fs::is_directory(root, ec)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
            std::string ext = entry.path().extension().string();
            // Lower-casing lets a name such as RotatingCube.3DS match ".3ds". The unsigned char
            // parameter matters because tolower is undefined for negative values.
            std::transform(ext.begin(), ext.end(), ext.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (entry.is_regular_file() && (ext == ".dae" || ext == ".obj" || ext == ".3ds" || ext == ".dxf"))
                files.push_back(entry.path().string());
        }
    }
    // Directory iteration has no fixed order; sorting gives the same list on every run.
    std::sort(files.begin(), files.end());
    return files;
}

namespace {

// Each polygon is counted as one triangle, so the count is right only for a scene that load has
// triangulated.
void our_meshes(FbxNode* node, summary& s, std::set<const FbxSurfaceMaterial*>& materials) {
    bool holds = false;
    for (int a = 0; a < node->GetNodeAttributeCount(); ++a) {
        FbxMesh* mesh = FbxCast<FbxMesh>(node->GetNodeAttributeByIndex(a));
        if (!mesh || mesh->GetPolygonCount() == 0) continue;
        holds = true;
        s.triangles += mesh->GetPolygonCount();
        s.uv_sets = std::max(s.uv_sets, mesh->GetElementUVCount());
        FbxLayerElementMaterial* e = mesh->GetElementMaterial(0);
        for (int p = 0; e && p < mesh->GetPolygonCount(); ++p) {
            // With per-polygon mapping polygon p reads entry p; otherwise entry 0 stands for the
            // whole mesh. The index selects from the node's materials, not from the mesh, hence
            // the range check against the node.
            int index = e->GetIndexArray().GetAt(e->GetMappingMode() == FbxLayerElement::eByPolygon ? p : 0);
            if (index >= 0 && index < node->GetMaterialCount()) materials.insert(node->GetMaterial(index));
        }
    }
    // A node with several mesh attributes, as splitting per material can leave, still counts once.
    if (holds) ++s.mesh_nodes;
    for (int i = 0; i < node->GetChildCount(); ++i)
        our_meshes(node->GetChild(i), s, materials);
}

// A node of the library's tree counts when a mesh it lists has a polygon.
void their_meshes(const aiScene& scene, const aiNode* node, summary& s) {
    if (node != scene.mRootNode || node->mNumMeshes > 0) ++s.nodes;
    bool holds = false;
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
        const aiMesh* mesh = scene.mMeshes[node->mMeshes[i]];
        // Triangulation leaves points and lines as faces of one or two indices, so only faces with
        // exactly three count.
        for (unsigned f = 0; f < mesh->mNumFaces; ++f)
            holds = holds || mesh->mFaces[f].mNumIndices == 3;
    }
    if (holds) ++s.mesh_nodes;
    for (unsigned i = 0; i < node->mNumChildren; ++i)
        their_meshes(scene, node->mChildren[i], s);
}

// Meshes instanced by several nodes count once per node, as our nodes each get a copy.
void their_use(const aiScene& scene, const aiNode* node, summary& s, std::set<unsigned>& materials) {
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
        const aiMesh* mesh = scene.mMeshes[node->mMeshes[i]];
        int triangles = 0;
        for (unsigned f = 0; f < mesh->mNumFaces; ++f)
            triangles += mesh->mFaces[f].mNumIndices == 3;
        if (triangles == 0) continue;
        s.triangles += triangles;
        s.uv_sets = std::max(s.uv_sets, static_cast<int>(mesh->GetNumUVChannels()));
        materials.insert(mesh->mMaterialIndex);
    }
    for (unsigned i = 0; i < node->mNumChildren; ++i)
        their_use(scene, node->mChildren[i], s, materials);
}

} // namespace

summary ours(FbxScene* scene) {
    summary s;
    std::set<const FbxSurfaceMaterial*> materials;
    our_meshes(scene->GetRootNode(), s, materials);
    // The scene's node count includes the root, which the summary leaves out.
    s.nodes = scene->GetNodeCount() - 1;
    s.materials = static_cast<int>(materials.size());
    return s;
}

// Node and triangle counts are added to what s already holds, so pass a fresh summary.
bool theirs(const std::string& path, summary& s, std::string& error) {
    // The importer owns the aiScene and frees it on return, so all counting happens inside this
    // function.
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate);
    if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
        error = importer.GetErrorString();
        return false;
    }
    their_meshes(*scene, scene->mRootNode, s);
    std::set<unsigned> materials;
    their_use(*scene, scene->mRootNode, s, materials);
    s.materials = static_cast<int>(materials.size());
    return true;
}

} // namespace readers_test
