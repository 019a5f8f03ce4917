// Saving whole scenes: the pairing of mesh nodes with bodies, failed saves, repeated saves,
// and files read back by our reader and by the Open Asset Import Library.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "QuorinLOD.h"
#include "body_layer_elements.h"
#include "engine.h"
#include "myfbxutility.h"
#include "save_fixture.h"
#include "scene_fixture.h"

using quorin::body;
using scene_test::Clone;
using scene_test::Read_Back;
namespace fs = std::filesystem;

namespace {

// A scene model over SDK objects made as loading makes them, filled by the test.
struct Test_Scene {
    // Tests add nodes and meshes to the model's scene first and call make_bodies afterwards,
    // because the bodies are taken from the node tree as it is at that moment.
    quorin::scene model;
    Test_Scene() { InitializeSdkObjects(model.manager, model.fbx_scene); }
    // A null parent puts the node directly under the scene's root.
    FbxNode* add_node(const char* name, FbxNode* parent = nullptr) {
        FbxNode* node = FbxNode::Create(model.fbx_scene, name);
        (parent ? parent : model.fbx_scene->GetRootNode())->AddChild(node);
        return node;
    }
    // A mesh of `triangles` separate triangles, made the node's default or a further attribute.
    FbxMesh* add_mesh(FbxNode* node, int triangles, double x = 0) {
        FbxMesh* mesh = FbxMesh::Create(model.fbx_scene, node->GetName());
        // Each triangle has three points of its own. Triangle t starts at x + t and its second
        // corner has the position of the next triangle's first, so points coincide and can weld
        // while the triangle count stays the same.
        mesh->InitControlPoints(3 * triangles);
        for (int t = 0; t < triangles; ++t) {
            mesh->SetControlPointAt(FbxVector4(x + t, 0, 0), 3 * t);
            mesh->SetControlPointAt(FbxVector4(x + t + 1, 0, 0), 3 * t + 1);
            mesh->SetControlPointAt(FbxVector4(x + t, 1, 0), 3 * t + 2);
            mesh->BeginPolygon();
            for (int k = 0; k < 3; ++k)
                mesh->AddPolygon(3 * t + k);
            mesh->EndPolygon();
        }
        // The first attribute of a node becomes its default one. A node that already has one, such
        // as the null in the pairing test, gets the mesh as a further attribute.
        if (node->GetNodeAttribute())
            node->AddNodeAttribute(mesh);
        else
            node->SetNodeAttribute(mesh);
        return mesh;
    }
    void make_bodies() { model.get_bodies_recursive(model.fbx_scene->GetRootNode()); }
};

// Keeps the first `triangles` triangles of every block of the body.
void keep_triangles(body& b, int triangles) {
    // Blocks are cut from the body's full list and not from the current one, so a later call can
    // keep more triangles than an earlier one did.
    std::vector<int> blocks;
    size_t d = 0;
    while (d < b.triangles.size()) {
        const int n = b.triangles[d];
        // A block of 12 corners cut to one triangle keeps min(12, 3) = 3. With zero triangles it
        // stays as a block of length 0, which keeps blocks and records paired.
        const int kept = std::min(n, 3 * triangles);
        blocks.push_back(kept);
        blocks.insert(blocks.end(), b.triangles.begin() + static_cast<long>(d) + 1,
                      b.triangles.begin() + static_cast<long>(d) + 1 + kept);
        // The step uses the full length n and not the kept one, since the next block starts after
        // all corners of this one.
        d += static_cast<size_t>(n) + 1;
    }
    b.current_triangles = blocks;
    b.current_triangle_count = static_cast<int>(blocks.size());
}

int polygons_of(const FbxNode* node) {
    // Looks at the default attribute alone. A node without a mesh there gives -1, which keeps it
    // apart from a mesh with no polygons.
    const FbxMesh* mesh = FbxCast<FbxMesh>(node->GetNodeAttribute());
    return mesh ? mesh->GetPolygonCount() : -1;
}

// Saving pairs nodes with bodies by counting, so its walk must visit mesh nodes in the same order
// and with the same test as the one that made the bodies. One node counted differently would shift
// all later pairs.
TEST(SaveWalkTest, PairsMeshNodesWithBodiesInPreOrder) {
    Test_Scene t;
    FbxNode* a = t.add_node("A");
    FbxNode* b = t.add_node("B", a);
    FbxNode* c = t.add_node("C");
    FbxNode* hidden = t.add_node("hidden"); // a mesh behind a non-mesh default attribute
    // The null is set before the mesh is added, so it becomes the default attribute and the mesh
    // ends up at index 1.
    hidden->SetNodeAttribute(FbxNull::Create(t.model.fbx_scene, "null"));
    for (FbxNode* node : {a, b, c, hidden})
        t.add_mesh(node, 4);
    // The root has a mesh as well and, visited before its children, becomes body 0.
    t.add_mesh(t.model.fbx_scene->GetRootNode(), 4, 10);
    t.make_bodies();
    ASSERT_EQ(t.model.bodies.size(), 4u);
    EXPECT_EQ(t.model.bodies[0]->name, t.model.fbx_scene->GetRootNode()->GetName());
    // Body i keeps i of its four triangles, so the polygon counts below tell which body each node
    // was paired with.
    for (size_t i = 0; i < 4; ++i)
        keep_triangles(*t.model.bodies[i], static_cast<int>(i));
    Clone clone(t.model.fbx_scene);
    t.model.fill_and_shrink_cloned_mesh_recursive(clone.scene->GetRootNode(), true);
    EXPECT_EQ(polygons_of(clone.scene->GetRootNode()), 0);
    EXPECT_EQ(polygons_of(clone.node("A")), 1);
    EXPECT_EQ(polygons_of(clone.node("B")), 2);
    EXPECT_EQ(polygons_of(clone.node("C")), 3);
    // A node whose default attribute is no mesh has no body, so its mesh keeps all four triangles
    // and takes no number in the count.
    EXPECT_EQ(FbxCast<FbxMesh>(clone.node("hidden")->GetNodeAttributeByIndex(1))->GetPolygonCount(), 4);
    // A second walk starts again at body 0.
    keep_triangles(*t.model.bodies[0], 4);
    // The second walk needs a fresh clone, because the meshes of the first were already cut.
    Clone again(t.model.fbx_scene);
    t.model.fill_and_shrink_cloned_mesh_recursive(again.scene->GetRootNode(), true);
    EXPECT_EQ(polygons_of(again.scene->GetRootNode()), 4);
    EXPECT_EQ(polygons_of(again.node("C")), 3);
}

std::string file_bytes(const std::string& path) {
    // Binary mode keeps line endings as they are, so two files can be compared byte by byte. A
    // file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// After a failure the scene must remain usable: the same model is saved to a good path right
// afterwards. The test folder has to stay empty, so no partial file is left behind either.
TEST(SaveToFileTest, FailedSaveNamesTheReasonAndWritesNothing) {
    struct Case {
        const char* what;
        std::string file; // under the test folder
        const char* writer;
        // A part of the expected error text; the rest of the message is free to change.
        const char* reason_part;
    };
    const Case cases[] = {
        {"missing folder", "no-such-folder/out.fbx", "FBX binary (*.fbx)", "does not exist"},
    };
    const std::string folder = scene_test::test_folder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Test_Scene t;
        t.add_mesh(t.add_node("A"), 2);
        t.make_bodies();
        // Whatever the failing save prints is captured and dropped, which keeps it out of the test
        // log.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(t.model.save_to_file((folder + "/" + c.file).c_str(), c.writer));
        testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string(t.model.save_status.GetErrorString()).find(c.reason_part), std::string::npos)
            << t.model.save_status.GetErrorString();
        EXPECT_TRUE(fs::is_empty(folder));
        // The next save clears the reason.
        EXPECT_TRUE(t.model.save_to_file((folder + "/good.fbx").c_str(), "FBX binary (*.fbx)"));
        EXPECT_FALSE(t.model.save_status.Error());
        // The folder must be empty again for the next case and for the check after the loop.
        fs::remove(folder + "/good.fbx");
    }
    // No SDK objects were set up for this scene, so there is nothing to write. The save has to
    // fail with an error in save_status even though the folder exists.
    quorin::scene empty;
    EXPECT_FALSE(empty.save_to_file((folder + "/out.fbx").c_str(), "FBX binary (*.fbx)"));
    EXPECT_TRUE(empty.save_status.Error());
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove_all(folder);
}

