// The smaller calls: normal generation, bind poses, path names, the code-page
// conversions and the program's folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "fbxsdk.h"

namespace {

// A unit cube around the origin, six quads wound counter-clockwise seen from outside.
FbxMesh* make_cube(FbxScene* scene) {
    FbxMesh* mesh = FbxMesh::Create(scene, "cube");
    mesh->InitControlPoints(8);
    // Bits 0, 1 and 2 of the index choose the sign of x, y and z, so corner 5 is (1, -1, 1). The
    // face table below relies on this numbering.
    for (int i = 0; i < 8; ++i)
        mesh->SetControlPointAt(FbxVector4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1), i);
    // The winding decides which way the normals point. In the first face the edge 0 to 2 runs
    // along +Y and 2 to 3 along +X; their cross product points along -Z, out of the bottom.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        mesh->BeginPolygon();
        for (int c : f)
            mesh->AddPolygon(c);
        mesh->EndPolygon();
    }
    return mesh;
}

TEST(GenerateNormalsTest, ControlPointNormalsPointOutOfACounterClockwiseCube) {
    FbxManager* manager = FbxManager::Create();
    FbxScene* scene = FbxScene::Create(manager, "My Scene");
    FbxMesh* mesh = make_cube(scene);
    for (bool clockwise : {false, true}) {
        ASSERT_TRUE(mesh->GenerateNormals(true, true, clockwise));
        // Still one element on the second pass: overwriting replaces the normals and adds no
        // further layer.
        ASSERT_EQ(mesh->GetElementNormalCount(), 1);
        const FbxLayerElementNormal* n = mesh->GetElementNormal(0);
        EXPECT_EQ(n->GetMappingMode(), FbxLayerElement::eByControlPoint);
        ASSERT_EQ(n->GetDirectArray().GetCount(), 8);
        for (int i = 0; i < 8; ++i) {
            FbxVector4 p = mesh->GetControlPointAt(i), v = n->GetDirectArray().GetAt(i);
            // The three faces at a corner contribute equally, so the normal is the corner itself
            // divided by its length, the square root of 3. At corner 7 each component is about
            // 0.577, and the clockwise setting flips the sign.
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(v[a], (clockwise ? -1 : 1) * p[a] / std::sqrt(3.0), 1e-12);
        }
    }
    // Without overwrite the normals stay; by polygon vertex there is one per corner.
    mesh->GetElementNormal(0)->GetDirectArray().SetAt(0, FbxVector4(9, 9, 9, 0));
    // The mark (9, 9, 9) is no unit vector, so it could not survive a regeneration unnoticed.
    mesh->GenerateNormals(false, false, false);
    EXPECT_EQ(mesh->GetElementNormal(0)->GetDirectArray().GetAt(0), FbxVector4(9, 9, 9, 0));
    mesh->GenerateNormals(true, false, false);
    EXPECT_EQ(mesh->GetElementNormal(0)->GetMappingMode(), FbxLayerElement::eByPolygonVertex);
    // Six quads with four corners each give 24 normals, against 8 when they are stored by control
    // point.
    EXPECT_EQ(mesh->GetElementNormal(0)->GetDirectArray().GetCount(), 24);
    manager->Destroy();
}

TEST(BindPoseTest, HoldsEachNodeOnceAndGuardsOtherBindPoses) {
    FbxManager* manager = FbxManager::Create();
    FbxScene* scene = FbxScene::Create(manager, "My Scene");
    FbxNode* node = FbxNode::Create(scene, "mesh");
    scene->GetRootNode()->AddChild(node);
    FbxPose* pose = FbxPose::Create(scene, node->GetName());
    pose->SetIsBindPose(true);
    // The two matrices differ only in their X translation, 1 against 2, which is enough to count
    // as a conflict.
    const FbxMatrix a(FbxAMatrix(FbxVector4(1, 0, 0), FbxVector4(0, 0, 0), FbxVector4(1, 1, 1)));
    const FbxMatrix b(FbxAMatrix(FbxVector4(2, 0, 0), FbxVector4(0, 0, 0), FbxVector4(1, 1, 1)));
    EXPECT_EQ(pose->Add(node, a, false, true), 0);
    EXPECT_EQ(pose->Add(node, b, false, true), 0); // the same node again: updated
    EXPECT_EQ(pose->GetCount(), 1);
    EXPECT_EQ(pose->GetMatrix(0), b);
    EXPECT_TRUE(scene->AddPose(pose));
    EXPECT_TRUE(pose->IsBindPose());

    FbxPose* second = FbxPose::Create(scene, "second");
    EXPECT_EQ(second->Add(node, a, false, false), -1); // another bind pose holds it otherwise
    // The same matrix as in the first pose is no conflict, so the node is accepted at index 0.
    EXPECT_EQ(second->Add(node, b, false, false), 0);
    FbxPose* third = FbxPose::Create(scene, "third");
    // With the last argument true the comparison with other bind poses does not block the node,
    // although the first pose holds b for it.
    EXPECT_EQ(third->Add(node, a, false, true), 0);
    manager->Destroy();
}

