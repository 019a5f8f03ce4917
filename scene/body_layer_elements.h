// The layer elements a body reads its per-corner normals and colours from, so that saving
// writes them back on the meshes that had them.
#pragma once

#include "fbxsdk.h"

namespace quorin {

// Element 0 of the mesh when the body reads its normals (colours) from it; null when the
// mesh supplies none in a layout the body reads.
const FbxLayerElementNormal* normal_source(const FbxMesh* mesh);
const FbxLayerElementVertexColor* color_source(const FbxMesh* mesh);

} // namespace quorin