// A writer description that matches nothing is no error; the save falls back to the ASCII format.
TEST(SaveToFileTest, UnknownWriterDescriptionWritesFbxAscii) {
    const std::string folder = scene_test::test_folder();
    Test_Scene t;
    t.add_mesh(t.add_node("A"), 2);
    t.make_bodies();
    ASSERT_TRUE(t.model.save_to_file((folder + "/out.fbx").c_str(), "No such writer (*.xyz)"));
    // rfind with start position 0 can match at the very beginning or not at all, which makes this
    // a test of how the file starts.
    EXPECT_EQ(file_bytes(folder + "/out.fbx").rfind("; FBX 7.3.0 project file", 0), 0u);
    fs::remove_all(folder);
}

// A scene without bodies is still a valid scene to save: the nodes are written with their
// hierarchy, and with no skin to bind there is no pose.
TEST(SaveToFileTest, SceneWithoutMeshesIsWrittenWithoutBindPoses) {
    const std::string folder = scene_test::test_folder();
    Test_Scene t;
    FbxNode* camera = t.add_node("camera");
    camera->SetNodeAttribute(FbxCamera::Create(t.model.fbx_scene, "camera"));
    // The child hangs below the camera, so finding it in the file shows that nodes under a
    // non-mesh node are written too.
    t.add_node("child", camera);
    t.make_bodies();
    ASSERT_TRUE(t.model.bodies.empty());
    ASSERT_TRUE(t.model.save_to_file((folder + "/out.fbx").c_str(), "FBX binary (*.fbx)"));
    Read_Back back(folder + "/out.fbx");
    ASSERT_NE(back.scene, nullptr);
    EXPECT_NE(back.node("child"), nullptr);
    EXPECT_EQ(back.scene->GetPoseCount(), 0);
    fs::remove_all(folder);
}

