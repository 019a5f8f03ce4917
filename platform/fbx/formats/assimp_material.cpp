// The library's materials as Phong or Lambert surfaces, with their colours and the files of
// their diffuse and transparency textures.
#include <algorithm>
#include <assimp/material.h>
#include <cmath>

#include "formats/assimp_internal.h"
#include "objects/material.h"
#include "objects/path_utils.h"
#include "objects/scene.h"

namespace fbx_assimp {

namespace {

// Turns a library material into a Lambert or Phong surface with its colours, opacity and first
// diffuse and opacity textures. material_for is the entry: it builds a surface the first time an
// index is asked for and returns the cached one afterwards, so meshes naming the same material
// share one object. The helpers report a missing value by false or null, and the defaults set in
// make_material then stand.
bool get_color(const aiMaterial& m, const char* key, unsigned type, unsigned index, FbxDouble3& out) {
    aiColor4D color;
    if (m.Get(key, type, index, color) != AI_SUCCESS) return false;
    out = FbxDouble3(color.r, color.g, color.b);
    return true;
}

// The file a texture names, as stored and relative to the scene file's folder.
FbxFileTexture* texture_of(context& c, const aiMaterial& m, aiTextureType type) {
    aiString path;
    if (m.GetTextureCount(type) == 0 || m.GetTexture(type, 0, &path) != AI_SUCCESS) return nullptr;
    std::string stored = path.C_Str();
    if (stored.empty() || stored[0] == '*') return nullptr; // embedded in the file: nothing to name
    if (stored.rfind("file://", 0) == 0) stored.erase(0, 7);
    FbxString folder = FbxPathUtils::GetFolderName(c.file_path.c_str());
    FbxFileTexture* texture =
        FbxFileTexture::Create(&c.scene, FbxPathUtils::GetFileName(stored.c_str(), false).Buffer());
    // Both names are set either way. With the scene at /work/a.dae, tex/b.png gives the file name
    // /work/tex/b.png and stays the relative name; an absolute path leaves just its last component
    // as the relative name.
    if (FbxPathUtils::IsRelative(stored.c_str())) {
        texture->SetRelativeFileName(FbxPathUtils::Clean(stored.c_str()).Buffer());
        texture->SetFileName(FbxPathUtils::Bind(folder.Buffer(), stored.c_str()).Buffer());
    } else {
        texture->SetFileName(FbxPathUtils::Clean(stored.c_str()).Buffer());
        texture->SetRelativeFileName(FbxPathUtils::GetFileName(stored.c_str()).Buffer());
    }
    return texture;
}

FbxSurfaceMaterial* make_material(context& c, const aiMaterial& m) {
    aiString name;
    m.Get(AI_MATKEY_NAME, name);
    // Stands when the material gives no shading model, which makes it Lambert even if it has a
    // specular colour.
    int model = aiShadingMode_Gouraud;
    m.Get(AI_MATKEY_SHADING_MODEL, model);
    FbxDouble3 diffuse(0.8, 0.8, 0.8), ambient(0, 0, 0), specular(0, 0, 0), emissive(0, 0, 0);
    bool has_specular = get_color(m, AI_MATKEY_COLOR_SPECULAR, specular);
    get_color(m, AI_MATKEY_COLOR_DIFFUSE, diffuse);
    get_color(m, AI_MATKEY_COLOR_AMBIENT, ambient);
    get_color(m, AI_MATKEY_COLOR_EMISSIVE, emissive);
    // Phong and Blinn qualify outright. Another model, such as Cook-Torrance, qualifies by having
    // a specular entry at all, even a black one.
    bool phong = model == aiShadingMode_Phong || model == aiShadingMode_Blinn ||
                 (has_specular && model != aiShadingMode_Flat && model != aiShadingMode_Gouraud);
    FbxSurfaceLambert* surface = phong ? FbxSurfacePhong::Create(&c.scene, name.C_Str())
                                       : FbxSurfaceLambert::Create(&c.scene, name.C_Str());
    surface->Diffuse.Set(diffuse);
    surface->Ambient.Set(ambient);
    surface->Emissive.Set(emissive);
    surface->DiffuseFactor.Set(1.0);
    surface->AmbientFactor.Set(1.0);
    surface->EmissiveFactor.Set(1.0);
    // Opacity as FBX keeps it: light passing is TransparentColor times TransparencyFactor.
    float opacity = 1.0f;
    // An opacity of 0.25 gives a factor of 0.75. The finite test comes first because clamp cannot
    // bring a NaN into range.
    if (m.Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS && std::isfinite(opacity)) {
        surface->TransparentColor.Set(FbxDouble3(1, 1, 1));
        surface->TransparencyFactor.Set(1.0 - std::clamp(opacity, 0.0f, 1.0f));
    }
    // The cast holds only under the flag that chose the class above; a Lambert surface drops the
    // specular colour.
    if (phong) {
        auto* p = static_cast<FbxSurfacePhong*>(surface);
        p->Specular.Set(specular);
        float shininess = 0;
        if (m.Get(AI_MATKEY_SHININESS, shininess) == AI_SUCCESS && std::isfinite(shininess))
            p->Shininess.Set(shininess);
    }
    if (FbxFileTexture* t = texture_of(c, m, aiTextureType_DIFFUSE))
        surface->FindProperty(FbxSurfaceMaterial::sDiffuse).ConnectSrcObject(t);
    if (FbxFileTexture* t = texture_of(c, m, aiTextureType_OPACITY))
        surface->FindProperty(FbxSurfaceMaterial::sTransparentColor).ConnectSrcObject(t);
    return surface;
}

} // namespace

// read_scene sizes c.materials to the library's material count, or to zero without an array, so
// the range test guards both arrays. The fallback is cached as well, so its warning appears once
// per read.
FbxSurfaceMaterial* material_for(context& c, unsigned index) {
    if (index >= c.materials.size() || !c.source.mMaterials[index]) {
        // A mesh naming a material the file does not hold gets a plain grey one.
        if (!c.fallback_material) {
            c.warn("A mesh names a material that does not exist");
            auto* lambert = FbxSurfaceLambert::Create(&c.scene, "DefaultMaterial");
            lambert->Diffuse.Set(FbxDouble3(0.6, 0.6, 0.6));
            c.fallback_material = lambert;
        }
        return c.fallback_material;
    }
    if (!c.materials[index]) c.materials[index] = make_material(c, *c.source.mMaterials[index]);
    return c.materials[index];
}

} // namespace fbx_assimp
