// Evaluation of animated properties and of the curves below them.
#include "eval/animated_value.h"

#include <cassert>
#include <cstring>
#include <string>
#include <vector>

#include "math/curve.h"
#include "math/layer_blend.h"
#include "objects/anim.h"
#include "objects/geometry.h"
#include "objects/scene.h"

namespace fbx_eval {

// Returns the first curve node linked to the object under this property name that is also a source
// of `layer`. A property can have one curve node per layer, so the layer test is what tells them
// apart. A null layer or name gives null, so callers need not check the layer first.
FbxAnimCurveNode* property_curve_node(const FbxObject& object, const char* property,
                                      const FbxAnimLayer* layer) {
    if (!layer || !property) return nullptr;
    for (const fbx_link& l : object.src_links())
        if (l.property == property && l.other->Is<FbxAnimCurveNode>() && layer->IsConnectedSrcObject(l.other))
            return static_cast<FbxAnimCurveNode*>(l.other);
    return nullptr;
}

// Files of 7.1 animate a blend-shape channel's weight on a property of the mesh that is
// named after the channel.
static FbxAnimCurveNode* mesh_weight_curve_node(const FbxBlendShapeChannel& channel,
                                                const FbxAnimLayer* layer) {
    const FbxBlendShape* blend = channel.GetDstObject<FbxBlendShape>(0);
    const FbxGeometry* geometry = blend ? blend->GetGeometry() : nullptr;
    if (!geometry) return nullptr;
    std::string name = channel.GetName();
    if (FbxAnimCurveNode* node = property_curve_node(*geometry, name.c_str(), layer)) return node;
    // The full channel name is tried first, then only the part after its last dot: "face.smile" is
    // looked up as "face.smile" and then as "smile".
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? nullptr : property_curve_node(*geometry, name.c_str() + dot + 1, layer);
}

// The channel's own DeformPercent wins; the mesh is searched only when that has no curve node in
// the layer. Evaluation and GetShapeChannel both come through here, so they agree on which node
// drives a weight.
FbxAnimCurveNode* weight_curve_node(const FbxBlendShapeChannel& channel, const FbxAnimLayer* layer) {
    if (FbxAnimCurveNode* node = property_curve_node(channel, "DeformPercent", layer)) return node;
    return mesh_weight_curve_node(channel, layer);
}

namespace {

// The values of a curve node's channels at `time`: vector channels by their names where the
// node has them, otherwise by position; components without a channel keep their values.
void node_values(const FbxAnimCurveNode& node, FbxTime time, double* values, int count) {
    static const char* const names[3] = {"d|X", "d|Y", "d|Z"};
    const unsigned int channels = node.GetChannelsCount();
    for (int i = 0; i < count; ++i) {
        unsigned int at = static_cast<unsigned int>(i);
        // Names are matched only for three components; a single value such as a weight takes
        // channel 0. In a node that stores d|Y, d|X, d|Z, component 0 starts at channel 0 and
        // moves to channel 1, where d|X is found.
        for (unsigned int k = 0; count == 3 && k < channels; ++k)
            if (std::strcmp(node.channel_name(k), names[i]) == 0) at = k;
        if (at >= channels) continue;
        if (const FbxAnimCurve* curve = node.GetCurve(at))
            values[i] = curve->evaluate(time);
        else
            values[i] = node.GetChannelValue(at, values[i]);
    }
}

const FbxAnimCurveNode* animating_node(const FbxObject& object, const char* property,
                                       const FbxAnimLayer* layer) {
    // Blend-shape weights need the wider search because their curve node may sit on the mesh.
    // `property` must not be null, since strcmp reads it; evaluate_property returns before this
    // point when it is.
    if (object.Is<FbxBlendShapeChannel>() && std::strcmp(property, "DeformPercent") == 0)
        return weight_curve_node(static_cast<const FbxBlendShapeChannel&>(object), layer);
    return property_curve_node(object, property, layer);
}

// A layer's blending at `time`; its weight may be animated by a curve node on the layer's
// own Weight property.
layer_blend blend_at(const FbxAnimLayer& layer, FbxTime time) {
    layer_blend b;
    // The static weight is the starting value, so it stands when no curve node is linked or the
    // node has no channel to read.
    double weight = layer.Weight.Get();
    for (const fbx_link& l : layer.src_links())
        if (l.property == "Weight" && l.other->Is<FbxAnimCurveNode>()) {
            node_values(*static_cast<const FbxAnimCurveNode*>(l.other), time, &weight, 1);
            break;
        }
    // Layer weights are stored as percentages: 50 becomes a blend factor of 0.5.
    b.weight = weight / 100.0;
    // Mode values other than 1 and 2 blend additively.
    const int mode = layer.BlendMode.Get();
    b.mode = mode == 1   ? layer_blend_mode::override
             : mode == 2 ? layer_blend_mode::override_passthrough
                         : layer_blend_mode::additive;
    b.rotation_by_channel = layer.RotationAccumulationMode.Get() == 1;
    b.scaling_adds = layer.ScaleAccumulationMode.Get() == 1;
    return b;
}

property_kind kind_of(const char* property) {
    if (std::strcmp(property, "Lcl Rotation") == 0) return property_kind::rotation;
    if (std::strcmp(property, "Lcl Scaling") == 0) return property_kind::scaling;
    return property_kind::plain;
}

} // namespace

void evaluate_property(const FbxObject& object, const char* property, FbxTime time, double* values,
                       int count) {
    // `own` below has four slots, so a larger count would write past its end.
    assert(count >= 0 && count <= 4);
    // The infinite time asks for the value at rest, as bind poses do.
    if (time == FBXSDK_TIME_INFINITE || !property) return;
    const FbxScene* scene = object.GetScene();
    const FbxAnimStack* stack = scene ? scene->GetCurrentAnimationStack() : nullptr;
    // Without a scene or a current stack the caller's static values stay untouched.
    if (!stack) return;
    const property_kind kind = kind_of(property);
    for (int i = 0; i < stack->GetMemberCount(); ++i) {
        const FbxAnimLayer* layer = stack->GetMember(i);
        const FbxAnimCurveNode* node = animating_node(object, property, layer);
        if (!node) continue;
        // The test is on the position in the stack, not on the first layer that animates the
        // property. The base layer replaces the values outright, without reading its weight or
        // mode. If it has no node here, later layers blend over the static values.
        if (i == 0) {
            node_values(*node, time, values, count);
            continue;
        }
        // Components the layer's node lacks: nothing to add, or the value below to override with.
        const layer_blend blend = blend_at(*layer, time);
        // `own` is filled before node_values runs because that call leaves components without a
        // channel as they are.
        double own[4];
        for (int k = 0; k < count; ++k)
            own[k] = blend.mode == layer_blend_mode::additive ? neutral_value(kind, blend) : values[k];
        node_values(*node, time, own, count);
        blend_layer(kind, blend, own, values, count);
    }
}

} // namespace fbx_eval

