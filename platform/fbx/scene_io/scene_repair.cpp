// Repairs once every connection of a file is in: one parent per node and no cycles,
// influences and targets that fit the meshes they serve, pose entries, take information.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "objects/anim.h"
#include "objects/mesh.h"
#include "objects/node.h"
#include "objects/pose.h"
#include "objects/scene.h"
#include "objects/shape.h"
#include "scene_io/scene_reader.h"

namespace fbx_scene_io {

// Deeper than this, a tree is hostile, and walks over it would exhaust the stack.
constexpr int max_node_depth = 4096;

// Nodes at the deepest allowed level move under the root, with what hangs below them.
static void limit_depth(reader& r) {
    FbxNode* root = r.scene.GetRootNode();
    std::vector<std::pair<FbxNode*, int>> queue{{root, 0}};
    size_t moved = 0;
    for (size_t i = 0; i < queue.size(); ++i) {
        auto [node, depth] = queue[i];
        if (depth >= max_node_depth) {
            node->GetParent()->DisconnectSrcObject(node);
            root->ConnectSrcObject(node);
            depth = 1;
            ++moved;
        }
        for (int c = 0; c < node->GetChildCount(); ++c)
            queue.push_back({node->GetChild(c), depth + 1});
    }
    if (moved)
        r.warn("The node tree was deeper than " + std::to_string(max_node_depth) + " levels; moved " +
               std::to_string(moved) + " node(s) under the root");
}

static void repair_node_tree(reader& r) {
    FbxScene& scene = r.scene;
    FbxNode* root = scene.GetRootNode();
    std::vector<FbxNode*> nodes;
    for (FbxObject* o : scene.objects())
        if (FbxNode* n = FbxCast<FbxNode>(o)) nodes.push_back(n);
    // One parent per node: the first connection holds. Each extra parent is disconnected
    // once; links to properties of nodes are no parents and stay.
    for (FbxNode* n : nodes) {
        const std::vector<FbxNode*> parents = n->parents();
        for (size_t k = 1; k < parents.size(); ++k) {
            r.warn(std::string("Node \"") + n->GetName() + "\" had a second parent \"" + parents[k]->GetName() +
                   "\"; ignored it");
            parents[k]->DisconnectSrcObject(n);
        }
        if (n == root && n->GetParent()) {
            r.warn("The root node had a parent; ignored it");
            n->GetParent()->DisconnectSrcObject(n);
        }
    }
    // A chain of parents that comes back to itself is cut and hung under the root. Each
    // node is walked once: a walk stops at a node an earlier walk has finished.
    std::unordered_map<const FbxNode*, int> state; // 1: on the current walk, 2: finished
    std::vector<FbxNode*> path;
    for (FbxNode* n : nodes) {
        path.clear();
        FbxNode* at = n;
        while (at && state[at] == 0) {
            state[at] = 1;
            path.push_back(at);
            at = at->GetParent();
        }
        if (at && state[at] == 1) {
            r.warn(std::string("Node \"") + at->GetName() +
                   "\" was its own ancestor; moved it under the root");
            at->GetParent()->DisconnectSrcObject(at);
            root->ConnectSrcObject(at);
        }
        for (FbxNode* p : path)
            state[p] = 2;
    }
    limit_depth(r);
}

// Drops the entries of index and value lists (in step) that name no control point below
// `count`; the number dropped.
static size_t keep_points_below(std::vector<int>& indices, std::vector<double>& values, int count) {
    size_t out = 0, dropped = 0;
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || indices[i] >= count) {
            ++dropped;
            continue;
        }
        indices[out] = indices[i];
        values[out] = values[i];
        ++out;
    }
    indices.resize(out);
    values.resize(out);
    return dropped;
}

