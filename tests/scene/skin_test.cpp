// Material channels with their factors, and where texture files are looked up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "scene_fixture.h"
#include "skin.h"

using quorin::skin;
using scene_test::Fbx_Scene;
namespace fs = std::filesystem;

namespace {

// Checks how a skin reads colours, factors, shininess and texture paths from an FBX material. The
// helpers put named properties on a material, and each test constructs a skin from it and compares
// the channels. The texture tests run in a temporary folder tree, with the static
// skin::fbx_filename naming a scene inside it while they run.
void set_colour(FbxSurfaceMaterial* m, const char* name, double r, double g, double b) {
    FbxPropertyT<FbxDouble3>(m, name, FbxDouble3()).Set(FbxDouble3(r, g, b));
}
// Creates the property on the material, so a test decides which properties exist by the helpers it
// calls.
void set_number(FbxSurfaceMaterial* m, const char* name, double v) { FbxPropertyT<double>(m, name, 0).Set(v); }

// Colours may differ by float rounding, but alpha must be exactly 1, even for a channel that comes
// out black.
void expect_colour(const skin::Channel& c, float r, float g, float b) {
    EXPECT_FLOAT_EQ(c.color[0], r);
    EXPECT_FLOAT_EQ(c.color[1], g);
    EXPECT_FLOAT_EQ(c.color[2], b);
    EXPECT_EQ(c.color[3], 1.0f);
}

// White is the result for a null material only; a real material that lacks a colour or a factor
// gives black, as the next test shows.
TEST(SkinTest, WithoutMaterialEverythingIsWhite) {
    skin k(nullptr);
    for (const skin::Channel* c : {&k.emissive, &k.ambient, &k.diffuse, &k.transparent, &k.specular}) {
        expect_colour(*c, 1, 1, 1);
        EXPECT_TRUE(c->texture.empty());
        EXPECT_FALSE(c->has_alpha);
    }
    EXPECT_EQ(k.shininess, 1.0f);
}

TEST(SkinTest, ChannelsTakeColourTimesFactor) {
    Fbx_Scene s;
    FbxSurfaceMaterial* m = FbxSurfaceMaterial::Create(s.scene, "m");
    set_colour(m, "DiffuseColor", 0.8, 0.8, 0.8);
    set_number(m, "DiffuseFactor", 0.5);
    set_colour(m, "AmbientColor", 0.2, 0.4, 0.6);
    set_number(m, "AmbientFactor", 1.0);
    set_colour(m, "EmissiveColor", 0.3, 0.3, 0.3); // no factor property
    set_number(m, "TransparencyFactor", 0.5);      // no colour property
    set_number(m, "ShininessExponent", 12.5);
    skin k(m);
    // Each component is colour times factor, here 0.8 * 0.5 = 0.4. A missing half counts as zero:
    // emissive lacks the factor, transparent the colour, and specular both.
    expect_colour(k.diffuse, 0.4f, 0.4f, 0.4f);
    expect_colour(k.ambient, 0.2f, 0.4f, 0.6f);
    expect_colour(k.emissive, 0, 0, 0);
    expect_colour(k.transparent, 0, 0, 0);
    expect_colour(k.specular, 0, 0, 0);
    EXPECT_EQ(k.shininess, 12.5f);

    FbxSurfaceMaterial* bare = FbxSurfaceMaterial::Create(s.scene, "bare");
    EXPECT_EQ(skin(bare).shininess, 1.0f);
}

// A folder with a scene path and texture files; removed afterwards.
struct Texture_Folder : testing::Test {
    fs::path root;
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so this has to be a writable array, and root can be
        // taken from it only after the call.
        char pattern[] = "/tmp/trimview_skin_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root / "moved" / "maps");
        // An ofstream doesn't create folders, so the tree must exist by now.
        for (const char* file : {"moved/maps/relative.png", "moved/bare.png", "stored.png", "moved/other.png"})
            std::ofstream(root / file) << "image";
        // No scene.fbx is written; the path only tells the lookup which folder the scene is in.
        skin::fbx_filename = (root / "moved" / "scene.fbx").string();
    }
    void TearDown() override {
        // The name is static and would otherwise carry over into later tests.
        skin::fbx_filename.clear();
        fs::remove_all(root);
    }
};

