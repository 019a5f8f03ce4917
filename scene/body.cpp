// The body record: construction in its fixed order of fill steps, materials, destruction.
#include "body.h"

#include "skeleton.h"
#include "skin.h"
#ifndef TRIMBATCH_BUILD
#include "texture_manager.h"
#endif

namespace quorin {

Vector3<float> body::focus_center = {0.0f, 0.0f, 0.0f};
float body::focus_size = 1.0f;

namespace {

// Only the default attribute counts: a node whose default is something else gives null, even if it
// also carries a mesh.
FbxMesh* default_mesh(FbxNode* node) {
    if (!node) return nullptr;
    FbxNodeAttribute* attribute = node->GetNodeAttribute();
    if (!attribute || attribute->GetAttributeType() != FbxNodeAttribute::eMesh) return nullptr;
    return static_cast<FbxMesh*>(attribute);
}

} // namespace

// load_meshes has to come before the fill steps, which work on the mesh records.
// RecalculateNormals comes last because it builds the render arrays from the filled ones. The
// skeleton is taken from the default mesh only.
body::body(FbxNode* node) {
    if (FbxMesh* mesh = default_mesh(node)) node_skeleton = new skeleton(mesh);
    load_meshes(node);
    fill_mesh_skin();
    fill_vertex_array();
    fill_unique_vertex_normal_array();
    fill_bone_weight_array();
    fill_triangle_array();
    fill_normal_array();
    fill_color_array();
    fill_uv_array();
    shrink_to_fit_all();
    RecalculateNormals();
}

void body::load_meshes(FbxNode* node) {
    FbxMesh* mesh = default_mesh(node);
    if (!mesh) return;
    name = node->GetName();
    if (node->GetNodeAttributeCount() == 1) {
        meshes.push_back(quorin_mesh{mesh});
        return;
    }
    // Each mesh attribute gets its own record in attribute order, and other kinds are skipped:
    // mesh, null, mesh gives two records. The per-corner arrays are later filled in this order.
    for (int i = 0; i < node->GetNodeAttributeCount(); ++i) {
        FbxNodeAttribute* attribute = node->GetNodeAttributeByIndex(i);
        if (attribute && attribute->GetAttributeType() == FbxNodeAttribute::eMesh)
            meshes.push_back(quorin_mesh{static_cast<FbxMesh*>(attribute)});
    }
}

void body::fill_mesh_skin() {
    for (quorin_mesh& record : meshes) {
        FbxMesh* mesh = record.mesh;
        if (mesh->GetElementMaterialCount() <= 0) {
            // A mesh without materials still gets a skin, so every record has one after this step.
            record.mesh_skin = new skin(nullptr);
            continue;
        }
        // One material serves the whole mesh: the one of its first polygon.
        FbxLayerElementMaterial* element = mesh->GetElementMaterial(0);
        // A missing element or an empty index array gives -1, which leads to a null material
        // below.
        int index =
            element && element->GetIndexArray().GetCount() > 0 ? element->GetIndexArray().GetAt(0) : -1;
        FbxNode* node = mesh->GetNode(0);
        FbxSurfaceMaterial* material = node && index >= 0 ? node->GetMaterial(index) : nullptr;
        record.mesh_skin = new skin(material);
#ifndef TRIMBATCH_BUILD
        // The diffuse (else transparent) texture is loaded once per path; only the skin that
        // loads it learns whether it has transparency.
        skin& s = *record.mesh_skin;
        const std::string& path = s.diffuse.texture.empty() ? s.transparent.texture : s.diffuse.texture;
        TextureManager* cache = TextureManager::instance();
        // A texture that is already in the cache is not loaded again, so has_alpha is left as it
        // was for a later skin with the same path.
        if (!path.empty() && !cache->textures.count(path)) {
            bool has_alpha = false;
            if (cache->load_texture(path.c_str(), &has_alpha) && has_alpha) s.diffuse.has_alpha = true;
        }
#endif
    }
}

// The render arrays are left out, as the constructor fills them only after this call.
void body::shrink_to_fit_all() {
    meshes.shrink_to_fit();
    vertices.shrink_to_fit();
    bone_weights.shrink_to_fit();
    unique_normals.shrink_to_fit();
    unique_indices.shrink_to_fit();
    normals.shrink_to_fit();
    colors.shrink_to_fit();
    uvs.shrink_to_fit();
    uvs2.shrink_to_fit();
    triangles.shrink_to_fit();
    current_triangles.shrink_to_fit();
}

body::~body() {
    delete node_skeleton;
    node_skeleton = nullptr;
    // The FbxMesh pointers are not deleted, because the scene owns them. A record that was never
    // bound to a clone holds a null clone_skeleton, which delete accepts.
    for (quorin_mesh& record : meshes) {
        delete record.mesh_skin;
        record.mesh_skin = nullptr;
        delete record.clone_skeleton;
        record.clone_skeleton = nullptr;
    }
    release_progressive_mesh();
}

} // namespace quorin
