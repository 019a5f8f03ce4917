// Every FBX file of the corpus loads, matches what the Open Asset Import Library reports
// about it, and survives being written back as FBX 7.3 binary and ASCII.
#include <gtest/gtest.h>

#include <cstdio>

#include "assimp_summary.h"
#include "corpus.h"
#include "temp_path.h"

namespace {

class corpus_test : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        manager = FbxManager::Create();
        manager->SetIOSettings(FbxIOSettings::Create(manager, "IOSRoot"));
    }
    void TearDown() override { manager->Destroy(); }
    FbxManager* manager = nullptr;
};

// A file loads, or it is damaged so that the independent reader refuses it too, and the
// failure says why.
TEST_P(corpus_test, Loads) {
    if (GetParam().empty()) GTEST_SKIP() << "no FBX corpus on this machine";
    std::string error;
    FbxScene* scene = load_scene(manager, GetParam(), error);
    if (scene) return;
    scene_summary theirs;
    std::string their_error;
    EXPECT_FALSE(assimp_summary(GetParam(), theirs, their_error)) << "we failed where it did not: " << error;
    EXPECT_FALSE(error.empty());
}

// The library misreads a number with more digits than a double holds (this file has one of
// 75 digits); the sums of such a file are not compared.
bool library_misreads_numbers(const std::string& path) {
    return path.find("cubes_with_outofrange_float") != std::string::npos;
}

void expect_same(const scene_summary& ours, const scene_summary& theirs, bool compare_sums = true) {
    EXPECT_EQ(ours.node_names, theirs.node_names);
    EXPECT_EQ(ours.mesh_count, theirs.mesh_count);
    EXPECT_EQ(ours.polygons, theirs.polygons);
    EXPECT_EQ(ours.control_points, theirs.control_points);
    EXPECT_EQ(ours.uv_sets, theirs.uv_sets);
    EXPECT_EQ(ours.clusters, theirs.clusters);
    EXPECT_NEAR(ours.weight_sum, theirs.weight_sum, 1e-4 * std::max(1.0, theirs.weight_sum));
    // Debian's library drops the targets of some files (the Maya cube); where it reports
    // none, the round trip against our own reading covers them.
    if (theirs.blend_targets > 0) {
        EXPECT_EQ(ours.blend_targets, theirs.blend_targets);
    }
    EXPECT_EQ(ours.materials, theirs.materials);
    EXPECT_EQ(ours.stacks, theirs.stacks);
    if (!compare_sums) return;
    auto near = [](double a, double b) { return std::abs(a - b) <= 1e-4 * std::max(1.0, std::abs(b)); };
    EXPECT_PRED2(near, ours.position_sum, theirs.position_sum);
    EXPECT_PRED2(near, ours.uv_sum, theirs.uv_sum);
    EXPECT_PRED2(near, ours.normal_sum, theirs.normal_sum);
}

TEST_P(corpus_test, MatchesIndependentReader) {
    if (GetParam().empty()) GTEST_SKIP() << "no FBX corpus on this machine";
    scene_summary theirs;
    std::string their_error, error;
    bool readable = assimp_summary(GetParam(), theirs, their_error);
    FbxScene* scene = load_scene(manager, GetParam(), error);
    if (!readable) GTEST_SKIP() << "the independent reader cannot read it: " << their_error;
    ASSERT_NE(scene, nullptr) << error;
    expect_same(as_assimp_sees(scene), theirs, !library_misreads_numbers(GetParam()));
}