// The mesh data of every mesh node of a scene, to see that saving leaves it alone.
std::string mesh_snapshot(FbxNode* node) {
    // One text for the whole tree, so a single string comparison covers names, point and UV set
    // counts, positions, polygon corners and skin weights. UV values, normals and targets are not
    // part of it.
    std::ostringstream out;
    // All attributes are visited, since a node split by material holds several meshes.
    for (int i = 0; i < node->GetNodeAttributeCount(); ++i) {
        const FbxMesh* mesh = FbxCast<FbxMesh>(node->GetNodeAttributeByIndex(i));
        if (!mesh) continue;
        out << node->GetName() << ' ' << mesh->GetControlPointsCount() << ' ' << mesh->GetElementUVCount()
            << '\n';
        for (const FbxVector4& p : mesh->control_points())
            out << p[0] << ',' << p[1] << ',' << p[2] << ' ';
        for (int v : mesh->polygon_vertices())
            out << v << ' ';
        // The entries are written in cluster order as index:weight, so reordered influences show
        // up as a change too.
        for (int d = 0; d < mesh->GetDeformerCount(FbxDeformer::eSkin); ++d) {
            const FbxSkin* skin = static_cast<const FbxSkin*>(mesh->GetDeformer(d, FbxDeformer::eSkin));
            for (int c = 0; c < skin->GetClusterCount(); ++c)
                for (size_t e = 0; e < skin->GetCluster(c)->indices.size(); ++e)
                    out << skin->GetCluster(c)->indices[e] << ':' << skin->GetCluster(c)->weights[e] << ' ';
        }
        out << '\n';
    }
    // Children follow their parent, so the order of the text is that of the tree.
    for (int c = 0; c < node->GetChildCount(); ++c)
        out << mesh_snapshot(node->GetChild(c));
    return out.str();
}

void optimize_all(quorin::scene& s) {
    // Both tests that use this call it once after loading and before reduce_all. The call takes
    // seven arguments here and five in a TRIMBATCH_BUILD.
    for (body* b : s.bodies) {
#ifndef TRIMBATCH_BUILD
        b->optimize(true, false, false, false, true, false, 10);
#else
        b->optimize(true, false, false, false, true);
#endif
    }
}

// Asks for each body's triangle list at the given percentage and makes it the current one. A later
// call may ask for more than an earlier one, as the step from 40 to 80 does.
void reduce_all(quorin::scene& s, float percent) {
    for (body* b : s.bodies) {
        // The list is written straight into current_triangles, which is not resized here and so
        // must already be large enough. Entries past the returned length are left over from
        // earlier lists, so readers must stop at current_triangle_count and not at the size of the
        // vector.
        int length = 0;
#ifndef TRIMBATCH_BUILD
        ASSERT_EQ(get_triangle_list(b->mesh_id, percent, b->current_triangles.data(), &length), 1);
#else
        // The other signature also returns an area, which is not used here.
        double area = 0;
        ASSERT_EQ(get_triangle_list(b->mesh_id, percent, b->current_triangles.data(), &length, &area), 1);
#endif
        b->current_triangle_count = length;
    }
}

// Triangles of the body's current blocks.
int current_triangles(const body& b) {
    // Each mesh record has one block with one length entry. Two blocks of 12 corners give a count
    // of 26, and (26 - 2) / 3 = 8 triangles.
    return (b.current_triangle_count - static_cast<int>(b.meshes.size())) / 3;
}

// Tells whether the source meshes hold nothing but triangles, which the counts of three corners
// per triangle in the checks depend on.
bool all_triangles(const quorin::scene& s) {
    for (const body* b : s.bodies)
        for (const body::quorin_mesh& record : b->meshes)
            for (int p = 0; p < record.mesh->GetPolygonCount(); ++p)
                if (record.mesh->GetPolygonSize(p) != 3) return false;
    return true;
}