// Expands the stored key arrays into a fresh key list on every call, then evaluates that. Sampling
// one curve at many times repeats the expansion each time.
double FbxAnimCurve::evaluate(FbxTime time) const {
    std::vector<fbx_eval::curve_key> keys;
    const size_t runs = key_attr_flags.size();
    // The arrays must agree before their raw pointers are handed on: one value per time, and for
    // each attribute run one flag, one reference count and four data floats. Two runs need at
    // least eight floats. An empty or inconsistent curve yields its default value.
    if (key_times.empty() || key_times.size() != key_values.size() || key_attr_ref_count.size() != runs ||
        key_attr_data.size() < 4 * runs ||
        !fbx_eval::build_curve_keys(key_times.data(), key_values.data(), key_times.size(),
                                    key_attr_flags.data(), key_attr_data.data(), key_attr_ref_count.data(),
                                    key_attr_flags.size(), keys))
        return default_value;
    return fbx_eval::evaluate_curve(keys.data(), keys.size(), time.Get(), default_value, pre_extrapolation,
                                    post_extrapolation);
}

// The key hint is not used: `last` is set to 0 when given, and each call evaluates from scratch.
float FbxAnimCurve::Evaluate(FbxTime time, int* last) const {
    if (last) *last = 0;
    return static_cast<float>(evaluate(time));
}

// The static value is read first and passed in as the starting point, so components that nothing
// animates come back unchanged.
template <> FbxDouble3 FbxPropertyT<FbxDouble3>::EvaluateValue(const FbxTime& time) const {
    FbxDouble3 v = Get();
    fbx_eval::evaluate_property(*owner_, name_, time, v.mData, 3);
    return v;
}

template <> double FbxPropertyT<double>::EvaluateValue(const FbxTime& time) const {
    double v = Get();
    fbx_eval::evaluate_property(*owner_, name_, time, &v, 1);
    return v;
}

// A missing deformer, channel or curve node gives null, and the unnamed flag has no effect. The
// downcast relies on GetDeformer being asked for blend shapes only.
FbxAnimCurve* FbxGeometry::GetShapeChannel(int blend_shape, int channel, FbxAnimLayer* layer, bool) const {
    auto* deformer = static_cast<FbxBlendShape*>(GetDeformer(blend_shape, FbxDeformer::eBlendShape));
    FbxBlendShapeChannel* c = deformer ? deformer->GetBlendShapeChannel(channel) : nullptr;
    FbxAnimCurveNode* node = c ? fbx_eval::weight_curve_node(*c, layer) : nullptr;
    return node ? node->GetCurve(0) : nullptr;
}
