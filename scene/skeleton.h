// The skin clusters (bones) of one mesh with their bind matrices; the list index is the bone
// number that the body's bone weights hold.
#pragma once

#include <vector>

#include "fbxsdk.h"

namespace quorin {

struct Cluster_Bind {
    FbxCluster* cluster;     // owned by the FBX scene or its clone
    FbxAMatrix bind_matrix;  // from the mesh's bind-time space into the bone's
};

class skeleton {
  public:
    std::vector<Cluster_Bind> bones;

    // Every cluster of every skin deformer of the mesh, in order; empty for a null mesh.
    explicit skeleton(FbxMesh* mesh);
    // Empties the control-point indices and weights of every cluster.
    void clear_cluster_weights();
};

// The node's geometric transform: the offset of its attribute from the node.
FbxAMatrix GetGeometry(FbxNode* node);

} // namespace quorin
