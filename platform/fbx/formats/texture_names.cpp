// The names under which the Collada and OBJ writers refer to texture images, and the images
// that exist only inside the scene, written beside the file that names them.
#include <fstream>
#include <iterator>
#include <variant>

#include "formats/format_writers.h"
#include "objects/material.h"
#include "objects/path_utils.h"
#include "objects/property.h"
#include "objects/scene.h"
#include "scene_io/scene_io.h"

namespace fbx_format_writers {

namespace {

std::string bytes_of(const fbx_io::value& v) {
    if (const auto* raw = std::get_if<std::vector<uint8_t>>(&v.payload)) return std::string(raw->begin(), raw->end());
    if (const auto* text = std::get_if<std::string>(&v.payload)) return *text;
    return {};
}

// The last part of a stored name, whichever separator the writing system used.
std::string bare_name(const std::string& stored) {
    const size_t at = stored.find_last_of("/\\");
    return at == std::string::npos ? stored : stored.substr(at + 1);
}

// The image a texture's video holds inside the scene, and the file name it gives it.
bool embedded_image(const FbxFileTexture& texture, std::string& name, std::string& bytes) {
    for (int i = 0; i < texture.GetSrcObjectCount(); ++i) {
        const FbxObject* video = texture.GetSrcObject(i);
        if (!video || video->record_name != "Video") continue;
        std::string stored;
        bytes.clear();
        for (const fbx_io::record& r : video->kept_records) {
            if (r.values.empty()) continue;
            if (r.name == "Content") bytes = bytes_of(r.values[0]);
            if ((r.name == "RelativeFilename" || r.name == "Filename" || r.name == "FileName") && stored.empty())
                stored = bare_name(fbx_values::to_string(r.values[0]));
        }
        if (bytes.empty()) continue;
        if (stored.empty()) stored = bare_name(texture.relative_file_name);
        if (stored.empty()) stored = bare_name(texture.file_name);
        name = stored.empty() || stored == "." || stored == ".." ? std::string(video->GetName()) : stored;
        if (name.empty()) name = "image";
        return true;
    }
    return false;
}

bool file_holds(const std::string& path, const std::string& bytes, bool& exists) {
    std::ifstream in(path, std::ios::binary);
    exists = static_cast<bool>(in);
    if (!exists) return false;
    const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return held == bytes;
}

// `name` with `_k` before its extension.
std::string numbered(const std::string& name, int k) {
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) dot = name.size();
    std::string out = name.substr(0, dot);
    out += '_';
    out += std::to_string(k);
    out.append(name, dot, std::string::npos);
    return out;
}

// The name, beside `written`, under which `bytes` are found or will be written: a file that
// already holds other bytes is never replaced.
std::string place_beside(const std::string& written, const std::string& name, const std::string& bytes,
                         std::vector<file_content>& beside) {
    const std::string folder = FbxPathUtils::GetFolderName(written.c_str()).Buffer();
    for (int k = 0;; ++k) {
        const std::string candidate = k == 0 ? name : numbered(name, k);
        const std::string path = folder.empty() ? candidate : folder + "/" + candidate;
        bool taken = false;
        for (const file_content& f : beside) {
            if (f.path != path) continue;
            if (f.bytes == bytes) return candidate;
            taken = true;
        }
        if (taken) continue;
        bool exists = false;
        if (file_holds(path, bytes, exists)) return candidate;
        if (exists) continue;
        beside.push_back({path, bytes});
        return candidate;
    }
}

} // namespace

std::string texture_file_name(const FbxFileTexture& texture, const FbxScene& scene, const std::string& written,
                              std::vector<file_content>& beside) {
    const fbx_scene_io::media_location at = fbx_scene_io::locate_media(
        texture.file_name, texture.relative_file_name, scene.source_file_name, written);
    if (at.found) return at.relative;
    std::string name, bytes;
    if (!written.empty() && embedded_image(texture, name, bytes)) return place_beside(written, name, bytes, beside);
    // Nowhere to be found: the authoring machine's folders mean nothing here; by its bare name
    // it resolves once the image is put beside the file.
    return bare_name(texture.relative_file_name.empty() ? texture.file_name : texture.relative_file_name);
}

} // namespace fbx_format_writers