// The fewest control points of the meshes a skin serves.
static int fewest_points(const FbxSkin& skin) {
    int count = INT32_MAX;
    for (int g = 0; g < skin.GetDstObjectCount<FbxGeometry>(); ++g)
        count = std::min(count, skin.GetDstObject<FbxGeometry>(g)->GetControlPointsCount());
    return count;
}

static void check_clusters(reader& r) {
    for (FbxObject* o : r.scene.objects()) {
        if (FbxSkin* skin = FbxCast<FbxSkin>(o)) {
            if (size_t dropped = keep_points_below(skin->indices, skin->blend_weights, fewest_points(*skin)))
                r.warn(std::string("Skin \"") + skin->GetName() + "\": dropped " + std::to_string(dropped) +
                       " blend weight(s) of control points that do not exist");
            continue;
        }
        FbxCluster* cluster = FbxCast<FbxCluster>(o);
        if (!cluster) continue;
        // A cluster may serve several skins, and a skin several meshes: the smallest counts.
        int count = INT32_MAX;
        for (int s = 0; s < cluster->GetDstObjectCount<FbxSkin>(); ++s)
            count = std::min(count, fewest_points(*cluster->GetDstObject<FbxSkin>(s)));
        if (size_t dropped = keep_points_below(cluster->indices, cluster->weights, count))
            r.warn(std::string("Cluster \"") + cluster->GetName() + "\": dropped " + std::to_string(dropped) +
                   " influence(s) on control points that do not exist");
    }
}

// A target serves meshes of its own control-point count only: it is detached from the
// channels of any other.
static void detach_mismatched_shape(reader& r, FbxShape& shape) {
    int count = shape.GetControlPointsCount();
    for (int c = shape.GetDstObjectCount<FbxBlendShapeChannel>() - 1; c >= 0; --c) {
        FbxBlendShapeChannel* channel = shape.GetDstObject<FbxBlendShapeChannel>(c);
        bool fits = true;
        for (int b = 0; b < channel->GetDstObjectCount<FbxBlendShape>(); ++b) {
            FbxBlendShape* blend = channel->GetDstObject<FbxBlendShape>(b);
            for (int g = 0; g < blend->GetDstObjectCount<FbxGeometry>(); ++g)
                fits = fits && blend->GetDstObject<FbxGeometry>(g)->GetControlPointsCount() == count;
        }
        if (!fits) {
            r.warn(std::string("Shape \"") + shape.GetName() +
                   "\" serves meshes of another size; detached it from \"" + channel->GetName() + "\"");
            channel->RemoveTargetShape(&shape);
        }
    }
}

// A channel of one target whose full weights are one per moved point (as Blender writes
// them): the weights go to the target's points, and the target is reached at 100.
static bool take_point_full_weights(FbxBlendShapeChannel& channel) {
    FbxShape* target = channel.GetTargetShapeCount() == 1 ? channel.GetTargetShape(0) : nullptr;
    if (!target || channel.full_weights.size() < 2 || channel.full_weights.size() != target->indices.size())
        return false;
    target->point_full_weights.assign(static_cast<size_t>(target->GetControlPointsCount()), 0.0);
    for (size_t k = 0; k < target->indices.size(); ++k)
        target->point_full_weights[static_cast<size_t>(target->indices[k])] = channel.full_weights[k];
    channel.full_weights = {100.0};
    return true;
}

// One full weight per target shape of every channel.
static void check_channels(reader& r) {
    for (FbxObject* o : r.scene.objects()) {
        FbxBlendShapeChannel* channel = FbxCast<FbxBlendShapeChannel>(o);
        if (!channel) continue;
        double rest = 0.0;
        if (find_rest_weight(*channel, rest)) set_rest_weight(*channel, rest);
        if (take_point_full_weights(*channel)) continue;
        size_t targets = static_cast<size_t>(channel->GetTargetShapeCount());
        if (channel->full_weights.size() != targets) {
            if (!channel->full_weights.empty())
                r.warn(std::string("Channel \"") + channel->GetName() +
                       "\": full weights do not match its targets; "
                       "set the missing ones to 100");
            channel->full_weights.resize(targets, 100.0);
        }
    }
}

