// Deformers that cannot follow a rebuilt mesh, taken off it before it is rebuilt.
#include "stale_deformers.h"

#include <string>
#include <vector>

namespace quorin {

void detach_stale_deformers(FbxNode* node, FbxStatus& status) {
    if (!node) return;
    for (int a = 0; a < node->GetNodeAttributeCount(); ++a) {
        FbxMesh* mesh = FbxCast<FbxMesh>(node->GetNodeAttributeByIndex(a));
        if (!mesh) continue;
        std::vector<FbxDeformer*> stale;
        for (int d = 0; d < mesh->GetDeformerCount(); ++d) {
            FbxDeformer* deformer = mesh->GetDeformer(d);
            const FbxDeformer::EDeformerType type = deformer->GetDeformerType();
            if (type != FbxDeformer::eSkin && type != FbxDeformer::eBlendShape) stale.push_back(deformer);
        }
        for (FbxDeformer* deformer : stale) {
            const bool cache = deformer->GetDeformerType() == FbxDeformer::eVertexCache;
            status.AddWarning(std::string("Mesh \"") + node->GetName() + "\": detached the " +
                              (cache ? "vertex cache \"" : "deformer \"") + deformer->GetName() +
                              "\": it follows the control points the mesh had before its reduction");
            // With what only it uses, such as its cache.
            deformer->Destroy(true);
        }
    }
}

} // namespace quorin
