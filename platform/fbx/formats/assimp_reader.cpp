// The Open Asset Import Library reader's entry: parsing, the node tree with its transforms,
// and the global settings (unit and up axis) the library put on its root node.
#include "formats/assimp_reader.h"

#include <assimp/Importer.hpp>
#include <assimp/commonMetaData.h>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <cctype>
#include <cmath>
#include <exception>

#include "formats/assimp_internal.h"
#include "objects/node.h"
#include "objects/scene.h"
#include "scene_io/scene_io.h"

namespace fbx_assimp {

struct parsed_file {
    Assimp::Importer importer;
    const aiScene* scene = nullptr;
    std::string path;
    bool collada = false;
};

namespace {

// Deeper trees than this are refused rather than walked.
constexpr int max_node_depth = 1024;

bool ends_with_ci(const std::string& s, const char* suffix) {
    size_t n = std::char_traits<char>::length(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

// The conversion the library puts on its root for a file that is not Y up: rotations
// taking the file's up axis to Y (for column vectors, rows as written).
struct up_axis {
    FbxAxisSystem axes;
    double m[3][3];
};
const up_axis up_axes[] = {
    {FbxAxisSystem(FbxAxisSystem::eYAxis, FbxAxisSystem::eParityOdd, FbxAxisSystem::eRightHanded),
     {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {FbxAxisSystem(FbxAxisSystem::eZAxis,
                   static_cast<FbxAxisSystem::EFrontVector>(-FbxAxisSystem::eParityOdd),
                   FbxAxisSystem::eRightHanded),
     {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
    {FbxAxisSystem(FbxAxisSystem::eXAxis, FbxAxisSystem::eParityOdd, FbxAxisSystem::eRightHanded),
     {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
};

// Splits the root's matrix into a uniform scale times one of the up-axis rotations, with
// no translation. False when it is anything else: the matrix then stays on a node.
bool split_root(const aiMatrix4x4& root, double& scale, const up_axis*& axis) {
    const ai_real* rows[4] = {root[0], root[1], root[2], root[3]};
    if (rows[0][3] != 0 || rows[1][3] != 0 || rows[2][3] != 0) return false;
    if (rows[3][0] != 0 || rows[3][1] != 0 || rows[3][2] != 0 || rows[3][3] != 1) return false;
    scale = std::sqrt(double(rows[0][0]) * rows[0][0] + double(rows[0][1]) * rows[0][1] +
                      double(rows[0][2]) * rows[0][2]);
    if (!(scale > 0) || !std::isfinite(scale)) return false;
    for (const up_axis& a : up_axes) {
        bool same = true;
        for (int r = 0; r < 3 && same; ++r)
            for (int col = 0; col < 3 && same; ++col)
                same = std::fabs(rows[r][col] / scale - a.m[r][col]) < 1e-6;
        if (same) {
            axis = &a;
            return true;
        }
    }
    return false;
}

// Our node's Lcl translation, rotation and scaling from the library's node matrix.
void set_transform(FbxNode& node, const aiMatrix4x4& m) {
    FbxAMatrix local = to_fbx(m);
    FbxVector4 t = local.GetT(), r = local.GetR(), s = local.GetS();
    node.LclTranslation.Set(FbxDouble3(t[0], t[1], t[2]));
    node.LclRotation.Set(FbxDouble3(r[0], r[1], r[2]));
    node.LclScaling.Set(FbxDouble3(s[0], s[1], s[2]));
}

bool read_children(context& c, const aiNode& from, FbxNode& parent, const FbxAMatrix& parent_global,
                   int depth);

bool read_node(context& c, const aiNode& from, FbxNode& parent, const FbxAMatrix& parent_global, int depth) {
    if (depth > max_node_depth) {
        c.status.SetCode(FbxStatus::eInvalidFile, "The node tree is too deep");
        return false;
    }
    FbxNode* node = FbxNode::Create(&c.scene, from.mName.C_Str());
    parent.AddChild(node);
    set_transform(*node, from.mTransformation);
    c.nodes[&from] = node;
    c.by_name.emplace(from.mName.C_Str(), node);
    FbxAMatrix global = parent_global * to_fbx(from.mTransformation);
    c.globals[&from] = global;
    return read_children(c, from, *node, global, depth + 1);
}

bool read_children(context& c, const aiNode& from, FbxNode& parent, const FbxAMatrix& parent_global,
                   int depth) {
    if (from.mNumChildren > 0 && !from.mChildren) return true;
    for (unsigned i = 0; i < from.mNumChildren; ++i)
        if (from.mChildren[i] && !read_node(c, *from.mChildren[i], parent, parent_global, depth))
            return false;
    return true;
}

// Meshes a library node lists, checked; the library's root may list some itself.
void read_meshes(context& c, const aiNode& from) {
    auto it = c.nodes.find(&from);
    if (it != c.nodes.end()) read_node_meshes(c, from, *it->second);
    for (unsigned i = 0; from.mChildren && i < from.mNumChildren; ++i)
        if (from.mChildren[i]) read_meshes(c, *from.mChildren[i]);
}

// The root's own meshes go on one node of their own under our root: FBX roots hold none. The
// library puts every entity of a DXF drawing on a root of its own naming; the node takes the
// name of the drawing's default layer instead.
void read_root_meshes(context& c, const aiNode& root, FbxNode& parent, const FbxAMatrix& global) {
    if (root.mNumMeshes == 0 || !root.mMeshes) return;
    const std::string name = root.mName == aiString("<DXF_ROOT>") ? "0" : root.mName.C_Str();
    FbxNode* node = FbxNode::Create(&c.scene, name.c_str());
    parent.AddChild(node);
    c.nodes[&root] = node;
    c.by_name.emplace(root.mName.C_Str(), node);
    c.globals[&root] = global;
}

void read_settings(context& c, double scale, const up_axis* axis, bool collada) {
    FbxGlobalSettings& gs = c.scene.GetGlobalSettings();
    if (axis) gs.SetAxisSystem(axis->axes);
    // A Collada unit is metres per unit. The other formats carry none the library applies:
    // their numbers are metres, as other readers take them.
    double centimetres = collada ? scale * 100.0 : 100.0;
    if (const aiMetadata* meta = c.source.mMetaData) {
        double factor = 0;
        float f = 0;
        if (meta->Get("UnitScaleFactor", factor) && factor > 0 && std::isfinite(factor))
            centimetres = factor;
        else if (meta->Get("UnitScaleFactor", f) && f > 0 && std::isfinite(f))
            centimetres = f;
    }
    gs.SetSystemUnit(FbxSystemUnit(centimetres));
    gs.FindProperty("OriginalUnitScaleFactor").Set<double>(centimetres);
}

} // namespace

std::shared_ptr<parsed_file> open_file(const std::string& path, const char* reader, FbxStatus& status) {
    const std::string where = std::string(reader ? reader : "") + ": " + path + ": ";
    try {
        auto file = std::make_shared<parsed_file>();
        file->path = path;
        file->collada = ends_with_ci(path, ".dae");
        // Up axis and unit stay in the file's terms: the library folds them into its root
        // node's matrix, which the reader takes apart again.
        file->importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
        // No triangulation and no split: the load converts polygons as it does an FBX file's.
        file->scene = file->importer.ReadFile(path, 0);
        if (!file->scene || !file->scene->mRootNode) {
            std::string reason = where + file->importer.GetErrorString();
            status.SetCode(FbxStatus::eInvalidFile, reason.c_str());
            return nullptr;
        }
        if (file->scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) {
            status.SetCode(FbxStatus::eInvalidFile, (where + "the file holds no complete scene").c_str());
            return nullptr;
        }
        std::string format;
        if (const aiMetadata* meta = file->scene->mMetaData) {
            aiString f;
            if (meta->Get(AI_METADATA_SOURCE_FORMAT, f)) format = f.C_Str();
        }
        if (format.find("Collada") != std::string::npos) file->collada = true;
        return file;
    } catch (const std::exception& e) {
        status.SetCode(FbxStatus::eInvalidFile, (where + e.what()).c_str());
        return nullptr;
    }
}

bool read_scene(const parsed_file& file, FbxScene& scene, FbxStatus& status,
                const std::function<void(float)>& report) {
    try {
        const aiScene& source = *file.scene;
        context c{source, scene, status, file.path, {}, {}, {}, {}, nullptr, {}};
        c.materials.assign(source.mMaterials ? source.mNumMaterials : 0, nullptr);
        const aiNode& root = *source.mRootNode;
        double scale = 1.0;
        const up_axis* axis = nullptr;
        FbxNode* top = scene.GetRootNode();
        FbxAMatrix top_global;
        // Only a Collada unit is a scale the library applies; any other scale stays on a node.
        if (split_root(root.mTransformation, scale, axis) &&
            (file.collada || std::fabs(scale - 1.0) < 1e-6)) {
            read_settings(c, scale, axis, file.collada);
        } else {
            // A root matrix of its own: kept on a node under ours (in metres for Collada,
            // whose unit the library folded into it).
            read_settings(c, 1.0, nullptr, file.collada);
            top = FbxNode::Create(&scene, root.mName.C_Str());
            scene.GetRootNode()->AddChild(top);
            set_transform(*top, root.mTransformation);
            top_global = to_fbx(root.mTransformation);
            c.by_name.emplace(root.mName.C_Str(), top);
            c.nodes[&root] = top; // holds the root's meshes too
            c.globals[&root] = top_global;
        }
        report(10.0f);
        if (top == scene.GetRootNode()) read_root_meshes(c, root, *top, top_global);
        if (!read_children(c, root, *top, top_global, 1)) return false;
        report(30.0f);
        read_meshes(c, root);
        report(80.0f);
        read_animations(c);
        for (FbxObject* o : scene.objects())
            if (o != scene.GetRootNode() && o != &scene.GetGlobalSettings()) fbx_scene_io::name_for_file(*o);
        return true;
    } catch (const std::exception& e) {
        status.SetCode(FbxStatus::eFailure, e.what());
        return false;
    }
}

} // namespace fbx_assimp