static void resolve_shapes(reader& r) {
    for (pending_shape& p : r.shapes) {
        FbxShape& shape = *p.shape;
        FbxGeometry* base = p.base ? p.base : shape.GetBaseGeometry();
        if (!base) {
            for (fbx_io::record& rec : p.originals)
                shape.kept_records.push_back(std::move(rec));
            continue;
        }
        shape.control_points() = base->control_points();
        size_t n = std::min(p.indices.size(), p.deltas.size() / 3);
        if (n != p.indices.size() || p.deltas.size() != 3 * p.indices.size())
            r.warn(std::string("Shape \"") + shape.GetName() +
                   "\": indices and offsets differ in number; cut to the shorter");
        size_t dropped = 0;
        for (size_t k = 0; k < n; ++k) {
            int64_t i = p.indices[k];
            if (i < 0 || i >= base->GetControlPointsCount()) {
                ++dropped;
                continue;
            }
            FbxVector4& cp = shape.control_points()[i];
            cp[0] += p.deltas[3 * k];
            cp[1] += p.deltas[3 * k + 1];
            cp[2] += p.deltas[3 * k + 2];
            shape.indices.push_back(static_cast<int>(i));
        }
        if (dropped)
            r.warn(std::string("Shape \"") + shape.GetName() + "\": dropped " + std::to_string(dropped) +
                   " offset(s) of control points that do not exist");
        else if (p.normals.size() == 3 * shape.indices.size()) {
            shape.file_indices = shape.indices;
            shape.file_normals = std::move(p.normals);
        }
        detach_mismatched_shape(r, shape);
    }
}

static void resolve_poses(reader& r) {
    for (pending_pose_node& p : r.pose_nodes) {
        FbxObject* target = nullptr;
        if (!p.node_name.empty()) {
            auto it = r.by_name.find(name_key(p.node_name));
            if (it != r.by_name.end()) target = it->second;
        } else if (p.node_id == 0) {
            target = r.scene.GetRootNode();
        } else {
            auto it = r.by_id.find(p.node_id);
            if (it != r.by_id.end()) target = it->second;
        }
        FbxNode* node = FbxCast<FbxNode>(target);
        if (!node || p.matrix.size() != 16) {
            r.warn(std::string("Pose \"") + p.pose->GetName() +
                   "\": an entry names no node or has no matrix; left out");
            continue;
        }
        FbxMatrix m;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                m.Set(row, col, p.matrix[row * 4 + col]);
        p.pose->Add(node, m, p.local, true);
    }
    for (FbxObject* o : r.scene.objects())
        if (FbxPose* pose = FbxCast<FbxPose>(o)) r.scene.AddPose(pose);
}

// Stacks without take information get it from their own time span.
static void fill_takes(reader& r) {
    for (FbxObject* o : r.scene.objects()) {
        FbxAnimStack* stack = FbxCast<FbxAnimStack>(o);
        if (!stack || r.scene.GetTakeInfo(stack->GetName())) continue;
        auto info = std::make_unique<FbxTakeInfo>();
        info->mName = stack->GetName();
        info->mImportName = info->mName;
        info->mLocalTimeSpan = stack->GetLocalTimeSpan();
        info->mReferenceTimeSpan = stack->GetReferenceTimeSpan();
        r.scene.takes.push_back(std::move(info));
    }
}

void resolve(reader& r) {
    for (FbxObject* o : r.scene.objects())
        if (o != r.scene.GetRootNode() && o != &r.scene.GetGlobalSettings()) name_for_file(*o);
    repair_node_tree(r);
    check_clusters(r);
    resolve_shapes(r);
    check_channels(r);
    resolve_poses(r);
    fill_takes(r);
}

} // namespace fbx_scene_io
