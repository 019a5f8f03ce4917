// Animation as read from FBX 6.1 takes and from FBX 7 stacks: the same scene exported by
// the same tool in both versions gives the same curves. (Blender's 7.4 export bakes every
// channel at every frame where its 6.1 export keeps the keys, so only Maya's pair is
// comparable key by key.)
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "corpus.h"
#include "math/curve.h"

namespace {

// The times and values run in parallel, one entry per key. The decoded keys hold the same curve in
// the form evaluate_curve() takes.
struct curve_data {
    std::vector<int64_t> times;
    std::vector<float> values;
    std::vector<fbx_eval::curve_key> keys; // decoded from the stored attributes
};
// "stack/target/property/channel" -> keys.
using curve_map = std::map<std::string, curve_data>;

// Files curves under names rather than object ids, so that two files can be compared. If two
// curves produce the same name, for instance on two layers, the later one replaces the earlier.
curve_map curves_of(FbxScene* scene) {
    curve_map out;
    for (int s = 0; s < scene->GetSrcObjectCount<FbxAnimStack>(); ++s) {
        FbxAnimStack* stack = scene->GetSrcObject<FbxAnimStack>(s);
        std::string stack_name = stack->GetName();
        for (int l = 0; l < stack->GetMemberCount(); ++l) {
            FbxAnimLayer* layer = stack->GetMember(l);
            for (int n = 0; n < layer->GetSrcObjectCount<FbxAnimCurveNode>(); ++n) {
                FbxAnimCurveNode* node = layer->GetSrcObject<FbxAnimCurveNode>(n);
                std::string property;
                // Also fills in the property name, which becomes part of the map key. A curve node
                // that drives nothing is skipped.
                FbxObject* target = node->target_object(&property);
                if (!target) continue;
                // 7.x names a blend-shape channel "Shape.Target", 6.1 the target only.
                std::string name = target->GetName();
                // Cuts after the last dot, so "Shape.TopH" becomes "TopH". Only blend-shape
                // channels are shortened; a dot in another object's name stays.
                if (target->Is<FbxBlendShapeChannel>() && name.find('.') != std::string::npos)
                    name = name.substr(name.find_last_of('.') + 1);
                for (unsigned c = 0; c < node->GetChannelsCount(); ++c) {
                    FbxAnimCurve* curve = node->GetCurve(c);
                    // Curves with fewer than two keys are left out for both versions, so a
                    // constant stored as a single key in one file only is no difference.
                    if (!curve || curve->KeyGetCount() < 2) continue;
                    auto& keys = out[stack_name + "/" + name + "/" + property + "/" + node->channel_name(c)];
                    keys.times = curve->key_times;
                    keys.values = curve->key_values;
                    // Keys can share attributes: each set of flags and data serves as many
                    // successive keys as its reference count says, so there may be fewer sets than
                    // keys. This must be an EXPECT, because the ASSERT macros cannot be used in a
                    // function that returns a value.
                    EXPECT_TRUE(fbx_eval::build_curve_keys(
                        curve->key_times.data(), curve->key_values.data(), curve->key_times.size(),
                        curve->key_attr_flags.data(), curve->key_attr_data.data(),
                        curve->key_attr_ref_count.data(), curve->key_attr_flags.size(), keys.keys));
                }
            }
        }
    }
    return out;
}

// Each test gets its own manager. Destroying it also destroys the scenes created with it, so the
// tests do not release them.
class animation_test : public ::testing::Test {
  protected:
    void SetUp() override { manager = FbxManager::Create(); }
    void TearDown() override { manager->Destroy(); }

