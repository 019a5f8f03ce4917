// A node's transforms and world-space box at a time, through the transform chain kernel
// with the node's properties and their animation.
#include <vector>

#include "eval/animated_value.h"
#include "math/transform_chain.h"
#include "objects/mesh.h"
#include "objects/node.h"

namespace {

// Starts from the static value and lets evaluate_property overwrite the components that are
// animated. At the infinite time nothing is overwritten, so the static value comes back.
FbxVector4 vector_at(const FbxNode& node, const FbxPropertyT<FbxDouble3>& property, FbxTime time) {
    FbxDouble3 v = property.Get();
    fbx_eval::evaluate_property(node, property.GetName(), time, v.mData, 3);
    return FbxVector4(v[0], v[1], v[2]);
}

FbxVector4 vector_of(const FbxPropertyT<FbxDouble3>& property) {
    FbxDouble3 v = property.Get();
    return FbxVector4(v[0], v[1], v[2]);
}

// Only translation, rotation and scaling follow the animation. Pivots, offsets and the pre- and
// post-rotation are read as static values, so curves on them have no effect on the result.
fbx_eval::transform_components components_at(const FbxNode& node, FbxTime time) {
    fbx_eval::transform_components c;
    c.translation = vector_at(node, node.LclTranslation, time);
    c.rotation = vector_at(node, node.LclRotation, time);
    c.scaling = vector_at(node, node.LclScaling, time);
    c.rotation_offset = vector_of(node.RotationOffset);
    c.rotation_pivot = vector_of(node.RotationPivot);
    c.scaling_offset = vector_of(node.ScalingOffset);
    c.scaling_pivot = vector_of(node.ScalingPivot);
    // Without RotationActive the writing tools rotate in XYZ order, without pre- and
    // post-rotation, whatever the node stores for them.
    if (!node.RotationActive.Get()) return c;
    c.pre_rotation = vector_of(node.PreRotation);
    c.post_rotation = vector_of(node.PostRotation);
    // Values outside 0 to 6 fall back to XYZ, so the cast is made only for numbers in that range.
    int order = node.RotationOrder.Get();
    c.rotation_order =
        order >= 0 && order <= 6 ? static_cast<fbx_eval::euler_order>(order) : fbx_eval::euler_order::xyz;
    return c;
}

// Stored values other than 1 and 2 are treated as rrss.
fbx_eval::inherit_type inherit_of(const FbxNode& node) {
    int type = node.InheritType.Get();
    return type == 1   ? fbx_eval::inherit_type::rsrs
           : type == 2 ? fbx_eval::inherit_type::rrs
                       : fbx_eval::inherit_type::rrss;
}

} // namespace

// Collects the node and its ancestors, then walks that list backwards so that each parent's matrix
// is ready before its child needs it. The pivot set and both flags are ignored.
FbxAMatrix FbxNode::EvaluateGlobalTransform(FbxTime time, EPivotSet, bool, bool) {
    // From the top of the tree down, without recursion: the tree may be deep.
    std::vector<const FbxNode*> chain;
    for (const FbxNode* n = this; n; n = n->GetParent())
        chain.push_back(n);
    FbxAMatrix global;
    // The parent's own scaling travels beside its matrix because the inherit type decides how a
    // child takes it over. The topmost node has no parent and starts from a scaling of one.
    FbxVector4 parent_scaling(1, 1, 1);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        fbx_eval::transform_components c = components_at(**it, time);
        global = fbx_eval::global_transform(global, parent_scaling, c, inherit_of(**it));
        // Updated only after the child's matrix is made; moving it earlier would hand each node
        // its own scaling as its parent's.
        parent_scaling = c.scaling;
    }
    return global;
}

// Uses the same components as the global transform, but neither the ancestors nor the inherit type
// play a part.
FbxAMatrix FbxNode::EvaluateLocalTransform(FbxTime time, EPivotSet, bool, bool) {
    return fbx_eval::local_transform(components_at(*this, time));
}

FbxVector4 FbxNode::EvaluateLocalTranslation(FbxTime time, EPivotSet, bool, bool) {
    return vector_at(*this, LclTranslation, time);
}
FbxVector4 FbxNode::EvaluateLocalRotation(FbxTime time, EPivotSet, bool, bool) {
    return vector_at(*this, LclRotation, time);
}
FbxVector4 FbxNode::EvaluateLocalScaling(FbxTime time, EPivotSet, bool, bool) {
    return vector_at(*this, LclScaling, time);
}

bool FbxNode::EvaluateGlobalBoundingBoxMinMaxCenter(FbxVector4& min, FbxVector4& max, FbxVector4& center,
                                                    const FbxTime& time) {
    // The geometric transform applies to the node's attributes and is not passed on to its
    // children, so it is added here and not in EvaluateGlobalTransform.
    FbxAMatrix world = fbx_eval::attribute_transform(
        EvaluateGlobalTransform(time),
        fbx_eval::geometric_transform(GetGeometricTranslation(eSourcePivot),
                                      GetGeometricRotation(eSourcePivot), GetGeometricScaling(eSourcePivot)));
    bool any = false;
    // Joins the boxes of all meshes on the node. The stored control points are used, so movement
    // by skins or blend shapes is not reflected.
    for (int i = 0; i < GetNodeAttributeCount(); ++i) {
        const FbxMesh* mesh = FbxCast<FbxMesh>(GetNodeAttributeByIndex(i));
        if (!mesh) continue;
        FbxVector4 lo, hi, mid;
        if (!fbx_eval::world_bounding_box(mesh->GetControlPoints(), mesh->control_points().size(), world, lo,
                                          hi, mid))
            continue;
        // The first box found seeds the result, so whatever the caller left in `min` and `max`
        // never takes part.
        if (!any) {
            min = lo;
            max = hi;
            any = true;
        }
        for (int k = 0; k < 3; ++k) {
            min[k] = lo[k] < min[k] ? lo[k] : min[k];
            max[k] = hi[k] > max[k] ? hi[k] : max[k];
        }
    }
    // With no usable mesh, all three outputs are set to the origin and the call reports false.
    if (!any) {
        min = max = center = FbxVector4(0, 0, 0);
        return false;
    }
    // The centre is taken from the joined box, not from the single centres: boxes from 0 to 2 and
    // from 1 to 6 give 3.
    for (int k = 0; k < 3; ++k)
        center[k] = (min[k] + max[k]) / 2;
    return true;
}
