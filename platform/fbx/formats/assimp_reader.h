// Collada, OBJ, 3DS and DXF files read through the Open Asset Import Library and turned
// into the scene objects an FBX file gives. Internal to the layer: FbxImporter calls it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "objects/status.h"

class FbxScene;

namespace fbx_assimp {

// A file the library has parsed, held between FbxImporter::Initialize and Import.
struct parsed_file;

// Parses the file; null, with the reader's description and the library's reason in the
// status, when it refuses it.
std::shared_ptr<parsed_file> open_file(const std::string& path, const char* reader, FbxStatus& status);

// Fills an empty scene from the parsed file: polygons as the file has them (not yet
// triangulated or split per material), with the file's unit and up axis in the global
// settings. False, with the reason in the status, when the file makes no scene.
bool read_scene(const parsed_file& file, FbxScene& scene, FbxStatus& status,
                const std::function<void(float)>& report);

} // namespace fbx_assimp