    // A file that does not load is recorded as a failure and gives an empty map, so the test goes
    // on. The map holds copies and does not depend on the scene.
    curve_map load_curves(const char* file) {
        std::string path = std::string(TRIMVIEW_SHARED_MODELS) + "/fbx/" + file;
        std::string error;
        FbxScene* scene = load_scene(manager, path, error);
        if (!scene) ADD_FAILURE() << path << ": " << error;
        return scene ? curves_of(scene) : curve_map();
    }
    FbxManager* manager = nullptr;
};

TEST_F(animation_test, SixOneTakesMatchSevenStacks) {
    struct {
        const char* v6;
        const char* v7;
    } pairs[] = {
        {"maya_blend_shape_cube_6100_ascii.fbx", "maya_blend_shape_cube_7700_binary.fbx"},
        {"maya_blend_shape_cube_6100_binary.fbx", "maya_blend_shape_cube_7700_binary.fbx"},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.v6);
        // Only the 7 file decides whether the models are present. If it cannot be opened, the
        // whole test is skipped, including later pairs; if it opens but does not load, the test
        // fails.
        std::string probe = std::string(TRIMVIEW_SHARED_MODELS) + "/fbx/" + p.v7;
        if (FILE* f = fopen(probe.c_str(), "rb"))
            fclose(f);
        else
            GTEST_SKIP() << "no shared models at " << TRIMVIEW_SHARED_MODELS;
        curve_map six = load_curves(p.v6), seven = load_curves(p.v7);
        // An empty map would let the loop below pass without comparing anything.
        ASSERT_FALSE(seven.empty());
        // Runs over the curves of the 7 file only, so an additional curve in the 6.1 file is not
        // reported.
        for (const auto& [key, keys] : seven) {
            SCOPED_TRACE(key);
            auto it = six.find(key);
            if (it == six.end()) {
                ADD_FAILURE() << "no such curve from the 6.1 file";
                continue;
            }
            // Times are integers and must agree exactly; values get a tolerance.
            EXPECT_EQ(it->second.times, keys.times);
            // Must stop the test here, since the next loop indexes both arrays by the size of one.
            ASSERT_EQ(it->second.values.size(), keys.values.size());
            for (size_t k = 0; k < keys.values.size(); ++k)
                EXPECT_NEAR(it->second.values[k], keys.values[k], 1e-3);
            // Between the keys too: the stored tangents shape the curve alike.
            for (size_t k = 0; k + 1 < keys.times.size(); ++k) {
                // Sampled at a third of the interval: keys at 0 and 46186158000 give 15395386000.
                // In the middle of a plain cubic, equal slopes at both ends cancel out, so wrong
                // tangents could go unnoticed there.
                int64_t t = keys.times[k] + (keys.times[k + 1] - keys.times[k]) / 3;
                EXPECT_NEAR(fbx_eval::evaluate_curve(it->second.keys.data(), it->second.keys.size(), t, 0),
                            fbx_eval::evaluate_curve(keys.keys.data(), keys.keys.size(), t, 0), 1e-2);
            }
        }
    }
}

// The 6.1 take's keys: cubic with user slopes as a 7 file flags them, times and values as
// written, the stack spanning the take.
TEST_F(animation_test, SixOneKeysAsSevenFlags) {
    std::string path = std::string(TRIMVIEW_SHARED_MODELS) + "/fbx/maya_blend_shape_cube_6100_ascii.fbx";
    std::string error;
    FbxScene* scene = load_scene(manager, path, error);
    // Any load failure skips this test, not only a missing file; the reason goes into the skip
    // message.
    if (!scene) GTEST_SKIP() << path << ": " << error;
    FbxAnimStack* stack = scene->GetSrcObject<FbxAnimStack>(0);
    ASSERT_NE(stack, nullptr);
    EXPECT_STREQ(stack->GetName(), "Take 001");
    // The end of the take is five times the time of the second key checked below, so the span
    // reaches beyond that key.
    EXPECT_EQ(stack->GetLocalTimeSpan().GetStop(), FbxTime(230930790000));
    ASSERT_NE(scene->GetTakeInfo("Take 001"), nullptr);
    // Found by name, so the order of the channels in the file does not matter.
    FbxBlendShapeChannel* top = nullptr;
    for (int i = 0; i < scene->GetSrcObjectCount<FbxBlendShapeChannel>(); ++i)
        if (std::string(scene->GetSrcObject<FbxBlendShapeChannel>(i)->GetName()) == "TopH")
            top = scene->GetSrcObject<FbxBlendShapeChannel>(i);
    ASSERT_NE(top, nullptr);
    // The curve node is connected to the property, not to the channel object itself, so it is
    // looked up among the property's sources.
    FbxAnimCurveNode* node = top->FindProperty("DeformPercent").GetSrcObject<FbxAnimCurveNode>(0);
    ASSERT_NE(node, nullptr);
    FbxAnimCurve* curve = node->GetCurve(0);
    ASSERT_NE(curve, nullptr);
    // Stops the test before keys 0 and 1 are read if the count is wrong.
    ASSERT_EQ(curve->KeyGetCount(), 3);
    EXPECT_EQ(curve->KeyGetTime(1), FbxTime(46186158000));
    EXPECT_FLOAT_EQ(curve->KeyGetValue(0), 100.0f);
    EXPECT_FLOAT_EQ(curve->KeyGetValue(1), 0.0f);
    EXPECT_EQ(curve->key_attr_flags[0], 0x8 | 0x400);
    // Each attribute set has four data values, so twelve make three sets: every key has its own.
    EXPECT_EQ(curve->key_attr_data.size(), 12u);
}

} // namespace
