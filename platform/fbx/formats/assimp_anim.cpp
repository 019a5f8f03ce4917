// The library's animations as animation stacks: one layer each, curve nodes on the animated
// nodes' Lcl translation, rotation (quaternion keys as Euler degrees) and scaling and on the
// morph targets' channel weights, and the time mode from the animation's ticks per second.
#include <assimp/anim.h>
#include <bit>
#include <cmath>
#include <set>

#include "formats/assimp_internal.h"
#include "math/curve.h"
#include "objects/anim.h"
#include "objects/deformer.h"
#include "objects/node.h"
#include "objects/scene.h"

namespace fbx_assimp {

namespace {

// Ticks per second where the file gives none (3DS keys count frames at 30 a second).
constexpr double default_ticks_per_second = 30.0;

// Pairs a frame rate with its time mode; set_time_mode searches the table for an exact match.
struct rate_mode {
    double rate;
    FbxTime::EMode mode;
};
const rate_mode rate_modes[] = {
    {24, FbxTime::eFrames24},   {25, FbxTime::ePAL},      {30, FbxTime::eFrames30},
    {48, FbxTime::eFrames48},   {50, FbxTime::eFrames50}, {60, FbxTime::eFrames60},
    {72, FbxTime::eFrames72},   {96, FbxTime::eFrames96}, {100, FbxTime::eFrames100},
    {120, FbxTime::eFrames120},
};

// The rate is used as a divisor, so it must be positive and finite. Zero, negative and NaN rates
// fail the first test and infinity fails the second; all of them get the default.
double ticks_per_second(const aiAnimation& a) {
    return a.mTicksPerSecond > 0 && std::isfinite(a.mTicksPerSecond) ? a.mTicksPerSecond
                                                                     : default_ticks_per_second;
}

FbxTime to_time(double ticks, double rate) {
    FbxTime t;
    // For example, 45 ticks at 30 a second are 1.5 seconds. A time that is out of range becomes 0
    // and is not clamped, so curve_builder::add drops such a key if the curve already has one at 0
    // or later.
    double seconds = ticks / rate;
    // Far beyond any real animation; keeps the tick count finite.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1.0e7) seconds = 0;
    t.SetSecondDouble(seconds);
    return t;
}

// Linear keys, stored as an FBX 7 AnimationCurve stores them (one attribute per key).
struct curve_builder {
    // Points to a curve created in the scene; the builder does not own it and can be copied
    // freely.
    FbxAnimCurve* curve;
    void add(FbxTime time, double value) {
        // The comparison is made on converted times, so two keys that round to the same time count
        // as equal. The first of them wins.
        if (!curve->key_times.empty() && time.Get() <= curve->key_times.back()) return; // times must rise
        // 3333 is 0x0D05, and placed in both halves of the word it gives 0x0D050D05. The bit cast
        // below stores that pattern unchanged in a float slot.
        constexpr uint32_t third = 3333; // the default tangent weight, packed
        curve->key_times.push_back(time.Get());
        curve->key_values.push_back(static_cast<float>(value));
        curve->key_attr_flags.push_back(fbx_eval::key_flags::interpolation_linear);
        curve->key_attr_data.insert(curve->key_attr_data.end(),
                                    {0.0f, 0.0f, std::bit_cast<float>(third | third << 16), 0.0f});
        curve->key_attr_ref_count.push_back(1);
    }
};

// Where the curve nodes of one animation go: the scene they are created in and the layer they are
// connected to. Both are references and must outlive the reading of the channels.
struct channel_target {
    FbxAnimLayer& layer;
    FbxScene& scene;
};

// A curve node on a property of `target`, one curve per component, each starting from the
// property's value.
std::vector<curve_builder> curve_node(channel_target& t, FbxObject& target, const char* property,
                                      const char* name, std::initializer_list<const char*> components,
                                      const double* rest) {
    // The returned builders are in the order of `components`, so callers can index them by axis.
    FbxAnimCurveNode* cn = FbxAnimCurveNode::Create(&t.scene, name);
    t.layer.ConnectSrcObject(cn);
    target.connect_src(cn, property);
    std::vector<curve_builder> curves;
    for (const char* component : components) {
        FbxAnimCurve* curve = FbxAnimCurve::Create(&t.scene, "");
        // Takes one double per component, so `rest` must point to at least as many values as there
        // are names.
        curve->default_value = *rest++;
        cn->add_property(component, "Number", "", "A").values = {fbx_values::of_double(curve->default_value)};
        cn->connect_src(curve, component);
        curves.push_back({curve});
    }
    return curves;
}

// The same on one of the node's transform properties (which must exist to be animated).
std::vector<curve_builder> curve_node(channel_target& t, FbxNode& node, FbxPropertyT<FbxDouble3>& property,
                                      const char* name) {
    // A local copy supplies the three rest values; it lives until the call below has read them.
    FbxDouble3 rest = property.Get();
    property.Set(rest);
    return curve_node(t, node, property.GetName(), name, {"d|X", "d|Y", "d|Z"}, rest.mData);
}

// Morph weights (0..1) as keys of the blend-shape channels' DeformPercent (0..100).
void read_morph_channel(context& c, channel_target& t, const aiMeshMorphAnim& morph, double rate) {
    // The map from mesh name to channels must be filled before animations are read. An unknown
    // name costs this one morph animation and a warning, and the rest still load.
    auto found = c.morph_channels.find(morph.mName.C_Str());
    if (found == c.morph_channels.end()) {
        c.warn(std::string("A morph animation names no mesh with targets: \"") + morph.mName.C_Str() + "\"");
        return;
    }
    const std::vector<FbxBlendShapeChannel*>& channels = found->second;
    // One slot per target, each empty until that target's first key. An empty slot therefore means
    // that no curve node has been made yet.
    std::vector<std::vector<curve_builder>> curves(channels.size());
    for (unsigned k = 0; morph.mKeys && k < morph.mNumKeys; ++k) {
        const aiMeshMorphKey& key = morph.mKeys[k];
        for (unsigned j = 0; key.mValues && key.mWeights && j < key.mNumValuesAndWeights; ++j) {
            unsigned target = key.mValues[j];
            // Targets are indices from the file, so one past the end is skipped, as is a target
            // without a channel.
            if (target >= channels.size() || !channels[target]) continue;
            // Creating the curve node at the first key means that targets no key mentions stay
            // unanimated. Doing it once per target keeps later keys on the same curve.
            if (curves[target].empty()) {
                FbxBlendShapeChannel& channel = *channels[target];
                double rest = channel.DeformPercent.Get();
                channel.DeformPercent.Set(rest);
                curves[target] =
                    curve_node(t, channel, "DeformPercent", "DeformPercent", {"d|DeformPercent"}, &rest);
            }
            // A weight of 0.25 becomes 25 percent.
            curves[target][0].add(to_time(key.mTime, rate), key.mWeights[j] * 100.0);
        }
    }
}

// The Euler angles of `q` nearest to `previous`: the same rotation has two XYZ solutions,
// each up to whole turns; the nearest keeps the curve free of jumps.
FbxVector4 nearest_euler(const aiQuaternion& q, const FbxVector4* previous) {
    // The quaternion goes through a matrix because the Euler angles are taken from one.
    aiMatrix4x4 m(q.GetMatrix());
    FbxVector4 e = to_fbx(m).GetR();
    if (!previous) return e;
    // The second XYZ solution of the same rotation: (10, 20, 30) is also (190, 160, 210).
    FbxVector4 candidates[2] = {e, FbxVector4(e[0] + 180, 180 - e[1], e[2] + 180)};
    FbxVector4 best;
    // A negative distance marks that no candidate has been taken yet, so the first one is accepted
    // whatever its distance.
    double best_distance = -1;
    for (FbxVector4& c : candidates) {
        // Shifts each angle by whole turns to within half a turn of the previous key. With 170
        // before and -175 now, 345 / 360 rounds to 1 and the angle becomes 185, a step of 15
        // degrees where the raw values jump by 345.
        for (int i = 0; i < 3; ++i)
            c[i] += 360.0 * std::round(((*previous)[i] - c[i]) / 360.0);
        double d = std::fabs(c[0] - (*previous)[0]) + std::fabs(c[1] - (*previous)[1]) +
                   std::fabs(c[2] - (*previous)[2]);
        if (best_distance < 0 || d < best_distance) {
            best = c;
            best_distance = d;
        }
    }
    return best;
}

// Position, rotation and scaling are handled separately, each with its own key count and times. A
// part without keys gets no curve node, so the node's own value stands.
void read_channel(context& c, channel_target& t, const aiNodeAnim& channel, double rate) {
    auto found = c.by_name.find(channel.mNodeName.C_Str());
    if (found == c.by_name.end()) {
        c.warn(std::string("An animation channel names no node: \"") + channel.mNodeName.C_Str() + "\"");
        return;
    }
    FbxNode& node = *found->second;
    if (channel.mPositionKeys && channel.mNumPositionKeys > 0) {
        auto curves = curve_node(t, node, node.LclTranslation, "T");
        for (unsigned k = 0; k < channel.mNumPositionKeys; ++k) {
            const aiVectorKey& key = channel.mPositionKeys[k];
            for (int i = 0; i < 3; ++i)
                curves[i].add(to_time(key.mTime, rate), key.mValue[i]);
        }
    }
    if (channel.mRotationKeys && channel.mNumRotationKeys > 0) {
        // Our nodes keep the default rotation order (XYZ), which GetR decomposes into.
        auto curves = curve_node(t, node, node.LclRotation, "R");
        FbxVector4 previous;
        for (unsigned k = 0; k < channel.mNumRotationKeys; ++k) {
            const aiQuatKey& key = channel.mRotationKeys[k];
            // Each key is unwrapped against the result for the key before it, so angles may run
            // beyond 360 over several turns. The first key has nothing to follow and keeps the
            // angles as decomposed. The function returns by value, so `previous` is read before it
            // is overwritten.
            previous = nearest_euler(key.mValue, k == 0 ? nullptr : &previous);
            for (int i = 0; i < 3; ++i)
                curves[i].add(to_time(key.mTime, rate), previous[i]);
        }
    }
    if (channel.mScalingKeys && channel.mNumScalingKeys > 0) {
        auto curves = curve_node(t, node, node.LclScaling, "S");
        for (unsigned k = 0; k < channel.mNumScalingKeys; ++k) {
            const aiVectorKey& key = channel.mScalingKeys[k];
            for (int i = 0; i < 3; ++i)
                curves[i].add(to_time(key.mTime, rate), key.mValue[i]);
        }
    }
}

// Gives each stack a name not used before: a second "Walk" becomes "Walk 2", and an unnamed
// animation at index 2 becomes "Take 3". The number is raised until the name is free, which also
// covers a file that already has a "Walk 2".
std::string stack_name(const aiAnimation& a, unsigned index, std::set<std::string>& used) {
    std::string base = a.mName.length ? a.mName.C_Str() : "Take " + std::to_string(index + 1);
    std::string name = base;
    for (int n = 2; used.count(name); ++n)
        name = base + " " + std::to_string(n);
    used.insert(name);
    return name;
}

// The match is exact, so a rate outside the table, such as 1000 ticks a second, leaves the scene's
// time mode as it was.
void set_time_mode(FbxGlobalSettings& gs, double rate) {
    for (const rate_mode& r : rate_modes)
        if (rate == r.rate) gs.SetTimeMode(r.mode);
}

} // namespace

// Builds one stack, layer and take entry per animation. Nodes and morph channels must already be
// registered in the context, because the channels find their targets there by name.
void read_animations(context& c) {
    const aiScene& s = c.source;
    if (!s.mAnimations) return;
    std::set<std::string> used;
    bool first = true;
    for (unsigned a = 0; a < s.mNumAnimations; ++a) {
        const aiAnimation* anim = s.mAnimations[a];
        if (!anim) continue;
        double rate = ticks_per_second(*anim);
        std::string name = stack_name(*anim, a, used);
        FbxAnimStack* stack = FbxAnimStack::Create(&c.scene, name.c_str());
        // A negative or NaN duration fails the comparison and gives a span of zero length. 60
        // ticks at a rate of 30 give a span from 0 to 2 seconds.
        FbxTimeSpan span(FbxTime(0), to_time(anim->mDuration > 0 ? anim->mDuration : 0, rate));
        stack->SetLocalTimeSpan(span);
        stack->ReferenceStart.Set(span.GetStart());
        stack->ReferenceStop.Set(span.GetStop());
        FbxAnimLayer* layer = FbxAnimLayer::Create(&c.scene, "BaseLayer");
        stack->ConnectSrcObject(layer);
        channel_target t{*layer, c.scene};
        for (unsigned ch = 0; anim->mChannels && ch < anim->mNumChannels; ++ch)
            if (anim->mChannels[ch]) read_channel(c, t, *anim->mChannels[ch], rate);
        for (unsigned ch = 0; anim->mMorphMeshChannels && ch < anim->mNumMorphMeshChannels; ++ch)
            if (anim->mMorphMeshChannels[ch]) read_morph_channel(c, t, *anim->mMorphMeshChannels[ch], rate);
        FbxTakeInfo info;
        // The take entry carries the same name and span as the stack, so the two can be matched by
        // name; this is why the name has to be unique.
        info.mName = name.c_str();
        info.mImportName = info.mName;
        info.mLocalTimeSpan = span;
        info.mReferenceTimeSpan = span;
        c.scene.SetTakeInfo(info);
        // The time mode and default time span belong to the whole scene, so the first animation
        // present sets them and later ones leave them alone.
        if (first) {
            // Passes the file's own number and not `rate`: a file that gives 0 matches no row and
            // leaves the mode unchanged, although its keys were timed at the default rate.
            set_time_mode(c.scene.GetGlobalSettings(), anim->mTicksPerSecond);
            c.scene.GetGlobalSettings().SetTimelineDefaultTimeSpan(span);
            first = false;
        }
    }
}

} // namespace fbx_assimp
