// The four strongest bone influences of every corner of the skinned meshes of a body.
#include <cmath>

#include "bone_influence.h"
#include "fill_progress.h"

namespace quorin {

// Finds the slot with the smallest weight, the lowest slot winning a tie, and replaces it only
// when the new weight is strictly larger. With weights {0.5, 0.2, 0.1, 0.3}, a new 0.25 takes slot
// 2, while a new 0.1 changes nothing. A record that starts at zero therefore never takes a
// negative weight, and its slots are not sorted by weight.
void add_bone_influence(body::BoneWeight& record, float bone, double weight) {
    int slot = record.weights[1] < record.weights[0] ? 1 : 0;
    if (record.weights[2] < record.weights[slot]) slot = 2;
    if (record.weights[3] < record.weights[slot]) slot = 3;
    if (weight > static_cast<double>(record.weights[slot])) {
        record.indices[slot] = bone;
        record.weights[slot] = static_cast<float>(weight);
    }
}

// Divides by the Euclidean length, so the squares add up to 1, not the weights: {3, 4, 0, 0} has
// length 5 and becomes {0.6, 0.8, 0, 0}. A record with no weights stays zero instead of dividing
// by zero.
void scale_bone_weights(body::BoneWeight& record) {
    float* w = record.weights;
    float length = std::sqrt(w[1] * w[1] + w[0] * w[0] + w[2] * w[2] + w[3] * w[3]);
    if (length != 0.0f)
        for (int k = 0; k < 4; ++k)
            w[k] /= length;
}

namespace {

bool has_skin(const FbxMesh* mesh) {
    return mesh->GetDeformerCount(FbxDeformer::eSkin) > 0;
}

} // namespace

void body::fill_bone_weight_array() {
    bool any_skin = false;
    for (const quorin_mesh& record : meshes)
        any_skin = any_skin || has_skin(record.mesh);
    // With no skin on any mesh nothing is appended; saving takes an empty array to mean that no
    // skeletons are needed.
    if (!any_skin) return;
    size_t total = bone_weights.size();
    for (const quorin_mesh& record : meshes)
        total += static_cast<size_t>(record.mesh->GetPolygonVertices() ? record.mesh->GetPolygonVertexCount() : 0);
    bone_weights.reserve(total);

    for (const quorin_mesh& record : meshes) {
        const FbxMesh* mesh = record.mesh;
        const int n = mesh->GetPolygonVertices() ? mesh->GetPolygonVertexCount() : 0;
        const int* corners = mesh->GetPolygonVertices();
        if (!has_skin(mesh)) {
            // Keeps the array in step with the corner numbering: no bones, no weights.
            bone_weights.insert(bone_weights.end(), static_cast<size_t>(n),
                                BoneWeight{{0, 0, 0, 0}, {0, 0, 0, 0}});
            continue;
        }
        const int c = mesh->GetControlPointsCount();
        std::vector<BoneWeight> scratch(static_cast<size_t>(c), BoneWeight{{0, 0, 0, 0}, {0, 0, 0, 0}});
        // Bone numbers run on from skin to skin: after a skin of 20 clusters, cluster 3 of the
        // next skin is bone 23.
        int offset = 0;
        const int skins = mesh->GetDeformerCount(FbxDeformer::eSkin);
        for (int d = 0; d < skins; ++d) {
            const FbxSkin* skin_deformer =
                static_cast<const FbxSkin*>(mesh->GetDeformer(d, FbxDeformer::eSkin));
            if (!skin_deformer) continue;
            set_status_text("Filling skeleton...");
            const int clusters = skin_deformer->GetClusterCount();
            for (int j = 0; j < clusters; ++j) {
                const FbxCluster* cluster = skin_deformer->GetCluster(j);
                // A cluster without a link adds no weights but still uses up its number, so the
                // bones after it keep theirs.
                if (cluster && cluster->GetLink()) {
                    const int entries = cluster->GetControlPointIndicesCount();
                    const int* indices = cluster->GetControlPointIndices();
                    const double* weights = cluster->GetControlPointWeights();
                    for (int e = 0; e < entries; ++e) {
                        int p = indices[e];
                        double w = weights[e];
                        if (p < 0 || p >= c || w == 0.0) continue;
                        add_bone_influence(scratch[static_cast<size_t>(p)], static_cast<float>(offset + j),
                                           w);
                    }
                }
                report_item(j, clusters);
            }
            set_progress(100);
            offset += clusters;
        }

        set_status_text("Permutating...");
        for (int j = 0; j < n; ++j) {
            int cp = corners[j];
            if (cp >= 0 && cp < c) {
                BoneWeight& record_of_point = scratch[static_cast<size_t>(cp)];
                // Corners that share a control point scale the same record again; its length is
                // already 1, so it stays the same up to rounding.
                scale_bone_weights(record_of_point);
                bone_weights.push_back(record_of_point);
            } else {
                // The entry is still needed, because bone_weights is indexed by corner.
                bone_weights.push_back(BoneWeight{{0, 0, 0, 0}, {0, 0, 0, 0}});
            }
            report_item(j, n);
        }
        set_progress(100);
    }
}

} // namespace quorin
