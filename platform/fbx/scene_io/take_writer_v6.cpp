// The takes of an FBX 6.1 file from the scene's animation stacks: per model a "Transform"
// channel of T, R and S with their X, Y and Z curves, and a channel per animated blend-shape
// weight, keys in the 6.1 key list.
#include "eval/animated_value.h"
#include "math/curve.h"
#include "objects/anim.h"
#include "objects/mesh.h"
#include "objects/node.h"
#include "objects/scene.h"
#include "scene_io/scene_io.h"

namespace fbx_scene_io {

using fbx_io::record;
using fbx_io::value;
using fbx_io::value_type;

namespace {

record leaf(const std::string& name, std::vector<value> values) {
    return record{name, std::move(values), {}};
}

// The code is stored as a 64-bit integer under the boolean type, so L is 76. read_keys finds it by
// that integer payload.
value letter(char c) {
    return value{value_type::boolean, int64_t{c}};
}

// The 6.1 key list of a curve: time, value and interpolation per key; false when its keys do
// not decode.
bool key_list(const FbxAnimCurve& curve, std::vector<value>& out, size_t& count) {
    std::vector<fbx_eval::curve_key> keys;
    if (!fbx_eval::build_curve_keys(
            curve.key_times.data(), curve.key_values.data(), curve.key_times.size(),
            curve.key_attr_flags.data(), curve.key_attr_data.data(), curve.key_attr_ref_count.data(),
            std::min(curve.key_attr_flags.size(),
                     std::min(curve.key_attr_ref_count.size(), curve.key_attr_data.size() / 4)),
            keys))
        return false;
    constexpr double third = 1.0 / 3.0;
    // Keys take up different numbers of values: 3 for linear, 4 for constant, 7 for cubic with
    // default weights and 9 with its own. The list's length therefore does not tell the number of
    // keys, and count is returned beside it.
    for (const fbx_eval::curve_key& k : keys) {
        out.push_back(fbx_values::of_long(k.time));
        out.push_back(fbx_values::of_double(k.value));
        switch (k.interpolation) {
        case fbx_eval::curve_interpolation::constant:
            // The second letter separates the two constant kinds: s holds this key's value, n
            // takes the next key's.
            out.insert(out.end(), {letter('C'), letter('s')});
            break;
        case fbx_eval::curve_interpolation::constant_next:
            out.insert(out.end(), {letter('C'), letter('n')});
            break;
        case fbx_eval::curve_interpolation::linear:
            out.push_back(letter('L'));
            break;
        case fbx_eval::curve_interpolation::cubic:
            // The slopes belong to the segment after this key: the one leaving it and the one
            // arriving at the next key.
            out.insert(out.end(), {letter('U'), letter('s'), fbx_values::of_double(k.right_slope),
                                   fbx_values::of_double(k.next_left_slope)});
            // The comparison is exact. Only when both weights equal the default is the short form
            // n used; otherwise a is followed by both numbers, even if one of them is the default.
            if (k.right_weight == third && k.next_left_weight == third)
                out.push_back(letter('n'));
            else
                out.insert(out.end(), {letter('a'), fbx_values::of_double(k.right_weight),
                                       fbx_values::of_double(k.next_left_weight)});
            break;
        }
    }
    count = keys.size();
    return true;
}

// A channel with the curve's keys; false without a curve or when its keys do not decode.
bool channel_record(const std::string& name, const FbxAnimCurve* curve, record& out) {
    std::vector<value> keys;
    size_t count = 0;
    // Keys are decoded before out is touched, so a false result leaves the caller's record as it
    // was.
    if (!curve || !key_list(*curve, keys, count)) return false;
    out = leaf("Channel", {fbx_values::of_string(name)});
    out.children.push_back(leaf("Default", {fbx_values::of_double(curve->default_value)}));
    out.children.push_back(leaf("KeyVer", {fbx_values::of_int(4005)}));
    // read_keys compares this number with what it parses and rejects the channel if they differ.
    out.children.push_back(leaf("KeyCount", {fbx_values::of_int(static_cast<int32_t>(count))}));
    out.children.push_back(leaf("Key", std::move(keys)));
    return true;
}

// The curve of a curve node's channel by name ("d|X"), or by position.
const FbxAnimCurve* channel_curve(const FbxAnimCurveNode& node, const char* name, unsigned position) {
    // A match by name decides, even if that channel has no curve. The position counts only for
    // nodes whose channels carry other names, and it is checked against the channel count first.
    for (unsigned k = 0; k < node.GetChannelsCount(); ++k)
        if (std::string(node.channel_name(k)) == name) return node.GetCurve(k);
    return position < node.GetChannelsCount() ? node.GetCurve(position) : nullptr;
}

// Fills out with the Transform channel and returns false when no axis of any part gave a curve;
// the caller then drops the record.
bool transform_channel(const FbxNode& node, const FbxAnimLayer* layer, record& out) {
    static const struct {
        const char* channel;
        const char* property;
    } parts[] = {{"T", "Lcl Translation"}, {"R", "Lcl Rotation"}, {"S", "Lcl Scaling"}};
    out = leaf("Channel", {fbx_values::of_string("Transform")});
    for (const auto& part : parts) {
        const FbxAnimCurveNode* cn = fbx_eval::property_curve_node(node, part.property, layer);
        // A property without a curve node on this layer is not animated here and gets no channel.
        if (!cn) continue;
        record trs = leaf("Channel", {fbx_values::of_string(part.channel)});
        static const char* const names[3] = {"d|X", "d|Y", "d|Z"};
        for (unsigned axis = 0; axis < 3; ++axis) {
            record c;
            // An axis without a usable curve is left out. When the take is read again,
            // read_transform gives such an axis the node's rest value.
            if (channel_record(std::string(1, "XYZ"[axis]), channel_curve(*cn, names[axis], axis), c))
                trs.children.push_back(std::move(c));
        }
        // A curve node whose axes all failed leaves no empty T, R or S behind.
        if (!trs.children.empty()) out.children.push_back(std::move(trs));
    }
    return !out.children.empty();
}

// Appends one channel per animated weight, under the same channel name that add_shapes gives the
// Shape and its weight property; blend_channel relies on that name when reading.
void add_shape_channels(const FbxNode& node, const FbxAnimLayer* layer, record& model) {
    const FbxMesh* mesh = node.GetMesh();
    for (int d = 0; mesh && d < mesh->GetDeformerCount(FbxDeformer::eBlendShape); ++d) {
        const auto* blend = static_cast<const FbxBlendShape*>(mesh->GetDeformer(d, FbxDeformer::eBlendShape));
        for (int c = 0; c < blend->GetBlendShapeChannelCount(); ++c) {
            const FbxBlendShapeChannel* channel = blend->GetBlendShapeChannel(c);
            const FbxAnimCurveNode* cn = fbx_eval::weight_curve_node(*channel, layer);
            record r;
            // A weight has a single component, so the curve of the first channel is the whole
            // animation.
            if (cn && channel_record(channel->GetName(), cn->GetCurve(0), r))
                model.children.push_back(std::move(r));
        }
    }
}

record take_record(const FbxScene& scene, const FbxAnimStack& stack,
                   const std::function<std::string(const FbxNode*)>& model_name) {
    // May be null for a stack without take information. The file name is then made from the
    // stack's name, "Walk" giving "Walk.tak", and there are no kept records to copy.
    const FbxTakeInfo* info = scene.GetTakeInfo(stack.GetName());
    record take = leaf("Take", {fbx_values::of_string(stack.GetName())});
    take.children.push_back(leaf(
        "FileName",
        {fbx_values::of_string(info && !info->file_name.empty() ? info->file_name
                                                                : std::string(stack.GetName()) + ".tak")}));
    take.children.push_back(leaf("LocalTime", {fbx_values::of_long(stack.LocalStart.Get().Get()),
                                               fbx_values::of_long(stack.LocalStop.Get().Get())}));
    take.children.push_back(leaf("ReferenceTime", {fbx_values::of_long(stack.ReferenceStart.Get().Get()),
                                                   fbx_values::of_long(stack.ReferenceStop.Get().Get())}));
    if (info)
        for (const record& r : info->kept_records)
            if (r.name != "Model") take.children.push_back(r);
    const FbxAnimLayer* layer = stack.GetMember(0);
    // A stack without layers still gives a take with its name and time spans.
    if (!layer) return take;
    for (const FbxObject* o : scene.objects()) {
        const FbxNode* node = FbxCast<FbxNode>(o);
        const std::string name = node ? model_name(node) : std::string();
        // Skips objects that are not nodes, and nodes that have no name in the 6.1 file, such as
        // the root.
        if (name.empty()) continue;
        record model = leaf("Model", {fbx_values::of_string(name)});
        model.children.push_back(leaf("Version", {fbx_values::of_double(1.1)}));
        record transform;
        if (transform_channel(*node, layer, transform)) model.children.push_back(std::move(transform));
        add_shape_channels(*node, layer, model);
        // Version is always the first child, so a size of 1 means that the model has no animation
        // in this take.
        if (model.children.size() > 1) take.children.push_back(std::move(model));
    }
    return take;
}

} // namespace

// Writes one take per animation stack, in scene order. The model_name callback supplies the names
// used in the Objects section, so that takes and objects agree on them.
record takes_v6(const FbxScene& scene, const std::function<std::string(const FbxNode*)>& model_name) {
    record takes = leaf("Takes", {});
    std::vector<const FbxAnimStack*> stacks;
    for (const FbxObject* o : scene.objects())
        if (const FbxAnimStack* s = FbxCast<FbxAnimStack>(o)) stacks.push_back(s);
    std::string current = scene.current_take_name;
    bool known = false;
    for (const FbxAnimStack* s : stacks)
        known = known || current == s->GetName();
    // Current has to name a take that is in the file. If the scene says "Walk" but has only the
    // stacks "Idle" and "Run", "Idle" is written; without stacks the name is empty.
    if (!known) current = stacks.empty() ? std::string() : stacks[0]->GetName();
    takes.children.push_back(leaf("Current", {fbx_values::of_string(current)}));
    for (const FbxAnimStack* s : stacks)
        takes.children.push_back(take_record(scene, *s, model_name));
    return takes;
}

} // namespace fbx_scene_io
