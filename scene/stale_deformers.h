// Deformers whose data follows the control points of a mesh as it was loaded and cannot be
// carried over to the rebuilt mesh.
#pragma once

#include "fbxsdk.h"

namespace quorin {

// Takes every deformer other than skins and blend shapes (a vertex cache, say, which plays
// back positions of the loaded control points) off the node's meshes and out of the scene,
// with a warning in `status` for each.
void detach_stale_deformers(FbxNode* node, FbxStatus& status);

} // namespace quorin
