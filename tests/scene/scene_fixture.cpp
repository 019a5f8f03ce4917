// Small scenes built in memory for the scene model's tests.
#include "scene_fixture.h"

#include <sys/stat.h>

namespace scene_test {

// Builds FBX scenes in memory piece by piece and resolves the paths of model files. Each fixture
// owns one manager, and everything else is created through its scene, so destroying the manager
// ends all of it and the returned pointers die with the fixture. A test adds a node, hangs a mesh
// on it, then puts skins on the mesh, each call taking what the one before returned.
Fbx_Scene::Fbx_Scene() : manager(FbxManager::Create()), scene(FbxScene::Create(manager, "test")) {}

Fbx_Scene::~Fbx_Scene() { manager->Destroy(); }

FbxNode* Fbx_Scene::add_node(const char* name, FbxNode* parent) {
    FbxNode* node = FbxNode::Create(scene, name);
    (parent ? parent : scene->GetRootNode())->AddChild(node);
    return node;
}

FbxMesh* Fbx_Scene::add_mesh(FbxNode* node, const std::vector<double>& points,
                             const std::vector<std::vector<int>>& polygons) {
    FbxMesh* mesh = FbxMesh::Create(scene, "mesh");
    // Three doubles make a point: nine values give 3 control points, and leftover values are
    // dropped here and in the loop alike.
    mesh->InitControlPoints(static_cast<int>(points.size() / 3));
    for (size_t i = 0; i + 2 < points.size(); i += 3)
        mesh->SetControlPointAt(FbxVector4(points[i], points[i + 1], points[i + 2]), static_cast<int>(i / 3));
    for (const std::vector<int>& polygon : polygons) {
        mesh->BeginPolygon();
        for (int corner : polygon) mesh->AddPolygon(corner);
        mesh->EndPolygon();
    }
    if (node->GetNodeAttribute())
        node->AddNodeAttribute(mesh);
    else
        node->SetNodeAttribute(mesh);
    return mesh;
}

FbxSkin* Fbx_Scene::add_skin(FbxMesh* mesh, const std::vector<std::vector<std::pair<int, double>>>& clusters,
                             bool linked) {
    // Made on first use and kept, so all linked clusters of a scene share one node.
    if (!bone) bone = add_node("bone");
    FbxSkin* skin = FbxSkin::Create(scene, "skin");
    for (const auto& influences : clusters) {
        FbxCluster* cluster = FbxCluster::Create(scene, "cluster");
        if (linked) cluster->SetLink(bone);
        for (auto [point, weight] : influences) cluster->AddControlPointIndex(point, weight);
        skin->AddCluster(cluster);
    }
    mesh->AddDeformer(skin);
    return skin;
}

namespace {

// Only the success of stat counts, so a folder passes as well as a file.
std::string existing(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? path : std::string();
}

} // namespace

std::string shared_model(const char* name) { return existing(std::string(TRIMVIEW_SHARED_MODELS) + "/fbx/" + name); }

std::string assimp_model(const char* name) { return existing(std::string(TRIMVIEW_ASSIMP_MODELS) + "/" + name); }

} // namespace scene_test
