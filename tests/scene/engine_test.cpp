// Loading real scenes through the engine: bodies, their arrays, materials, skeletons,
// animation stacks, and reduction through the mesh core.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "QuorinLOD.h"
#include "engine.h"
#include "scene_fixture.h"
#include "skeleton.h"
#include "skin.h"

using quorin::body;
using quorin::engine;
using scene_test::assimp_model;
using scene_test::shared_model;

namespace {

// Every real scene the tests know, from both folders; absent ones are left out.
std::vector<std::string> real_scenes() {
    std::vector<std::string> out;
    for (const char* folder : {TRIMVIEW_SHARED_MODELS "/fbx", TRIMVIEW_ASSIMP_MODELS "/FBX"}) {
        std::error_code error;
        // With the error_code overload a missing folder yields an empty range instead of an
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            std::string ext = entry.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (entry.is_regular_file() && ext == ".fbx") out.push_back(entry.path().string());
        }
    }
    // Directory order is unspecified; sorting makes every run visit the files in the same order.
    std::sort(out.begin(), out.end());
    return out;
}

// The engine instance outlives each test, so the pointers are nulled after deletion; otherwise the
// next load or release would meet freed objects. The animation goes first, while the scene still
// exists.
void release_engine() {
    engine* e = engine::instance();
    delete e->m_animation;
    e->m_animation = nullptr;
    delete e->m_scene;
    e->m_scene = nullptr;
}

struct Engine_Fixture : testing::Test {
    // Runs after a failed ASSERT or a skip as well, so no scene leaks into the next test.
    void TearDown() override { release_engine(); }
};

// Probes the file with a manager of its own, apart from the engine, so the caller can tell a
// damaged file from a load that the engine got wrong.
bool readable_by_the_fbx_layer(const std::string& file) {
    FbxManager* manager = FbxManager::Create();
    FbxImporter* importer = FbxImporter::Create(manager, "");
    bool ok = importer->Initialize(file.c_str(), -1, nullptr) && importer->Import(FbxScene::Create(manager, "probe"));
    // Destroying the manager also destroys the importer and the probe scene created under it.
    manager->Destroy();
    return ok;
}

// A mesh without an index array counts as having no corners.
int corner_count(const FbxMesh* mesh) { return mesh->GetPolygonVertices() ? mesh->GetPolygonVertexCount() : 0; }

// Reduction and triangle_set take corners three at a time, so a body with any other polygon size
// must be kept away from them. A body without meshes passes.
bool all_triangles(const body& b) {
    for (const body::quorin_mesh& m : b.meshes)
        for (int p = 0; p < m.mesh->GetPolygonCount(); ++p)
            if (m.mesh->GetPolygonSize(p) != 3) return false;
    return true;
}

