// The names under which the Collada and OBJ writers refer to texture images.
#include "formats/format_writers.h"
#include "objects/material.h"
#include "objects/scene.h"
#include "scene_io/scene_io.h"

namespace fbx_format_writers {

std::string texture_file_name(const FbxFileTexture& texture, const FbxScene& scene,
                              const std::string& written) {
    const fbx_scene_io::media_location at = fbx_scene_io::locate_media(
        texture.file_name, texture.relative_file_name, scene.source_file_name, written);
    if (at.found) return at.relative;
    return texture.file_name.empty() ? texture.relative_file_name : texture.file_name;
}

} // namespace fbx_format_writers
