// Skeleton of a mesh: its clusters in deformer order with bind = (L^-1 x T) x G.
#include "skeleton.h"

namespace quorin {

// Lists a mesh's skin clusters with a bind matrix each, and can later strip their weights. Entries
// run skin by skin, so numbering continues across skins: after a first skin of 3 clusters, cluster
// 1 of the second is bone 4. The cluster pointers are borrowed, so the list must not outlive the
// FBX objects.
skeleton::skeleton(FbxMesh* mesh) {
    if (!mesh) return;
    const int skins = mesh->GetDeformerCount(FbxDeformer::eSkin);
    for (int d = 0; d < skins; ++d) {
        FbxSkin* skin_deformer = static_cast<FbxSkin*>(mesh->GetDeformer(d, FbxDeformer::eSkin));
        if (!skin_deformer) continue;
        for (int j = 0; j < skin_deformer->GetClusterCount(); ++j) {
            FbxCluster* cluster = skin_deformer->GetCluster(j);
            FbxAMatrix transform, link;
            // A null cluster still takes an entry, with identity for both matrices, so the bones
            // after it keep their numbers.
            if (cluster) {
                cluster->GetTransformMatrix(transform);
                cluster->GetTransformLinkMatrix(link);
            }
            FbxNode* node = mesh->GetNode(0);
            FbxAMatrix geometry = node ? GetGeometry(node) : FbxAMatrix();
            bones.push_back(Cluster_Bind{cluster, (link.Inverse() * transform) * geometry});
        }
    }
}

void skeleton::clear_cluster_weights() {
    for (Cluster_Bind& bone : bones)
        if (bone.cluster) bone.cluster->SetControlPointIWCount(0);
}

FbxAMatrix GetGeometry(FbxNode* node) {
    return FbxAMatrix(node->GetGeometricTranslation(FbxNode::eSourcePivot),
                      node->GetGeometricRotation(FbxNode::eSourcePivot),
                      node->GetGeometricScaling(FbxNode::eSourcePivot));
}

} // namespace quorin
