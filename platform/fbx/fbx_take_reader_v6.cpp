// FBX 6.1 takes as animation stacks: each take's per-model channels become curve nodes on
// the node's Lcl translation, rotation and scaling (and on blend-shape channel weights),
// with curves keyed the way FBX 7 files store them.
#include <bit>
#include <cstring>

#include "fbx_anim.h"
#include "fbx_mesh.h"
#include "fbx_node.h"
#include "fbx_scene.h"
#include "fbx_scene_reader.h"

namespace fbx_scene_io {

using fbx_io::record;

namespace {

// Key attribute flags and the default packed tangent weights (1/3, 1/3) of FBX 7 curves.
constexpr int32_t interpolation_constant = 0x00000002;
constexpr int32_t interpolation_linear = 0x00000004;
constexpr int32_t interpolation_cubic = 0x00000008;
constexpr int32_t tangent_user = 0x00000400;
constexpr int32_t tangent_auto = 0x00000100;
constexpr uint32_t default_weights = 0x0D050D05u;

// Single letters arrive typed as boolean, with the character code as the number that to_int
// returns.
bool is_letter(const fbx_io::value& v) { return v.type == fbx_io::value_type::boolean; }
char letter(const fbx_io::value& v) { return static_cast<char>(fbx_values::to_int(v)); }
// The type check comes first because a letter is told apart by its type, whatever its payload
// holds; a letter must not pass for a time or a value.
bool is_number(const fbx_io::value& v) {
    return !is_letter(v) && (std::holds_alternative<int64_t>(v.payload) || std::holds_alternative<double>(v.payload));
}

// Reads "Key:" values: time, value, interpolation letter and what that letter brings.
// False when the list does not parse as `count` keys.
bool read_keys(const record& keys, size_t count, FbxAnimCurve& curve) {
    const auto& v = keys.values;
    size_t i = 0;
    // One turn reads one key of varying length, and i must end on the next key's time. For "0, 10,
    // L, 100, 20, L" it stops at 3 and then at 6, giving two keys.
    while (i < v.size()) {
        // A refusal here leaves the keys read so far in the curve, so the caller has to discard
        // the curve.
        if (!is_number(v[i]) || i + 1 >= v.size() || !is_number(v[i + 1])) return false;
        int64_t time = fbx_values::to_int(v[i]);
        float value = static_cast<float>(fbx_values::to_double(v[i + 1]));
        i += 2;
        // A key followed directly by another number has no letter and stays linear.
        int32_t flags = interpolation_linear;
        // Slots 0 and 1 hold the slopes and slot 2 the packed weights. The weights are a bit
        // pattern, so they are bit-cast; a numeric conversion to float would change the bits.
        float data[4] = {0, 0, std::bit_cast<float>(default_weights), 0};
        if (i < v.size() && is_letter(v[i])) {
            char kind = letter(v[i++]);
            if (kind == 'C') {
                flags = interpolation_constant;
                // The mode letter must be stepped over even though it is not used, or the next
                // turn would find a letter where a time belongs and refuse the list.
                if (i < v.size() && is_letter(v[i])) ++i;  // constant mode
            } else if (kind == 'L') {
                flags = interpolation_linear;
            } else {
                // Cubic: a tangent-mode letter, two slopes for user and broken tangents,
                // then a weight-mode letter (with two weights when weighted).
                flags = interpolation_cubic | tangent_auto;
                // Automatic tangents remain unless an 's' or 'b' is followed by two numbers.
                if (i < v.size() && is_letter(v[i])) {
                    char tangent = letter(v[i++]);
                    if ((tangent == 's' || tangent == 'b') && i + 1 < v.size() && is_number(v[i]) && is_number(v[i + 1])) {
                        flags = interpolation_cubic | tangent_user;
                        data[0] = static_cast<float>(fbx_values::to_double(v[i]));
                        data[1] = static_cast<float>(fbx_values::to_double(v[i + 1]));
                        i += 2;
                    }
                }
                if (i < v.size() && is_letter(v[i])) {
                    char weight = letter(v[i++]);
                    // After 'n' the next two numbers are already the following key's time and
                    // value, so they must stay unread. After another letter they are weights: they
                    // are skipped and slot 2 keeps the default.
                    if (weight != 'n' && i + 1 < v.size() && is_number(v[i]) && is_number(v[i + 1])) i += 2;
                }
            }
        }
        // The arrays grow in step: one time, value, flag word and reference count per key, and
        // four data floats. A count of 1 means that each key has its own attributes, with no
        // sharing between equal neighbours.
        curve.key_times.push_back(time);
        curve.key_values.push_back(value);
        curve.key_attr_flags.push_back(flags);
        curve.key_attr_data.insert(curve.key_attr_data.end(), data, data + 4);
        curve.key_attr_ref_count.push_back(1);
    }
    return curve.key_times.size() == count;
}

// What the helpers need while one take is read: the scene through the reader, and the layer that
// every new curve node is connected to.
struct take_context {
    reader& r;
    FbxAnimLayer* layer;
};

// One channel ("X" of "T", or a shape weight): a curve with its keys, null when it has none
// or they do not parse.
FbxAnimCurve* read_channel(take_context& t, const record& channel) {
    const record* keys = find_child(channel, "Key");
    const record* count = find_child(channel, "KeyCount");
    // Null is a normal result here: add_curve then writes just the component's fallback value.
    if (!keys || !count) return nullptr;
    FbxAnimCurve* curve = FbxAnimCurve::Create(&t.r.scene, "");
    if (const record* d = find_child(channel, "Default")) curve->default_value = double_value(*d, 0, 0.0);
    // A negative count is raised to 0 before the cast, since -1 as size_t would be a huge number.
    // A count of 0 matches an empty key list and gives a curve without keys.
    if (!read_keys(*keys, static_cast<size_t>(std::max<int64_t>(0, int_value(*count, 0, 0))), *curve)) {
        t.r.warn("A take's channel has keys that do not parse; left it out");
        // The curve was created in the scene, so it has to be destroyed there, or a half-filled
        // curve would stay behind.
        curve->Destroy();
        return nullptr;
    }
    return curve;
}

// A curve node on `property` of `target`, one channel per named component.
FbxAnimCurveNode* curve_node(take_context& t, FbxObject& target, const std::string& property, const char* name) {
    // The node hangs on two connections: the layer holds it as part of the take, and the target's
    // named property is what it drives.
    FbxAnimCurveNode* node = FbxAnimCurveNode::Create(&t.r.scene, name);
    t.layer->ConnectSrcObject(node);
    target.connect_src(node, property);
    return node;
}

// The component's value is written even without a curve, so an unkeyed axis keeps its rest value.
// The curve is connected under the same name as the property added here, which ties the two
// together.
void add_curve(FbxAnimCurveNode& node, const std::string& channel, double fallback, FbxAnimCurve* curve) {
    node.add_property(channel, "Number", "", "A").values = {fbx_values::of_double(curve ? curve->default_value : fallback)};
    if (curve) node.connect_src(curve, channel);
}

void read_transform(take_context& t, FbxNode& node, const record& transform) {
    static const struct {
        const char* channel;
        const char* property;
    } parts[] = {{"T", "Lcl Translation"}, {"R", "Lcl Rotation"}, {"S", "Lcl Scaling"}};
    for (const auto& part : parts) {
        const record* trs = nullptr;
        for (const record& c : transform.children)
            if (c.name == "Channel" && string_value(c) == part.channel) trs = &c;
        // A part the take does not mention gets no curve node, and the node's own value stands.
        if (!trs) continue;
        // The animated property must exist for its connections to be found.
        FbxPropertyT<FbxDouble3>& property = part.channel[0] == 'T'   ? node.LclTranslation
                                             : part.channel[0] == 'R' ? node.LclRotation
                                                                      : node.LclScaling;
        // The rest value also serves below as the fallback for axes that have no curve.
        FbxDouble3 rest = property.Get();
        property.Set(rest);
        FbxAnimCurveNode* cn = curve_node(t, node, part.property, part.channel);
        // The axis advances for each component, with or without a curve, so X, Y and Z stay
        // matched to rest[0], rest[1] and rest[2].
        int axis = 0;
        for (const char* component : {"X", "Y", "Z"}) {
            FbxAnimCurve* curve = nullptr;
            for (const record& c : trs->children)
                if (c.name == "Channel" && string_value(c) == component) curve = read_channel(t, c);
            add_curve(*cn, std::string("d|") + component, rest[axis++], curve);
        }
    }
}

// Finds the first blend-shape channel of that name over all blend shapes on the node's mesh.
// Without a mesh the loop does not start and the result is null.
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
    // Models are matched to scene objects by name, so by_name must be filled before takes are
    // read. A name that belongs to something other than a node fails the cast and counts as not
    // found.
    auto it = t.r.by_name.find(name_key(string_value(model)));
    FbxNode* node = it == t.r.by_name.end() ? nullptr : FbxCast<FbxNode>(it->second);
    if (!node) return false;
    for (const record& c : model.children) {
        if (c.name != "Channel") continue;
        std::string name = string_value(c);
        // "Transform" is tested first, so a shape of that name is not reached; other names are
        // looked up among the node's shapes.
        if (name == "Transform") read_transform(t, *node, c);
        else if (FbxBlendShapeChannel* shape = blend_channel(*node, name)) {
            // Writing the value back to itself makes the property exist, as for the transform
            // properties.
            shape->DeformPercent.Set(shape->DeformPercent.Get());
            FbxAnimCurveNode* cn = curve_node(t, *shape, "DeformPercent", "DeformPercent");
            add_curve(*cn, "d|DeformPercent", shape->DeformPercent.Get(), read_channel(t, c));
        }
    }
    // The result tells that the node was found, not that each channel gave a curve.
    return true;
}

} // namespace

// Turns each take into a stack with one layer. Nodes, meshes and their blend shapes must already
// be in the scene, because models and shape channels are looked up there by name.
void read_takes_v6(reader& r) {
    for (const auto& take : r.scene.takes) {
        FbxAnimStack* stack = FbxAnimStack::Create(&r.scene, take->mName.Buffer());
        stack->SetLocalTimeSpan(take->mLocalTimeSpan);
        stack->ReferenceStart.Set(take->mReferenceTimeSpan.GetStart());
        stack->ReferenceStop.Set(take->mReferenceTimeSpan.GetStop());
        FbxAnimLayer* layer = FbxAnimLayer::Create(&r.scene, "BaseLayer");
        stack->ConnectSrcObject(layer);
        take_context t{r, layer};
        // Collects, in their old order, the records that were not taken in: those that are not
        // models, and models whose node was not found. A record is moved from only after
        // read_model has refused it.
        std::vector<record> rest;
        for (record& c : take->kept_records)
            if (c.name != "Model" || !read_model(t, c)) rest.push_back(std::move(c));
        take->kept_records = std::move(rest);
    }
}

} // namespace fbx_scene_io
