// The scene reader for FBX 6.1.
#include "fbx_scene_reader.h"

namespace fbx_scene_io {
bool read_scene_v6(reader& r, const fbx_io::document&, const progress&) {
    r.status.SetCode(FbxStatus::eInvalidFileVersion, "FBX 6 files are not read yet");
    return false;
}
} // namespace fbx_scene_io