// The k-th mesh node of a scene in pre-order, as loading numbers bodies.
void mesh_nodes(FbxNode* node, std::vector<FbxNode*>& out) {
    // Looks at the default attribute alone, so a mesh behind another kind of attribute is not
    // listed. With the parent added before its children, entry k of the list belongs to body k.
    if (FbxNodeAttribute* a = node->GetNodeAttribute(); a && a->GetAttributeType() == FbxNodeAttribute::eMesh)
        out.push_back(node);
    for (int c = 0; c < node->GetChildCount(); ++c)
        mesh_nodes(node->GetChild(c), out);
}

// The engine is one shared instance that outlives a single test. Closing its scene in TearDown,
// which also runs after a failed assertion or a skip, gives the next test a clean start.
class RealSceneSaveTest : public ::testing::Test {
  protected:
    void TearDown() override { scene_test::close_engine_scene(); }
};

// Saving works on a copy of the scene, so it can be repeated. Equal files also mean that nothing
// that differs from run to run, such as a counter kept between saves, gets into them.
TEST_F(RealSceneSaveTest, SavingTwiceOrWithoutRenderArraysWritesTheSameFileAndLeavesTheSceneAlone) {
    const std::string model = scene_test::assimp_model("FBX/spider.fbx");
    if (model.empty()) GTEST_SKIP() << "FBX/spider.fbx is not installed";
    quorin::engine* e = quorin::engine::instance();
    ASSERT_TRUE(e->load_scene(model));
    quorin::scene& s = *e->m_scene;
    optimize_all(s);
    reduce_all(s, 40);
    // Taken after the reduction and just before the first save, so a difference later can only
    // come from saving.
    const std::string before = mesh_snapshot(s.fbx_scene->GetRootNode());
    const std::string folder = scene_test::test_folder();
    ASSERT_TRUE(s.save_to_file((folder + "/a.fbx").c_str(), "FBX binary (*.fbx)"));
    ASSERT_TRUE(s.save_to_file((folder + "/b.fbx").c_str(), "FBX binary (*.fbx)"));
    EXPECT_EQ(mesh_snapshot(s.fbx_scene->GetRootNode()), before);
    // Bind poses belong to the saved copy. If they were added to the loaded scene, they would pile
    // up with each save.
    EXPECT_EQ(s.fbx_scene->GetPoseCount(), 0);
    EXPECT_EQ(file_bytes(folder + "/a.fbx"), file_bytes(folder + "/b.fbx"));
    // Saving reads no render array: a program that frees them writes the same file.
    for (body* b : s.bodies) {
        // The release is checked on the next line, so the save after it really runs without these
        // arrays.
        b->release_render_arrays();
        EXPECT_TRUE(b->render_positions.empty() && b->render_counts.empty() && b->unique_normals.empty());
    }
    ASSERT_TRUE(s.save_to_file((folder + "/d.fbx").c_str(), "FBX binary (*.fbx)"));
    EXPECT_EQ(file_bytes(folder + "/a.fbx"), file_bytes(folder + "/d.fbx"));
    // With another reduction the file must differ. This shows that the equal files above are not
    // simply the result of saving the same fixed content.
    reduce_all(s, 80);
    ASSERT_TRUE(s.save_to_file((folder + "/c.fbx").c_str(), "FBX binary (*.fbx)"));
    EXPECT_NE(file_bytes(folder + "/a.fbx"), file_bytes(folder + "/c.fbx"));
    fs::remove_all(folder);
}

// Every real FBX scene the tests know.
std::vector<std::string> real_scenes() {
    std::vector<std::string> out;
    // The folder macros are string literals, which the compiler joins with the suffix behind them.
    for (const char* folder : {TRIMVIEW_SHARED_MODELS "/fbx", TRIMVIEW_ASSIMP_MODELS "/FBX"}) {
        // With an error code the iterator over a missing folder is simply empty instead of
        // throwing, so either set of models may be absent.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            std::string ext = entry.path().extension().string();
            // Lower-casing lets ".FBX" match as well. The cast to unsigned char is needed because
            // tolower is undefined for negative values other than EOF.
            for (char& ch : ext)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (entry.is_regular_file() && ext == ".fbx") out.push_back(entry.path().string());
        }
    }
    // Directory order is unspecified; sorting gives the same order of scenes in each run.
    std::sort(out.begin(), out.end());
    return out;
}

