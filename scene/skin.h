// The material of one mesh reduced to five colour channels with their texture files, and a
// shininess. Texture files are looked up where the scene says and beside the scene file.
#pragma once

#include <string>

#include "fbxsdk.h"

namespace quorin {

class skin {
  public:
    struct Channel {
        std::string texture; // an existing file, or empty
        bool has_alpha = false;
        float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    };

    Channel emissive;
    Channel ambient;
    Channel diffuse;
    Channel transparent;
    Channel specular;
    float shininess = 1.0f;

    // The path of the open scene file: the base of the texture fallbacks.
    static std::string fbx_filename;

    // A null material keeps the defaults: white channels, no textures, shininess 1.
    explicit skin(FbxSurfaceMaterial* material);
    ~skin() = default;

    // The channel's colour (times its factor) and, when the colour property has a file texture
    // that exists under one of the candidate paths, that path in `texture`.
    static FbxDouble3 GetMaterialProperty(const FbxSurfaceMaterial* material, const char* property_name,
                                   const char* factor_property_name, std::string& texture);
};

} // namespace quorin