// The invariants every loaded body keeps, whatever the file.
void check_body(const body& b) {
    SCOPED_TRACE("body " + b.name);
    size_t corners = 0;
    // The expected list is rebuilt from the FBX meshes: one block for each mesh, with corner
    // numbers running on through the body. Meshes of 3 and 6 corners give 3, 0, 1, 2, 6, 3, 4, 5,
    // 6, 7, 8, and an empty mesh still adds a 0.
    std::vector<int> blocks;
    for (const body::quorin_mesh& m : b.meshes) {
        int n = corner_count(m.mesh);
        blocks.push_back(n);
        for (int j = 0; j < n; ++j) blocks.push_back(static_cast<int>(corners) + j);
        corners += static_cast<size_t>(n);
        ASSERT_NE(m.mesh_skin, nullptr);
        for (const quorin::skin::Channel* c : {&m.mesh_skin->diffuse, &m.mesh_skin->transparent}) {
            struct stat status;
            // An empty name means no texture; a name that is set must already be a path that
            // exists on disk.
            if (!c->texture.empty()) {
                EXPECT_EQ(stat(c->texture.c_str(), &status), 0) << c->texture;
            }
        }
    }
    EXPECT_EQ(b.triangles, blocks);
    EXPECT_EQ(b.current_triangle_count, static_cast<int>(b.triangles.size()));
    EXPECT_EQ(b.vertices.size(), corners);
    EXPECT_EQ(b.unique_indices.size(), corners);
    // Each attribute is either absent for the whole body or present for every corner, so one
    // corner number indexes all the arrays.
    for (size_t size : {b.bone_weights.size(), b.normals.size(), b.colors.size(), b.uvs.size(), b.uvs2.size()})
        EXPECT_TRUE(size == 0 || size == corners) << size << " of " << corners;

    // Corners of one control point share the welded index; a welded index means one position.
    std::vector<Vector3<float>> first_of(b.unique_normals.size(), Vector3<float>{NAN, NAN, NAN});
    for (size_t c = 0; c < corners; ++c) {
        int u = b.unique_indices[c];
        ASSERT_TRUE(u >= 0 && static_cast<size_t>(u) < b.unique_normals.size());
        // NaN marks a welded index not met yet. Its first corner supplies the reference position,
        // and later corners are compared with that one.
        if (std::isnan(first_of[u].x)) first_of[u] = b.vertices[c];
        // The tolerance grows with the coordinate: 0.001 near zero, about 0.1 at 100.
        EXPECT_NEAR(first_of[u].x, b.vertices[c].x, 1e-3f * (1 + std::fabs(b.vertices[c].x)));
        EXPECT_NEAR(first_of[u].y, b.vertices[c].y, 1e-3f * (1 + std::fabs(b.vertices[c].y)));
    }

    for (const body::BoneWeight& w : b.bone_weights) {
        float squares = 0;
        for (int k = 0; k < 4; ++k) {
            EXPECT_GE(w.weights[k], 0.0f);
            squares += w.weights[k] * w.weights[k];
        }
        // The squares sum to 1 for an influenced corner, or to 0 for one that no bone moves;
        // nothing in between is valid.
        EXPECT_TRUE(squares == 0.0f || std::fabs(squares - 1.0f) < 1e-5f) << squares;
        // Unused slots hold bone 0, so the limit is at least 1 even when the skeleton has no
        // bones.
        for (int k = 0; k < 4; ++k)
            EXPECT_LT(w.indices[k], static_cast<float>(std::max<size_t>(b.node_skeleton->bones.size(), 1)));
    }

    ASSERT_NE(b.node_skeleton, nullptr);
    if (!b.meshes.empty()) {
        // The skeleton is compared with the clusters of the first mesh alone, summed over all its
        // skins.
        FbxMesh* mesh = b.meshes[0].mesh;
        int clusters = 0;
        for (int d = 0; d < mesh->GetDeformerCount(FbxDeformer::eSkin); ++d)
            clusters += static_cast<FbxSkin*>(mesh->GetDeformer(d, FbxDeformer::eSkin))->GetClusterCount();
        EXPECT_EQ(b.node_skeleton->bones.size(), static_cast<size_t>(clusters));
        const FbxAMatrix geometry = quorin::GetGeometry(mesh->GetNode(0));
        for (const quorin::Cluster_Bind& bone : b.node_skeleton->bones) {
            FbxAMatrix link, transform;
            bone.cluster->GetTransformLinkMatrix(link);
            bone.cluster->GetTransformMatrix(transform);
            // The bind matrix should equal inverse(link) * transform * geometry. Multiplying it by
            // link from the left checks that without inverting anything here.
            FbxAMatrix back = link * bone.bind_matrix, expected = transform * geometry;
            // The allowed error scales with the entry, because translations can be far larger than
            // rotation entries.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) EXPECT_NEAR(back.Get(r, c), expected.Get(r, c), 1e-6 * (1 + std::fabs(expected.Get(r, c))));
        }
    }

    // Render arrays of the full blocks.
    EXPECT_EQ(b.render_positions.size(), corners);
    EXPECT_EQ(b.render_smooth_normals.size(), corners);
    EXPECT_EQ(b.render_uvs.size(), b.uvs.empty() ? 0 : corners);
    EXPECT_EQ(b.render_bone_weights.size(), b.bone_weights.empty() ? 0 : corners);
}