// The file read back by our reader: per mesh node (paired with its body), the triangle
// count, materials, UV set names, unit weight sums, bind pose and targets; the stack count.
void check_read_back(const quorin::scene& s, const std::string& path, int stacks) {
    // The fatal assertions in this helper leave the helper only, and the calling test goes on with
    // its next check.
    Read_Back back(path);
    ASSERT_NE(back.scene, nullptr) << path;
    std::vector<FbxNode*> nodes;
    mesh_nodes(back.scene->GetRootNode(), nodes);
    // Nodes and bodies are paired by position below, so the counts must agree first.
    ASSERT_EQ(nodes.size(), s.bodies.size());
    for (size_t k = 0; k < nodes.size(); ++k) {
        const body& b = *s.bodies[k];
        SCOPED_TRACE(b.name);
        const FbxMesh* mesh = FbxCast<FbxMesh>(nodes[k]->GetNodeAttribute());
        std::vector<int> materials;
        int triangles = 0;
        // Triangles and materials are gathered over all meshes of the node, because a split node
        // may be saved as several meshes as well as one.
        for (int i = 0; i < nodes[k]->GetNodeAttributeCount(); ++i)
            if (const FbxMesh* part = FbxCast<FbxMesh>(nodes[k]->GetNodeAttributeByIndex(i))) {
                triangles += part->GetPolygonCount();
                const std::vector<int> m = scene_test::polygon_materials(part);
                materials.insert(materials.end(), m.begin(), m.end());
            }
        // One triangle per three corners of each block, with the block's material.
        std::vector<int> expected_materials;
        // d walks over the length entries and r counts the blocks. Lengths 6 and 3 stand at d = 0
        // and d = 7 and give the materials 0 0 1. An empty block adds nothing but still raises r,
        // so the next block keeps its own number.
        for (size_t d = 0, r = 0; d < static_cast<size_t>(b.current_triangle_count); ++r) {
            expected_materials.insert(expected_materials.end(),
                                      static_cast<size_t>(b.current_triangles[d] / 3), static_cast<int>(r));
            d += static_cast<size_t>(b.current_triangles[d]) + 1;
        }
        EXPECT_EQ(triangles, static_cast<int>(expected_materials.size()));
        EXPECT_EQ(materials, expected_materials);
        EXPECT_EQ(mesh->GetElementUV("diffuseuv") != nullptr, !b.uvs.empty());
        EXPECT_EQ(mesh->GetElementUV("diffuseuv2") != nullptr, !b.uvs2.empty());
        // A split node without blend shapes is one mesh again, with generated normals.
        bool blend_shapes = false;
        // One record with a blend shape is enough to allow the node to remain several meshes.
        for (const body::quorin_mesh& record : b.meshes)
            blend_shapes = blend_shapes || record.mesh->GetDeformerCount(FbxDeformer::eBlendShape) > 0;
        if (!blend_shapes) {
            EXPECT_EQ(nodes[k]->GetNodeAttributeCount(), 1);
        }
        // The body's normals and colours go back where its meshes had them; a merged mesh
        // has normals either way (generated where the body has none).
        const bool merged = b.meshes.size() > 1 && nodes[k]->GetNodeAttributeCount() == 1;
        // The condition reads as (merged or the body has normals and its first mesh had a source
        // for them), and gives one element or none.
        EXPECT_EQ(mesh->GetElementNormalCount(),
                  merged || (!b.normals.empty() && quorin::normal_source(b.meshes[0].mesh)) ? 1 : 0);
        EXPECT_EQ(mesh->GetElementVertexColorCount(),
                  !b.colors.empty() && (merged || quorin::color_source(b.meshes[0].mesh)) ? 1 : 0);
        if (!b.bone_weights.empty()) {
            // A sum of 0 is a point without any influence and is allowed; points with influences
            // must sum to one.
            for (double sum : scene_test::weight_sums(mesh))
                if (sum != 0) {
                    EXPECT_NEAR(sum, 1.0, 1e-6);
                }
            bool posed = false;
            // The pose has to be a bind pose, contain this node and carry its name. Find gives a
            // negative index when the node is not in the pose.
            for (int p = 0; p < back.scene->GetPoseCount(); ++p)
                posed = posed || (back.scene->GetPose(p)->IsBindPose() &&
                                  back.scene->GetPose(p)->Find(nodes[k]) >= 0 &&
                                  std::string(back.scene->GetPose(p)->GetName()) == nodes[k]->GetName());
            EXPECT_TRUE(posed) << "no bind pose";
        }
        // A target shorter than its mesh would leave points without a position, so the counts must
        // match for each target.
        for (int d = 0; d < mesh->GetDeformerCount(FbxDeformer::eBlendShape); ++d) {
            auto* blend = static_cast<FbxBlendShape*>(mesh->GetDeformer(d, FbxDeformer::eBlendShape));
            for (int c = 0; c < blend->GetBlendShapeChannelCount(); ++c)
                for (int t = 0; t < blend->GetBlendShapeChannel(c)->GetTargetShapeCount(); ++t)
                    EXPECT_EQ(blend->GetBlendShapeChannel(c)->GetTargetShape(t)->GetControlPointsCount(),
                              mesh->GetControlPointsCount());
        }
    }
    FbxArray<FbxString*> names;
    back.scene->FillAnimStackNameArray(names);
    EXPECT_EQ(names.GetCount(), stacks);
    for (int i = 0; i < names.GetCount(); ++i) {
        // The array holds pointers to strings that the call allocated. Each is destroyed and its
        // memory released here, since clearing the array drops the pointers alone.
        names[i]->~FbxString();
        FbxFree(names[i]);
    }
    names.Clear();
}

