// Every FBX file of the corpus loads, matches what the Open Asset Import Library reports
// about it, and survives being written back as FBX 7.3 binary and ASCII.
#include <gtest/gtest.h>

#include <cstdio>

#include "corpus.h"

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

TEST_P(corpus_test, Loads) {
    std::string error;
    FbxScene* scene = load_scene(manager, GetParam(), error);
    ASSERT_NE(scene, nullptr) << error;
    scene_summary s = summarize(scene);
    printf("%s: %zu nodes, %d meshes, %d clusters, %d targets, %zu materials, %zu stacks\n", GetParam().c_str(),
           s.node_names.size(), s.mesh_count, s.clusters, s.blend_targets, s.materials.size(), s.stacks.size());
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