TEST(PathUtilsTest, NamesJoinsAndCleans) {
    // Both kinds of slash separate names. Only the last extension is cut, a file directly below
    // the root keeps "/" as its folder, and a leading dot does not start an extension.
    const struct {
        const char* path;
        const char* folder;
        const char* file;
        const char* stem;
    } names[] = {
        {"/data/scenes/box.fbx", "/data/scenes", "box.fbx", "box"},
        {"C:\\textures\\wood.grain.png", "C:\\textures", "wood.grain.png", "wood.grain"},
        {"/box.fbx", "/", "box.fbx", "box"},
        {"box", "", "box", "box"},
        {"/data/.hidden", "/data", ".hidden", ".hidden"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.path);
        EXPECT_STREQ(FbxPathUtils::GetFolderName(n.path).Buffer(), n.folder);
        EXPECT_STREQ(FbxPathUtils::GetFileName(n.path).Buffer(), n.file);
        EXPECT_STREQ(FbxPathUtils::GetFileName(n.path, false).Buffer(), n.stem);
    }
    // Cleaning turns backslashes into slashes and lets each ".." remove the folder before it.
    // Surplus ".." vanish at an absolute root but stay in a relative path: "a/b" with
    // "../../../c/" uses up both folders and leaves "../c", without the closing slash.
    const struct {
        const char* root;
        const char* path;
        const char* bound;
    } binds[] = {
        {"/data/scenes", "../textures/wood.png", "/data/textures/wood.png"},
        {"/data/scenes", "..\\textures\\.\\wood.png", "/data/textures/wood.png"},
        {"/", "textures/wood.png", "/textures/wood.png"},
        {"/data", "../../../wood.png", "/wood.png"},
        {"", "wood.png", "wood.png"},
        {"a/b", "../../../c/", "../c"},
    };
    for (const auto& b : binds) {
        SCOPED_TRACE(b.path);
        EXPECT_STREQ(FbxPathUtils::Bind(b.root, b.path, true).Buffer(), b.bound);
    }
    // Without cleaning the parts are only joined by a slash, even when the root already ends in
    // one.
    EXPECT_STREQ(FbxPathUtils::Bind("/data/", "x/../y", false).Buffer(), "/data//x/../y");

    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // A relative path is resolved against the working directory, so the expected value is built
    // from getcwd.
    EXPECT_EQ(std::string(FbxPathUtils::Resolve("sub/../scene.fbx").Buffer()),
              std::string(cwd) + "/scene.fbx");
    EXPECT_STREQ(FbxPathUtils::Resolve("/a/./b//c.fbx").Buffer(), "/a/b/c.fbx");
}

TEST(CodePageTest, CopiesValidUtf8AndReplacesTheRest) {
    // Each rejected byte becomes its own U+FFFD, written EF BF BD, so the three-byte surrogate
    // gives three. The literals around "b" are split because a hex escape would otherwise take the
    // b as another digit.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain", "plain"},
        {"K\xC3\xA4se \xE2\x82\xAC \xF0\x9F\x98\x80", "K\xC3\xA4se \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},                                                    // a byte that never starts UTF-8
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // an overlong '/'
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // a surrogate
        {"end\xE2\x82", "end\xEF\xBF\xBD\xEF\xBF\xBD"},           // cut short
        {"", ""},
    };
    // Both directions must give the same results for every case, and even the empty string has to
    // yield a buffer, which the caller releases with FbxFree.
    for (auto convert : {&FbxAnsiToUTF8, &FbxUTF8ToAnsi})
        for (const auto& c : cases) {
            char* out = nullptr;
            convert(c.in, out, nullptr);
            ASSERT_NE(out, nullptr);
            EXPECT_STREQ(out, c.out);
            FbxFree(out);
        }
    // Starts as a non-null marker, so the check proves that a null input resets the output. The
    // marker is never dereferenced.
    char* out = reinterpret_cast<char*>(1);
    FbxAnsiToUTF8(nullptr, out, nullptr);
    EXPECT_EQ(out, nullptr);
}

TEST(ApplicationDirectoryTest, IsTheFolderOfTheRunningProgram) {
    const FbxString folder = FbxGetApplicationDirectory();
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_FALSE(FbxPathUtils::IsRelative(folder.Buffer()));
    struct stat st;
    // Looks for the test program by name, so this line has to follow if the executable is renamed.
    EXPECT_EQ(stat((std::string(folder.Buffer()) + "/fbx_eval_test").c_str(), &st), 0);
}

} // namespace
