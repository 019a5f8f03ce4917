/*
 * Poses a scene in two passes. A walk from the root stores the world matrix of every node, by
 * pointer and by name, and a loop over the meshes then turns vertices into world points. The walk
 * must finish first, because a bone finds its node by name and that node may sit anywhere in the
 * tree. Time comes in as seconds and is turned into the animation's ticks once, before the walk.
 */
#include "assimp_pose.h"

#include <algorithm>
#include <assimp/scene.h>
#include <limits>
#include <map>
#include <string>

namespace writer_test {

namespace {

// Index of the last key at or before `ticks`, or 0 when `ticks` is before the first: for keys at
// 0, 10 and 20, tick 10 gives 1. It also gives 0 for no keys, so callers test `count` first.
template <typename Key>
unsigned key_before(const Key* keys, unsigned count, double ticks) {
    unsigned k = 0;
    while (k + 1 < count && keys[k + 1].mTime <= ticks)
        ++k;
    return k;
}

aiVector3D sample(const aiVectorKey* keys, unsigned count, double ticks, const aiVector3D& none) {
    if (count == 0) return none;
    const unsigned k = key_before(keys, count, ticks);
    // Times outside the keys hold the end value. Past this line the next key is later than
    // `ticks`, so the division has a positive divisor: keys at 0 and 10 give 0.4 at tick 4.
    if (k + 1 >= count || ticks <= keys[k].mTime) return keys[k].mValue;
    const double f = (ticks - keys[k].mTime) / (keys[k + 1].mTime - keys[k].mTime);
    return keys[k].mValue + (keys[k + 1].mValue - keys[k].mValue) * static_cast<float>(f);
}

aiQuaternion sample(const aiQuatKey* keys, unsigned count, double ticks, const aiQuaternion& none) {
    if (count == 0) return none;
    const unsigned k = key_before(keys, count, ticks);
    if (k + 1 >= count || ticks <= keys[k].mTime) return keys[k].mValue;
    const double f = (ticks - keys[k].mTime) / (keys[k + 1].mTime - keys[k].mTime);
    aiQuaternion out;
    aiQuaternion::Interpolate(out, keys[k].mValue, keys[k + 1].mValue, static_cast<float>(f));
    return out.Normalize();
}

struct posing {
    std::map<std::string, const aiNodeAnim*> channels;
    double ticks = 0;
    std::map<const aiNode*, aiMatrix4x4> world;
    std::map<std::string, aiMatrix4x4> by_name;
};

void place(posing& p, const aiNode* node, const aiMatrix4x4& parent) {
    aiMatrix4x4 local = node->mTransformation;
    auto it = p.channels.find(node->mName.C_Str());
    if (it != p.channels.end()) {
        const aiNodeAnim* c = it->second;
        aiVector3D s0, t0;
        aiQuaternion r0;
        // The stored transform is split up because a channel may lack keys for scaling, rotation
        // or position; that part then keeps the node's own value.
        local.Decompose(s0, r0, t0);
        const aiVector3D s = sample(c->mScalingKeys, c->mNumScalingKeys, p.ticks, s0);
        const aiQuaternion r = sample(c->mRotationKeys, c->mNumRotationKeys, p.ticks, r0);
        const aiVector3D t = sample(c->mPositionKeys, c->mNumPositionKeys, p.ticks, t0);
        local = aiMatrix4x4(s, r, t);
    }
    const aiMatrix4x4 world = parent * local;
    p.world[node] = world;
    // `emplace` keeps the first node met, parents before children, when a name occurs twice.
    p.by_name.emplace(node->mName.C_Str(), world);
    for (unsigned i = 0; i < node->mNumChildren; ++i)
        place(p, node->mChildren[i], world);
}

} // namespace

double assimp_duration(const aiScene& scene, int animation) {
    const aiAnimation* a = scene.mAnimations[animation];
    // A rate of 0 counts as 25 ticks per second, as in assimp_posed_points, so 50 ticks last 2 s.
    // Here `animation` must be a real index, not -1.
    return a->mDuration / (a->mTicksPerSecond > 0 ? a->mTicksPerSecond : 25.0);
}

std::vector<point> assimp_posed_points(const aiScene& scene, int animation, double seconds) {
    posing p;
    if (animation >= 0) {
        const aiAnimation* a = scene.mAnimations[animation];
        p.ticks = seconds * (a->mTicksPerSecond > 0 ? a->mTicksPerSecond : 25.0);
        for (unsigned c = 0; c < a->mNumChannels; ++c)
            p.channels[a->mChannels[c]->mNodeName.C_Str()] = a->mChannels[c];
    }
    place(p, scene.mRootNode, aiMatrix4x4());
    std::vector<point> out;
    for (const auto& [node, world] : p.world)
        for (unsigned m = 0; m < node->mNumMeshes; ++m) {
            const aiMesh* mesh = scene.mMeshes[node->mMeshes[m]];
            std::vector<aiVector3D> v(mesh->mNumVertices);
            std::vector<float> weight(mesh->mNumVertices, 0.f);
            for (unsigned b = 0; b < mesh->mNumBones; ++b) {
                const aiBone* bone = mesh->mBones[b];
                auto it = p.by_name.find(bone->mName.C_Str());
                if (it == p.by_name.end()) continue;
                // Takes a vertex from mesh space to the bone's space, then to the world, so the
                // mesh node's own matrix plays no part for weighted vertices.
                const aiMatrix4x4 skin = it->second * bone->mOffsetMatrix;
                for (unsigned w = 0; w < bone->mNumWeights; ++w) {
                    const aiVertexWeight& vw = bone->mWeights[w];
                    v[vw.mVertexId] += (skin * mesh->mVertices[vw.mVertexId]) * vw.mWeight;
                    weight[vw.mVertexId] += vw.mWeight;
                }
            }
            for (unsigned i = 0; i < mesh->mNumVertices; ++i) {
                // Dividing by the sum evens out weights that do not add up to 1. Vertices without
                // weights follow their node rigidly.
                const aiVector3D q = weight[i] > 0 ? v[i] / weight[i] : world * mesh->mVertices[i];
                out.push_back({q.x, q.y, q.z});
            }
        }
    return out;
}

std::vector<point> bounding_box(const std::vector<point>& points) {
    // With no points the box stays inverted, lo at +infinity and hi at -infinity.
    const double inf = std::numeric_limits<double>::infinity();
    point lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    for (const point& q : points) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
    }
    return {lo, hi};
}

} // namespace writer_test