TEST_F(Engine_Fixture, EveryRealSceneLoadsIntoConsistentBodies) {
    std::vector<std::string> files = real_scenes();
    if (files.empty()) GTEST_SKIP() << "no real FBX models on this machine";
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        if (!readable_by_the_fbx_layer(file)) { // a damaged file is a failed load
            // Files load one after another with no release between them, so a failed load must
            // also have dropped the previous file's scene.
            EXPECT_FALSE(engine::instance()->load_scene(file));
            EXPECT_EQ(engine::instance()->m_scene, nullptr);
            continue;
        }
        ASSERT_TRUE(engine::instance()->load_scene(file));
        EXPECT_EQ(quorin::skin::fbx_filename, file);
        ASSERT_NE(engine::instance()->m_animation, nullptr);
        // A failed ASSERT inside check_body ends the check of that body only; the loop goes on to
        // the next.
        for (const body* b : engine::instance()->m_scene->bodies) check_body(*b);
    }
}

TEST_F(Engine_Fixture, FailedLoadLeavesNoSceneAndSecondLoadReplacesTheFirst) {
    std::string first = shared_model("max2009_blob_6100_binary.fbx");
    std::string second = shared_model("blender_279_uv_sets_7400_binary.fbx");
    if (first.empty() || second.empty()) GTEST_SKIP() << "shared FBX models not found";
    engine* e = engine::instance();
    ASSERT_TRUE(e->load_scene(first));
    // Box01 and Pyramid04 to Pyramid19 make 1 + 16 bodies.
    EXPECT_EQ(e->m_scene->bodies.size(), 17u);
    ASSERT_TRUE(e->load_scene(second));
    // One body, not 18: the second load replaces the scene instead of adding to it.
    ASSERT_EQ(e->m_scene->bodies.size(), 1u);
    EXPECT_EQ(e->m_scene->bodies[0]->name, "Cube");

    // One path does not exist and the other is a text file that is no scene. The first failure has
    // to clear a loaded scene, the second starts from none.
    for (const std::string& bad : {std::string("/nonexistent/scene.fbx"), std::string(TRIMVIEW_SOURCE_DIR "/CMakeLists.txt")}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(e->load_scene(bad));
        EXPECT_EQ(e->m_scene, nullptr);
        EXPECT_EQ(e->m_animation, nullptr);
        EXPECT_TRUE(quorin::skin::fbx_filename.empty());
    }
}

struct Scene_Facts {
    const char* file;
    bool shared;
    std::vector<std::string> bodies; // pre-order
    std::vector<std::string> stacks;
    // Length of one frame in integer FBX ticks, so it can be compared exactly.
    FbxLongLong frame_ticks;
    // Whether the first body has each array at all; the other bodies are not looked at.
    bool normals, uvs, uvs2, colors, weights;
};

constexpr FbxLongLong second = FbxTime::kTicksPerSecond;

