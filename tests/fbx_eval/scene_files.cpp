// Loading, reference files and the tests' own skinning.
#include "scene_files.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

// Finds and loads the shared models, reads reference positions and works out world-space points
// without relying on a deformer evaluator. A path that cannot be found comes back empty, which
// model_scene records as absent instead of as a load error. For the points, world_points walks the
// nodes from the root, and each mesh it meets is first shaped by its blend shapes and then
// skinned. point_set_distance compares two such sets without regard to their order.
std::string shared_model(const std::string& name) {
    std::string path = std::string(TRIMVIEW_SHARED_MODELS) + "/fbx/" + name;
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? path : std::string();
}

model_scene::model_scene(const std::string& name) : manager(FbxManager::Create()) {
    const std::string path = shared_model(name);
    // For an absent file the scene stays null and the error empty, so callers test absent before
    // they look at the scene.
    absent = path.empty();
    if (!absent) scene = load_scene(manager, path, error);
}

// Returns false only when the file cannot be opened; lines that fit neither form are passed over.
// Points are appended to those already in out.
bool read_reference(const std::string& path, reference_positions& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        // The data set's hints: "# <source>:tolerance=X", "# <source>:bad_order".
        const size_t colon = line.find(':');
        // A hint has no space between "# " and the colon, so "# max:bad_order" counts and "# made
        // by: someone" does not. When no further space exists, find returns npos, which is larger
        // than any colon position and passes too.
        if (line.rfind("# ", 0) == 0 && colon != std::string::npos && line.find(' ', 2) > colon) {
            std::string hint = line.substr(colon + 1);
            if (hint.rfind("tolerance=", 0) == 0) out.tolerance = std::stod(hint.substr(10));
            if (hint.rfind("bad_order", 0) == 0) out.bad_order = true;
        } else if (line.rfind("v ", 0) == 0) {
            std::istringstream s(line.substr(2));
            double x, y, z;
            // Anything after the third number is ignored, and a line with fewer than three adds no
            // point.
            if (s >> x >> y >> z) out.points.emplace_back(x, y, z);
        }
    }
    return true;
}

namespace {

// This offset belongs to the node's attribute and is not inherited by child nodes, so it is
// multiplied in last, nearest to the points.
FbxAMatrix geometry_of(FbxNode* node) {
    return FbxAMatrix(node->GetGeometricTranslation(FbxNode::eSourcePivot),
                      node->GetGeometricRotation(FbxNode::eSourcePivot),
                      node->GetGeometricScaling(FbxNode::eSourcePivot));
}

// Control points with the blend shapes' weights at `time` applied (one target per
// channel, reached at its full weight; in-between targets are not used by these files).
std::vector<FbxVector4> shaped_points(FbxMesh* mesh, FbxTime time) {
    std::vector<FbxVector4> points(mesh->GetControlPoints(),
                                   mesh->GetControlPoints() + mesh->GetControlPointsCount());
    for (int d = 0; d < mesh->GetDeformerCount(FbxDeformer::eBlendShape); ++d) {
        auto* blend = static_cast<FbxBlendShape*>(mesh->GetDeformer(d, FbxDeformer::eBlendShape));
        for (int c = 0; c < blend->GetBlendShapeChannelCount(); ++c) {
            FbxBlendShapeChannel* channel = blend->GetBlendShapeChannel(c);
            if (channel->GetTargetShapeCount() == 0) continue;
            double full = channel->full_weights.empty() ? 100.0 : channel->full_weights[0];
            // A DeformPercent of 50 with a full weight of 100 gives 0.5, which moves a coordinate
            // from 1 halfway to a target of 3, that is to 2.
            double w = channel->DeformPercent.EvaluateValue(time) / full;
            const FbxShape* shape = channel->GetTargetShape(0);
            const FbxVector4* target = shape->GetControlPoints();
            // Offsets are measured from the mesh's unshaped points, not from the running result,
            // so channels add up independently of their order. The double bound copes with a shape
            // whose point count differs from the mesh's.
            for (int i = 0; i < shape->GetControlPointsCount() && i < static_cast<int>(points.size()); ++i)
                for (int k = 0; k < 3; ++k)
                    points[i][k] += w * (target[i][k] - mesh->GetControlPoints()[i][k]);
        }
    }
    return points;
}

// A node's own meshes come before its children's, which keeps the order of the points the same
// from one call to the next.
void collect(FbxNode* node, FbxTime time, std::vector<FbxVector4>& out) {
    for (int i = 0; i < node->GetNodeAttributeCount(); ++i)
        if (FbxMesh* mesh = FbxCast<FbxMesh>(node->GetNodeAttributeByIndex(i))) {
            std::vector<FbxVector4> p = mesh_world_points(mesh, time);
            out.insert(out.end(), p.begin(), p.end());
        }
    for (int i = 0; i < node->GetChildCount(); ++i)
        collect(node->GetChild(i), time, out);
}

} // namespace

