// Between the record tree and the scene objects: the scene reader (FBX 6.1 and 7.x) and
// the scene writer (FBX 7.3). Internal to the layer.
#pragma once

#include <functional>
#include <string>

#include "fbx_record.h"
#include "fbx_status.h"

class FbxObject;
class FbxScene;

namespace fbx_scene_io {

// Called with a percentage 0..100 while reading.
using progress = std::function<void(float)>;

// Fills an empty scene from a parsed file. Inconsistencies are repaired, each with a
// warning in the status; false with the reason when the file cannot make a scene.
bool read_scene(const fbx_io::document& doc, FbxScene& scene, FbxStatus& status, const progress& report);

struct write_options {
    bool materials = true;
    bool textures = true;
    bool embed_media = false;
    bool shapes = true;
    bool animation = true;
    bool global_settings = true;
};

// What an object is called in an FBX 7 file. An empty record name: the object is not
// written (a helper of no file meaning).
struct naming {
    std::string record_name, name_class, subclass;
};
naming naming_of(const FbxObject& object);
// Gives an object made by the reader (not read from a record) the names of its kind.
void name_for_file(FbxObject& object);

// Builds the record tree of an FBX 7.3 file from the scene.
bool write_scene(const FbxScene& scene, const write_options& options, fbx_io::document& out, FbxStatus& status);

} // namespace fbx_scene_io