// Every geometry of the file read back belongs to a node.
void check_no_loose_geometry(const std::string& path) {
    // Joining the parts of a split node leaves meshes without an owner. If they were not removed
    // from the saved scene, they would be written as geometry that no node uses.
    Read_Back back(path);
    ASSERT_NE(back.scene, nullptr) << path;
    for (int i = 0; i < back.scene->GetSrcObjectCount<FbxGeometry>(); ++i) {
        const FbxGeometry* g = back.scene->GetSrcObject<FbxGeometry>(i);
        EXPECT_GT(g->GetDstObjectCount<FbxNode>(), 0) << "geometry \"" << g->GetName() << "\" of no node";
    }
}

// Each cluster's matrices, keyed by mesh node and bone, as a file holds them.
struct Cluster_Matrices {
    // In order: the mesh at binding, the bone at binding, and the model the skin was bound with.
    // The last one has meaning only if has_model is set.
    FbxAMatrix transform, link, model;
    bool has_model = false;
};
std::map<std::string, Cluster_Matrices> cluster_matrices(const FbxScene* scene) {
    std::map<std::string, Cluster_Matrices> out;
    for (int i = 0; i < scene->GetSrcObjectCount<FbxCluster>(); ++i) {
        const FbxCluster* c = scene->GetSrcObject<FbxCluster>(i);
        // The owner is found by climbing the connections from cluster to skin, to geometry, to
        // node. A link missing on the way leaves the node null, and the cluster is skipped.
        const FbxSkin* skin = c->GetDstObject<FbxSkin>(0);
        const FbxGeometry* g = skin ? skin->GetDstObject<FbxGeometry>(0) : nullptr;
        const FbxNode* node = g ? g->GetDstObject<FbxNode>(0) : nullptr;
        if (!node || !c->GetLink()) continue;
        // A key looks like "leg/hip". Clusters of one node that follow the same bone share an
        // entry, which the later one writes over.
        Cluster_Matrices& m = out[std::string(node->GetName()) + "/" + c->GetLink()->GetName()];
        c->GetTransformMatrix(m.transform);
        c->GetTransformLinkMatrix(m.link);
        m.has_model = c->has_associate_model;
        if (m.has_model) c->GetTransformAssociateModelMatrix(m.model);
    }
    return out;
}

// A saved skin is bound as the input's was, seen in the saved scene's axes and unit: the mesh
// and the bone at binding, seen from the model the skin was bound with (the armature), are
// where the input file has them, and the file has that model where it has it.
void check_bind_matrices(const std::string& model, const std::string& path) {
    Read_Back in(model), out(path);
    ASSERT_TRUE(in.scene && out.scene);
    const std::map<std::string, Cluster_Matrices> before = cluster_matrices(in.scene),
                                                  after = cluster_matrices(out.scene);
    // The loop runs over the saved clusters, and each must have a partner in the input. A cluster
    // that exists in the input alone is not looked at.
    for (const auto& [key, a] : after) {
        SCOPED_TRACE(key);
        ASSERT_EQ(before.count(key), 1u);
        const Cluster_Matrices& b = before.at(key);
        ASSERT_EQ(a.has_model, b.has_model);
        // Without that model there is no common frame to compare in, as the saved axes and unit
        // may differ from the input's.
        if (!a.has_model) continue;
        // Seen from the model, a conversion C in front of both matrices cancels out: the inverse
        // of (C * model) times (C * transform) is the inverse of model times transform. Index 0 is
        // the input, index 1 the saved file.
        const FbxAMatrix seen[2][2] = {{b.model.Inverse() * b.transform, b.model.Inverse() * b.link},
                                       {a.model.Inverse() * a.transform, a.model.Inverse() * a.link}};
        for (int m = 0; m < 2; ++m)
            for (int r = 0; r < 4; ++r)
                for (int k = 0; k < 4; ++k)
                    ASSERT_NEAR(seen[1][m].Get(r, k), seen[0][m].Get(r, k), 1e-4) << m << ' ' << r << ' ' << k;
    }
}

// The UV sets that the bodies of that name hold.
unsigned b_uv_sets(const quorin::scene& s, const std::string& name) {
    // Several bodies may share a node name, and the other reader's results are kept by name, so
    // the largest number of sets among them counts. Bodies without triangles are left out.
    unsigned sets = 0;
    for (const body* b : s.bodies)
        if (b->name == name && current_triangles(*b) > 0)
            sets = std::max(sets, (b->uvs.empty() ? 0u : 1u) + (b->uvs2.empty() ? 0u : 1u));
    return sets;
}

