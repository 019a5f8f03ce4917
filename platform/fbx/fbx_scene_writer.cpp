// The scene writer: the record tree of an FBX 7.3 file from a scene.
#include "fbx_scene_io.h"

namespace fbx_scene_io {
bool write_scene(const FbxScene&, const write_options&, fbx_io::document&, FbxStatus& status) {
    status.SetCode(FbxStatus::eFailure, "not yet");
    return false;
}
} // namespace fbx_scene_io