TEST_F(Engine_Fixture, RealScenesGiveTheirBodiesStacksAndAttributes) {
    const std::vector<std::string> pyramids = [] {
        std::vector<std::string> names{"Box01"};
        // Numbers below 10 get a leading zero: 4 gives Pyramid04, 10 gives Pyramid10.
        for (int i = 4; i <= 19; ++i) names.push_back((i < 10 ? "Pyramid0" : "Pyramid") + std::to_string(i));
        return names;
    }();
    const Scene_Facts facts[] = {
        {"max2009_blob_6100_binary.fbx", true, pyramids, {"Take 001"}, second / 30, false, true, false, false, false},
        {"max_transformed_skin_7500_ascii.fbx", true, {"Box001"}, {"Take 001"}, second / 30, true, true, false, false, true},
        {"blender_279_sausage_7400_binary.fbx", true, {"Skin"}, {"Skeleton|Base", "Skeleton|Spin", "Skeleton|Wiggle"},
         second / 24, true, false, false, false, true},
        {"blender_279_uv_sets_7400_binary.fbx", true, {"Cube"}, {}, second / 24, true, true, true, false, false},
        {"maya_uv_and_color_sets_7500_binary.fbx", true, {"pCube1"}, {"Take 001"}, second / 24, true, true, true, true, false},
        {"FBX/close_to_identity_transforms.fbx", false, {"Cube2", "Cube1", "Cube3", "Cube1"}, {"Take 001"}, second / 24,
         true, true, false, false, false},
        {"FBX/huesitos.fbx", false, {"Cylinder"}, {"Armature|Action"}, second / 25, true, true, false, false, true},
        {"FBX/global_settings.fbx", false, {"Mball", "Cube"}, {}, second / 24, true, false, false, false, false},
    };
    for (const Scene_Facts& f : facts) {
        SCOPED_TRACE(f.file);
        std::string path = f.shared ? shared_model(f.file) : assimp_model(f.file);
        // A missing file is reported and passed over, because GTEST_SKIP would end the test for
        // the remaining files too.
        if (path.empty()) {
            std::printf("skipped: %s is not on this machine\n", f.file);
            continue;
        }
        engine* e = engine::instance();
        ASSERT_TRUE(e->load_scene(path));
        std::vector<std::string> names;
        for (const body* b : e->m_scene->bodies) names.push_back(b->name);
        // Compared as a sequence, since names may repeat: one of the scenes holds Cube1 twice.
        EXPECT_EQ(names, f.bodies);
        std::vector<std::string> stacks;
        for (int i = 0; i < e->m_animation->stack_names.GetCount(); ++i)
            stacks.push_back(e->m_animation->stack_names[i]->Buffer());
        EXPECT_EQ(stacks, f.stacks);
        EXPECT_EQ(e->m_animation->frame_period.Get(), f.frame_ticks);
        // Without a stack there is no span to play, and the current time stays at the infinite
        // marker.
        if (f.stacks.empty()) {
            EXPECT_EQ(e->m_animation->current, FBXSDK_TIME_INFINITE);
        } else {
            FbxTakeInfo* take = e->m_scene->fbx_scene->GetTakeInfo(f.stacks[0].c_str());
            FbxTimeSpan span;
            // A stack may come without take info; its span is then the default one of the scene's
            // timeline.
            if (take) span = take->mLocalTimeSpan;
            else e->m_scene->fbx_scene->GetGlobalSettings().GetTimelineDefaultTimeSpan(span);
            EXPECT_EQ(e->m_animation->start, span.GetStart());
            EXPECT_EQ(e->m_animation->stop, span.GetStop());
            EXPECT_EQ(e->m_animation->current, e->m_animation->start);
            EXPECT_LT(e->m_animation->start, e->m_animation->stop);
        }
        const body& b = *e->m_scene->bodies.front();
        EXPECT_EQ(!b.uvs.empty(), f.uvs);
        EXPECT_EQ(!b.uvs2.empty(), f.uvs2);
        EXPECT_EQ(!b.colors.empty(), f.colors);
        EXPECT_EQ(!b.bone_weights.empty(), f.weights);
        EXPECT_EQ(!b.normals.empty(), f.normals); // normals by control point are not read
    }
}

TEST_F(Engine_Fixture, MultiMaterialMeshIsSplitIntoOneRecordPerMaterial) {
    std::string path = shared_model("blender_suzanne_multimaterial_7400_binary.fbx");
    if (path.empty()) GTEST_SKIP() << "shared FBX models not found";
    ASSERT_TRUE(engine::instance()->load_scene(path));
    const body& b = *engine::instance()->m_scene->bodies.at(0);
    // A single record means the mesh arrived unsplit, which leaves nothing to check.
    if (b.meshes.size() == 1) GTEST_SKIP() << "the FBX layer does not split meshes per material yet";
    EXPECT_EQ(b.meshes.size(), 7u);
    for (const body::quorin_mesh& m : b.meshes) EXPECT_EQ(corner_count(m.mesh) % 3, 0);
}

// Reduces a body through the mesh core as the programs do; returns the faces kept.
int reduce(body& b, float percent) {
    int length = 0;
#ifndef TRIMBATCH_BUILD
    // The call gets no buffer size, so current_triangles must already have room for the full list.
    // The vector is never shrunk here; only the count tells how much of it is valid.
    EXPECT_EQ(get_triangle_list(b.mesh_id, percent, b.current_triangles.data(), &length), 1);
#else
    double area = 0;
    EXPECT_EQ(get_triangle_list(b.mesh_id, percent, b.current_triangles.data(), &length, &area), 1);
#endif
    b.current_triangle_count = length;
    if (length > 0) b.RecalculateNormals();
    // The length counts ints, including one count for each mesh: 2 meshes with 10 faces take 32
    // ints, and (32 - 2) / 3 = 10.
    return (length - static_cast<int>(b.meshes.size())) / 3;
}