// The same file read by the Open Asset Import Library: triangles per node name, UV set
// names, weights per vertex.
void check_assimp(const quorin::scene& s, const std::string& path) {
    std::map<std::string, scene_test::Assimp_Node> nodes;
    int animations = 0;
    std::string error;
    ASSERT_TRUE(scene_test::assimp_read(path, nodes, animations, error)) << error;
    std::map<std::string, int> expected;
    // Triangles of bodies with the same name are added up. A body reduced to nothing makes no
    // entry, so its node is not required in the result.
    for (const body* b : s.bodies)
        if (current_triangles(*b) > 0) expected[b->name] += current_triangles(*b);
    for (const auto& [name, triangles] : expected) {
        SCOPED_TRACE(name);
        ASSERT_EQ(nodes.count(name), 1u);
        EXPECT_EQ(nodes[name].triangles, triangles);
        EXPECT_EQ(nodes[name].uv_sets, b_uv_sets(s, name));
        bool normals = false, colors = false;
        for (const body* b : s.bodies)
            if (b->name == name && current_triangles(*b) > 0) {
                normals = normals || !b->normals.empty();
                colors = colors || !b->colors.empty();
            }
        // Normals are required where a body has them, but extra ones are accepted, since joined
        // meshes get generated normals.
        EXPECT_TRUE(nodes[name].normals || !normals);
        EXPECT_EQ(nodes[name].color_sets, colors ? 1u : 0u);
        for (const std::string& uv : nodes[name].uv_names)
            EXPECT_TRUE(uv == "diffuseuv" || uv == "diffuseuv2") << uv;
        for (double sum : nodes[name].vertex_weight_sums)
            if (sum != 0) {
                // The tolerance is wider than in check_read_back because this library stores
                // weights as single-precision floats by default.
                EXPECT_NEAR(sum, 1.0, 1e-5);
            }
    }
}

TEST_F(RealSceneSaveTest, ReducedScenesReadBackWithTheirTrianglesWeightsPosesAndTargets) {
    const std::vector<std::string> scenes = real_scenes();
    if (scenes.empty()) GTEST_SKIP() << "no real FBX scenes installed";
    const std::string folder = scene_test::test_folder();
    // Counts the scenes that were loaded, so that a run in which none could be opened ends as
    // skipped and not as passed.
    int reduced = 0;
    for (const std::string& model : scenes) {
        SCOPED_TRACE(model);
        quorin::engine* e = quorin::engine::instance();
        if (!e->load_scene(model)) continue; // scenes our reader refuses are the reader's tests
        quorin::scene& s = *e->m_scene;
        // The number of animation stacks is taken from the loaded scene, and each saved file must
        // have the same number.
        const int stacks = e->m_animation->stack_names.GetCount();
        // The later checks divide corner counts by three, so a scene with other polygons has to
        // stop here.
        ASSERT_TRUE(all_triangles(s));
        optimize_all(s);
        ++reduced;
        // The scene is loaded and optimized once and then reduced to each quality in turn. At 100
        // the save is checked without relying on a reduction, and at 10 blocks may become small or
        // empty.
        for (float quality : {100.0f, 45.0f, 10.0f}) {
            SCOPED_TRACE(quality);
            reduce_all(s, quality);
            for (const char* writer : {"FBX binary (*.fbx)", "FBX ascii (*.fbx)"}) {
                SCOPED_TRACE(writer);
                const std::string path = folder + "/out.fbx";
                ASSERT_TRUE(s.save_to_file(path.c_str(), writer)) << s.save_status.GetErrorString();
                check_read_back(s, path, stacks);
                check_no_loose_geometry(path);
                check_bind_matrices(model, path);
                check_assimp(s, path);
                // Removing the file makes sure that the next round reads what it wrote itself.
                fs::remove(path);
            }
        }
    }
    fs::remove_all(folder);
    if (reduced == 0) GTEST_SKIP() << "no real FBX scene could be loaded";
}

// Two UV sets by control point, each point its own UV.
void add_uv_sets(FbxMesh* mesh) {
    // u is 0.01 times the point number and v is 0.5 in the first set and 0.25 in the second.
    // Points thus differ within a set, and the two sets cannot be mistaken for each other.
    for (const char* name : {"first", "second"}) {
        FbxLayerElementUV* element = mesh->CreateElementUV(name);
        element->SetMappingMode(FbxLayerElement::eByControlPoint);
        element->SetReferenceMode(FbxLayerElement::eDirect);
        for (int i = 0; i < mesh->GetControlPointsCount(); ++i)
            element->GetDirectArray().Add(FbxVector2(0.01 * i, name[0] == 'f' ? 0.5 : 0.25));
    }
}

