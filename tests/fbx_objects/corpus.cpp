// Corpus files and scene summaries for the comparison tests.
#include "corpus.h"

#include <algorithm>
#include <dirent.h>
#include <set>
#include <strings.h>

namespace {

// Looks at the folder itself, not at subfolders. A folder that cannot be opened adds nothing, so a
// machine without the models gets a shorter list instead of an error.
void add_fbx_files(const std::string& folder, std::vector<std::string>& out) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> found;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        // The length test keeps size() - 4 from wrapping around on short names and leaves out a
        // file called just ".fbx". The comparison ignores case, so "A.FBX" is taken.
        if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".fbx") == 0) found.push_back(folder + "/" + name);
    }
    closedir(dir);
    // readdir gives no fixed order. Sorting makes runs repeatable, within each folder only: the
    // files of an earlier folder stay in front.
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
}

} // namespace

std::vector<std::string> corpus_files() {
    std::vector<std::string> files;
    add_fbx_files(std::string(TRIMVIEW_SHARED_MODELS) + "/fbx", files);
    add_fbx_files(std::string(TRIMVIEW_ASSIMP_MODELS) + "/FBX", files);
    return files;
}

// The returned scene belongs to the manager. On failure it is destroyed here, so the caller has
// nothing to clean up.
FbxScene* load_scene(FbxManager* manager, const std::string& path, std::string& error) {
    FbxScene* scene = FbxScene::Create(manager, "My Scene");
    FbxImporter* importer = FbxImporter::Create(manager, "");
    int reader = -1;
    // If no format is recognized, the binary reader is tried anyway, so that Initialize or Import
    // supplies the reason for the failure.
    if (!manager->GetIOPluginRegistry()->DetectReaderFileFormat(path.c_str(), reader))
        reader = manager->GetIOPluginRegistry()->FindReaderIDByDescription("FBX binary (*.fbx)");
    bool ok = importer->Initialize(path.c_str(), reader) && importer->Import(scene);
    // The status lives in the importer, so the text must be copied before Destroy.
    if (!ok) error = importer->GetStatus().GetErrorString();
    importer->Destroy();
    if (!ok) {
        scene->Destroy(true);
        return nullptr;
    }
    return scene;
}

// Writes the one file version set below, whatever version the scene was read from. The scene stays
// with the caller.
bool save_scene(FbxManager* manager, FbxScene* scene, const std::string& path, bool ascii, std::string& error) {
    FbxExporter* exporter = FbxExporter::Create(manager, "");
    int writer = manager->GetIOPluginRegistry()->FindWriterIDByDescription(ascii ? "FBX ascii (*.fbx)"
                                                                                 : "FBX binary (*.fbx)");
    // The chain stops at the first step that fails, and the exporter's status is then read before
    // the exporter is destroyed.
    bool ok = exporter->SetFileExportVersion("FBX201300") && exporter->Initialize(path.c_str(), writer, manager->GetIOSettings()) &&
              exporter->Export(scene);
    if (!ok) error = exporter->GetStatus().GetErrorString();
    exporter->Destroy();
    return ok;
}

// The value of a layer element at a corner, for the layouts both readers take.
template <class T>
static bool value_at(const FbxLayerElementTemplate<T>* e, int corner, int control_point, int polygon, T& out) {
    // False means that there is no element or that its mapping is not handled; out is then
    // unchanged and callers add nothing.
    if (!e) return false;
    int at;
    switch (e->GetMappingMode()) {
    case FbxLayerElement::eByPolygonVertex: at = corner; break;
    case FbxLayerElement::eByControlPoint: at = control_point; break;
    case FbxLayerElement::eByPolygon: at = polygon; break;
    case FbxLayerElement::eAllSame: at = 0; break;
    default: return false;
    }
    // In the indexed modes the position found so far points into the index array, whose entry
    // selects the value. With indices 0,1,2,3,0,2,3 corner 5 reads direct entry 2.
    if (e->GetReferenceMode() != FbxLayerElement::eDirect) at = e->GetIndexArray().GetAt(at);
    out = e->GetDirectArray().GetAt(at);
    return true;
}

// Adds to the sums without resetting them, so one summary can take several meshes. Positions are
// the mesh's own control points, without the node's transform.
void add_corner_values(FbxMesh* mesh, scene_summary& s) {
    // The corner number runs on across polygons: after a quad, the third corner of the next
    // polygon is 6, not 2. Per-corner layer elements are indexed this way.
    for (int p = 0, corner = 0; p < mesh->GetPolygonCount(); ++p)
        for (int k = 0; k < mesh->GetPolygonSize(p); ++k, ++corner) {
            int cp = mesh->GetPolygonVertex(p, k);
            FbxVector4 v = mesh->GetControlPointAt(cp);
            s.position_sum += v[0] + v[1] + v[2];
            FbxVector2 uv;
            if (value_at<FbxVector2>(mesh->GetElementUV(0), corner, cp, p, uv)) s.uv_sum += uv[0] + uv[1];
            FbxVector4 n;
            if (value_at<FbxVector4>(mesh->GetElementNormal(0), corner, cp, p, n)) s.normal_sum += n[0] + n[1] + n[2];
        }
}

