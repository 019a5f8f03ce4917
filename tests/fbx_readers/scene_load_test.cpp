// Collada, OBJ, 3DS and DXF files through the scene model's own load: bodies, triangles,
// bone weights and animation stacks as the rest of the system sees them.
#include <gtest/gtest.h>

#include <filesystem>

#include "animation.h"
#include "body.h"
#include "engine.h"
#include "scene.h"

namespace {

using quorin::engine;

struct Scene_Load : testing::Test {
    void TearDown() override {
        // The engine is one instance shared by all tests and outlives them. Clearing the pointers
        // as well as deleting keeps the next test from seeing freed objects, and the refused-file
        // test relies on starting from null.
        engine* e = engine::instance();
        delete e->m_animation;
        e->m_animation = nullptr;
        delete e->m_scene;
        e->m_scene = nullptr;
    }
};

int faces(const quorin::body& b) {
    int count = 0;
    // The array is a series of runs, each a count followed by that many indices. A run of 6 and
    // then one of 3 is read at positions 0 and 7 and ends at 11, giving 2 + 1 = 3 triangles.
    for (size_t i = 0; i < b.triangles.size(); i += b.triangles[i] + 1)
        count += b.triangles[i] / 3;
    return count;
}

TEST_F(Scene_Load, EachFormatLoadsIntoBodies) {
    struct {
        const char* file;
        size_t bodies;
        int triangles;
        int stacks;
        bool skinned;
    } cases[] = {
        {"Collada/box_nested_animation.dae", 1, 12, 1, true},
        {"OBJ/spider.obj", 19, 1368, 0, false},
        {"3DS/RotatingCube.3DS", 1, 12, 1, false},
        {"DXF/wuson.dxf", 1, 3732, 0, false},
        {"Collada/kwxport_test_vcolors.dae", 1, 12, 0, false}, // three materials: one body
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string(TRIMVIEW_ASSIMP_MODELS) + "/" + c.file;
        // The skip leaves the whole test, so cases after a missing file do not run either.
        if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is missing";
        // There is no teardown between cases: each load has to replace the bodies of the one
        // before, or the counts below would add up.
        ASSERT_TRUE(engine::instance()->load_scene(path));
        const auto& bodies = engine::instance()->m_scene->bodies;
        ASSERT_EQ(bodies.size(), c.bodies);
        int triangles = 0;
        bool weighted = false;
        for (const quorin::body* b : bodies) {
            triangles += faces(*b);
            weighted = weighted || !b->bone_weights.empty();
        }
        EXPECT_EQ(triangles, c.triangles);
        EXPECT_EQ(weighted, c.skinned);
        // The animation object is expected even for files without stacks, where its list of names
        // is empty.
        ASSERT_TRUE(engine::instance()->m_animation);
        EXPECT_EQ(engine::instance()->m_animation->stack_names.GetCount(), c.stacks);
    }
}

TEST_F(Scene_Load, ARefusedFileLeavesNoScene) {
    const std::string path = std::string(TRIMVIEW_ASSIMP_MODELS) + "/invalid/malformed.obj";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is missing";
    EXPECT_FALSE(engine::instance()->load_scene(path));
    EXPECT_EQ(engine::instance()->m_scene, nullptr);
    EXPECT_EQ(engine::instance()->m_animation, nullptr);
}

} // namespace
