// Axis-system and unit conversion of a scene: the transforms of the root's children (and
// their animation), skin clusters and bind poses change so that every node lands where it
// did, seen in the new axes and unit; the geometry itself stays as it is.
#include <cmath>
#include <string>
#include <vector>

#include "math/axis_conversion.h"
#include "math/transform_chain.h"
#include "objects/anim.h"
#include "objects/deformer.h"
#include "objects/node.h"
#include "objects/pose.h"
#include "objects/scene.h"

namespace {

std::vector<FbxNode*> root_children(const FbxScene& scene) {
    std::vector<FbxNode*> out;
    FbxNode* root = scene.GetRootNode();
    for (int i = 0; root && i < root->GetChildCount(); ++i)
        out.push_back(root->GetChild(i));
    return out;
}

// Multiplies a curve's values and slopes by `factor`.
void scale_curve(FbxAnimCurve& curve, double factor) {
    curve.default_value *= factor;
    for (float& v : curve.key_values)
        v = static_cast<float>(v * factor);
    for (size_t i = 0; i + 1 < curve.key_attr_data.size(); i += 4) {
        curve.key_attr_data[i] = static_cast<float>(curve.key_attr_data[i] * factor);
        curve.key_attr_data[i + 1] = static_cast<float>(curve.key_attr_data[i + 1] * factor);
    }
}

int channel_index(const FbxAnimCurveNode& node, const char* name) {
    for (unsigned int i = 0; i < node.GetChannelsCount(); ++i)
        if (std::string(node.channel_name(i)) == name) return static_cast<int>(i);
    return -1;
}

// Channel i of every curve node on `property` of `node` becomes factor[i] times the old
// channel from[i]: the curves move between channels and scale.
void remap_channels(FbxNode& node, const char* property, const int from[3], const double factor[3]) {
    std::vector<FbxAnimCurveNode*> curve_nodes;
    for (const fbx_link& l : node.src_links())
        if (l.property == property && l.other->Is<FbxAnimCurveNode>())
            curve_nodes.push_back(static_cast<FbxAnimCurveNode*>(l.other));
    static const char* const names[3] = {"d|X", "d|Y", "d|Z"};
    for (FbxAnimCurveNode* cn : curve_nodes) {
        int at[3];
        FbxAnimCurve* curves[3] = {nullptr, nullptr, nullptr};
        double values[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            at[i] = channel_index(*cn, names[i]);
            if (at[i] < 0) return; // not a vector curve node; leave it
            values[i] = cn->GetChannelValue(static_cast<unsigned>(at[i]), 0.0);
            curves[i] = cn->GetCurve(static_cast<unsigned>(at[i]));
            if (curves[i]) cn->disconnect_src(curves[i], names[i]);
        }
        for (int i = 0; i < 3; ++i) {
            cn->properties()[static_cast<size_t>(at[i])]->values = {
                fbx_values::of_double(factor[i] * values[from[i]])};
            FbxAnimCurve* curve = curves[from[i]];
            if (!curve) continue;
            // A curve that also serves elsewhere is copied, so that only this channel changes.
            if (curve->GetDstObjectCount() > 0)
                curve = static_cast<FbxAnimCurve*>(curve->Clone(FbxObject::eDeepClone, cn->GetScene()));
            scale_curve(*curve, factor[i]);
            cn->connect_src(curve, names[i]);
        }
    }
}

FbxVector4 vec(const FbxDouble3& d) {
    return FbxVector4(d[0], d[1], d[2]);
}
FbxDouble3 dbl(const FbxVector4& v) {
    return FbxDouble3(v[0], v[1], v[2]);
}

// The direction `v` under the linear part of `m`.
FbxVector4 apply_linear(const FbxAMatrix& m, const FbxDouble3& v) {
    FbxVector4 o = m.MultT(FbxVector4(0, 0, 0)), p = m.MultT(vec(v));
    return FbxVector4(p[0] - o[0], p[1] - o[1], p[2] - o[2]);
}

// Global matrices made by the scene before the conversion now mean `change` * them.
void convert_clusters_and_poses(FbxScene& scene, const FbxAMatrix& change, bool clusters,
                                const std::vector<FbxNode*>& roots) {
    for (int i = 0; clusters && i < scene.GetSrcObjectCount<FbxCluster>(); ++i) {
        FbxCluster* c = scene.GetSrcObject<FbxCluster>(i);
        c->transform = change * c->transform;
        c->transform_link = change * c->transform_link;
    }
    const FbxMatrix general(change);
    for (int i = 0; i < scene.GetPoseCount(); ++i)
        for (FbxPose::entry& e : scene.GetPose(i)->entries()) {
            bool root_child = false;
            for (FbxNode* r : roots)
                root_child = root_child || r == e.node;
            if (!e.local || root_child) e.matrix = general * e.matrix;
        }
}

} // namespace

