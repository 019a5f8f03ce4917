// FBX 6.1 takes as animation stacks: each take's per-model channels become curve nodes on
// the node's Lcl translation, rotation and scaling (and on blend-shape channel weights),
// with curves keyed the way FBX 7 files store them.
#include <bit>
#include <cmath>

#include "math/curve.h"
#include "objects/anim.h"
#include "objects/mesh.h"
#include "objects/node.h"
#include "objects/scene.h"
#include "scene_io/scene_reader.h"

namespace fbx_scene_io {

using fbx_io::record;

namespace {

// The tangent weight as a 16-bit packed value (ten-thousandths, 9999 meaning 1).
uint32_t pack_weight(double w) {
    // A third gives 3333 and 0.5 gives 5000. The clamp to 0..9999 keeps the result within 16 bits,
    // so two weights can share one 32-bit word.
    double scaled = std::round(w * 9999.0);
    return static_cast<uint32_t>(scaled < 0 ? 0 : scaled > 9999 ? 9999 : scaled);
}

// Stores keys as an FBX 7 AnimationCurve does: one attribute per key.
void store_keys(const std::vector<fbx_eval::curve_key>& keys, FbxAnimCurve& curve) {
    namespace flag = fbx_eval::key_flags;
    // The key_ arrays grow together: one entry per key in times, values, flags and reference
    // counts, and four floats in key_attr_data. A reader finds the attributes by position, so a
    // key must fill all of them.
    for (const fbx_eval::curve_key& k : keys) {
        int32_t flags = 0;
        switch (k.interpolation) {
        case fbx_eval::curve_interpolation::constant:
            flags = flag::interpolation_constant;
            break;
        case fbx_eval::curve_interpolation::constant_next:
            flags = flag::interpolation_constant | flag::constant_next;
            break;
        case fbx_eval::curve_interpolation::linear:
            flags = flag::interpolation_linear;
            break;
        case fbx_eval::curve_interpolation::cubic:
            flags = flag::interpolation_cubic | flag::tangent_user;
            break;
        }
        uint32_t right = pack_weight(k.right_weight), next_left = pack_weight(k.next_left_weight);
        // 3333 is one third packed, the default weight. The weighted flags are set on cubic keys
        // alone, when either side differs from it.
        if (k.interpolation == fbx_eval::curve_interpolation::cubic && (right != 3333 || next_left != 3333))
            flags |= flag::weighted_right | flag::weighted_next_left;
        curve.key_times.push_back(k.time);
        curve.key_values.push_back(static_cast<float>(k.value));
        curve.key_attr_flags.push_back(flags);
        // The third float is a bit pattern and not a number: the right weight in the low 16 bits,
        // the next key's left weight in the high 16. Two default weights give 3333 + 3333 * 65536
        // = 218434821, which a numeric conversion to float would not preserve.
        curve.key_attr_data.insert(curve.key_attr_data.end(),
                                   {static_cast<float>(k.right_slope), static_cast<float>(k.next_left_slope),
                                    std::bit_cast<float>(right | next_left << 16), 0.0f});
        // A count of 1 says that the attribute entry serves a single key.
        curve.key_attr_ref_count.push_back(1);
    }
}

// A 6.1 key list, letters as their character codes.
bool read_keys(const record& keys, size_t count, FbxAnimCurve& curve) {
    std::vector<double> list;
    list.reserve(keys.values.size());
    for (const fbx_io::value& v : keys.values) {
        // Numbers and letters arrive mixed, and build_curve_keys_v6 takes one array of doubles, so
        // the letter L stored as 76 becomes 76.0. A payload of another type, such as a string,
        // rejects the whole list.
        if (std::holds_alternative<int64_t>(v.payload))
            list.push_back(static_cast<double>(std::get<int64_t>(v.payload)));
        else if (std::holds_alternative<double>(v.payload))
            list.push_back(std::get<double>(v.payload));
        else
            return false;
    }
    std::vector<fbx_eval::curve_key> parsed;
    // The number of parsed keys has to equal the channel's KeyCount. The curve is filled only
    // after this check, so a failed parse adds no keys to it.
    if (!fbx_eval::build_curve_keys_v6(list.data(), list.size(), parsed) || parsed.size() != count)
        return false;
    store_keys(parsed, curve);
    return true;
}

// What the functions below share while one take is read: the reader with its scene, and the layer
// that receives the curve nodes.
struct take_context {
    reader& r;
    FbxAnimLayer* layer;
};

// One channel ("X" of "T", or a shape weight): a curve with its keys, null when it has none
// or they do not parse.
FbxAnimCurve* read_channel(take_context& t, const record& channel) {
    const record* keys = find_child(channel, "Key");
    const record* count = find_child(channel, "KeyCount");
    if (!keys || !count) return nullptr;
    FbxAnimCurve* curve = FbxAnimCurve::Create(&t.r.scene, "");
    if (const record* d = find_child(channel, "Default")) curve->default_value = double_value(*d, 0, 0.0);
    // A negative KeyCount is raised to 0 before the cast, which would otherwise turn it into a
    // huge unsigned number.
    if (!read_keys(*keys, static_cast<size_t>(std::max<int64_t>(0, int_value(*count, 0, 0))), *curve)) {
        t.r.warn("A take's channel has keys that do not parse; left it out");
        // The curve was created in the scene before its keys were parsed, so it has to be removed
        // again.
        curve->Destroy();
        return nullptr;
    }
    return curve;
}

// A curve node on `property` of `target`, one channel per named component.
FbxAnimCurveNode* curve_node(take_context& t, FbxObject& target, const std::string& property,
                             const char* name) {
    FbxAnimCurveNode* node = FbxAnimCurveNode::Create(&t.r.scene, name);
    // Two connections are needed: this one makes the node part of the layer, the next one ties it
    // to the property it drives.
    t.layer->ConnectSrcObject(node);
    target.connect_src(node, property);
    return node;
}

void add_curve(FbxAnimCurveNode& node, const std::string& channel, double fallback, FbxAnimCurve* curve) {
    // The channel property is added before the curve is connected, because the connection names
    // it. Its value is the curve's default, or the fallback when there is no curve.
    node.add_property(channel, "Number", "", "A").values = {
        fbx_values::of_double(curve ? curve->default_value : fallback)};
    if (curve) node.connect_src(curve, channel);
}

void read_transform(take_context& t, FbxNode& node, const record& transform) {
    static const struct {
        const char* channel;
        const char* property;
    } parts[] = {{"T", "Lcl Translation"}, {"R", "Lcl Rotation"}, {"S", "Lcl Scaling"}};
    for (const auto& part : parts) {
        const record* trs = nullptr;
        // The loop does not stop at a match, so the last channel of that name is used.
        for (const record& c : transform.children)
            if (c.name == "Channel" && string_value(c) == part.channel) trs = &c;
        // A missing T, R or S gets no curve node, and the property keeps its plain value.
        if (!trs) continue;
        // The animated property must exist for its connections to be found.
        FbxPropertyT<FbxDouble3>& property = part.channel[0] == 'T'   ? node.LclTranslation
                                             : part.channel[0] == 'R' ? node.LclRotation
                                                                      : node.LclScaling;
        FbxDouble3 rest = property.Get();
        property.Set(rest);
        FbxAnimCurveNode* cn = curve_node(t, node, part.property, part.channel);
        int axis = 0;
        for (const char* component : {"X", "Y", "Z"}) {
            FbxAnimCurve* curve = nullptr;
            for (const record& c : trs->children)
                if (c.name == "Channel" && string_value(c) == component) curve = read_channel(t, c);
            // The axis advances on each pass, with or without a curve. If only Y is animated, d|X
            // and d|Z hold rest[0] and rest[2], so the unanimated components stay where they were.
            add_curve(*cn, std::string("d|") + component, rest[axis++], curve);
        }
    }
}

// Goes through the blend shapes of the node's mesh and returns the first channel of that name, or
// null when there is no mesh or no match. Comparing by name works because a 6.1 take names a
// weight after its channel.
FbxBlendShapeChannel* blend_channel(FbxNode& node, const std::string& name) {
    FbxMesh* mesh = node.GetMesh();
    for (int d = 0; mesh && d < mesh->GetDeformerCount(FbxDeformer::eBlendShape); ++d) {
        auto* blend = static_cast<FbxBlendShape*>(mesh->GetDeformer(d, FbxDeformer::eBlendShape));
        for (int c = 0; c < blend->GetBlendShapeChannelCount(); ++c)
            if (blend->GetBlendShapeChannel(c)->GetName() == name) return blend->GetBlendShapeChannel(c);
    }
    return nullptr;
}

// True when the model's animation was taken in.
bool read_model(take_context& t, const record& model) {
    // Takes refer to models by name, so by_name must be filled and the meshes and blend shapes
    // connected before the takes are read.
    auto it = t.r.by_name.find(name_key(string_value(model)));
    FbxNode* node = it == t.r.by_name.end() ? nullptr : FbxCast<FbxNode>(it->second);
    // False tells read_takes_v6 to keep the record, so a model that is not found in the scene is
    // not lost.
    if (!node) return false;
    for (const record& c : model.children) {
        if (c.name != "Channel") continue;
        std::string name = string_value(c);
        if (name == "Transform")
            read_transform(t, *node, c);
        else if (FbxBlendShapeChannel* shape = blend_channel(*node, name)) {
            double rest = 0.0;
            find_rest_weight(*shape, rest);
            // Set before the curve node is made, because DeformPercent is read back below as the
            // fallback for a channel without a curve.
            set_rest_weight(*shape, rest);
            FbxAnimCurveNode* cn = curve_node(t, *shape, "DeformPercent", "DeformPercent");
            add_curve(*cn, "d|DeformPercent", shape->DeformPercent.Get(), read_channel(t, c));
        }
    }
    return true;
}

} // namespace

// Turns each take of the scene into a stack with one layer and moves the animation of its known
// models there. Runs after the objects and connections have been read.
void read_takes_v6(reader& r) {
    for (const auto& take : r.scene.takes) {
        FbxAnimStack* stack = FbxAnimStack::Create(&r.scene, take->mName.Buffer());
        stack->SetLocalTimeSpan(take->mLocalTimeSpan);
        stack->ReferenceStart.Set(take->mReferenceTimeSpan.GetStart());
        stack->ReferenceStop.Set(take->mReferenceTimeSpan.GetStop());
        FbxAnimLayer* layer = FbxAnimLayer::Create(&r.scene, "BaseLayer");
        stack->ConnectSrcObject(layer);
        take_context t{r, layer};
        std::vector<record> rest;
        // The name test comes first, so read_model sees Model records only. Records that are not
        // consumed stay with the take, and take_record writes those that are not models back into
        // a 6.1 file.
        for (record& c : take->kept_records)
            if (c.name != "Model" || !read_model(t, c)) rest.push_back(std::move(c));
        take->kept_records = std::move(rest);
    }
}

} // namespace fbx_scene_io