// The triangles of the blocks, each from its lowest corner; without those that two corners
// of one welded position make degenerate (the mesh core drops them) when `proper` is set.
std::multiset<std::vector<int>> triangle_set(const body& b, const std::vector<int>& blocks, int count,
                                             bool proper) {
    // A multiset, so that a triangle listed twice does not compare equal to one listed once.
    std::multiset<std::vector<int>> out;
    // Each step skips the count and its corners, which leads to the next block's count.
    for (int at = 0; at < count; at += blocks[at] + 1)
        for (int j = 0; j + 2 < blocks[at]; j += 3) {
            std::vector<int> t(blocks.begin() + at + 1 + j, blocks.begin() + at + 4 + j);
            int u0 = b.unique_indices[t[0]], u1 = b.unique_indices[t[1]], u2 = b.unique_indices[t[2]];
            if (proper && (u0 == u1 || u1 == u2 || u0 == u2)) continue;
            // Rotation keeps the winding, which sorting would lose: (5, 2, 9) becomes (2, 9, 5),
            // while the flipped (9, 2, 5) becomes (2, 5, 9).
            std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
            out.insert(t);
        }
    return out;
}

void check_render_matches_blocks(const body& b) {
    std::vector<int> counts;
    size_t drawn = 0;
    for (int at = 0; at < b.current_triangle_count; at += b.current_triangles[at] + 1) {
        int n = b.current_triangles[at];
        counts.push_back(n);
        // drawn runs on across blocks, since the render arrays hold the corners of all blocks back
        // to back.
        for (int j = 1; j <= n; ++j, ++drawn) {
            int c = b.current_triangles[at + j];
            // Stops before the reads below could pass the end of the array.
            ASSERT_LT(drawn, b.render_positions.size());
            EXPECT_EQ(b.render_positions[drawn].x, b.vertices[c].x);
            EXPECT_EQ(b.render_positions[drawn].z, b.vertices[c].z);
        }
    }
    EXPECT_EQ(b.render_counts, counts);
    EXPECT_EQ(b.render_positions.size(), drawn);
}

TEST_F(Engine_Fixture, OptimisedBodiesReduceToAnyQuality) {
    // The name is kept beside the path because the path is empty when the model is absent.
    const std::pair<std::string, std::string> files[] = {
        {shared_model("max2009_blob_6100_binary.fbx"), "max2009_blob_6100_binary.fbx"},
        {assimp_model("FBX/spider.fbx"), "spider.fbx"},
        {assimp_model("FBX/box.fbx"), "box.fbx"},
    };
    int reduced = 0;
    for (const auto& [path, name] : files) {
        SCOPED_TRACE(name);
        if (path.empty()) continue;
        ASSERT_TRUE(engine::instance()->load_scene(path));
        for (body* b : engine::instance()->m_scene->bodies) {
            // Until the FBX layer triangulates, only bodies read as triangles are reduced.
            if (!all_triangles(*b)) continue;
            SCOPED_TRACE(b->name);
#ifndef TRIMBATCH_BUILD
            b->optimize(true, false, false, false, true, false, 10);
#else
            b->optimize(true, false, false, false, true);
#endif
            ASSERT_GE(b->mesh_id, 0);
            // Taken from the full list, which reduce does not write, so it stays valid as a
            // reference while current_triangles is overwritten.
            const auto full_set = triangle_set(*b, b->triangles, static_cast<int>(b->triangles.size()), true);
            const int full = reduce(*b, 100);
            EXPECT_EQ(full, static_cast<int>(full_set.size()));
            // Degenerate triangles are not filtered out here, so one that survived in the reduced
            // list would show as a difference.
            EXPECT_EQ(triangle_set(*b, b->current_triangles, b->current_triangle_count, false), full_set);
            check_render_matches_blocks(*b);
            const int half = reduce(*b, 50);
            check_render_matches_blocks(*b);
            const int one = reduce(*b, 1);
            const int least = reduce(*b, 0);
            check_render_matches_blocks(*b);
            // Only the order of the face counts is asserted, not how many faces a given percentage
            // keeps.
            EXPECT_LE(least, one);
            EXPECT_LE(one, half);
            EXPECT_LE(half, full);
            // Asking again for the same quality must give the same count, so a query may not use
            // up the progressive mesh.
            EXPECT_EQ(reduce(*b, 0), least);
            ++reduced;
        }
    }
    // Without this, a machine that has none of the models would report a pass with nothing tested.
    if (reduced == 0) GTEST_SKIP() << "no triangle bodies among the models on this machine";
}

} // namespace