TEST_F(Texture_Folder, FindsTexturesWhereTheSceneSaysOrBesideIt) {
    struct Case {
        const char* what;
        std::string stored;
        std::string relative;
        std::string found; // relative to the folder, empty for none
    };
    // Without its leading slash the path names the file only when resolved from the file system
    // root.
    const std::string under_root = (root / "moved/other.png").string().substr(1);
    // The rows differ in which lookup can succeed. For "old/bare.png" neither the stored path nor
    // moved/old/bare.png exists, so the match has to come from the last part alone,
    // moved/bare.png. The Windows row needs a backslash to count as a separator too.
    const Case cases[] = {
        {"stored path exists", (root / "stored.png").string(), "maps/relative.png", "stored.png"},
        {"relative name beside the moved scene", "/nowhere/maps/relative.png", "maps/relative.png",
         "moved/maps/relative.png"},
        {"relative name under the root", "/nowhere/other.png", under_root, "moved/other.png"},
        {"bare file name beside the scene", "/nowhere/old/bare.png", "old/bare.png", "moved/bare.png"},
        {"bare name of a Windows path", "C:\\textures\\bare.png", "..\\textures\\bare.png", "moved/bare.png"},
        {"nowhere", "/nowhere/missing.png", "missing.png", ""},
        {"empty names never find the folder", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fbx_Scene s;
        FbxSurfaceMaterial* m = FbxSurfaceMaterial::Create(s.scene, "m");
        set_colour(m, "DiffuseColor", 1, 1, 1);
        set_number(m, "DiffuseFactor", 1);
        FbxFileTexture* t = FbxFileTexture::Create(s.scene, "t");
        t->SetFileName(c.stored.c_str());
        t->SetRelativeFileName(c.relative.c_str());
        // The texture is connected to the colour property, not to the material, so it belongs to
        // the diffuse channel and specular must stay without one.
        m->FindProperty("DiffuseColor").ConnectSrcObject(t);
        skin k(m);
        EXPECT_EQ(k.diffuse.texture, c.found.empty() ? std::string() : (root / c.found).string());
        expect_colour(k.diffuse, 1, 1, 1);
        EXPECT_TRUE(k.specular.texture.empty());
    }
}

TEST_F(Texture_Folder, OnlyTheFirstTextureOfAColourCounts) {
    Fbx_Scene s;
    FbxSurfaceMaterial* m = FbxSurfaceMaterial::Create(s.scene, "m");
    set_colour(m, "TransparentColor", 1, 1, 1); // no factor: colour (0, 0, 0), texture still found
    // The missing file is connected first. A path in the result would mean that the lookup had
    // gone on to the second texture, whose file exists.
    for (const char* name : {"missing.png", "stored.png"}) {
        FbxFileTexture* t = FbxFileTexture::Create(s.scene, name);
        t->SetFileName((root / name).string().c_str());
        m->FindProperty("TransparentColor").ConnectSrcObject(t);
    }
    skin k(m);
    EXPECT_TRUE(k.transparent.texture.empty());

    FbxSurfaceMaterial* second = FbxSurfaceMaterial::Create(s.scene, "second");
    set_colour(second, "DiffuseColor", 1, 1, 1);
    FbxFileTexture* t = FbxFileTexture::Create(s.scene, "t");
    t->SetFileName((root / "stored.png").string().c_str());
    second->FindProperty("DiffuseColor").ConnectSrcObject(t);
    skin k2(second);
    // Texture and colour are resolved separately: the file is found although the absent
    // DiffuseFactor turns the colour black.
    EXPECT_EQ(k2.diffuse.texture, (root / "stored.png").string());
    expect_colour(k2.diffuse, 0, 0, 0);
}

} // namespace