std::vector<FbxVector4> mesh_world_points(FbxMesh* mesh, FbxTime time) {
    FbxNode* node = mesh->GetNode(0);
    std::vector<FbxVector4> local = shaped_points(mesh, time);
    // Used for points that no cluster weights: they simply follow the mesh's node.
    const FbxAMatrix rigid = node->EvaluateGlobalTransform(time) * geometry_of(node);
    std::vector<FbxVector4> sum(local.size(), FbxVector4(0, 0, 0));
    std::vector<double> weight(local.size(), 0.0);
    for (int d = 0; d < mesh->GetDeformerCount(FbxDeformer::eSkin); ++d) {
        auto* skin = static_cast<FbxSkin*>(mesh->GetDeformer(d, FbxDeformer::eSkin));
        for (int c = 0; c < skin->GetClusterCount(); ++c) {
            FbxCluster* cluster = skin->GetCluster(c);
            if (!cluster->GetLink()) continue;
            FbxAMatrix t, l;
            cluster->GetTransformMatrix(t);
            cluster->GetTransformLinkMatrix(l);
            // Read from right to left: the geometric offset, the mesh's placement at binding, into
            // the bone's space at binding, then out through the bone's present transform. While
            // the bone still stands where it was bound, the bone terms cancel.
            const FbxAMatrix bone =
                cluster->GetLink()->EvaluateGlobalTransform(time) * (l.Inverse() * t) * geometry_of(node);
            for (int k = 0; k < cluster->GetControlPointIndicesCount(); ++k) {
                int i = cluster->GetControlPointIndices()[k];
                double w = cluster->GetControlPointWeights()[k];
                if (i < 0 || i >= static_cast<int>(local.size())) continue;
                FbxVector4 p = bone.MultT(local[i]);
                for (int a = 0; a < 3; ++a)
                    sum[i][a] += w * p[a];
                weight[i] += w;
            }
        }
    }
    std::vector<FbxVector4> out;
    for (size_t i = 0; i < local.size(); ++i) {
        // Dividing by the total keeps partly weighted points in place: weights 0.5 and 0.25 are
        // divided by 0.75, where the bare sum would be pulled towards the origin.
        if (weight[i] > 0)
            out.emplace_back(sum[i][0] / weight[i], sum[i][1] / weight[i], sum[i][2] / weight[i]);
        else
            out.push_back(rigid.MultT(local[i]));
    }
    return out;
}

std::vector<FbxVector4> world_points(FbxScene* scene, FbxTime time) {
    std::vector<FbxVector4> out;
    collect(scene->GetRootNode(), time, out);
    return out;
}

static double nearest(const FbxVector4& p, const std::vector<FbxVector4>& set) {
    // Stays infinite for an empty set, so comparing an empty set with a filled one gives infinity;
    // two empty sets give 0.
    double best = INFINITY;
    for (const FbxVector4& q : set)
        best = std::min(best, std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                        (p[2] - q[2]) * (p[2] - q[2])));
    return best;
}

double point_set_distance(const std::vector<FbxVector4>& a, const std::vector<FbxVector4>& b) {
    double worst = 0;
    for (const FbxVector4& p : a)
        worst = std::max(worst, nearest(p, b));
    // The way back is needed to notice surplus points in b: with a = {0} and b = {0, 5} on one
    // axis, the first loop finds 0 and this one 5.
    for (const FbxVector4& p : b)
        worst = std::max(worst, nearest(p, a));
    return worst;
}