// Every object of a scene as its record name, subclass, name, property count and the names
// of the records kept for it, sorted: what a round trip keeps. (The writer adds a "Version" where an
// object read from a 6.1 file had none, and embeds no media: a video loses its "Content".)
std::vector<std::string> object_keys(FbxScene* scene) {
    std::vector<std::string> keys;
    for (FbxObject* o : scene->objects()) {
        if (o == scene->GetRootNode() || o == &scene->GetGlobalSettings()) continue;
        std::string key = o->record_name + "|" + o->record_subclass + "|" + o->GetName() + "|" +
                          std::to_string(o->GetPropertyCount()) + "|";
        for (const fbx_io::record& r : o->kept_records)
            if (r.name != "Version" && r.name != "Content") key += r.name + ",";
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<std::string> preorder(FbxNode* node) {
    std::vector<std::string> names{node->GetName()};
    for (int i = 0; i < node->GetChildCount(); ++i)
        for (const std::string& n : preorder(node->GetChild(i)))
            names.push_back(n);
    return names;
}

// Written back as 7.3 binary and ASCII, a file reads the same with our reader, with the
// independent one, and keeps every object, also those we do not interpret.
TEST_P(corpus_test, RoundTripsAsFbx73) {
    if (GetParam().empty()) GTEST_SKIP() << "no FBX corpus on this machine";
    std::string error;
    FbxScene* scene = load_scene(manager, GetParam(), error);
    if (!scene) GTEST_SKIP() << "not loadable: " << error;
    scene_summary before = summarize(scene);
    scene_summary before_theirs = as_assimp_sees(scene);
    std::vector<std::string> keys = object_keys(scene);
    for (bool ascii : {false, true}) {
        SCOPED_TRACE(ascii ? "ASCII" : "binary");
        std::string path = temp_path(ascii ? ".ascii.fbx" : ".binary.fbx");
        ASSERT_TRUE(save_scene(manager, scene, path, ascii, error)) << error;
        FbxScene* again = load_scene(manager, path, error);
        ASSERT_NE(again, nullptr) << error;
        scene_summary after = summarize(again);
        EXPECT_EQ(after.node_names, before.node_names);
        EXPECT_EQ(after.mesh_count, before.mesh_count);
        EXPECT_EQ(after.polygons, before.polygons);
        EXPECT_EQ(after.control_points, before.control_points);
        EXPECT_EQ(after.uv_sets, before.uv_sets);
        EXPECT_EQ(after.clusters, before.clusters);
        EXPECT_NEAR(after.weight_sum, before.weight_sum, 1e-9 * std::max(1.0, before.weight_sum));
        EXPECT_EQ(after.blend_targets, before.blend_targets);
        EXPECT_EQ(after.materials, before.materials);
        EXPECT_EQ(after.stacks, before.stacks);
        EXPECT_DOUBLE_EQ(after.position_sum, before.position_sum);
        EXPECT_DOUBLE_EQ(after.uv_sum, before.uv_sum);
        EXPECT_DOUBLE_EQ(after.normal_sum, before.normal_sum);
        EXPECT_EQ(object_keys(again), keys);
        EXPECT_EQ(preorder(again->GetRootNode()), preorder(scene->GetRootNode()));
        EXPECT_EQ(again->GetGlobalSettings().GetPropertyCount(), scene->GetGlobalSettings().GetPropertyCount());
        EXPECT_EQ(again->GetGlobalSettings().GetAxisSystem(), scene->GetGlobalSettings().GetAxisSystem());
        scene_summary theirs;
        ASSERT_TRUE(assimp_summary(path, theirs, error)) << error;
        expect_same(before_theirs, theirs);
        again->Destroy(true);
        std::remove(path.c_str());
    }
}

// The deep clone of every file has the same tree in the same order and the same content;
// emptying and destroying it leaves the original as it was.
TEST_P(corpus_test, DeepCloneMatchesAndIsIndependent) {
    if (GetParam().empty()) GTEST_SKIP() << "no FBX corpus on this machine";
    std::string error;
    FbxScene* scene = load_scene(manager, GetParam(), error);
    if (!scene) GTEST_SKIP() << "not loadable: " << error;
    scene_summary before = summarize(scene);
    std::vector<std::string> order = preorder(scene->GetRootNode());
    std::vector<std::string> keys = object_keys(scene);
    FbxScene* copy = static_cast<FbxScene*>(scene->Clone(FbxObject::eDeepClone, nullptr, nullptr));
    EXPECT_EQ(preorder(copy->GetRootNode()), order);
    EXPECT_EQ(object_keys(copy), keys);
    scene_summary cloned = summarize(copy);
    EXPECT_EQ(cloned.polygons, before.polygons);
    EXPECT_EQ(cloned.control_points, before.control_points);
    EXPECT_EQ(cloned.weight_sum, before.weight_sum);
    EXPECT_EQ(cloned.blend_targets, before.blend_targets);
    EXPECT_EQ(cloned.materials, before.materials);
    EXPECT_EQ(cloned.stacks, before.stacks);
    EXPECT_EQ(cloned.position_sum, before.position_sum);
    EXPECT_EQ(copy->GetPoseCount(), scene->GetPoseCount());
    for (FbxNode* node : tree_nodes(copy))
        if (FbxMesh* mesh = node->GetMesh()) mesh->Reset();
    copy->Destroy(true);
    scene_summary after = summarize(scene);
    EXPECT_EQ(after.polygons, before.polygons);
    EXPECT_EQ(after.position_sum, before.position_sum);
    EXPECT_EQ(preorder(scene->GetRootNode()), order);
}

std::vector<std::string> files() {
    std::vector<std::string> f = corpus_files();
    if (f.empty()) f.push_back("");
    return f;
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.substr(info.param.find_last_of('/') + 1);
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name.empty() ? "none" : name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, corpus_test, ::testing::ValuesIn(files()), test_name);

} // namespace