void FbxAxisSystem::ConvertScene(FbxScene* scene) const {
    if (!scene) return;
    FbxGlobalSettings& settings = scene->GetGlobalSettings();
    const FbxAxisSystem from = settings.GetAxisSystem();
    if (from == *this) return;
    FbxAMatrix change = fbx_eval::axis_conversion_matrix(from, *this);
    // A change of handedness would mirror the geometry, which node transforms cannot hold:
    // the rotation that brings up and front into place is applied, the mirror is not.
    if (from.GetCoorSystem() != GetCoorSystem()) {
        int sign = 1;
        const int up = static_cast<int>(from.GetUpVector(sign)) - 1;
        const int parity = static_cast<int>(from.GetFrontVector(sign));
        const int front =
            (up == 0 ? 1 : 0) + (parity == eParityOdd ? 1 : 0) + (up == 1 && parity == eParityOdd ? 1 : 0);
        const int coord = 3 - up - front;
        FbxAMatrix mirror;
        mirror[coord][coord] = -1;
        change = change * mirror;
    }
    // The change is a signed permutation of the axes: new axis i is sign[i] times old from[i].
    int from_axis[3] = {0, 1, 2};
    double sign[3] = {1, 1, 1};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            if (std::fabs(change.Get(row, col)) > 0.5) {
                from_axis[col] = row;
                sign[col] = change.Get(row, col) > 0 ? 1 : -1;
            }

    const std::vector<FbxNode*> roots = root_children(*scene);
    for (FbxNode* node : roots) {
        // change * T * Roff * Rp * Rpre * ... * Rp^-1 * ...: the translations in front of the
        // pre-rotation turn, the turn joins the pre-rotation, the pivot stays for its inverse.
        const FbxDouble3 pivot = node->RotationPivot.Get();
        FbxDouble3 offset = node->RotationOffset.Get();
        for (int k = 0; k < 3; ++k)
            offset[k] += pivot[k];
        FbxVector4 moved_offset = apply_linear(change, offset);
        node->RotationOffset.Set(
            FbxDouble3(moved_offset[0] - pivot[0], moved_offset[1] - pivot[1], moved_offset[2] - pivot[2]));
        node->LclTranslation.Set(dbl(apply_linear(change, node->LclTranslation.Get())));
        if (!node->RotationActive.Get()) {
            // The node turned in XYZ order without pre- and post-rotation; active, it still must.
            node->PreRotation.Set(FbxDouble3(0, 0, 0));
            node->PostRotation.Set(FbxDouble3(0, 0, 0));
            node->RotationOrder.Set(0);
        }
        const FbxAMatrix pre =
            change * fbx_eval::rotation_transform(vec(node->PreRotation.Get()), fbx_eval::euler_order::xyz);
        node->PreRotation.Set(dbl(pre.GetR()));
        node->RotationActive.Set(true);
        remap_channels(*node, "Lcl Translation", from_axis, sign);
    }
    convert_clusters_and_poses(*scene, change, true, roots);
    settings.SetAxisSystem(*this);
}

void FbxSystemUnit::ConvertScene(FbxScene* scene, const ConversionOptions& options) const {
    if (!scene) return;
    FbxGlobalSettings& settings = scene->GetGlobalSettings();
    const double k = settings.GetSystemUnit().GetConversionFactorTo(*this);
    if (k == 1.0) {
        settings.SetSystemUnit(*this);
        return;
    }
    const int same[3] = {0, 1, 2};
    const double factor[3] = {k, k, k};
    const std::vector<FbxNode*> roots = root_children(*scene);
    auto scale = [&](FbxPropertyT<FbxDouble3>& p, double by) {
        FbxDouble3 v = p.Get();
        p.Set(FbxDouble3(v[0] * by, v[1] * by, v[2] * by));
    };
    for (FbxNode* node : roots) {
        // k * L: every translation in front of the scaling grows by k, the scaling itself by
        // k; the scaling pivot stays, which its offset makes up for.
        scale(node->LclTranslation, k);
        scale(node->RotationOffset, k);
        scale(node->RotationPivot, k);
        const FbxDouble3 sp = node->ScalingPivot.Get(), so = node->ScalingOffset.Get();
        node->ScalingOffset.Set(FbxDouble3(k * so[0] + (k - 1) * sp[0], k * so[1] + (k - 1) * sp[1],
                                           k * so[2] + (k - 1) * sp[2]));
        scale(node->LclScaling, k);
        remap_channels(*node, "Lcl Translation", same, factor);
        remap_channels(*node, "Lcl Scaling", same, factor);
        // A child that does not inherit its parent's own scaling has to take it itself.
        for (int i = 0; options.mConvertRrsNodes && i < node->GetChildCount(); ++i) {
            FbxNode* child = node->GetChild(i);
            if (child->InheritType.Get() != 2) continue;
            scale(child->LclScaling, k);
            remap_channels(*child, "Lcl Scaling", same, factor);
        }
    }
    FbxAMatrix change;
    change.SetS(FbxVector4(k, k, k));
    convert_clusters_and_poses(*scene, change, options.mConvertClusters, roots);
    settings.SetSystemUnit(*this);
}
