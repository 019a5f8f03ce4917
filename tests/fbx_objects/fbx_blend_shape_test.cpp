// Blend-shape channels as files store them and as we write them back: the weight at rest
// (a channel record, or before 7.2 a property named after the channel) and the full weights,
// per target or (as Blender writes them) per moved point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "corpus.h"
#include "records/record.h"
#include "temp_path.h"

namespace {

// Reads blend-shape models from the shared folder and compares the weights, points and records
// they yield with known values, on the scene as loaded and on the scene as saved and loaded again.
// A model that is absent gives an empty path, on which the tests skip instead of failing. Channels
// are looked up by name in the loaded scene. One test deforms the mesh by hand and compares it
// with an OBJ reference as two unordered sets of points. The last one reads the saved file's
// records directly, since a reloaded scene would not show what was stored and what was filled in
// while reading.
std::string shared(const char* name) {
    const std::string path = std::string(TRIMVIEW_SHARED_MODELS) + "/fbx/" + name;
    return std::filesystem::exists(path) ? path : std::string();
}

// The comparison is exact and the first match wins, so a case must give the name as the loaded
// scene has it: "Squish.TopH" and "TopH" are different channels. Gives nullptr when no channel
// matches.
FbxBlendShapeChannel* channel_named(FbxScene* scene, const std::string& name) {
    for (int i = 0; i < scene->GetSrcObjectCount<FbxBlendShapeChannel>(); ++i) {
        FbxBlendShapeChannel* channel = scene->GetSrcObject<FbxBlendShapeChannel>(i);
        if (channel->GetName() == name) return channel;
    }
    return nullptr;
}

class BlendShapeFileTest : public ::testing::Test {
  protected:
    FbxManager* manager = FbxManager::Create();
    // The scenes that the tests load are not destroyed one by one; they belong to this manager and
    // end with it, so a scene pointer must not be used past the test.
    ~BlendShapeFileTest() override { manager->Destroy(); }

    // The file read, and read again after it was written as 7.3 binary.
    std::vector<FbxScene*> read_and_written(const std::string& path) {
        std::string error;
        FbxScene* scene = load_scene(manager, path, error);
        EXPECT_NE(scene, nullptr) << error;
        // An empty list makes the caller's loop run zero times; the failure is already recorded by
        // the expectation above.
        if (!scene) return {};
        const std::string out = temp_path(".fbx");
        EXPECT_TRUE(save_scene(manager, scene, out, false, error)) << error;
        FbxScene* again = load_scene(manager, out, error);
        EXPECT_NE(again, nullptr) << error;
        // The second scene is in memory by now, so the file can go before the caller looks at the
        // scene, also when loading it failed.
        std::remove(out.c_str());
        // The scene as read is still returned, so its own checks run even if the way back failed.
        if (!again) return {scene};
        return {scene, again};
    }
};

TEST_F(BlendShapeFileTest, WeightsAtRestAreReadAndWritten) {
    struct Case {
        const char* file;
        const char* channel;
        double weight;
    };
    // Weights are percentages and keep their sign: 35 is about a third of the way to the target,
    // and -40 goes away from it.
    const Case cases[] = {
        {"blender_331_static_blend_shape_7400_binary.fbx", "Squash", 35.0},
        {"blender_331_static_blend_shape_7400_binary.fbx", "Stretch", -40.0},
        {"maya_blend_shape_cube_7700_binary.fbx", "Squish.TopH", 100.0},
        {"maya_blend_shape_cube_7100_ascii.fbx", "TopV", 100.0}, // a property of the mesh
        {"maya_blend_shape_cube_6100_ascii.fbx", "TopH", 100.0}, // a property of the model
        {"blender_279_shape_weights_6100_ascii.fbx", "Key", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.channel);
        const std::string path = shared(c.file);
        if (path.empty()) GTEST_SKIP() << c.file << " is not in the shared models";
        for (FbxScene* scene : read_and_written(path)) {
            FbxBlendShapeChannel* channel = channel_named(scene, c.channel);
            ASSERT_NE(channel, nullptr);
            EXPECT_NEAR(channel->DeformPercent.Get(), c.weight, 1e-6);
        }
    }
}

// The points of the writing tool's own evaluation of the static weights.
std::vector<FbxVector4> reference_points(const std::string& path) {
    std::vector<FbxVector4> points;
    std::ifstream in(path);
    // Only lines that begin with "v" and a space are positions; normals ("vn") and texture
    // coordinates ("vt") fail the test at the space. A line without three numbers is passed over.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("v ", 0) == 0) {
            std::istringstream s(line.substr(2));
            double x, y, z;
            if (s >> x >> y >> z) points.emplace_back(x, y, z);
        }
    return points;
}

// The largest distance from a point of `a` to the nearest point of `b`.
double farthest_from(const std::vector<FbxVector4>& a, const std::vector<FbxVector4>& b) {
    // The measure is one-sided: with a = {0, 10} and b = {0} on one axis it is 10, with the two
    // swapped it is 0. Callers that want equal sets must ask in both directions. An empty `a`
    // gives 0, an empty `b` gives 1e9.
    double worst = 0;
    for (const FbxVector4& p : a) {
        double nearest = 1e9;
        for (const FbxVector4& q : b)
            nearest = std::min(nearest, std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]));
        worst = std::max(worst, nearest);
    }
    return worst;
}

