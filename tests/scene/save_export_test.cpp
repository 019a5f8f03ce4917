// The export helpers: bind poses and their node order, the ancestor list, the writer choice
// of SaveScene and its failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "myfbxutility.h"
#include "save_fixture.h"
#include "scene_fixture.h"

using scene_test::Fbx_Scene;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> pose_names(const FbxPose* pose) {
    // An entry without a node shows up as "?", so a bad pose fails the comparison with a readable
    // list instead of dereferencing null.
    std::vector<std::string> names;
    for (int i = 0; i < pose->GetCount(); ++i)
        names.push_back(pose->GetNode(i) ? pose->GetNode(i)->GetName() : "?");
    return names;
}

TEST(StoreBindPoseTest, HoldsEveryBoneChainThenTheMeshNode) {
    enum skinning { linked, unlinked, no_clusters, no_skin };
    struct Case {
        const char* what;
        skinning skin;
        std::vector<std::string> pose; // empty: no pose
    };
    // In the first case B1's chain gives RootNode, R and B1, B2 adds just itself because its
    // ancestors are already listed, and M comes last. The second case shows that M's own ancestors
    // are not added: with no linked bone the pose holds M alone.
    const Case cases[] = {
        {"bones B1 and B2 under R", linked, {"RootNode", "R", "B1", "B2", "M"}},
        {"clusters without links", unlinked, {"M"}},
        {"a skin without clusters", no_clusters, {}},
        {"no skin", no_skin, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fbx_Scene s;
        // Names the root explicitly, since the expected lists refer to it by this name.
        s.scene->GetRootNode()->SetName("RootNode");
        FbxNode* r = s.add_node("R");
        FbxNode* b1 = s.add_node("B1", r);
        FbxNode* b2 = s.add_node("B2", r);
        FbxNode* m = s.add_node("M");
        FbxMesh* mesh = s.add_mesh(m, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
        if (c.skin != no_skin) {
            FbxSkin* skin = FbxSkin::Create(s.scene, "skin");
            // B1 is used by two clusters, yet the expected pose lists it once, so this also covers
            // duplicates.
            if (c.skin != no_clusters)
                for (FbxNode* bone : {b1, b2, b1}) {
                    FbxCluster* cluster = FbxCluster::Create(s.scene, "cluster");
                    // In the unlinked case the skin still gets its three clusters, but none of
                    // them leads to a bone. That differs from a skin without clusters, which gives
                    // no pose at all.
                    if (c.skin == linked) cluster->SetLink(bone);
                    skin->AddCluster(cluster);
                }
            mesh->AddDeformer(skin);
        }
        // Set after the skin is built but before the pose is stored: the pose has to take the
        // transforms as they are at the call.
        b1->LclTranslation.Set(FbxDouble3(0, 2, 0));
        r->LclTranslation.Set(FbxDouble3(1, 0, 0));
        StoreBindPose(s.scene, m);
        // Must be fatal, because the checks below fetch pose 0.
        ASSERT_EQ(s.scene->GetPoseCount(), c.pose.empty() ? 0 : 1);
        if (c.pose.empty()) continue;
        const FbxPose* pose = s.scene->GetPose(0);
        EXPECT_STREQ(pose->GetName(), "M");
        EXPECT_TRUE(pose->IsBindPose());
        EXPECT_EQ(pose_names(pose), c.pose);
        for (int i = 0; i < pose->GetCount(); ++i)
            EXPECT_FALSE(pose->IsLocalMatrix(i));
        // Entry 2 of the linked list is B1, and row 3 of the matrix holds the translation. R's (1,
        // 0, 0) plus B1's (0, 2, 0) gives x 1 and y 2; a local matrix would give x 0.
        if (c.skin == linked) { // B1's global translation
            EXPECT_EQ(pose->GetMatrix(2).Get(3, 0), 1.0);
            EXPECT_EQ(pose->GetMatrix(2).Get(3, 1), 2.0);
        }
    }
}

TEST(StoreBindPoseTest, NodeWithoutMeshGetsNoPose) {
    // Three inputs that must leave the scene without a pose: a node whose attribute is a camera, a
    // node with no attribute, and a null node.
    Fbx_Scene s;
    FbxNode* node = s.add_node("camera");
    node->SetNodeAttribute(FbxCamera::Create(s.scene, "camera"));
    StoreBindPose(s.scene, node);
    StoreBindPose(s.scene, s.add_node("empty"));
    StoreBindPose(s.scene, nullptr);
    EXPECT_EQ(s.scene->GetPoseCount(), 0);
}

TEST(AddNodeRecursivelyTest, AppendsAncestorsOnceAndTheNodeLast) {
    Fbx_Scene s;
    FbxNode* a = s.add_node("A");
    FbxNode* b = s.add_node("B", a);
    FbxNode* c = s.add_node("C", a);
    FbxArray<FbxNode*> nodes;
    // Starting from an empty array, B brings in the root, A and itself, which makes three entries.
    AddNodeRecursively(nodes, b);
    ASSERT_EQ(nodes.GetCount(), 3);
    EXPECT_EQ(nodes[0], s.scene->GetRootNode());
    EXPECT_EQ(nodes[2], b);
    // Adding B again changes nothing. C then shares the root and A with B, so the array grows by
    // one entry, from three to four.
    AddNodeRecursively(nodes, b);
    EXPECT_EQ(nodes.GetCount(), 3);
    AddNodeRecursively(nodes, c);
    ASSERT_EQ(nodes.GetCount(), 4);
    EXPECT_EQ(nodes[3], c);
    // A null node is accepted and leaves the array as it is.
    AddNodeRecursively(nodes, nullptr);
    EXPECT_EQ(nodes.GetCount(), 4);
}

TEST(GetGlobalPositionTest, ComposesTheAncestorsTransforms) {
    Fbx_Scene s;
    FbxNode* parent = s.add_node("parent");
    FbxNode* child = s.add_node("child", parent);
    parent->LclTranslation.Set(FbxDouble3(1, 2, 3));
    parent->LclScaling.Set(FbxDouble3(2, 2, 2));
    child->LclTranslation.Set(FbxDouble3(1, 0, 0));
    // The parent's scale applies to the child's offset before the parent's translation: x is 1 + 2
    // * 1 = 3, and y stays at the parent's 2. The child has no scaling of its own, so the global
    // scale is the parent's 2.
    const FbxAMatrix global = GetGlobalPosition(child, FBXSDK_TIME_INFINITE);
    EXPECT_DOUBLE_EQ(global.GetT()[0], 3.0);
    EXPECT_DOUBLE_EQ(global.GetT()[1], 2.0);
    EXPECT_DOUBLE_EQ(global.GetS()[0], 2.0);
}

std::string first_bytes(const std::string& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    // The buffer is cut to the number of bytes really read, so a file that is too short or cannot
    // be opened gives a shorter string and not one padded with zeros.
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

TEST(SaveSceneTest, ChoosesTheWriterAndFailsWithoutAFile) {
    struct Case {
        const char* what;
        const char* description; // null: the id -1
        bool written;
        const char* start; // of the file
    };
    const Case cases[] = {
        {"FBX binary", "FBX binary (*.fbx)", true, "Kaydara FBX Binary"},
        {"FBX ascii", "FBX ascii (*.fbx)", true, "; FBX 7.3.0 project file"},
        {"unknown id: the first FBX ascii writer", nullptr, true, "; FBX 7.3.0 project file"},
        {"Collada", "Collada DAE (*.dae)", true, "<?xml"},
        {"FBX 6.0 binary", "FBX 6.0 binary (*.fbx)", true, "Kaydara FBX Binary"},
    };
    const std::string folder = scene_test::test_folder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a manager and scene of its own, so no export setting carries over from
        // the case before.
        FbxManager* manager = nullptr;
        FbxScene* scene = nullptr;
        InitializeSdkObjects(manager, scene);
        const int id =
            c.description ? manager->GetIOPluginRegistry()->FindWriterIDByDescription(c.description) : -1;
        // A description the registry does not know must fail here. Otherwise its negative id could
        // select the fallback writer, which the case with a null description tests on purpose.
        if (c.description) {
            ASSERT_GE(id, 0);
        }
        const std::string path = folder + "/out.fbx";
        FbxStatus status;
        // The capture spans just the save, so that anything it prints can be compared afterwards.
        testing::internal::CaptureStdout();
        const bool saved = SaveScene(manager, scene, path.c_str(), id, false, &status);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(saved, c.written);
        EXPECT_EQ(fs::exists(path), c.written);
        if (c.written) {
            // Reads as many bytes as the expected start has. That start is enough to tell the
            // binary, ascii and XML outputs apart.
            EXPECT_EQ(first_bytes(path, std::string(c.start).size()), c.start);
            EXPECT_EQ(printed, "");
        } else {
            EXPECT_TRUE(status.Error());
            EXPECT_NE(std::string(status.GetErrorString()).find(c.description), std::string::npos)
                << status.GetErrorString();
#ifndef TRIMBATCH_BUILD
            EXPECT_EQ(printed, std::string("Call to FbxExporter::Initialize() failed.\nError returned: ") +
                                   status.GetErrorString() + "\n\n");
#else
            EXPECT_EQ(printed, "");
#endif
        }
        // All cases write to the same path, so the file has to go before the next one. The folder
        // must then be empty, which shows that the writer left no other file beside it.
        fs::remove(path);
        EXPECT_TRUE(fs::is_empty(folder));
        DestroySdkObjects(manager);
    }
    fs::remove_all(folder);
}

TEST(SaveSceneTest, SetsTheExportOptions) {
    FbxManager* manager = nullptr;
    FbxScene* scene = nullptr;
    InitializeSdkObjects(manager, scene);
    const std::string folder = scene_test::test_folder();
    ASSERT_TRUE(SaveScene(manager, scene, (folder + "/out.fbx").c_str(), 0, false));
    // SaveScene leaves its options in the manager's settings, so they can be read back after the
    // call.
    FbxIOSettings* settings = manager->GetIOSettings();
    // The default passed to each query is the opposite of the expected value, here and for
    // EMBEDDED below, so an option that was never set fails the check instead of passing by its
    // default.
    for (const char* option : {"Material", "Texture", "Shape", "Gobo", "Animation", "Global_Settings"})
        EXPECT_TRUE(settings->GetBoolProp((std::string("Export|AdvOptGrp|Fbx|") + option).c_str(), false))
            << option;
    EXPECT_FALSE(settings->GetBoolProp("Export|AdvOptGrp|Fbx|EMBEDDED", true));
    DestroySdkObjects(manager);
    fs::remove_all(folder);
}

} // namespace