// Names are taken from the children, so the root's name never appears, while materials on the root
// are included.
static void walk(FbxNode* node, std::vector<std::string>& names, std::set<std::string>& materials) {
    for (int m = 0; m < node->GetMaterialCount(); ++m) materials.insert(node->GetMaterial(m)->GetName());
    for (int i = 0; i < node->GetChildCount(); ++i) {
        names.push_back(node->GetChild(i)->GetName());
        walk(node->GetChild(i), names, materials);
    }
}

// Meshes are found through the nodes, so one attached to two nodes is summarized twice and one
// outside the tree is not counted.
scene_summary summarize(FbxScene* scene) {
    scene_summary s;
    std::set<std::string> materials;
    walk(scene->GetRootNode(), s.node_names, materials);
    std::vector<FbxMesh*> meshes;
    for (FbxNode* node : tree_nodes(scene))
        for (int a = 0; a < node->GetNodeAttributeCount(); ++a)
            if (FbxMesh* mesh = FbxCast<FbxMesh>(node->GetNodeAttributeByIndex(a))) meshes.push_back(mesh);
    for (FbxMesh* mesh : meshes) {
        ++s.mesh_count;
        s.polygons.push_back(mesh->GetPolygonCount());
        s.control_points.push_back(mesh->GetControlPointsCount());
        s.uv_sets.push_back(mesh->GetElementUVCount());
        add_corner_values(mesh, s);
        for (int d = 0; d < mesh->GetDeformerCount(FbxDeformer::eSkin); ++d) {
            FbxSkin* skin = static_cast<FbxSkin*>(mesh->GetDeformer(d, FbxDeformer::eSkin));
            for (int c = 0; c < skin->GetClusterCount(); ++c) {
                FbxCluster* cluster = skin->GetCluster(c);
                if (cluster->GetControlPointIndicesCount() > 0) ++s.clusters;
                for (int k = 0; k < cluster->GetControlPointIndicesCount(); ++k)
                    s.weight_sum += cluster->GetControlPointWeights()[k];
            }
        }
        for (int d = 0; d < mesh->GetDeformerCount(FbxDeformer::eBlendShape); ++d) {
            FbxBlendShape* blend = static_cast<FbxBlendShape*>(mesh->GetDeformer(d, FbxDeformer::eBlendShape));
            for (int c = 0; c < blend->GetBlendShapeChannelCount(); ++c)
                if (FbxBlendShapeChannel* ch = blend->GetBlendShapeChannel(c)) s.blend_targets += ch->GetTargetShapeCount();
        }
    }
    FbxArray<FbxString*> names;
    scene->FillAnimStackNameArray(names);
    for (int i = 0; i < names.GetCount(); ++i) {
        s.stacks.push_back(names[i]->Buffer());
        // The array holds pointers to strings that the caller must release. They come from the
        // SDK's allocator, hence the explicit destructor call followed by FbxFree instead of
        // delete. The text was copied just before.
        names[i]->~FbxString();
        FbxFree(names[i]);
    }
    // Drops the pointers, which now refer to freed memory.
    names.Clear();
    s.materials.assign(materials.begin(), materials.end());
    // Each list is sorted on its own, so equal positions need not mean the same mesh: meshes with
    // 2 polygons on 9 points and 5 polygons on 4 points give {2,5} and {4,9}.
    std::sort(s.node_names.begin(), s.node_names.end());
    std::sort(s.polygons.begin(), s.polygons.end());
    std::sort(s.control_points.begin(), s.control_points.end());
    std::sort(s.uv_sets.begin(), s.uv_sets.end());
    std::sort(s.stacks.begin(), s.stacks.end());
    return s;
}

// Puts each node before its descendants. The recursion goes as deep as the tree.
static void collect(FbxNode* node, std::vector<FbxNode*>& out) {
    for (int i = 0; i < node->GetChildCount(); ++i) {
        out.push_back(node->GetChild(i));
        collect(node->GetChild(i), out);
    }
}

// The pointers belong to the scene and hold only as long as it does.
std::vector<FbxNode*> tree_nodes(FbxScene* scene) {
    std::vector<FbxNode*> out;
    collect(scene->GetRootNode(), out);
    return out;
}
