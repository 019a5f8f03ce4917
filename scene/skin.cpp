// Materials: channel colours with their factors, and the texture-path fallbacks.
#include "skin.h"

#include <sys/stat.h>


namespace quorin {

// Turns an FBX material into plain colours and texture paths. The constructor runs
// GetMaterialProperty once per channel, which scales the colour by its factor and looks for the
// texture on disk. The lookup falls back on the folder of this shared path, so it has to be set
// before a skin is built.
std::string skin::fbx_filename;

namespace {

// A texture path is only ever tested for existence here. A folder is not a texture file.
bool file_exists(const char* path) {
    struct stat status;
    // Null and empty paths are refused before stat is called; a path that stat cannot reach counts
    // as missing.
    return path && *path && stat(path, &status) == 0 && !S_ISDIR(status.st_mode);
}

FbxProperty find_property(const FbxSurfaceMaterial* material, const char* name) {
    return material->FindProperty(name, true);
}

} // namespace

skin::skin(FbxSurfaceMaterial* material) {
    if (!material) return;
    struct source {
        Channel* channel;
        const char* property;
        const char* factor;
    };
    const source sources[] = {{&emissive, "EmissiveColor", "EmissiveFactor"},
                              {&ambient, "AmbientColor", "AmbientFactor"},
                              {&diffuse, "DiffuseColor", "DiffuseFactor"},
                              {&transparent, "TransparentColor", "TransparencyFactor"},
                              {&specular, "SpecularColor", "SpecularFactor"}};
    for (const source& s : sources) {
        // On a non-null material a missing property gives 0, 0, 0, so the channel turns black
        // instead of keeping its white default. Only three components are written; the fourth
        // stays 1.
        FbxDouble3 c = GetMaterialProperty(material, s.property, s.factor, s.channel->texture);
        for (int k = 0; k < 3; ++k)
            s.channel->color[k] = static_cast<float>(c[k]);
    }
    FbxProperty shine = find_property(material, "ShininessExponent");
    if (shine.IsValid()) shininess = static_cast<float>(shine.Get<double>());
}

FbxDouble3 skin::GetMaterialProperty(const FbxSurfaceMaterial* material, const char* property_name,
                                     const char* factor_property_name, std::string& texture) {
    FbxDouble3 result(0, 0, 0);
    FbxProperty colour = find_property(material, property_name);
    FbxProperty factor_property = find_property(material, factor_property_name);
    // Without a factor property the colour stays black, yet the texture is still looked up below.
    if (colour.IsValid() && factor_property.IsValid()) {
        result = colour.Get<FbxDouble3>();
        double factor = factor_property.Get<double>();
        if (factor != 1.0)
            for (int k = 0; k < 3; ++k)
                result[k] *= factor;
    }
    if (!colour.IsValid()) return result;
    if (colour.GetSrcObjectCount<FbxFileTexture>() == 0) return result;
    const FbxFileTexture* file = colour.GetSrcObject<FbxFileTexture>(0);
    if (!file) return result;

    const char* stored = file->GetFileName();
    if (file_exists(stored)) {
        texture = stored;
        return result;
    }
    FbxString scene_path = FbxPathUtils::Resolve(fbx_filename.c_str());
    FbxString folder = FbxPathUtils::GetFolderName(scene_path);
    const char* relative = file->GetRelativeFileName();
    // Tried in order. With the scene /a/b/s.fbx, the relative name tex/w.png and the stored name
    // /x/w.png these are /a/b/tex/w.png, /tex/w.png and /a/b/w.png.
    const FbxString candidates[] = {
        FbxPathUtils::Bind(folder, relative, true),
        FbxPathUtils::Bind("/", relative, true),
        FbxPathUtils::Bind(folder, FbxPathUtils::GetFileName(stored, true), true),
    };
    for (const FbxString& candidate : candidates)
        if (file_exists(candidate)) {
            texture = candidate.Buffer();
            // The first hit wins; with none, the caller's string is left as it came.
            break;
        }
    return result;
}

} // namespace quorin
