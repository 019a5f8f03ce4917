// scene_io/: FBX files to scene objects and back: readers (6.1, 7.x), writers (7.3, 6.1), names.
// May include math/, records/, objects/ and eval/.
//
// Between the record tree and the scene objects. Internal to the layer.
#pragma once

#include <functional>
#include <string>

#include "objects/property.h"
#include "objects/status.h"
#include "records/record.h"

class FbxObject;
class FbxScene;
class FbxNode;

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
    std::string file_name; // the file written: media paths are made relative to its folder
};

// Where the image file a texture or video names is, seen from a file written at `written`.
struct media_location {
    bool found = false;
    std::string absolute; // the file, cleaned
    std::string relative; // the same from the written file's folder
};
// Looks the file up by its stored (absolute) name, then by its relative name, its stored name
// and its bare name beside `source`, the file the scene was read from.
media_location locate_media(const std::string& stored, const std::string& relative, const std::string& source,
                            const std::string& written);

// What an object is called in an FBX 7 file. An empty record name: the object is not
// written (a helper of no file meaning).
struct naming {
    std::string record_name, name_class, subclass;
};
naming naming_of(const FbxObject& object);
// Gives an object made by the reader (not read from a record) the names of its kind.
void name_for_file(FbxObject& object);

// The type, label and flags an FBX 7 file stores for a property.
struct property_form {
    std::string type, label, flags;
};
// The class of an object as 7.x templates name it ("FbxNode", "FbxSurfacePhong"; empty when
// unknown), and for a model that holds its camera's or light's properties (6.1), that class.
struct property_owner {
    std::string cls, attribute_cls;
};
property_owner fbx7_owner_of(const naming& n);
// The form of `p` in a 7.x file: the one 7.x files use for a property of that name in that
// class, else the 7.x form of its value type; "+" when `animated`.
property_form fbx7_form(const property_owner& owner, const fbx_property_data& p, bool animated);

// Builds the record tree of an FBX 7.3 file from the scene.
bool write_scene(const FbxScene& scene, const write_options& options, fbx_io::document& out,
                 FbxStatus& status);

// The record tree of an FBX 6.1 file: models holding their meshes and blend-shape targets,
// connections by name, animation in the takes.
bool write_scene_v6(const FbxScene& scene, const write_options& options, fbx_io::document& out,
                    FbxStatus& status);

// The Takes of an FBX 6.1 file: one take per animation stack, with its first layer's curves on
// node transforms and blend-shape weights as channels of the models. `model_name` gives the
// stored name of a node's model, empty for a node that is not written.
fbx_io::record takes_v6(const FbxScene& scene, const std::function<std::string(const FbxNode*)>& model_name);

} // namespace fbx_scene_io