TEST_F(BlendShapeFileTest, StaticWeightsPlaceThePointsWhereTheWritingToolDid) {
    const std::string path = shared("blender_331_static_blend_shape_7400_binary.fbx");
    const std::string reference = shared("blender_331_static_blend_shape.obj");
    if (path.empty() || reference.empty()) GTEST_SKIP() << "static blend-shape model absent";
    const std::vector<FbxVector4> expected = reference_points(reference);
    ASSERT_EQ(expected.size(), 8u);
    for (FbxScene* scene : read_and_written(path)) {
        FbxMesh* mesh = scene->GetSrcObject<FbxMesh>(0);
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(mesh->GetNode(0), nullptr);
        // A copy, because the loop below adds to these points while it still needs the undeformed
        // positions from the mesh.
        std::vector<FbxVector4> points(mesh->GetControlPoints(),
                                       mesh->GetControlPoints() + mesh->GetControlPointsCount());
        auto* blend = static_cast<FbxBlendShape*>(mesh->GetDeformer(0, FbxDeformer::eBlendShape));
        ASSERT_NE(blend, nullptr);
        for (int c = 0; c < blend->GetBlendShapeChannelCount(); ++c) {
            FbxBlendShapeChannel* channel = blend->GetBlendShapeChannel(c);
            // The weight as a fraction of the one at which the target is fully reached: with a
            // full weight of 100, 35 becomes 0.35 and -40 becomes -0.4.
            const double w = channel->DeformPercent.Get() / channel->GetTargetShapeFullWeights()[0];
            const FbxShape* target = channel->GetTargetShape(0);
            // Each offset is taken from the undeformed mesh and not from the points moved so far,
            // so the channels add up the same in whatever order they come.
            for (size_t i = 0; i < points.size(); ++i)
                for (int k = 0; k < 3; ++k)
                    points[i][k] += w * (target->GetControlPoints()[i][k] - mesh->GetControlPoints()[i][k]);
        }
        // The tool's points are in world space.
        const FbxAMatrix world = mesh->GetNode(0)->EvaluateGlobalTransform();
        for (FbxVector4& p : points)
            p = world.MultT(FbxVector4(p[0], p[1], p[2], 1));
        // Every point lands on one of the tool's points, and every one of those is reached.
        EXPECT_LT(farthest_from(points, expected), 1e-5);
        EXPECT_LT(farthest_from(expected, points), 1e-5);
    }
}

// The FullWeights record of the file's channel of that name.
std::vector<double> full_weights_record(const std::string& path, const std::string& channel) {
    // Reads the record tree without building a scene from it.
    fbx_io::document doc;
    std::string error;
    EXPECT_TRUE(fbx_io::read_document_file(path, doc, error)) << error;
    for (const fbx_io::record& top : doc.records)
        if (top.name == "Objects")
            for (const fbx_io::record& o : top.children) {
                if (o.values.size() < 2) continue;
                // `name` and `cls` are views, so the string they are split from is held in a local
                // that lives as long as they do.
                const std::string stored = fbx_values::to_string(o.values[1]);
                std::string_view name, cls;
                fbx_io::split_object_name(stored, name, cls);
                if (name != channel) continue;
                for (const fbx_io::record& c : o.children)
                    if (c.name == "FullWeights" && !c.values.empty())
                        if (auto* d = std::get_if<std::vector<double>>(&c.values[0].payload)) return *d;
            }
    // Reached when no object of that name has a FullWeights record holding an array of doubles.
    // The class is not compared: a namesake without such a record is simply passed by.
    return {};
}

TEST_F(BlendShapeFileTest, FullWeightsPerPointAreKeptAsRead) {
    const std::string path = shared("blender_279_shape_weights_7400_binary.fbx");
    if (path.empty()) GTEST_SKIP() << "shape-weights model absent";
    std::string error;
    FbxScene* scene = load_scene(manager, path, error);
    ASSERT_NE(scene, nullptr) << error;
    FbxBlendShapeChannel* channel = channel_named(scene, "Key");
    ASSERT_NE(channel, nullptr);
    ASSERT_EQ(channel->GetTargetShapeCount(), 1);
    EXPECT_EQ(channel->full_weights, std::vector<double>{100.0}); // the target itself is reached at 100
    const FbxShape* target = channel->GetTargetShape(0);
    ASSERT_EQ(target->indices, (std::vector<int>{1, 3, 5, 7}));
    // One entry per control point of the mesh, not per moved point, so it is indexed by the values
    // in `indices`: point 5 has its weight at [5], not at [2].
    ASSERT_EQ(target->point_full_weights.size(), 8u);
    for (auto [point, weight] : {std::pair{1, 0.0}, {3, 100.0}, {5, 25.0}, {7, 75.0}})
        EXPECT_EQ(target->point_full_weights[static_cast<size_t>(point)], weight) << "point " << point;

    const std::string out = temp_path(".fbx");
    ASSERT_TRUE(save_scene(manager, scene, out, false, error)) << error;
    // The record has one weight per moved point, in the order of `indices`: points 1, 3, 5 and 7
    // give 0, 100, 25 and 75. The channel's single 100 is not what is stored here.
    EXPECT_EQ(full_weights_record(out, "Key"), (std::vector<double>{0, 100, 25, 75}));
    // A lone target that moves nothing is written without a weight, and read at 100.
    channel->GetTargetShape(0)->indices.clear();
    ASSERT_TRUE(save_scene(manager, scene, out, false, error)) << error;
    EXPECT_TRUE(full_weights_record(out, "Key").empty());
    FbxScene* again = load_scene(manager, out, error);
    ASSERT_NE(again, nullptr) << error;
    EXPECT_EQ(channel_named(again, "Key")->full_weights, std::vector<double>{100.0});
    std::remove(out.c_str());
}

} // namespace