// A node with two meshes, each with a skin, two UV sets and a blend shape, goes through the
// complete save. Both readers must then see one mesh that still has two materials.
TEST(SaveRoundTripTest, SplitSkinnedNodeIsOneMeshAgainInBothReaders) {
    Test_Scene t;
    FbxScene* scene = t.model.fbx_scene;
    FbxNode* hip = t.add_node("hip");
    FbxNode* knee = t.add_node("knee", hip);
    hip->SetNodeAttribute(FbxSkeleton::Create(scene, "hip"));
    knee->SetNodeAttribute(FbxSkeleton::Create(scene, "knee"));
    FbxNode* node = t.add_node("leg");
    // The materials are added in the order of the parts, so part 0 goes with "skin" and part 1
    // with "cloth".
    for (const char* name : {"skin", "cloth"}) {
        FbxSurfaceLambert* material = FbxSurfaceLambert::Create(scene, name);
        node->AddMaterial(material);
    }
    for (int part = 0; part < 2; ++part) {
        // The parts have six and seven triangles and start at x = 0 and x = 10. Different sizes
        // and places keep mixed-up parts from going unnoticed.
        FbxMesh* mesh = t.add_mesh(node, 6 + part, 10.0 * part);
        add_uv_sets(mesh);
        FbxSkin* skin = FbxSkin::Create(scene, "skin");
        // Each point gets 0.75 from the hip and 0.25 from the knee, which already sum to one.
        for (FbxNode* bone : {hip, knee}) {
            FbxCluster* cluster = FbxCluster::Create(scene, "cluster");
            cluster->SetLink(bone);
            for (int i = 0; i < mesh->GetControlPointsCount(); ++i)
                cluster->AddControlPointIndex(i, bone == hip ? 0.75 : 0.25);
            skin->AddCluster(cluster);
        }
        mesh->AddDeformer(skin);
        FbxBlendShape* blend = FbxBlendShape::Create(scene, "blend");
        // Both parts use the same channel name and one target each, so their blend shapes
        // correspond when the parts are joined.
        FbxBlendShapeChannel* channel = FbxBlendShapeChannel::Create(scene, "bulge");
        FbxShape* target = FbxShape::Create(scene, "bulge");
        target->InitControlPoints(mesh->GetControlPointsCount());
        for (int i = 0; i < mesh->GetControlPointsCount(); ++i)
            target->SetControlPointAt(mesh->GetControlPointAt(i) + FbxVector4(0, 0, i % 2 ? 0.5 : 0, 0), i);
        channel->AddTargetShape(target);
        blend->AddBlendShapeChannel(channel);
        mesh->AddDeformer(blend);
    }
    t.make_bodies();
    ASSERT_EQ(t.model.bodies.size(), 1u);
    body& b = *t.model.bodies[0];
    ASSERT_EQ(b.meshes.size(), 2u);
    // Four triangles of each part remain, which explains the eight expected in both readers below.
    keep_triangles(b, 4);
    const std::string folder = scene_test::test_folder();
    for (const char* writer : {"FBX binary (*.fbx)", "FBX ascii (*.fbx)"}) {
        SCOPED_TRACE(writer);
        const std::string path = folder + "/leg.fbx";
        ASSERT_TRUE(t.model.save_to_file(path.c_str(), writer)) << t.model.save_status.GetErrorString();
        // No animation stack was created in this scene, hence zero.
        check_read_back(t.model, path, 0);
        check_assimp(t.model, path);
        Read_Back back(path);
        FbxNode* leg = back.node("leg");
        ASSERT_NE(leg, nullptr);
        // check_read_back asks for a single mesh only where there are no blend shapes, so that
        // requirement is made here explicitly.
        EXPECT_EQ(leg->GetNodeAttributeCount(), 1);
        EXPECT_EQ(polygons_of(leg), 8);
        std::map<std::string, scene_test::Assimp_Node> nodes;
        int animations = 0;
        std::string error;
        ASSERT_TRUE(scene_test::assimp_read(path, nodes, animations, error)) << error;
        const scene_test::Assimp_Node& read = nodes["leg"];
        EXPECT_EQ(read.triangles, 8);
        // The set drops repeats, so a size of two means that both parts kept a material of their
        // own.
        EXPECT_EQ(std::set<unsigned>(read.triangle_materials.begin(), read.triangle_materials.end()).size(),
                  2u);
        EXPECT_EQ(read.uv_sets, 2u);
        // check_assimp loops over these sums and would pass on an empty list, so their presence is
        // checked here.
        EXPECT_FALSE(read.vertex_weight_sums.empty());
        fs::remove(path);
    }
    fs::remove_all(folder);
}

} // namespace
